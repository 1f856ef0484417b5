/*
 * Turns the path of the running executable into a host type code, and a code into a category or a
 * readable name. Detection upper-cases the path and its last component, then walks an ordered
 * table of needles and stops at the first hit. No result is kept between calls. Code 0, which
 * stands for no match, is named after the executable's file instead of from the name table.
 */
#include "wrapperlib/src/VST3/HostDetection.h"

#include "basictools/resources/ModulePaths.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
// Which text a needle is searched in. A full-path needle can also match a folder, so "/opt/Studio
// One/bin/app" is recognised by its directory, while a file-name needle ignores folders.
enum class Tested
{
    kFileName,
    kFullPath
};

struct HostNeedle
{
    // Views a string literal, so the table can be constexpr and the text outlives every lookup.
    std::string_view needle;
    Tested tested;
    std::uint8_t code;
};

// Versioned needles stand before the general ones, and the short ones ("FL",
// "Sam") after every longer one: the first match decides.
constexpr HostNeedle kHostNeedles[] = {
    {"Live 6.", Tested::kFileName, kHostAbletonLive6},
    {"Live 7.", Tested::kFileName, kHostAbletonLive7},
    {"Live 8.", Tested::kFileName, kHostAbletonLive8},
    {"Live ", Tested::kFileName, kHostAbletonLive},
    {"Audition", Tested::kFileName, kHostAdobeAudition},
    {"Adobe Premiere", Tested::kFileName, kHostAdobePremiere},
    {"ProTools", Tested::kFileName, kHostProTools},
    {"SONAR 8", Tested::kFullPath, kHostCakewalkSonar8},
    {"SONAR", Tested::kFileName, kHostCakewalkSonar},
    {"Cakewalk", Tested::kFileName, kHostCakewalkSonar},
    {"Logic", Tested::kFileName, kHostAppleLogic},
    {"Tracktion 3", Tested::kFullPath, kHostTracktion3},
    {"Tracktion", Tested::kFileName, kHostTracktion},
    {"reaper", Tested::kFileName, kHostReaper},
    {"Cubase4", Tested::kFileName, kHostCubase4},
    {"Cubase5", Tested::kFileName, kHostCubase5},
    {"Cubase6", Tested::kFileName, kHostCubase6},
    {"Cubase7", Tested::kFileName, kHostCubase7},
    {"Cubase", Tested::kFileName, kHostCubase},
    {"VSTBridgeApp", Tested::kFileName, kHostCubase5Bridged},
    {"Wavelab 5", Tested::kFullPath, kHostWavelab5},
    {"Wavelab 6", Tested::kFullPath, kHostWavelab6},
    {"Wavelab 7", Tested::kFullPath, kHostWavelab7},
    {"Wavelab 8", Tested::kFullPath, kHostWavelab8},
    {"Nuendo", Tested::kFullPath, kHostNuendo},
    {"Wavelab", Tested::kFileName, kHostWavelab},
    {"TestHost", Tested::kFileName, kHostTestHost},
    {"rm-host", Tested::kFileName, kHostMuseReceptor},
    {"FL", Tested::kFileName, kHostFruityLoops},
    {"Studio One", Tested::kFullPath, kHostStudioOne},
    {"Digital Performer", Tested::kFullPath, kHostDigitalPerformer},
    {"VST_Scanner", Tested::kFileName, kHostVBVSTScanner},
    {"Merging Technologies", Tested::kFullPath, kHostPyramix},
    {"Sam", Tested::kFileName, kHostMagixSamplitude},
    {"Bitwig", Tested::kFileName, kHostBitwigStudio},
    {"Mixbus", Tested::kFileName, kHostMixbus},
    {"Reason", Tested::kFileName, kHostReason},
    {"Komplete Kontrol", Tested::kFileName, kHostKompleteKontrol},
    {"Maschine", Tested::kFileName, kHostMaschine},
    {"Waveform", Tested::kFileName, kHostWaveform},
    {"Trellion 3", Tested::kFileName, kHostStandaloneCorvane},
};

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    // std::toupper is undefined for negative values other than EOF. The unsigned char parameter
    // converts bytes above 127, as in UTF-8 paths, before the call.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // For "/usr/bin/reaper" the last slash is at index 8, so the name starts at 9. A path ending
    // in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::uint8_t DetectHostType()
{
    return DetectHostType(GetHostFullPath());
}

std::uint8_t DetectHostType(const std::string& executablePath)
{
    const std::string fullPath = UpperCase(executablePath);
    const std::string fileName = UpperCase(FileNameOf(executablePath));
    // Table order settles overlaps: "/opt/Wavelab 7/wavelab" hits the full-path needle "Wavelab 7"
    // and returns 34 before the general "Wavelab" could return 36.
    for (const HostNeedle& entry : kHostNeedles)
    {
        const std::string& tested = entry.tested == Tested::kFileName ? fileName : fullPath;
        if (tested.find(UpperCase(entry.needle)) != std::string::npos)
            return entry.code;
    }
    // An empty path ends here too, since no needle is empty and so none is found in it.
    return kHostUnknown;
}

std::int32_t GetHostCategory(std::uint8_t hostType)
{
    switch (hostType)
    {
    case kHostAbletonLive6:
    case kHostAbletonLive7:
    case kHostAbletonLive8:
    case kHostAbletonLive:
        return 1;
    case kHostAppleLogic:
        return 2;
    case kHostFruityLoops:
        return 3;
    case kHostCubase4:
    case kHostCubase5:
    // The bridged code shares the Cubase category, although its needle is the bridge's file name
    // and not "Cubase".
    case kHostCubase5Bridged:
    case kHostCubase6:
    case kHostCubase7:
    case kHostCubase:
        return 4;
    case kHostCakewalkSonar8:
    case kHostCakewalkSonar:
        return 5;
    case kHostStudioOne:
        return 6;
    case kHostProTools:
        return 7;
    case kHostMainStage:
        return 8;
    case kHostGarageBand:
        return 9;
    case kHostReaper:
        return 10;
    case kHostDigitalPerformer:
        return 11;
    // Category 0 does not mean that detection failed: Nuendo (31) and Wavelab (36) have codes of
    // their own and still land here.
    default:
        return 0;
    }
}

std::string GetHostTypeName(std::uint8_t code)
{
    // The path is looked up only for code 0, as a known code takes its name from the table.
    return GetHostTypeName(code, code == kHostUnknown ? GetHostFullPath() : std::string());
}

std::string GetHostTypeName(std::uint8_t code, const std::string& executablePath)
{
    // The bound is checked before the table is indexed below.
    if (code == kHostUnknown || code >= kPluginHostTypeNames.size())
        return FileNameOf(executablePath);
    return std::string(kPluginHostTypeNames[code]);
}

} // namespace Corvane::WrapperLib
