// The information panel's binding, display, edit mode, deletion and keys.

#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetEntryCharacters.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/log/CLog.h"

#include <boost/any.hpp>

#include <algorithm>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Presets of this instrument get names of at most 13 characters instead of 32; SetEditMode and
// OnCurrentPresetEdited both choose the limit by it.
constexpr std::uint32_t kShortNameInstrument = 66;
constexpr int kShortNameLength = 13;
constexpr int kNameLength = 32;
constexpr int kPersonLength = 21;
constexpr int kCommentLength = 250;
constexpr int kTypeLength = 20;
constexpr int kPackLength = 24;

// Each entry is used twice: as the end of a component name, such as "Characteristics Set Styles",
// and as the characteristic type looked up in mAvailableCharacteristics. The spelling has to agree
// with both.
const char* const kSetNames[] = {"Styles", "Genres", "Characteristics"};

// Fails in the same way for a null manager, a missing controller and a controller of another
// class, so a returned pointer is not null.
PresetBrowserController* RequireBrowser(IPresetManager* manager)
{
    auto* browser =
        manager == nullptr ? nullptr : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return browser;
}

// Flattens the types into one sorted list. A name that occurs under two types appears twice, as
// nothing here removes repeats.
std::vector<std::string> AllNames(const PresetInfoViewer::Characteristics& characteristics)
{
    std::vector<std::string> names;
    for (const auto& [type, list] : characteristics)
        names.insert(names.end(), list.begin(), list.end());
    std::stable_sort(names.begin(), names.end());
    return names;
}

/** The set's " + " item: the entry the user types a new name into. */
EditableButton* EntryItem(const SmartFilledComponent& set)
{
    for (EditableButton* item : set.GetItems())
        if (item->IsEditable())
            return item;
    return nullptr;
}
} // namespace

// The initialiser of mSelection dereferences mBrowser, so mBrowser has to be declared before it.
// RequireBrowser may throw; the listener is added in the body, after that point, so a failed
// construction leaves no registration behind.
PresetInfoViewer::PresetInfoViewer(const std::string& name, IPresetManager* manager)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mManager(manager),
      mBrowser(RequireBrowser(manager)),
      mSelection(*mBrowser, manager)
{
    mManager->AddListener(this);
    RegisterSignalsAndSlots();
}

