/*
 * Fills the save dialog from a preset, turns the widgets' contents back into an identity, and
 * passes that identity to a listener that does the saving. InitAfterAllGUILoaded must find the
 * child widgets first; ShowForPreset then fills them, and Show starts the timer that puts the
 * keyboard in the name box. Ok and Return meet in OnSave, which reports dropped characters, lets
 * PrepareSave decide, and calls the listener. An overwrite question takes a second path: the
 * dialog hides, and the answer arrives later through a message popup button. The widgets hold the
 * entered data throughout, so BuildPresetToSave can read it again at each step.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/SavePopupListener.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetEntryCharacters.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Milliseconds for the one-shot focus timer: the longer delay follows an opening, the shorter one
// a return from the popup above.
constexpr int kFocusDelayMs = 500;
constexpr int kFocusBackDelayMs = 10;
constexpr std::uint32_t kShortNameInstrument = 66;
// The limits from here to kCommentLength count characters and go to SetInputRestrictions. The two
// name limits are alternatives, chosen for each preset in ShowForPreset.
constexpr int kShortNameLength = 13;
constexpr int kNameLength = 32;
constexpr int kPersonLength = 21;
constexpr int kBankLength = 24;
constexpr int kSubtypeLength = 20;
constexpr int kCommentLength = 250;
// Passed to GetBankNames: sound design mode asks with 2, normal use with 1.
constexpr std::int32_t kAllBanks = 2;
constexpr std::int32_t kUserBanks = 1;

std::string Trimmed(const std::string& text)
{
    // Validation of an entry and BuildPresetToSave both trim with this same blank set, so the name
    // shown after validation is the name that gets saved.
    return std::string(stlutils::Trim(text, kEntryBlanks));
}

/** What the box holds: while it edits, the editor's text is not committed yet. */
std::string EntryText(const TextBox* box)
{
    // A combobox may have no text box, so null is accepted here and reads as empty text.
    if (box == nullptr)
        return {};
    return box->IsEditing() ? box->GetEditor().getText().toStdString() : box->GetText();
}

// Each word has two uses: it ends the name of a child widget, and it is the key in the
// characteristics maps that are read and saved. Changing one here therefore affects both the
// lookup of the viewer and the saved data.
const char* const kViewerCategories[] = {"Styles", "Genres", "Characteristics"};
} // namespace

PresetSavePopup::PresetSavePopup(const std::string& name, IPresetManager* manager)
    : ZTopLevelComponent(name, kCenterOnOpening), PresetSaveAsHelper(manager), mManager(manager)
{
}

PresetSavePopup::~PresetSavePopup()
{
    // Ends a pending focus tick before the members it uses go away.
    stopTimer();
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
    if (mCancelButton != nullptr)
        mCancelButton->RemoveListener(this);
}

std::unique_ptr<PresetSavePopup> PresetSavePopup::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    // The builder is kept as a plain pointer until InitAfterAllGUILoaded uses it, so it has to
    // live at least that long.
    DeclarativeUI::SShared& context = builder.GetContext();
    auto popup = std::make_unique<PresetSavePopup>(name, builder.GetPresetManager());
    popup->SetPositionMode(kScaled);
    popup->SetTopLevelAttributes(node, name, builder);
    // Characteristics are editable unless the node or its style says otherwise.
    popup->mEditableCharacteristics = XMLUtils::GetBoolAttributeOr(
        "editable-characteristics", &node, context.GetStyledNode(&node), true, context.GetDoubleConstants());
    popup->mPopupsSource = &builder;
    return popup;
}

// Looks a child up by the popup's own name followed by the suffix, which is why the suffixes begin
// with a space: a popup named "Main" finds its Ok button as "Main Save Buttons Ok". The const_cast
// only gives access to a search that is not const.
template <typename T>
T* PresetSavePopup::FindPart(const std::string& suffix) const
{
    // A child of another kind counts as absent.
    return dynamic_cast<T*>(const_cast<PresetSavePopup*>(this)->FindChildRecursive(getName().toStdString() + suffix,
                                                                                   true));
}

