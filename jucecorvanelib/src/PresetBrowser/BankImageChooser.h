#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Asks the user for an image file to give a bank. The chooser is
    asynchronous (no modal loop in a plug-in); the callback gets the chosen
    file, or a default file when the user cancelled. Tests replace the
    runner to answer at once. Message thread. */
class BankImageChooser
{
public:
    using Callback = std::function<void(const juce::File&)>;
    using Runner = std::function<void(const std::string& title, const std::string& pattern, Callback)>;

    static void Show(const std::string& title, const std::string& pattern, Callback callback);
    /** An empty runner restores the real chooser. */
    static void SetRunner(Runner runner) { Override() = std::move(runner); }

private:
    static Runner& Override();
};

} // namespace Corvane::JuceCorvaneLib