PresetInfoViewer::~PresetInfoViewer()
{
    mSetConnections.clear();
    if (mManager != nullptr)
        mManager->RemoveListener(this);
    // Boxes enter this list only once they were found, so they need no null check. The selectors
    // below do, since the panel may be destroyed before its children were bound.
    for (const BoundEditor& bound : mBoundEditors)
        bound.box->RemoveListener(this);
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
        if (selector != nullptr)
            selector->RemoveListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent> PresetInfoViewer::Create(XmlNode& node, const std::string& name,
                                                                        DeclarativeUI::UIBuilder& builder)
{
    // The viewer's constructor throws without a manager, so a plain component takes its place and
    // the rest of the interface can still be built.
    if (builder.GetPresetManager() == nullptr)
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    DeclarativeUI::SShared& context = builder.GetContext();
    auto viewer = std::make_unique<PresetInfoViewer>(name, builder.GetPresetManager());
    viewer->mEditableCharacteristics = XMLUtils::GetBoolAttributeOr(
        "editable-characteristics", &node, context.GetStyledNode(&node), true, context.GetDoubleConstants());
    // Kept for InitAfterAllGUILoaded, which takes the pointer and resets it.
    viewer->mBuilder = &builder;
    return viewer;
}

void PresetInfoViewer::RegisterSignalsAndSlots()
{
    RegisterSignal("Save", &mSaveSignal);
    RegisterSignal("SaveAs", &mSaveAsSignal);
    RegisterSignal("DisableEdit", &mDisableEditSignal);
    RegisterSlot<void(const std::string&, int)>(
        "AddOrRemoveCharacteristicsView", [this](const std::string& n, int v) { OnCharacteristicsViewEdit(n, v); });
    RegisterSlot<void(const std::string&, int)>(
        "AddOrRemoveCharacteristicsSet", [this](const std::string& n, int v) { OnCharacteristicsSetEdit(n, v); });
    // A preset change signals the selection and the new preset both, inside
    // a host's restore too: the library is queried once, after the call.
    RegisterSlot<void()>("UpdateInfo", [this] { triggerAsyncUpdate(); });
    RegisterSlot<void(const std::string&, int)>("component-event",
                                                [this](const std::string&, int) { triggerAsyncUpdate(); });
    RegisterSlot<void()>("SaveChanges", [this] { SaveChanges(); });
    RegisterSlot<void(int)>("SavePreset", [this](int value) { OnSavePreset(value); });
    RegisterSlot<void()>("delete-preset", [this] { ConfirmDeletePresets(); });
    // The save may lead to the destruction of this panel, so the safe pointer is checked before
    // any member is used again.
    RegisterSlot<void()>("SaveAndLoadNextPreset", [this] {
        juce::Component::SafePointer<juce::Component> self(this);
        SaveChanges();
        if (self != nullptr)
            Browser().LoadRelativePreset(1);
    });
    RegisterSlot<void(int)>("ToggleEdit", [this](int value) {
        // The state follows the fields: a later save acts on what is shown.
        mEditing = value != 0;
        SetEditMode(mEditing);
    });
}

// Throws when there is no suitable controller. Code that can run without one has to test first, as
// OnCurrentPresetEdited does, or catch, as handleAsyncUpdate does.
PresetBrowserController& PresetInfoViewer::Browser() const
{
    // The controller may have been replaced since construction.
    return *RequireBrowser(mManager);
}

bool PresetInfoViewer::IsSoundDesignMode() const
{
    return mManager != nullptr && mManager->IsSoundDesignMode();
}

// Without a view the count is 0, which callers treat like a single selection: the panel then
// describes the manager's current preset.
int PresetInfoViewer::SelectedRowCount() const
{
    IPresetBrowserView* view = Browser().GetBrowserView();
    return view != nullptr ? view->GetSelectedResultCount() : 0;
}

// -- Binding -----------------------------------------------------------------------------

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mCharacteristicsView = dynamic_cast<SmartFilledComponent*>(FindChildRecursive("preset_viewer_characteristics", true));
    if (mCharacteristicsView == nullptr)
        throw std::runtime_error("Mandatory component preset_viewer_characteristics for the characteristics not found");
    mCommentsEditor = BindEditor("Preset Comments Editor", kCommentLength, true, true, true);
    mNameEditor = BindEditor("Preset Name Editor", kNameLength, true, false, true);
    mSoundDesignerEditor = BindEditor("Preset Sound Designer Editor", kPersonLength, true, false, true);
    // The artist box alone is optional, and it can be edited only if sound design mode is on at
    // this moment. BindEditor stores that answer, so a later change of mode does not alter it.
    mArtistEditor = BindEditor("Preset Artist Editor", kPersonLength, IsSoundDesignMode(), false, false);
    mTypeSelector = BindSelector("Preset Type Selector", kTypeLength, kPresetTextCharacters);
    mPackSelector = BindSelector("Preset Pack Selector", kPackLength, kPresetNameCharacters);
    mPlaylistTitle = FindChildRecursive("Preset Playlist Title", true);
}

// Finds a text box, limits its input and records whether it may ever be edited. SetEditMode checks
// that record through IsEditorAllowed, so switching the panel to editing cannot open a box bound
// as read-only here.
TextBox* PresetInfoViewer::BindEditor(const std::string& child, int maxLength, bool editable, bool punctuation,
                                      bool mandatory)
{
    auto* box = dynamic_cast<TextBox*>(FindChildRecursive(child, true));
    if (box == nullptr)
    {
        if (mandatory)
            throw std::runtime_error("Mandatory component " + child + " not found");
        return nullptr;
    }
    box->SetInputRestrictions(maxLength, punctuation ? kPresetTextCharacters : kPresetNameCharacters);
    if (!editable)
    {
        // An edit in progress is committed and closed before the box is disabled, so the box is
        // not locked halfway through an entry.
        box->CommitText();
        box->SetCurrentlyEditing(false);
    }
    box->setEnabled(editable);
    box->SetEditable(editable);
    box->Repaint();
    box->AddListener(this);
    mBoundEditors.push_back({box, editable});
    return box;
}