void PresetSavePopup::InitAfterAllGUILoaded()
{
    ZTopLevelComponent::InitAfterAllGUILoaded();
    mLastEdited = nullptr;
    mNameEditor = FindPart<TextBox>(" Save Preset Name Editor");
    mAuthorEditor = FindPart<TextBox>(" Save Author Name Editor");
    mArtistEditor = FindPart<TextBox>(" Save Artist Name Editor");
    mBankSelector = FindPart<BrowserCombobox>(" Save Pack Selector");
    mTypeSelector = FindPart<BrowserCombobox>(" Save Type Selector");
    mCommentEditor = FindPart<TextBox>(" Save Comment Name Editor");
    mCancelButton = FindPart<ButtonBase>(" Save Buttons Cancel");
    mOkButton = FindPart<ButtonBase>(" Save Buttons Ok");
    mTitle = FindPart<DeclarativeUI::SmartComponent>(" Toolbar_Save Title");
    // Emptied first so that a repeated initialisation does not list a viewer twice.
    mViewers.clear();
    for (const char* category : kViewerCategories)
        if (auto* viewer = FindPart<SmartFilledComponent>(std::string(" Save Viewer Characteristics ") + category))
        {
            viewer->SetEditableCharacters(kPresetNameCharacters);
            mViewers.emplace_back(category, viewer);
        }
    // The artist editor and the characteristics viewers are left out of this check because a
    // layout may omit them; code that uses the artist editor has to test it for null. The other
    // parts are used later without such a test in several places.
    if (mNameEditor == nullptr || mAuthorEditor == nullptr || mBankSelector == nullptr || mTypeSelector == nullptr ||
        mCommentEditor == nullptr || mCancelButton == nullptr || mOkButton == nullptr || mTitle == nullptr)
        CORVANE_THROW("Missing mandatory components in PresetSavePopup");
    mTypeSelector->SetTextEditable(false);
    mAuthorEditor->SetInputRestrictions(kPersonLength, kPresetNameCharacters);
    if (TextBox* typeText = mTypeSelector->GetTextBox())
        typeText->SetInputRestrictions(kSubtypeLength, kPresetTextCharacters);
    mCommentEditor->SetInputRestrictions(kCommentLength, kPresetTextCharacters);
    if (mArtistEditor != nullptr)
    {
        mArtistEditor->SetInputRestrictions(kPersonLength, kPresetNameCharacters);
        mArtistEditor->AddListener(this);
    }
    // The explicit list type converts the different widget pointers to their common base. The
    // artist editor is registered separately above because it can be null.
    for (DeclarativeUI::SmartComponent* part : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mNameEditor, mAuthorEditor, mBankSelector, mTypeSelector, mCommentEditor, mCancelButton, mOkButton})
        part->AddListener(this);
    // The exchange clears the pointer as it is read, so the helper is initialised once and the
    // builder is not kept beyond this point.
    if (mPopupsSource != nullptr)
        PopupsHelper::Init(*std::exchange(mPopupsSource, nullptr));
}

// -- Opening and closing -----------------------------------------------------------------

PresetBrowserController* PresetSavePopup::FindBrowser() const
{
    // Gives null without a manager, without a controller, or when the controller is of another
    // type. PresetExistsInBrowser accepts that null, while the bank and characteristics queries go
    // through GetBrowser, which throws.
    return mManager == nullptr ? nullptr
                               : dynamic_cast<PresetBrowserController*>(mManager->FindPresetBrowserController());
}

