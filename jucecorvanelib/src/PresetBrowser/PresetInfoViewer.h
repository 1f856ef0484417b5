#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSelection.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BrowserCombobox;
class PresetBrowserController;
class SmartFilledComponent;
class TextBox;

/** The "preset-viewer" element: the panel beside the browser that shows the
    description of the selected preset (or the current one), or the merged
    description of several selected rows, and in edit mode saves every
    committed field at once, renaming or moving the files through the
    browser controller. It also deletes the selection after a question and
    has the sound designers' q/z/d keys.

    Sources: PresetInfoViewer.cpp (binding, display, edit mode, deletion,
    keys), PresetInfoViewerSaving.cpp (SaveChanges). Message thread only.
    The browser's signals refresh it at the next turn of the message loop,
    once for all that came until then. */
class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener,
                         public PopupsHelper,
                         private juce::AsyncUpdater
{
public:
    using Characteristics = PresetInfoSelection::Characteristics;

    /** Throws std::runtime_error when the manager has no browser controller. */
    PresetInfoViewer(const std::string& name, IPresetManager* manager);
    ~PresetInfoViewer() override;

    /** A plain placeholder without a preset manager (the widget editor). */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    /** Binds the editors and selectors; throws std::runtime_error when a
        mandatory child is missing. */
    void UpdateAfterChildrenLoading() override;
    /** Finds the message popup and the characteristic sets; throws
        CException when a required set is missing or of another kind. */
    void InitAfterAllGUILoaded() override;
    /** The builder's last stage: the first display. */
    void UpdateLayout() override;
    bool keyPressed(const juce::KeyPress& key) override;

    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated) override;
    void OnCurrentPresetEdited(const PresetDataId& identity, std::int32_t part, std::int32_t subIndex) override;

    /** Shows the selected rows' (or the current preset's) description now. */
    void UpdateInfo();
    /** A refresh the browser's signals asked for has not run yet. */
    using juce::AsyncUpdater::isUpdatePending;
    void ShowPresetInfo(const PresetInfo& info);
    /** True when the edit was applied; false when nothing was done or the
        change was refused. */
    bool SaveChanges();
    void ConfirmDeletePresets();
    bool CanEdit() const;
    void ApplyEditMode();
    void SetEditMode(bool on);

    bool IsEditing() const { return mEditing; }
    bool AreCharacteristicsEditable() const { return mEditableCharacteristics; }
    const PresetInfoSelection& GetSelection() const { return mSelection; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetSoundDesignerEditor() const { return mSoundDesignerEditor; }
    TextBox* GetArtistEditor() const { return mArtistEditor; }
    TextBox* GetCommentsEditor() const { return mCommentsEditor; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    SmartFilledComponent* GetCharacteristicsView() const { return mCharacteristicsView; }
    const std::vector<std::pair<std::string, SmartFilledComponent*>>& GetCharacteristicSets() const
    {
        return mCharacteristicSets;
    }
    const Characteristics& GetAvailableCharacteristics() const { return mAvailableCharacteristics; }

private:
    struct BoundEditor
    {
        TextBox* box = nullptr;
        bool editable = true;
    };

    void RegisterSignalsAndSlots();
    /** The refresh the browser's signals asked for. */
    void handleAsyncUpdate() override;
    PresetBrowserController& Browser() const;
    TextBox* BindEditor(const std::string& child, int maxLength, bool editable, bool punctuation, bool mandatory);
    BrowserCombobox* BindSelector(const std::string& child, int maxLength, const std::string& characters);
    bool IsSoundDesignMode() const;
    int SelectedRowCount() const;
    bool IsEditorAllowed(const TextBox* box) const;
    /** The info of the manager's current preset, with its database keys. */
    PresetInfo CurrentPresetInfo();
    void ShowCharacteristics(const Characteristics& characteristics);
    void ShowCharacteristicSets(const Characteristics& characteristics);
    /** With several keys those of all keys from the database, else the info's. */
    Characteristics ShownCharacteristics();
    void OnCharacteristicsViewEdit(const std::string& name, int value);
    void OnCharacteristicsSetEdit(const std::string& name, int value);
    void RecordSetEdit(const std::string& set, const std::string& name, bool ticked);
    void ShowErrorMessage(const std::string& title, const std::string& text);
    void FocusResultListIfInBrowser();
    void OnSavePreset(int value);
    bool OnKey(juce::juce_wchar character);
    /** Sets editing, applying the edit mode when it changes. */
    void SetEditing(bool editing);

    IPresetManager* mManager;
    PresetBrowserController* mBrowser;
    PresetInfoSelection mSelection;
    SmartFilledComponent* mCharacteristicsView = nullptr;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mCharacteristicSets;
    /** Per set: the names whose toggle the user changed since its last fill. */
    PresetInfoSelection::CharacteristicEdits mPendingEdits;
    std::vector<boost::signals2::scoped_connection> mSetConnections;
    bool mEditing = false;
    bool mEditableCharacteristics = true;
    bool mArtistCleared = false;
    bool mViewEditing = false;
    bool mSaving = false;
    DeclarativeUI::SmartComponent* mPlaylistTitle = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mSoundDesignerEditor = nullptr;
    TextBox* mArtistEditor = nullptr;
    TextBox* mCommentsEditor = nullptr;
    std::vector<BoundEditor> mBoundEditors;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    Characteristics mAvailableCharacteristics;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    boost::signals2::signal<void()> mSaveSignal;
    boost::signals2::signal<void()> mSaveAsSignal;
    boost::signals2::signal<void()> mDisableEditSignal;
};

} // namespace Corvane::JuceCorvaneLib