BrowserCombobox* PresetInfoViewer::BindSelector(const std::string& child, int maxLength,
                                                const std::string& characters)
{
    auto* selector = dynamic_cast<BrowserCombobox*>(FindChildRecursive(child, true));
    if (selector == nullptr)
        throw std::runtime_error("Mandatory component " + child + " not found");
    selector->AddListener(this);
    // Selectors start disabled; SetEditMode enables them when editing is allowed.
    selector->setEnabled(false);
    if (TextBox* text = selector->GetTextBox())
        text->SetInputRestrictions(maxLength, characters);
    return selector;
}

void PresetInfoViewer::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mBuilder == nullptr)
        return;
    // The exchange makes this set-up run once: a second call finds a null builder and returns
    // above, so the toggles are not connected twice.
    DeclarativeUI::UIBuilder& builder = *std::exchange(mBuilder, nullptr);
    PopupsHelper::Init(builder);
    mCharacteristicSets.clear();
    mSetConnections.clear();
    // When the manager handles the characteristic sets itself, the list stays empty and the loops
    // over it in this class do nothing.
    if (mManager != nullptr && !mManager->HandlesCharacteristicSets())
    {
        for (const char* setName : kSetNames)
        {
            auto* set = builder.GetContext().GetRequiredComponentAs<SmartFilledComponent>(
                std::string("Characteristics Set ") + setName, "preset-viewer", "");
            set->SetEditableCharacters(kPresetNameCharacters);
            mCharacteristicSets.emplace_back(setName, set);
            // The user's toggles, recorded before any connection of the GUI
            // file hears them (those may save at once).
            DeclarativeUI::SignalSlotEntry entry;
            // A set without this signal is still filled and shown; its toggles are just not
            // recorded through a connection.
            if (!set->GetSignal("AddOrRemoveNames", entry))
                continue;
            using Signal = boost::signals2::signal<void(const std::string&, int)>;
            // The pointer form of any_cast yields null for a different type instead of throwing,
            // so a signal with another signature is skipped.
            if (Signal** signal = boost::any_cast<Signal*>(&entry.holder); signal != nullptr && *signal != nullptr)
                mSetConnections.emplace_back((*signal)->connect(
                    [this, set = std::string(setName)](const std::string& name, int value) {
                        RecordSetEdit(set, name, value > 0);
                    },
                    boost::signals2::at_front));
        }
    }
    mAvailableCharacteristics.clear();
    // Lists the known names of each type. ShowCharacteristicSets fills the sets from this copy and
    // appends names the user typed, without asking the database again.
    Browser().GetCharacteristicsByType(mAvailableCharacteristics);
}

void PresetInfoViewer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    UpdateInfo();
    // UpdateInfo returns early while there is no browser view, so the edit mode is applied here as
    // well.
    ApplyEditMode();
}

// -- Display -----------------------------------------------------------------------------