PresetBrowserController& PresetSavePopup::GetBrowser() const
{
    PresetBrowserController* browser = FindBrowser();
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

bool PresetSavePopup::IsSoundDesignMode() const
{
    return mManager != nullptr && mManager->IsSoundDesignModeOn();
}

// Fills the widgets but does not make the popup visible; that is left to Show. Before the widgets
// have been found it returns without taking over the listener.
void PresetSavePopup::ShowForPreset(const PresetDataId& preset, SavePopupListener* listener, std::int32_t part)
{
    if (mNameEditor == nullptr)
        return;
    mListener = listener;
    // A copy, so clearing the playlist value leaves the caller's preset alone. BuildPresetToSave
    // and ConfirmFactoryOverwrite later read from it whether the preset shown was a factory one.
    mShownPreset = preset;
    mShownPreset.SetPlaylistPreset(0);

    // The limit depends on the instrument, so it is set again at each opening: instrument type 66
    // allows 13 characters, another type 32.
    const int nameLength = preset.instrumentType == kShortNameInstrument ? kShortNameLength : kNameLength;
    mNameEditor->SetInputRestrictions(nameLength, kPresetNameCharacters);
    if (TextBox* bankText = mBankSelector->GetTextBox())
        bankText->SetInputRestrictions(kBankLength, kPresetNameCharacters);

    mAuthorEditor->SetTextBoxText(preset.soundDesigner);
    if (mArtistEditor != nullptr)
        mArtistEditor->SetTextBoxText(preset.artist);

    std::vector<std::string> banks;
    GetSavableBanks(banks);
    // Preselects a bank the user may save to. A pack "Mine" found in the list stays "Mine", and
    // one missing from the list becomes "User". "Factory" is kept in sound design mode only;
    // otherwise it becomes "User" even if the list contains it.
    const bool savable = std::find(banks.begin(), banks.end(), preset.pack) != banks.end();
    if (savable && preset.pack != "Factory")
        mBankSelector->SetText(preset.pack);
    else if (preset.pack == "Factory" && IsSoundDesignMode())
        mBankSelector->SetText("Factory");
    else
        mBankSelector->SetText("User");

    std::string title = "Save As";
    // Parts are numbered from 1 in the labels, as in the slot prefixes.
    if (part >= 1)
        title = "Save As (" + GetChildPrefixAndLabel(part, preset.instrumentType).second + ")";
    else if (preset.instrumentType == kPresetPlayerInstrumentType && preset.IsMulti())
        title = "Save As " + GetInstrumentFullName(kPresetPlayerInstrumentType, false) + " Preset";
    mTitle->SetText(title);

    const std::string subtype = preset.GetSubtype();
    if (!subtype.empty())
        mTypeSelector->SetText(subtype);
    else
    {
        mTypeSelector->SetCurrentTypeCategory("Template");
        mTypeSelector->SetPreviousTypeCategory("Template");
        mTypeSelector->SetText("Default");
    }
    mTypeSelector->SetNewSubtypeMode(false);
    mTypeSelector->SetCurrentTypeCategory("");

    mCommentEditor->SetTextBoxText(preset.comment);
    mNameEditor->SetTextBoxText(preset.name);
    // A new opening forgets the box used last time, so a return of focus starts from the name.
    mLastEdited = mNameEditor;

    CharacteristicMap characteristics;
    GetCharacteristicsByCategory(characteristics);
    // The selected names of all categories are joined into one list, and each viewer filled below
    // receives that same list.
    const std::vector<std::string> selected = FlattenCharacteristicsMap(preset.characteristics);
    for (const auto& [category, viewer] : mViewers)
    {
        const auto found = characteristics.find(category);
        if (found == characteristics.end())
            continue;
        // A copy, because the viewer's additional entry is appended for display and must not enter
        // the map.
        std::vector<std::string> names = found->second;
        if (mEditableCharacteristics)
            names.push_back(viewer->GetAdditionalElementName());
        viewer->Fill(names);
        viewer->UpdateSelectedItems(selected, true);
    }
    mNameEditor->SetCurrentlyEditing(true);
}

void PresetSavePopup::Show()
{
    ZTopLevelComponent::Show();
    // Marks the coming tick as an opening, even if a return was still pending. Starting a running
    // timer replaces its interval, so there is one pending tick at most.
    mResuming = false;
    startTimer(kFocusDelayMs);
}

void PresetSavePopup::timerCallback()
{
    // JUCE timers repeat, so stopping here makes this a single tick and keeps later ticks from
    // pulling the keyboard back to the box.
    stopTimer();
    const bool resuming = std::exchange(mResuming, false);
    // An opening goes to the name editor; a return goes to the last edited box, or to the name
    // editor if there is none.
    TextBox* box = resuming && mLastEdited != nullptr ? mLastEdited : mNameEditor;
    if (box == nullptr)
        return;
    // Opening selects the whole name, so typing replaces it; coming back,
    // the caret is after the text the user left.
    box->SetCurrentlyEditing(true);
    box->StartEditing();
    if (resuming)
        box->FocusEditorAtEnd();
}

void PresetSavePopup::TakeBackFocus()
{
    // Once the click that closed the popup above is over: its release lies
    // outside the box, and a release outside ends an edit.
    mResuming = true;
    startTimer(kFocusBackDelayMs);
}

void PresetSavePopup::Hide()
{
    stopTimer();
    // PopupClosed runs the listener's code, which may destroy this popup, so members are touched
    // afterwards only if the pointer still holds. AskOverwrite also hides through here, so on that
    // path the listener hears PopupClosed before PopupSaveOk; on a direct save the order is
    // reversed.
    juce::Component::SafePointer<juce::Component> self(this);
    ZTopLevelComponent::Hide();
    if (mListener != nullptr)
        mListener->PopupClosed();
    if (self != nullptr && mTypeSelector != nullptr)
        mTypeSelector->SetTextEditable(false);
}

// -- Listeners ---------------------------------------------------------------------------

void PresetSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // The null test keeps a null component from matching a button that has not been found yet.
    if (component == mCancelButton && mCancelButton != nullptr)
        Hide();
    else if (component == mOkButton && mOkButton != nullptr)
        OnSave();
    else
        ZTopLevelComponent::onSmartComponentClicked(component, e);
}

void PresetSavePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    // OnSave can hide the popup and run listener code, so the popup may be gone when it returns.
    juce::Component::SafePointer<juce::Component> self(this);
    OnSave();
    if (self != nullptr && component == mTypeSelector && mTypeSelector != nullptr)
        mTypeSelector->SetTextEditable(false);
}

void PresetSavePopup::onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component)
{
    // Only text boxes are remembered. Clicking Ok or a selector leaves mLastEdited as it was, so
    // focus later returns to the text being typed and not to the button.
    for (TextBox* box : {mNameEditor, mAuthorEditor, mArtistEditor, mCommentEditor})
        if (box != nullptr && component == box)
            mLastEdited = box;
}

void PresetSavePopup::onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated)
{
    if (!validated || component == nullptr)
        return;
    // The bank, name, author and artist are trimmed once validated; the subtype and comment have
    // no branch here and stay as typed.
    if (component == mBankSelector)
    {
        if (TextBox* text = mBankSelector->GetTextBox())
            mBankSelector->SetText(Trimmed(text->GetText()));
    }
    else if (component == mNameEditor || component == mAuthorEditor ||
             (component == mArtistEditor && mArtistEditor != nullptr))
    {
        // The cast is valid because the component was just found equal to one of the TextBox
        // members.
        auto* box = static_cast<TextBox*>(component);
        const std::string trimmed = Trimmed(box->GetText());
        // Written back only when trimming changed something, so an unchanged entry is not set
        // again.
        if (trimmed != box->GetText())
            box->SetTextBoxText(trimmed);
    }
}

// -- Saving ------------------------------------------------------------------------------

void PresetSavePopup::OnSave()
{
    // Comes before the checks, so the user learns of a changed name before being asked about an
    // overwrite under that name.
    if (TellDroppedInput())
        return;
    PresetDataId identity;
    // False does not always mean that the save is over: when an overwrite question was opened,
    // OnOverwriteConfirmed carries it on.
    if (!PrepareSave(identity))
        return;
    // Without a listener nothing is saved and the popup simply closes.
    if (mListener != nullptr && !mListener->PopupSaveOk(identity, true))
    {
        // Nothing was written: the popup keeps what the user typed.
        ShowSaveFailure();
        return;
    }
    Hide();
}

bool PresetSavePopup::TellDroppedInput()
{
    std::string told;
    // Adds one sentence per affected entry. If a preset name lost a slash and a line break, its
    // sentence ends with: "/", a line break were left out. If it was shortened to 32 characters as
    // well, the text goes on with: , and at most 32 characters: the rest was cut.
    const auto take = [&told](TextBox* box, const char* entry) {
        if (box == nullptr)
            return;
        const TextBox::DroppedInput dropped = box->TakeDroppedInput();
        if (!dropped.Any())
            return;
        std::string what;
        const juce::String characters = juce::String::fromUTF8(dropped.characters.c_str());
        // Walks over decoded characters and not UTF-8 bytes, so an accented letter is named once
        // and counts as one when "was" or "were" is chosen.
        for (const juce::juce_wchar c : characters)
        {
            what += what.empty() ? "" : ", ";
            if (c == '\n' || c == '\r')
                what += "a line break";
            else if (c < 0x20 || c == 0x7F)
                what += "a control character";
            else
                what += "\"" + juce::String::charToString(c).toStdString() + "\"";
        }
        told += told.empty() ? "" : "\n";
        told += std::string("The ") + entry + " keeps only letters, digits, spaces and . _ - ( ) { } [ ] & '";
        if (!what.empty())
            told += ": " + what + (characters.length() > 1 ? " were" : " was") + " left out";
        if (dropped.shortened)
            told += std::string(what.empty() ? "" : ",") + " and at most " + std::to_string(dropped.maxLength) +
                    " characters: the rest was cut";
        told += ".";
    };
    // All four entries are read before anything is shown, so a single message covers them all and
    // a second box does not stop the following Ok.
    take(mNameEditor, "preset name");
    take(mBankSelector != nullptr ? mBankSelector->GetTextBox() : nullptr, "bank name");
    take(mAuthorEditor, "author name");
    take(mArtistEditor, "artist name");
    if (told.empty())
        return false;
    // Built the same way as for the save itself, so the message quotes the trimmed name and bank.
    const PresetDataId identity = BuildPresetToSave();
    ShowInfoPopup("Some characters were left out", told + "\nPress Ok again to save \"" + identity.name +
                                                       "\" in the bank \"" + identity.pack + "\".");
    return true;
}

