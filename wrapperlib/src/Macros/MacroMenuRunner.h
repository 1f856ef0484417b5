#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::WrapperLib
{

/** Shows the macro widgets' popup menus. The menus are asynchronous: a modal
    loop inside a mouse handler would let the host re-enter the editor while
    it waits. Tests replace the runner to pick an item or dismiss the menu
    (result 0). Message thread. */
class MacroMenuRunner
{
public:
    using Callback = std::function<void(int)>;
    using Runner = std::function<void(juce::PopupMenu& menu, juce::Component& target, Callback callback)>;

    /** Shows the menu at the target with the target's look and feel. */
    static void Show(juce::PopupMenu& menu, juce::Component& target, Callback callback)
    {
        if (Override())
        {
            Override()(menu, target, std::move(callback));
            return;
        }
        menu.setLookAndFeel(&target.getLookAndFeel());
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&target), std::move(callback));
    }
    /** An empty runner restores the real menus. */
    static void SetRunner(Runner runner) { Override() = std::move(runner); }

private:
    static Runner& Override()
    {
        static Runner runner;
        return runner;
    }
};

} // namespace Corvane::WrapperLib
