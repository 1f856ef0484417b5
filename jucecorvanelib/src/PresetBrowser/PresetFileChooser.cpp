/*
 * Passes a file request to the replacement runner when one is set, otherwise to the toolkit's
 * dialog, and delivers the chosen files through the caller's answer.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

PresetFileChooser::Runner& PresetFileChooser::Override()
{
    static Runner runner;
    return runner;
}

void PresetFileChooser::Show(const Request& request, Answer answer)
{
    if (Override())
    {
        Override()(request, std::move(answer));
        return;
    }
    int flags = juce::FileBrowserComponent::canSelectFiles;
    if (request.save)
        flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    else
        flags |= juce::FileBrowserComponent::openMode |
                 (request.multiple ? juce::FileBrowserComponent::canSelectMultipleItems : 0);
    // The dialog lives until it answers.
    auto chooser = std::make_shared<juce::FileChooser>(juce::String::fromUTF8(request.title.c_str()), request.initial,
                                                       juce::String::fromUTF8(request.patterns.c_str()), true);
    // launchAsync returns at once, so the callback captures the shared pointer; without that copy
    // the chooser would be destroyed at the end of this call.
    chooser->launchAsync(flags, [chooser, answer = std::move(answer)](const juce::FileChooser& answered) {
        answer(answered.getResults());
    });
}

} // namespace Corvane::JuceCorvaneLib
