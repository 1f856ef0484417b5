/*
 * Derives the default samples root from the user data folder, keeping an empty folder empty rather
 * than a relative "sample/".
 */
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"

#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib
{

std::string IPresetBrowserController::GetUserSamplesRoot() const
{
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    return userData.empty() ? std::string() : userData + "sample/";
}

} // namespace Corvane::JuceCorvaneLib