void PresetSavePopup::ShowSaveFailure()
{
    // Has to be read after the failed PopupSaveOk, before another save can replace the reason. An
    // empty reason gives the general sentence.
    const std::string problem = mManager != nullptr ? mManager->GetLastSaveProblem() : std::string();
    ShowInfoPopup("Cannot save the preset", problem.empty() ? std::string("The preset could not be saved.") : problem);
}

// Starts from the helper's identity and overwrites it with what the widgets hold now, including
// text still being edited. It is called several times during one save, so it must give the same
// result while the entries stay the same.
PresetDataId PresetSavePopup::BuildPresetToSave()
{
    PresetDataId identity = PresetSaveAsHelper::BuildPresetToSave();
    if (IsSoundDesignMode())
    {
        CLOG("preset", CLog::kNotice, "Sound Design Mode : save into Factory");
        identity.factory = true;
    }
    else
    {
        identity.factory = false;
        // Outside sound design mode a factory preset is saved as a user one, and the pack and name
        // it came from are recorded as its original.
        if (mShownPreset.factory)
            identity.SetOriginal(true, mShownPreset.pack, mShownPreset.name);
    }
    // Without the name editor the widgets have not been found, so the helper's fields are returned
    // with just the factory settings applied.
    if (mNameEditor == nullptr)
        return identity;
    identity.name = Trimmed(EntryText(mNameEditor));
    identity.soundDesigner = Trimmed(EntryText(mAuthorEditor));
    if (mArtistEditor != nullptr)
        identity.artist = Trimmed(EntryText(mArtistEditor));
    identity.pack = Trimmed(EntryText(mBankSelector->GetTextBox()));
    const std::string subtype = Trimmed(EntryText(mTypeSelector->GetTextBox()));
    identity.SetSubtype(subtype);
    // The type is settled in three steps: the category held by the selector, then the type known
    // for this subtype, then "Custom". A type that was looked up is stored in the selector, so
    // this method can change a widget; "Custom" is not stored.
    std::string type = mTypeSelector->GetCurrentTypeCategory();
    if (type.empty())
    {
        if (const std::optional<std::string> found = GetTypeOfSubtype(identity.instrumentType, subtype))
        {
            type = *found;
            mTypeSelector->SetCurrentTypeCategory(type);
            mTypeSelector->SetPreviousTypeCategory(type);
        }
        else
            type = "Custom";
    }
    identity.SetType(type);
    // Unlike the other texts, the comment keeps its leading and trailing blanks.
    identity.comment = EntryText(mCommentEditor);
    identity.characteristics.clear();
    for (const auto& [category, viewer] : mViewers)
        identity.characteristics[category] = viewer->GetSelectedNames();
    return identity;
}

bool PresetSavePopup::IsSaveRefused(const PresetDataId& identity)
{
    // True means refused, with the reason already shown. Without a manager there is nothing to
    // validate against, so the save is not refused here.
    if (mManager == nullptr)
        return false;
    const PresetSaveValidation validation = mManager->ValidateSave(identity);
    if (validation.ok)
        return false;
    ShowInfoPopup(validation.title, validation.message);
    return true;
}

