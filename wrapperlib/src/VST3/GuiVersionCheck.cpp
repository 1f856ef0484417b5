/*
 * Compares the plug-in's version text with its resources' version text: equal texts, two empty
 * ones included, give "", while "1.2" against "1.2.0" already gives the message, which names both
 * versions and lists remedies.
 */
#include "wrapperlib/src/VST3/GuiVersionCheck.h"

namespace Corvane::WrapperLib
{

std::string GuiVersionCheck::MismatchText(const std::string& pluginVersion, const std::string& resourcesVersion)
{
    if (pluginVersion == resourcesVersion)
        return {};
    return "The instrument version (" + pluginVersion + ") does not match its resources version (" +
           resourcesVersion +
           ").\n\nTo resolve this issue:\n"
           "- Open the installer and check the folders set in its preferences.\n"
           "- Make sure the VST paths matches the plugin folder defined in your DAW.\n"
           "- Reinstall the instrument from the installer.\n";
}

} // namespace Corvane::WrapperLib
