#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class Combobox;
class IMidiAssignmentManager;
class MessagePopup;
class TextBox;

namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

/** The MIDI configuration toolbar ("toolbar_midiconfig"): the current
    configuration's name, the configuration menu (save, save as, delete,
    default, import, export, switching), the save popup, the hardware
    controller selector, and republishing every assignment to the plug-in
    through the bound parameter as 24-byte records. The configurations
    belong to the manager; the toolbar only calls it.

    Dialogs, menus and file choosers are asynchronous; their answers apply
    only while the toolbar exists. Message thread only. */
class CorvaneToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public MidiConfigManager::IListener,
                                 public juce::TextEditor::Listener,
                                 public juce::MultiTimer
{
public:
    static constexpr int kEditTimer = 0;
    static constexpr int kHoverTimer = 1;
    static constexpr std::size_t kRecordBytes = 24;
    static constexpr std::size_t kMaxNameLength = 127;

    /** What a file dialog is asked to show. */
    struct ChooserRequest
    {
        bool save = false;
        std::string title;
        juce::File initialFile;
        std::string patterns;
    };
    /** Answers with the chosen file, or a default File when cancelled. */
    using ChooserAnswer = std::function<void(const juce::File&)>;
    using Chooser = std::function<void(const ChooserRequest&, ChooserAnswer)>;
    /** Tests replace the toolkit's dialogs; an empty chooser restores them. */
    static void SetChooser(Chooser chooser);
    /** Runs work later on the message thread; tests replace it to run the
        posted work when they choose. An empty poster restores the real one. */
    using Poster = std::function<void(std::function<void()>)>;
    static void SetPoster(Poster poster);

    /** One published assignment record. */
    struct Record
    {
        std::int32_t paramId = -1;
        std::int32_t controller = -1;
        std::int32_t channel = -1;
        float min = 0.0f;
        float max = 1.0f;
        bool relative = false;
    };
    static std::vector<std::uint8_t> EncodeRecord(const Record& record);

    CorvaneToolbarMidiConfig(const std::string& name, std::string extension, IMidiAssignmentManager& manager,
                             DeclarativeUI::IParameterControllerGenerator& generator, DeclarativeUI::SShared& context);
    ~CorvaneToolbarMidiConfig() override;

    /** The "toolbar_midiconfig" creator: a plain component, logged, when the
        builder has no assignment manager. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int /*paramId*/) override {}
    void timerCallback(int timerId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    void OnMidiConfigChanged() override { RefreshName(); }
    void OnMidiAssignmentChanged(std::int32_t, std::int32_t, std::int32_t, float, float, bool) override
    {
        RefreshName();
    }
    void OnMidiMinMaxChanged(std::int32_t, std::int32_t, float, float, bool) override { RefreshName(); }
    void OnMidiRelativeChanged(std::int32_t, bool) override { RefreshName(); }
    void OnFallbackMidiConfigChanged() override;

    /** Opens the configuration menu at the menu button (or the toolbar). */
    void OpenConfigMenu();
    void OpenSavePopup();
    /** Ok or Return in the name editor. */
    void CommitName();
    void Publish();
    void Unpublish();

    std::string GetDisplayedName() const;
    DeclarativeUI::SmartComponent* GetSavePopup() const { return mSavePopup.getComponent(); }
    TextBox* GetNameEditor() const { return mNameEditor; }
    const std::string& GetLastExportFolder() const { return mLastExportFolder; }

private:
    enum MenuItem
    {
        kSaveAsItem = 1,
        kSaveItem,
        kDeleteItem,
        kSetDefaultItem,
        kResetDefaultItem,
        kImportItem,
        kExportItem,
        kFirstConfigItem = 100
    };

    void RefreshName();
    void ForgetComponents();
    void SaveUnderEditorText();
    void SelectConfig(const MidiConfigKey& key);
    void ConfirmDelete();
    void Import();
    void Export();
    void ChooseController();
    /** Runs the action now, or after the unsaved-changes question when the
        current configuration is modified. */
    void AfterUnsavedChanges(std::function<void()> action);
    void ApplyMenuResult(int result, const std::vector<MidiConfigKey>& configs);
    std::string DefaultConfigName() const;
    bool IsLocked() const;
    std::string Patterns() const;
    void LaunchChooser(const ChooserRequest& request, ChooserAnswer answer);
    void Post(std::function<void()> work);
    void CloseSavePopup();
    void FocusNameEditor(int delayMs);

    std::string mExtension;
    IMidiAssignmentManager& mManager;
    DeclarativeUI::SShared& mContext;
    Button* mMenuButton = nullptr;
    DeclarativeUI::SmartComponent* mNameDisplay = nullptr;
    // Shared popups outside the toolbar: they may go first when the GUI closes.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSavePopup;
    TextBox* mNameEditor = nullptr;
    Button* mOkButton = nullptr;
    Button* mCancelButton = nullptr;
    Button* mDiscardButton = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mLabel = nullptr;
    std::string mTitleText;
    std::string mLabelText;
    Combobox* mSelector = nullptr;
    juce::Component::SafePointer<MessagePopup> mMessagePopup;
    std::function<void()> mAfterSave = [] {};
    std::string mLastExportFolder;
    std::unique_ptr<juce::FileChooser> mDialog;
    boost::signals2::signal<void(int)> mShowHideFader;
    boost::signals2::signal<void(int)> mShowHideMidiAssign;
    boost::signals2::scoped_connection mSelectorChoice;
};

} // namespace Corvane::JuceCorvaneLib
