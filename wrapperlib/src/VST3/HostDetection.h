#pragma once

#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

/** Host type codes (0-47); the names are kPluginHostTypeNames. */
enum HostType : std::uint8_t
{
    kHostUnknown = 0,
    kHostAbletonLive6 = 1,
    kHostAbletonLive7 = 2,
    kHostAbletonLive8 = 3,
    kHostAbletonLive = 4,
    kHostAdobeAudition = 5,
    kHostAdobePremiere = 6,
    kHostAppleLogic = 7,
    kHostArdour = 8,
    kHostStandaloneCorvane = 9,
    kHostBitwigStudio = 10,
    kHostCakewalkSonar8 = 11,
    kHostCakewalkSonar = 12,
    kHostProTools = 13,
    kHostDigitalPerformer = 14,
    kHostFruityLoops = 15,
    kHostGarageBand = 16,
    kHostMagixSamplitude = 17,
    kHostMainStage = 18,
    kHostPyramix = 19,
    kHostMuseReceptor = 20,
    kHostReaper = 21,
    kHostCubase4 = 22,
    kHostCubase5 = 23,
    kHostCubase5Bridged = 24,
    kHostCubase6 = 25,
    kHostCubase7 = 26,
    kHostCubase = 27,
    kHostNuendo3 = 28,
    kHostNuendo4 = 29,
    kHostNuendo5 = 30,
    kHostNuendo = 31,
    kHostWavelab5 = 32,
    kHostWavelab6 = 33,
    kHostWavelab7 = 34,
    kHostWavelab8 = 35,
    kHostWavelab = 36,
    kHostTestHost = 37,
    kHostStudioOne = 38,
    kHostTracktion3 = 39,
    kHostTracktion = 40,
    kHostWaveBurner = 41,
    kHostVBVSTScanner = 42,
    kHostMixbus = 43,
    kHostReason = 44,
    kHostKompleteKontrol = 45,
    kHostMaschine = 46,
    kHostWaveform = 47,
};

/** The host application running this process, from its executable's path
    (the link target of /proc/self/exe); 0 when nothing matches or the path
    cannot be read. Recomputed on every call: the answer cannot change, and
    callers ask rarely. */
std::uint8_t DetectHostType();
/** The same for a given executable path (the file name is the text after
    its last "/"). Needles match anywhere, ignoring letter case; the first
    match of the ordered table decides. */
std::uint8_t DetectHostType(const std::string& executablePath);

/** The host category initialisation stores for a host type: 1 for codes
    1-4, 2 for 7, 3 for 15, 4 for 22-27, 5 for 11-12, 6 for 38, 7 for 13,
    8 for 18, 9 for 16, 10 for 21, 11 for 14, 0 for any other. */
std::int32_t GetHostCategory(std::uint8_t hostType);

/** The host type's name; for 0 (and codes beyond the table) the file name
    of the executable. */
std::string GetHostTypeName(std::uint8_t code);
std::string GetHostTypeName(std::uint8_t code, const std::string& executablePath);

} // namespace Corvane::WrapperLib