PresetInfo PresetInfoViewer::CurrentPresetInfo()
{
    // Describes the preset the manager has loaded, not a row of the result list. Its texts come
    // from the preset itself and just the keys are looked up, so it can also describe a preset
    // that the database does not hold.
    const PresetDataId current = mManager->GetCurrentPresetId();
    PresetInfo info;
    info.name = current.name;
    info.instrumentKey = std::to_string(current.instrumentType);
    info.comment = current.comment;
    info.typeName = current.GetType();
    info.subtypeName = current.GetSubtype();
    info.packName = current.pack;
    info.soundDesigner = current.soundDesigner;
    info.artist = current.artist;
    info.characteristics = current.characteristics;
    info.factory = current.factory;
    info.hidden = current.hidden;
    info.favourite = current.liked ? "1" : "0";
    PresetBrowserModel& model = Browser().Model();
    info.typeKey = model.GetTypeKey(info.typeName);
    info.subtypeKey = model.GetSubtypeKey(info.subtypeName, info.typeName);
    info.packKey = model.GetPackKey(info.packName, current.factory || IsSoundDesignMode());

    if (IBrowserPlaylistController* playlists = Browser().GetPlaylistController())
    {
        const std::int32_t entry = playlists->GetCurrentEntryIndex();
        // A negative index means there is no current entry, and it is tested before the index is
        // used for anything else. A song row gives no path either, as it stands for a song and not
        // for a preset.
        const std::string path = entry >= 0 && !playlists->IsSongRow(entry) ? playlists->GetEntryPath(entry) : "";
        // The path is used only if the entry has the name of the loaded preset; otherwise the
        // playlist points at something else. With a path, FindPresetKey searches by path and name;
        // without one, by pack, instrument and flags.
        if (!path.empty() && playlists->GetEntryIdentity(entry).name == info.name)
        {
            info.filePath = path;
            if (mPlaylistTitle != nullptr)
            {
                const auto [song, preset] = playlists->GetCurrentSongAndPresetName();
                mPlaylistTitle->SetText(song + ": " + preset);
                mPlaylistTitle->Repaint();
            }
        }
    }
    return info;
}

// Runs from the message loop, where no caller could handle an exception, so a failed refresh is
// logged and the panel keeps what it shows.
void PresetInfoViewer::handleAsyncUpdate()
{
    try
    {
        UpdateInfo();
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "[PresetInfoViewer] the information was not refreshed: ", e.what());
    }
}

void PresetInfoViewer::UpdateInfo()
{
    // This call does the work of any refresh still queued, which would otherwise repeat the
    // queries.
    cancelPendingUpdate();
    PresetBrowserController& browser = Browser();
    if (browser.GetBrowserView() == nullptr)
        return;
    // With no row or one row selected, the loaded preset is described. From two rows on, the
    // record is the merged content of the selected results, read from the database.
    if (SelectedRowCount() < 2)
        mSelection.FindPresetKey(CurrentPresetInfo());
    else
    {
        const PresetBrowserModel& model = browser.Model();
        std::vector<std::string> keys;
        for (const std::int32_t row : model.selectedIndexes)
            if (row >= 0 && static_cast<std::size_t>(row) < model.results.size())
                keys.push_back(std::to_string(model.results[static_cast<std::size_t>(row)].keyId));
        mSelection.GetInfo().LoadFromDatabase(keys, browser.Model());
    }
    ShowPresetInfo(mSelection.GetInfo());
    // SetEditing does nothing when the state is unchanged, yet the new preset may be hidden,
    // read-only or without a key, so the mode is applied again after it.
    SetEditing(CanEdit());
    ApplyEditMode();
}

