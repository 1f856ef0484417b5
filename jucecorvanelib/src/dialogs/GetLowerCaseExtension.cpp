#include "jucecorvanelib/src/dialogs/GetLowerCaseExtension.h"

#include <juce_core/juce_core.h>

namespace Corvane::JuceCorvaneLib
{

std::string GetLowerCaseExtension(const std::string& path)
{
    // Only the last path element may hold the extension: "/a.b/file" has none.
    return juce::File::createFileWithoutCheckingPath(juce::String::fromUTF8(path.c_str()))
        .getFileExtension()
        .toLowerCase()
        .toStdString();
}

} // namespace Corvane::JuceCorvaneLib
