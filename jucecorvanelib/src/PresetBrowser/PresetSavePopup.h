#pragma once

#include "jucecorvanelib/src/Preset/PresetSaveAsHelper.h"
#include "jucecorvanelib/src/PresetBrowser/FlattenCharacteristicsMap.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BrowserCombobox;
class ButtonBase;
class IPresetManager;
class PresetBrowserController;
class SavePopupListener;
class SmartFilledComponent;
class TextBox;

/** The "preset-save-popup" element: the "Save As" dialog. Filled for the
    preset about to be saved (name, author, artist, bank, subtype, comment,
    characteristics); Ok or Return builds the identity, runs the checks (a
    refusal is shown, an overwrite is asked first) and hands the identity to
    the listener that opened it, which writes it. The popup writes nothing.
    A refusal or a failed write is told in the message popup above it; once
    that closes, the box the user left edits again where they left it.
    Message thread only. */
class PresetSavePopup : public ZTopLevelComponent,
                        public PresetSaveAsHelper,
                        public PopupsHelper,
                        private juce::Timer
{
public:
    PresetSavePopup(const std::string& name, IPresetManager* manager);
    ~PresetSavePopup() override;

    static std::unique_ptr<PresetSavePopup> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    /** Throws CException when a mandatory child is missing. */
    void InitAfterAllGUILoaded() override;
    void Show() override;
    void Hide() override;
    /** Soon, once the click that closed the popup above is over, the text
        box last edited (the name at first) edits again, the caret after its
        text. */
    void TakeBackFocus() override;

    /** part 0: a whole preset; n >= 1: part n of a multi-part preset.
        Throws std::runtime_error without a browser controller. */
    void ShowForPreset(const PresetDataId& preset, SavePopupListener* listener, std::int32_t part);
    /** The listener goes away: the popup calls it no more. */
    void ForgetListener(SavePopupListener* listener)
    {
        if (mListener == listener)
            mListener = nullptr;
    }
    /** What Ok and Return do. */
    virtual void OnSave();
    virtual bool PresetExistsInBrowser(const PresetDataId& identity);
    virtual void GetSavableBanks(std::vector<std::string>& banks);
    virtual void GetCharacteristicsByCategory(CharacteristicMap& characteristics);

    PresetDataId BuildPresetToSave() override;
    bool IsSaveRefused(const PresetDataId& identity) override;
    bool IsOverwriteForbidden(const PresetDataId& identity) override;
    bool ConfirmFactoryOverwrite(const PresetDataId& identity) override;
    bool ConfirmOverwrite(const PresetDataId& identity) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;

    /** The focus timer's tick: the name editor edits with its text selected
        (after TakeBackFocus: the box last edited, the caret at its end). */
    void timerCallback() override;
    bool IsFocusPending() const { return isTimerRunning(); }

    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    TextBox* GetArtistEditor() const { return mArtistEditor; }
    BrowserCombobox* GetBankSelector() const { return mBankSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle; }
    const std::vector<std::pair<std::string, SmartFilledComponent*>>& GetViewers() const { return mViewers; }
    bool AreCharacteristicsEditable() const { return mEditableCharacteristics; }

private:
    bool OnOverwriteConfirmed();
    bool OnOverwriteCancelled();
    /** Why the listener could not save, in the message popup above this one. */
    void ShowSaveFailure();
    /** When an entry's restrictions left out something the user typed since
        the last Ok, says what and the names the preset is saved under, and
        gives true: the next Ok saves. */
    bool TellDroppedInput();
    /** Hides the popup and asks whether to overwrite. */
    void AskOverwrite(const std::string& message);
    PresetBrowserController* FindBrowser() const;
    PresetBrowserController& GetBrowser() const;
    bool IsSoundDesignMode() const;
    template <typename T>
    T* FindPart(const std::string& suffix) const;

    IPresetManager* mManager;
    SavePopupListener* mListener = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    TextBox* mArtistEditor = nullptr;
    BrowserCombobox* mBankSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentEditor = nullptr;
    /** The box the keyboard was in last, where it comes back to. */
    TextBox* mLastEdited = nullptr;
    /** The pending focus is a return, not an opening. */
    bool mResuming = false;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mViewers;
    ButtonBase* mCancelButton = nullptr;
    ButtonBase* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    bool mEditableCharacteristics = true;
    DeclarativeUI::UIBuilder* mPopupsSource = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