// Writes a record into the fields. The characteristics come from the record for a single preset,
// and from a query over all keys for several, because LoadFromDatabase does not fill them.
void PresetInfoViewer::ShowPresetInfo(const PresetInfo& info)
{
    const std::size_t count = info.keys.size();
    Characteristics characteristics;
    std::vector<TextBox*> boxes{mNameEditor, mSoundDesignerEditor, mArtistEditor, mCommentsEditor};
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
        boxes.push_back(selector != nullptr ? selector->GetTextBox() : nullptr);
    // A count of 0 belongs here too: it is a preset that was not found in the database, shown from
    // its own data.
    if (count <= 1)
    {
        for (TextBox* box : boxes)
            if (box != nullptr)
                box->SetEmptyText("");
        characteristics = info.characteristics;
    }
    else
    {
        // Fields that differ were emptied by the merge, so this text stands in for them. With
        // three presets by one designer, the designer still shows while the differing name gives
        // way to "Multiple Selection (3)".
        for (TextBox* box : boxes)
            if (box != nullptr)
                box->SetEmptyText(box == mNameEditor ? "Multiple Selection (" + std::to_string(count) + ")"
                                                     : "Multiple Selection");
        mSelection.GetCharacteristics(characteristics, -1);
    }
    ShowCharacteristics(characteristics);
    ShowCharacteristicSets(characteristics);

    if (mNameEditor != nullptr)
    {
        mNameEditor->SetTextBoxText(info.name);
        mNameEditor->Repaint();
    }
    if (mSoundDesignerEditor != nullptr)
        mSoundDesignerEditor->SetTextBoxText(info.soundDesigner);
    if (mArtistEditor != nullptr)
        mArtistEditor->SetTextBoxText(info.artist);
    if (mCommentsEditor != nullptr)
        mCommentsEditor->SetTextBoxText(info.comment);
    if (mTypeSelector != nullptr)
    {
        // One differing key is enough to blank the selector, as a subtype shown under the wrong
        // type would mislead. Otherwise the subtype is shown, or the type when the subtype has no
        // name.
        if (info.IsMixed(PresetInfo::kTypeKey) || info.IsMixed(PresetInfo::kSubtypeKey))
        {
            mTypeSelector->SetText("");
            mTypeSelector->SetCurrentTypeCategory("");
        }
        else
        {
            mTypeSelector->SetText(info.subtypeName.empty() ? info.typeName : info.subtypeName);
            mTypeSelector->SetCurrentTypeCategory(info.typeName);
        }
    }
    if (mPackSelector != nullptr)
        mPackSelector->SetText(info.IsMixed(PresetInfo::kPackKey) ? std::string() : info.packName);
}

void PresetInfoViewer::ShowCharacteristics(const Characteristics& characteristics)
{
    if (mCharacteristicsView == nullptr)
        return;
    const std::vector<std::string> names = AllNames(characteristics);
    mCharacteristicsView->Fill(names);
    mCharacteristicsView->UpdateSelectedItems(names, false);
}

void PresetInfoViewer::ShowCharacteristicSets(const Characteristics& characteristics)
{
    // Selection goes by name alone, whatever type a name was stored under.
    const std::vector<std::string> selected = AllNames(characteristics);
    for (const auto& [setName, set] : mCharacteristicSets)
    {
        const auto available = mAvailableCharacteristics.find(setName);
        if (available == mAvailableCharacteristics.end())
            continue;
        std::vector<std::string>& list = available->second;
        if (mEditableCharacteristics)
        {
            const EditableButton* entry = EntryItem(*set);
            const TextBox* editor = entry != nullptr ? entry->GetTextEditor() : nullptr;
            // Read before Fill replaces the items, or the text the user typed would be lost.
            const std::string typed = editor != nullptr ? editor->GetText() : std::string();
            // An untouched entry adds no empty name.
            if (!typed.empty() && (list.empty() || list.back() != typed))
                list.push_back(typed);
        }
        // A copy, so that the extra entry item is not stored among the real names.
        std::vector<std::string> items = list;
        if (mEditableCharacteristics)
            items.push_back(set->GetAdditionalElementName());
        set->Fill(items);
        set->UpdateSelectedItems(selected, false);
        // Refilling replaces the toggles that the recorded edits described. Code that needs
        // mPendingEdits has to read it before the sets are shown again.
        mPendingEdits.erase(setName);
    }
}

// Makes the same choice as ShowPresetInfo: a query from two keys on, else the record.
PresetInfoViewer::Characteristics PresetInfoViewer::ShownCharacteristics()
{
    Characteristics characteristics;
    if (mSelection.GetInfo().keys.size() >= 2)
        mSelection.GetCharacteristics(characteristics, -1);
    else
        characteristics = mSelection.GetInfo().characteristics;
    return characteristics;
}

