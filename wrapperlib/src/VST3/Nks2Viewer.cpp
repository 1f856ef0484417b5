/*
 * Walks the knobs and then the section tree once, sending each entry's line to the text stream and
 * to the menu together, so both keep the same order and wording. Headings exist as text lines in
 * the stream and as submenus in the menu.
 */
#include "wrapperlib/src/VST3/Nks2Viewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::WrapperLib
{

void Nks2Viewer::Build(const std::vector<KnobParam>& knobs, const ParamSections& sections, std::ostream& out,
                       juce::PopupMenu& menu)
{
    // Incremented before use, because JUCE returns 0 for a menu dismissed without a choice.
    int itemId = 0;
    const auto add = [&itemId](juce::PopupMenu& target, const std::string& text) {
        target.addItem(++itemId, juce::String::fromUTF8(text.c_str()), true, false);
    };

    out << "# PERFORMANCE\n";
    juce::PopupMenu performance;
    for (const KnobParam& knob : knobs)
    {
        const std::string line = std::to_string(knob.mId) + " " + knob.mName;
        out << "--- " << line << '\n';
        add(performance, line);
    }
    menu.addSubMenu("Performance", performance);

    out << "# GROUPS\n";
    for (const ParamSection& section : sections)
    {
        out << "# " << section.mName << '\n';
        juce::PopupMenu sectionMenu;
        // A lone group's entries go straight into the section's menu; the text still names the
        // group.
        const bool groupMenus = section.mGroups.size() >= 2;
        for (const ParamGroup& group : section.mGroups)
        {
            out << "=== " << group.mName << '\n';
            juce::PopupMenu groupMenu;
            for (const ParamSectionEntry& entry : group.mEntries)
            {
                const std::string line = std::to_string(entry.mIndex) + " " + entry.mName;
                out << "----- " << line << '\n';
                add(groupMenus ? groupMenu : sectionMenu, line);
            }
            if (groupMenus)
                sectionMenu.addSubMenu(juce::String::fromUTF8(group.mName.c_str()), groupMenu);
        }
        // Added last because addSubMenu takes a copy of the menu.
        menu.addSubMenu(juce::String::fromUTF8(section.mName.c_str()), sectionMenu);
    }
}

} // namespace Corvane::WrapperLib
