/*
 * Derives the file path from text alone: "/a/b" gives "/a/tmp/plugin.pref.xml", "b" gives
 * "/tmp/plugin.pref.xml".
 */
#include "wrapperlib/src/VST3/StandIns/PreferencesStandIn.h"

namespace Corvane::WrapperLib
{

void PreferencesStandIn::SetFilePath(const std::string& folder)
{
    const auto separator = folder.find_last_of("/\\");
    mFilePath = (separator == std::string::npos ? std::string() : folder.substr(0, separator)) + "/tmp/plugin.pref.xml";
}

} // namespace Corvane::WrapperLib