bool PresetSavePopup::IsOverwriteForbidden(const PresetDataId& identity)
{
    // A file in the way that the database does not show under exactly this
    // name: the file system ignores case, the database does not.
    if (mManager == nullptr || !mManager->PresetFileExists(identity) || PresetExistsInBrowser(identity))
        return false;
    ShowInfoPopup("Overwriting (Case-Sensitive)", "You are trying to update to an existing preset.\nOperation not permitted.");
    return true;
}

bool PresetSavePopup::ConfirmFactoryOverwrite(const PresetDataId& identity)
{
    // Covers a user preset about to replace an existing one in sound design mode. If the preset
    // shown was already a factory one, the plain question in ConfirmOverwrite is used instead.
    // True means that the question was asked, not that the user agreed.
    if (!IsSoundDesignMode() || mShownPreset.factory || !PresetExistsInBrowser(identity))
        return false;
    AskOverwrite("You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
                 "name (\"" + identity.name + "\" in the bank \"" + identity.pack + "\"). This will erase the FACTORY "
                 "preset. Are you sure you want to overwrite it ? This operation cannot be reverted.");
    return true;
}

bool PresetSavePopup::ConfirmOverwrite(const PresetDataId& identity)
{
    if (!PresetExistsInBrowser(identity))
        return false;
    std::string message = "The preset \"" + identity.name + "\" already exists in the bank \"" + identity.pack + "\"";
    // Names the kind of preset only in sound design mode, where the identity is a factory one.
    if (IsSoundDesignMode())
        message += std::string(" (") + (identity.factory ? "FACTORY" : "USER") + ")";
    AskOverwrite(message + ". Are you sure you want to overwrite it ? This operation cannot be reverted.");
    return true;
}

void PresetSavePopup::AskOverwrite(const std::string& message)
{
    Hide();
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
    {
        CLOG("preset", CLog::kError, "[PresetSavePopup] no message popup to confirm the overwrite");
        return;
    }
    popup->SetKind(IMessagePopup::kSave);
    // Naming the class in the call turns off virtual dispatch, so IMessagePopup's own ShowMessage
    // runs even if a derived class overrides it.
    popup->IMessagePopup::ShowMessage(message);
    // The answer comes after this method has returned, and the save popup may have been destroyed
    // by then. The buttons check the pointer first and give true if it is gone.
    juce::Component::SafePointer<PresetSavePopup> self(this);
    popup->SetButton(0, "Ok", [self] { return self == nullptr || self->OnOverwriteConfirmed(); });
    popup->SetButton(1, "Cancel", [self] { return self == nullptr || self->OnOverwriteCancelled(); });
    popup->Show();
}

bool PresetSavePopup::OnOverwriteConfirmed()
{
    // The identity is built afresh from the hidden widgets, which still hold the user's entries.
    // The checks are not run again, since the user has just accepted the overwrite.
    const PresetDataId identity = BuildPresetToSave();
    if (mListener == nullptr || mListener->PopupSaveOk(identity, true))
        return true;
    // The popup comes back as the user left it, the reason above it.
    Show();
    ShowSaveFailure();
    // False is given only here, after the same message popup has been filled with the failure
    // text; success and cancel both give true.
    return false;
}

bool PresetSavePopup::OnOverwriteCancelled()
{
    // The entries were kept while hidden, so the user can change the name and press Ok again. The
    // listener is not asked to save.
    Show();
    const PresetDataId identity = BuildPresetToSave();
    CLOG("preset", CLog::kInfo, "save action canceled by the user to not overwrite another preset ",
         identity.ToString());
    return true;
}

// -- Browser queries ---------------------------------------------------------------------

bool PresetSavePopup::PresetExistsInBrowser(const PresetDataId& identity)
{
    // Without a browser the preset counts as absent, so no overwrite question is asked.
    PresetBrowserController* browser = FindBrowser();
    return browser != nullptr && browser->PresetExists(identity, true);
}

void PresetSavePopup::GetSavableBanks(std::vector<std::string>& banks)
{
    // Replaces the caller's list and does not add to it. It throws when there is no browser
    // controller, which ShowForPreset passes on to its caller.
    banks = GetBrowser().GetBankNames(IsSoundDesignMode() ? kAllBanks : kUserBanks);
}

void PresetSavePopup::GetCharacteristicsByCategory(CharacteristicMap& characteristics)
{
    GetBrowser().GetCharacteristicsByType(characteristics);
}

} // namespace Corvane::JuceCorvaneLib
