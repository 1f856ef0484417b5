/*
 * Maps a sample path result code to its English text through a table indexed by the code.
 */
#include "jucecorvanelib/src/Samples/SamplePathErrorText.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

std::string GetSamplePathErrorText(std::int32_t code)
{
    // The order is the contract: code 4 gives "Path doesn't exist on filesystem" and 10 the last
    // text. Keep the array size equal to the number of texts, since a spare element would be a
    // null pointer, from which no std::string can be built.
    static const std::array<const char*, 11> texts = {"Success",
                                                      "Internal error",
                                                      "Indexer not found",
                                                      "Path not found in indexer",
                                                      "Path doesn't exist on filesystem",
                                                      "Invalid folder path format",
                                                      "File not found on filesystem",
                                                      "Invalid filename format",
                                                      "Invalid node dependency",
                                                      "Empty sample",
                                                      "Path to sample file is too long"};
    // Codes such as -1 and 11 fall outside the table and give "".
    return code >= 0 && static_cast<std::size_t>(code) < texts.size() ? texts[static_cast<std::size_t>(code)] : "";
}

} // namespace Corvane::JuceCorvaneLib
