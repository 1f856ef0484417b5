#pragma once

#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** What the sample transfer of a preset needs to know of its instrument
    type: the sample parameters and their processor parameters (by name,
    paired by position), what is not exported, the export subfolder of each
    sample parameter and the folders samples are found in. Made for one
    transfer and thrown away; lists keep document order. */
struct SampleExportSettings
{
    std::vector<std::string> sampleParams;
    std::vector<std::string> processorParams;
    std::vector<std::string> ignoredExtensions;
    std::vector<std::string> ignoredFolders;
    /** Parallel to sampleParams ("" when a sample has none). */
    std::vector<std::string> exportSubfolders;
    /** "/" separated. */
    std::string factoryFolder;
    /** Where imported samples are written: "<user samples root>/<full name>"
        ("" without one). Relative samples are also looked for here. */
    std::string userFolder;
    /** The accepted sample file extensions, with their dot, lower case as
        the element writes them (".wav" when it names none). */
    std::vector<std::string> extensions;
};

} // namespace Corvane::WrapperLib
