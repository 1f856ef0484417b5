#pragma once

#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The "Export" page: one button per export or import of the controller, the
    export folder and its chooser. It only gathers files, the folder and the
    bank, then starts the controller's operation on its worker; the bottom
    bar reports. Message thread; choosers and the bank menu are asynchronous. */
class TabExport : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr std::uint32_t kBackground = 0xFF27272D;
    static constexpr std::uint32_t kButtonColour = 0xFF47464D;

    /** What a chooser asks for. */
    enum class ChooserKind
    {
        OpenFile,
        SaveFile,
        Directory
    };
    /** Called with the chosen file, or a default juce::File when cancelled. */
    using ChooserDone = std::function<void(const juce::File&)>;

    explicit TabExport(SoundDesignerModeController& controller);
    ~TabExport() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& GetButton(const juce::String& text);
    juce::Label& GetFolderLabel() { return folderLabel; }
    juce::Label& GetActionsLabel() { return actionsLabel; }

protected:
    /** Shows a chooser; the default is the native one, launched asynchronously. */
    virtual void LaunchChooser(ChooserKind kind, const juce::String& title, const juce::File& initial,
                               const juce::String& pattern, ChooserDone done);
    /** Shows the factory bank menu at the button; done gets the item id (0: dismissed). */
    virtual void ShowBankMenu(juce::Component& button, std::function<void(int)> done);

private:
    void buttonClicked(juce::Button* button) override;
    void StartComparison(bool diff);
    /** Starts an operation of the controller on its worker. */
    void Start(void (SoundDesignerModeController::*operation)());

    SDLookAndFeel lookAndFeel;
    juce::TextButton exportCsv{"Export to .CSV"};
    juce::TextButton exportComments{"Export Comments"};
    juce::TextButton exportArtists{"Export Artists"};
    juce::TextButton spellIssues{"Spell Issues"};
    juce::TextButton importFactory{"Import As Factory"};
    juce::TextButton importDefault{"Import As Default"};
    juce::TextButton importComments{"Import Comments"};
    juce::Label actionsLabel{{}, "Actions on presets selected in the result list:"};
    juce::TextButton exportAllParams{"Export all params\nto .CSV"};
    juce::TextButton exportDiff{"Export diff between\npresets to .CSV"};
    juce::TextButton selectFolder{"Select Folder"};
    juce::Label folderLabel;
    std::unique_ptr<juce::FileChooser> chooser;
    SoundDesignerModeController& controller;
    juce::Colour background{kBackground};
    /** Asynchronous answers check it; it expires with the tab. */
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE(TabExport)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
