#pragma once

// The first-run tours of the product's editor (the "Welcome" and "Thank You
// For Updating!" popups) are offered once, then remembered in the module's
// real preferences file. A test home that says both offers were made opens
// the editor as a returning user does: no popup covers what the test clicks
// or pictures.

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <utility>

namespace Corvane::Test
{

/** The preferences file of the plug-in module `moduleBase` (its main slot)
    below a user data home (what XDG_DATA_HOME names). */
inline std::string PreferencesFile(const std::string& dataHome, const std::string& moduleBase)
{
    return dataHome + "/Corvane/" + moduleBase + "/tmp/plugin.pref.xml";
}

/** Writes into that file "StartTutoOnLaunch" 0 and "StartNewsTuto" 3 (both
    offers made); the file's other entries stay. */
inline void MarkToursOffered(const std::string& dataHome, const std::string& moduleBase)
{
    const juce::File file(juce::String(PreferencesFile(dataHome, moduleBase)));
    std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(file);
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>("rootnode");
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"StartTutoOnLaunch", "0.000000"},
                                      std::pair<const char*, const char*>{"StartNewsTuto", "3.000000"}})
    {
        juce::XmlElement* entry = root->getChildByAttribute("name", name);
        if (entry == nullptr)
        {
            entry = root->createNewChildElement("gui");
            entry->setAttribute("name", name);
        }
        entry->setAttribute("value", value);
    }
    file.getParentDirectory().createDirectory();
    root->writeTo(file);
}

} // namespace Corvane::Test
