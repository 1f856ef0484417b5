#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

/** Shows the widgets' popup menus. The menus are asynchronous: the host's
    run loop drives the message thread, and a modal loop inside a mouse
    handler would let the host re-enter the editor while it waits. Tests
    replace the runner to pick an item or dismiss the menu (result 0).
    Message thread. */
class MenuRunner
{
public:
    using Callback = std::function<void(int)>;
    using Runner = std::function<void(juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback)>;

    /** Shows the menu at the target with the target's look and feel. */
    static void Show(juce::PopupMenu& menu, juce::Component& target, Callback callback)
    {
        Show(menu, juce::PopupMenu::Options().withTargetComponent(&target), std::move(callback));
    }
    /** Shows the menu with the options; the target component, when given,
        lends its look and feel (its own or its nearest ancestor's). */
    static void Show(juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback callback)
    {
        if (Override())
        {
            Override()(menu, options, std::move(callback));
            return;
        }
        if (juce::Component* target = options.getTargetComponent())
            menu.setLookAndFeel(&target->getLookAndFeel());
        menu.showMenuAsync(options, std::move(callback));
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

} // namespace Corvane::JuceCorvaneLib
