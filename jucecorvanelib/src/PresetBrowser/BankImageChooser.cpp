/*
 * Asks for an image file through a replacement runner when one is set, and otherwise through
 * JUCE's asynchronous file chooser. In both cases the request goes out with the callback, which
 * carries the answer back.
 */
#include "jucecorvanelib/src/PresetBrowser/BankImageChooser.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

BankImageChooser::Runner& BankImageChooser::Override()
{
    // Built on first use, so a runner can be set even while other statics are still being
    // initialised.
    static Runner runner;
    return runner;
}

void BankImageChooser::Show(const std::string& title, const std::string& pattern, Callback callback)
{
    if (Override())
    {
        Override()(title, pattern, std::move(callback));
        return;
    }
    // The chooser lives until it answers.
    auto chooser = std::make_shared<juce::FileChooser>(juce::String::fromUTF8(title.c_str()), juce::File(),
                                                       juce::String::fromUTF8(pattern.c_str()), true);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [chooser, callback = std::move(callback)](const juce::FileChooser& answered) {
                             callback(answered.getResults().isEmpty() ? juce::File() : answered.getResult());
                         });
}

} // namespace Corvane::JuceCorvaneLib
