#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The toolbar's file dialogs for exports and imports. The dialog is
    asynchronous (no modal loop in a plug-in); the answer gets the chosen
    files, none when the user cancelled. Tests replace the runner to answer
    at once. Message thread. */
class PresetFileChooser
{
public:
    struct Request
    {
        std::string title;
        /** The folder, or the file offered, the dialog starts at. */
        juce::File initial;
        std::string patterns;
        /** A save dialog asking before it overwrites; else an open dialog. */
        bool save = false;
        bool multiple = false;
    };
    using Answer = std::function<void(const juce::Array<juce::File>& chosen)>;
    using Runner = std::function<void(const Request& request, Answer answer)>;

    static void Show(const Request& request, Answer answer);
    /** An empty runner restores the toolkit's dialog. */
    static void SetRunner(Runner runner) { Override() = std::move(runner); }

private:
    static Runner& Override();
};

} // namespace Corvane::JuceCorvaneLib
