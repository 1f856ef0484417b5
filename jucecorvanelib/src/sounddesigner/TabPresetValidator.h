#pragma once

#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/sounddesigner/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/PresetValidatorContainer.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The Validation tab: the last validation's errors and warnings, each in a
    frame holding one group per issue code, side by side on a wide window
    and stacked on a narrow one; "Export" writes them all to a CSV file.
    Rebuilt when a task ends while it is the visible tab. Message thread. */
class TabPresetValidator : public juce::Component, public juce::Button::Listener, public ObserverSoundDesigner
{
public:
    /** Gives the chosen file, or an empty path when the dialog was cancelled. */
    using FileChosen = std::function<void(const std::string& path)>;
    /** Asks for the results file and answers later on the message thread. */
    using FileChooser = std::function<void(FileChosen answer)>;
    /** The main display's user-area width; 0 when there is no display. */
    using DisplayWidth = std::function<int()>;

    static constexpr std::uint32_t kBackground = 0xFF27272D;

    TabPresetValidator(SoundDesignerModeController& controller, float width, float height);
    ~TabPresetValidator() override;

    void SetFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }
    void SetDisplayWidth(DisplayWidth width) { displayWidth = std::move(width); }

    void OnPackLoaded() override {}
    void OnTaskDone(const int& currentTab) override;

    /** At most one issue row is selected in the whole tab. */
    void DeselectOtherGroups(const GroupPresetToValidate* keep);
    /** Asks for a file, then writes the results into it. */
    void ExportValidationResults();
    /** The results as CSV text; std::out_of_range for an unnamed code. */
    void WriteValidationResults(std::ostream& out) const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    juce::GroupComponent& GetErrorsFrame() { return errorsFrame; }
    juce::GroupComponent& GetWarningsFrame() { return warningsFrame; }
    juce::Viewport& GetErrorsViewport() { return errorsViewport; }
    juce::Viewport& GetWarningsViewport() { return warningsViewport; }
    PresetValidatorContainer& GetErrorsContainer() { return errorsContainer; }
    PresetValidatorContainer& GetWarningsContainer() { return warningsContainer; }
    juce::TextButton& GetExportButton() { return exportButton; }

private:
    void FillContainer(PresetValidatorContainer& container, const PresetIssueList& issues);
    void WriteResultsFile(const std::string& path);
    bool IsWide() const;

    SDLookAndFeel lookAndFeel;
    juce::GroupComponent warningsFrame;
    juce::GroupComponent errorsFrame;
    juce::Viewport warningsViewport;
    juce::Viewport errorsViewport;
    PresetValidatorContainer warningsContainer;
    PresetValidatorContainer errorsContainer;
    juce::TextButton exportButton;
    SoundDesignerModeController& controller;
    FileChooser fileChooser;
    DisplayWidth displayWidth;
    std::unique_ptr<juce::FileChooser> nativeChooser;

    JUCE_DECLARE_NON_COPYABLE(TabPresetValidator)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