void PresetInfoViewer::OnCurrentPresetEdited(const PresetDataId&, std::int32_t, std::int32_t)
{
    // The manager's message may come while no browser controller exists.
    if (mNameEditor == nullptr || mManager->FindPresetBrowserController() == nullptr || SelectedRowCount() > 1)
        return;
    const bool shortName = mManager->GetCurrentPresetId().instrumentType == kShortNameInstrument;
    // One extra character and the asterisk make room for the modified suffix: 14 instead of 13 for
    // the short-name instrument, 33 instead of 32 for others. SetEditMode restores the strict
    // limits when editing is on.
    mNameEditor->SetInputRestrictions(shortName ? kShortNameLength + 1 : kNameLength + 1,
                                      std::string(kPresetNameCharacters) + "*");
    mNameEditor->SetTextBoxText(mManager->GetCurrentPresetId().name + mManager->GetModifiedSuffix());
    mNameEditor->Repaint();
}

// -- Characteristic edits ----------------------------------------------------------------

void PresetInfoViewer::RecordSetEdit(const std::string& set, const std::string& name, bool ticked)
{
    // Keeps one entry per name, and the last toggle wins: ticked and then unticked leaves a single
    // unticked entry. The entry remains even if the name is back in its first state.
    auto& edits = mPendingEdits[set];
    const auto found =
        std::find_if(edits.begin(), edits.end(), [&name](const auto& edit) { return edit.first == name; });
    if (found != edits.end())
        found->second = ticked;
    else
        edits.emplace_back(name, ticked);
}

void PresetInfoViewer::OnCharacteristicsViewEdit(const std::string& name, int value)
{
    if (mCharacteristicsView == nullptr)
        return;
    for (EditableButton* item : mCharacteristicsView->GetItems())
        if (item->GetText() == name)
            item->SetToggleState(value > 0);
    // The view is rebuilt from what is selected in the sets. A name can be selected in more than
    // one set, so the list is sorted and repeats are removed.
    std::vector<std::string> names;
    for (const auto& [setName, set] : mCharacteristicSets)
        for (const std::string& selected : set->GetSelectedNames())
            names.push_back(selected);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    mCharacteristicsView->Fill(names);
    mCharacteristicsView->UpdateSelectedItems(names, false);
    SaveChanges();
}

void PresetInfoViewer::OnCharacteristicsSetEdit(const std::string& name, int value)
{
    // Toggled directly: the sets' own signal would come back here.
    for (const auto& [setName, set] : mCharacteristicSets)
        for (EditableButton* item : set->GetItems())
            if (item->GetText() == name && item->GetToggleState() != (value > 0))
            {
                // Items already in the wanted state are passed over, so no edit is recorded for
                // them here.
                item->SetToggleState(value > 0);
                RecordSetEdit(setName, name, value > 0);
            }
    const std::vector<std::string> shown =
        mCharacteristicsView != nullptr ? mCharacteristicsView->GetSelectedNames() : std::vector<std::string>{};
    // The second pass makes every set agree with the names selected in the view. The entry item is
    // left out because it offers a new name and stands for no characteristic.
    for (const auto& [setName, set] : mCharacteristicSets)
        for (EditableButton* item : set->GetItems())
        {
            if (item->IsEditable())
                continue;
            item->SetToggleState(std::find(shown.begin(), shown.end(), item->GetText()) != shown.end());
            item->Repaint();
        }
    SaveChanges();
}

// -- Edit mode ---------------------------------------------------------------------------

bool PresetInfoViewer::CanEdit() const
{
    // Several presets of which even one belongs to a factory pack can be edited in sound design
    // mode only. In other cases the browser decides.
    const PresetInfo& info = mSelection.GetInfo();
    if (info.keys.size() >= 2 && info.factory)
        return IsSoundDesignMode();
    return Browser().CanEditPreset();
}

// Acts on a change only, so repeating the same state neither touches the fields nor sends the
// disable signal.
void PresetInfoViewer::SetEditing(bool editing)
{
    if (editing == mEditing)
        return;
    mEditing = editing;
    ApplyEditMode();
}

void PresetInfoViewer::ApplyEditMode()
{
    const PresetDataId current = mManager->GetCurrentPresetId();
    // Editing switched off (the "z" key, a deletion) keeps the fields read-only.
    SetEditMode(mEditing && CanEdit() && current.readOnlyInfo == 0);
    if (current.hidden && mPackSelector != nullptr)
        mPackSelector->setEnabled(false);
}

// A box that was never bound counts as not allowed.
bool PresetInfoViewer::IsEditorAllowed(const TextBox* box) const
{
    for (const BoundEditor& bound : mBoundEditors)
        if (bound.box == box)
            return bound.editable;
    return false;
}

void PresetInfoViewer::SetEditMode(bool on)
{
    const bool hidden = mManager->GetCurrentPresetId().hidden;
    const auto enable = [this](TextBox* box, bool enabled) {
        if (box == nullptr)
            return;
        // An editor bound read-only (the artist outside sound design) stays so.
        enabled = enabled && IsEditorAllowed(box);
        box->SetEditable(enabled);
        box->setEnabled(enabled);
    };
    // Renaming needs exactly one key. With none there is no database entry to rename, and with
    // several they would all receive the same name. A hidden preset keeps its name and its pack.
    enable(mNameEditor, on && mSelection.GetInfo().keys.size() == 1 && !hidden);
    if (mPackSelector != nullptr)
        mPackSelector->setEnabled(on && !hidden);
    enable(mCommentsEditor, on);
    if (mTypeSelector != nullptr)
        mTypeSelector->setEnabled(on);
    if (mCharacteristicsView != nullptr)
        mCharacteristicsView->setEnabled(on);
    enable(mSoundDesignerEditor, on);
    enable(mArtistEditor, on);

    // The characteristics are rebuilt only when the mode flips. A rebuild on each call would drop
    // the pending set edits every time the mode is applied.
    if (mViewEditing != on)
    {
        mViewEditing = on;
        const Characteristics characteristics = ShownCharacteristics();
        ShowCharacteristics(characteristics);
        ShowCharacteristicSets(characteristics);
    }
    if (on)
    {
        // Puts back the limits that OnCurrentPresetEdited widened, so that the asterisk cannot be
        // typed into a name about to be saved.
        if (mNameEditor != nullptr)
        {
            const bool shortName = mManager->GetCurrentPresetId().instrumentType == kShortNameInstrument;
            mNameEditor->SetInputRestrictions(shortName ? kShortNameLength : kNameLength, kPresetNameCharacters);
        }
        if (mPackSelector != nullptr && mPackSelector->GetTextBox() != nullptr)
            mPackSelector->GetTextBox()->SetInputRestrictions(kPackLength, kPresetNameCharacters);
    }
    else
        mDisableEditSignal();
}

// -- Slots and listeners -----------------------------------------------------------------

void PresetInfoViewer::OnSavePreset(int value)
{
    if (value == 0)
        return;
    // Outside edit mode there are no field changes to store first, so the signal goes out directly
    // with the flag down.
    if (!mEditing)
    {
        mManager->SetPanelSaveFlag(false);
        mSaveSignal();
        return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    // The save runs first and the pointer is tested after it. A failed save stops here without a
    // signal, and a destroyed panel is not touched.
    if (!SaveChanges() || self == nullptr)
        return;
    // The flag is up just while the signal's slots run, which is how they can tell a save from the
    // edited panel; it is lowered again right after.
    mManager->SetPanelSaveFlag(true);
    mSaveSignal();
    mManager->SetPanelSaveFlag(false);
}

void PresetInfoViewer::onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated)
{
    // A text validated while a save is running is ignored, so that a save cannot start another
    // one.
    if (mSaving)
        return;
    try
    {
        if (!validated)
        {
            FocusResultListIfInBrowser();
            return;
        }
        if (component == mArtistEditor && mArtistEditor != nullptr)
            mArtistCleared = mArtistEditor->GetText().empty();
        SaveChanges();
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "[PresetInfoViewer] the edit was not saved: ", e.what());
    }
}

void PresetInfoViewer::FocusResultListIfInBrowser()
{
    IPresetBrowserView* view = Browser().GetBrowserView();
    if (view == nullptr)
        return;
    // No focus at all: an editor of the panel has just given it away.
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus moves only if nothing has it or if it lies in this panel. A component elsewhere keeps
    // the focus the user gave it.
    if (focused == nullptr || focused == this || isParentOf(focused))
        view->FocusResultList();
}

bool PresetInfoViewer::keyPressed(const juce::KeyPress& key)
{
    try
    {
        // The letter shortcuts exist in sound design mode and on a visible panel only; other keys,
        // and those OnKey refuses, go to the base class.
        if (IsSoundDesignMode() && isVisible() && OnKey(key.getTextCharacter()))
            return true;
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "[PresetInfoViewer] key ", key.getTextDescription().toStdString(), ": ", e.what());
        // A shortcut that failed still counts as handled, so the same key does not trigger
        // something else further up.
        return true;
    }
    return SmartComponent::keyPressed(key);
}

// Matches lower-case letters only: 'q' starts editing if that is allowed, 'z' saves and stops
// editing, and 'd' loads the next preset. The result tells keyPressed whether the key was used.
bool PresetInfoViewer::OnKey(juce::juce_wchar character)
{
    switch (character)
    {
    case 'q':
        SetEditing(CanEdit());
        if (mPackSelector != nullptr && mPackSelector->GetTextBox() != nullptr)
            mPackSelector->GetTextBox()->SetCurrentlyEditing(false);
        return true;
    case 'z':
    {
        juce::Component::SafePointer<juce::Component> self(this);
        SaveChanges();
        // Leaving edit mode comes after the save, as it rebuilds the characteristic sets and
        // clears their pending edits.
        if (self != nullptr)
            SetEditing(false);
        return true;
    }
    case 'd': Browser().LoadRelativePreset(1); return true;
    default: return false;
    }
}

// -- Deletion and messages ---------------------------------------------------------------

void PresetInfoViewer::ConfirmDeletePresets()
{
    if (!Browser().IsBrowserVisible())
        return;
    // Unsaved text is replaced by the stored values and editing is switched off before the
    // question appears, so an open edit cannot be saved to a preset about to go. Cancelling does
    // not switch it on again.
    if (mEditing)
    {
        ShowPresetInfo(mSelection.GetInfo());
        SetEditing(false);
    }
    MessagePopup* popup = GetMessagePopup();
    // Without a popup nothing is deleted, since there would be no confirmation.
    if (popup == nullptr)
    {
        CLOG("preset", CLog::kError, "[PresetInfoViewer] no message popup to confirm the deletion");
        return;
    }
    popup->SetKind(IMessagePopup::kDelete);
    const std::size_t count = mSelection.GetInfo().keys.size();
    if (CanEdit())
    {
        // With no key there is nothing to ask about, and the popup is not shown. One key gives "1
        // preset?", three give "3 presets?".
        if (count == 0)
            return;
        popup->IMessagePopup::ShowMessage("Are you sure you want to delete " + std::to_string(count) + " preset" +
                                          (count >= 2 ? "s" : "") + "?");
        // The button is pressed after this method has returned, when the panel may be gone; then
        // the press deletes nothing. What it deletes is the browser's selection at that time, not
        // a list of keys stored here.
        juce::Component::SafePointer<PresetInfoViewer> self(this);
        popup->SetButton(0, "Ok", [self] {
            if (self != nullptr)
                self->Browser().DeleteSelectedPresets();
            return true;
        });
        popup->SetButton(1, "Cancel", [] { return true; });
    }
    else
    {
        popup->IMessagePopup::ShowMessage("You are not allowed to delete the selected presets");
        popup->SetButton(0, "Ok", [] { return true; });
    }
    popup->Show();
}

void PresetInfoViewer::ShowErrorMessage(const std::string& title, const std::string& text)
{
    ShowInfoPopup(title, text);
}

} // namespace Corvane::JuceCorvaneLib
