// The information panel's save: the fields become one edit applied to every
// shown preset (database rows, characteristics, renamed or moved files).

#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetEntryCharacters.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kEffectProductKind = 9;

std::string Trimmed(const std::string& text)
{
    return std::string(stlutils::Trim(text, kEntryBlanks));
}

/** The fields whose mixed mark survives an edit that leaves them empty. */
constexpr PresetInfo::Field kMarkedFields[] = {
    PresetInfo::kName,       PresetInfo::kTypeKey,  PresetInfo::kTypeName,      PresetInfo::kSubtypeKey,
    PresetInfo::kSubtypeName, PresetInfo::kPackKey, PresetInfo::kPackName,      PresetInfo::kSoundDesigner,
    PresetInfo::kArtist,     PresetInfo::kComment};

// Anything without a case of its own falls through to the comment, so a field added to
// kMarkedFields also needs a case here; without one, the emptiness test in SaveChanges would look
// at the comment instead.
const std::string& FieldOf(const PresetInfo& info, PresetInfo::Field field)
{
    switch (field)
    {
    case PresetInfo::kName: return info.name;
    case PresetInfo::kTypeKey: return info.typeKey;
    case PresetInfo::kTypeName: return info.typeName;
    case PresetInfo::kSubtypeKey: return info.subtypeKey;
    case PresetInfo::kSubtypeName: return info.subtypeName;
    case PresetInfo::kPackKey: return info.packKey;
    case PresetInfo::kPackName: return info.packName;
    case PresetInfo::kSoundDesigner: return info.soundDesigner;
    case PresetInfo::kArtist: return info.artist;
    default: return info.comment;
    }
}
} // namespace

// Works in a fixed order: end the field edits, register pack and type so that their keys exist,
// build the edit, ask whether the move is allowed, and only then write characteristics and files.
// True does not mean that every preset was updated, since a failed one is only logged.
bool PresetInfoViewer::SaveChanges()
{
    PresetBrowserController& browser = Browser();
    // A commit made while saving (the fields end their editing) is this save.
    if (mSaving || !browser.IsBrowserVisible() || mSelection.GetInfo().keys.empty())
        return false;
    // A copy, because the key loop, the mixed marks and the redisplay after a refused move all
    // need the state from before the save.
    const PresetInfo shown = mSelection.GetInfo();
    // Becomes null if the panel is deleted during one of the calls below; it is tested before
    // members are used again.
    juce::Component::SafePointer<juce::Component> self(this);
    mSaving = true;
    struct SavingScope
    {
        juce::Component::SafePointer<juce::Component>& self;
        bool& saving;
        // Runs on every return path. The flag is a member of the panel, so it must not be written
        // once the panel is gone.
        ~SavingScope()
        {
            if (self != nullptr)
                saving = false;
        }
    } scope{self, mSaving};

    TextBox* typeText = mTypeSelector->GetTextBox();
    TextBox* packText = mPackSelector->GetTextBox();
    // Open edits are committed before any text is read. The commits may call back into
    // SaveChanges, which mSaving turns away.
    for (TextBox* box : {mNameEditor, typeText, packText, mSoundDesignerEditor, mArtistEditor, mCommentsEditor})
        if (box != nullptr)
            box->EndEditing();

    const std::string pack = Trimmed(mPackSelector->GetComboboxText());
    std::string name = mNameEditor->GetText();
    if (!name.empty() && name.back() == '*')
        name.pop_back();
    // Trimmed after the star is removed, so "Lead *" becomes "Lead" and not "Lead ".
    name = Trimmed(name);

    PresetBrowserModel& model = browser.Model();
    const bool soundDesign = IsSoundDesignMode();
    std::int64_t packKey = 0;
    if (!pack.empty())
    {
        // The pack is added before the selector is refilled, so that the new list can contain it.
        // With an empty pack text the key stays 0, which becomes an empty packKey below.
        packKey = model.AddPack(pack, soundDesign);
        mPackSelector->FillItems();
    }

    std::string type = mTypeSelector->GetCurrentTypeCategory();
    std::string subtype = Trimmed(mTypeSelector->GetComboboxText());
    if (type.empty() && !subtype.empty())
    {
        const PresetReferenceTables& tables = model.GetReferenceTables();
        // A subtype entered without a category takes the first type in the product's vocabulary
        // that lists exactly that name.
        const auto& vocabulary =
            GetProductKind() == kEffectProductKind ? tables.effectSubtypes : tables.instrumentSubtypes;
        for (const auto& [typeName, subtypes] : vocabulary)
            if (std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end())
            {
                type = typeName;
                mTypeSelector->SetCurrentTypeCategory(type);
                break;
            }
    }
    // The selector shows the type itself when there is no subtype, so type "Bass" with text "Bass"
    // means no subtype.
    if (subtype == type)
        subtype.clear();
    if (!type.empty())
    {
        model.AddTypeV2(type);
        if (!subtype.empty())
            model.AddSubtype(subtype, type);
    }
    mTypeSelector->SetTextEditable(false);
    if (self == nullptr)
        return false;
    mTypeSelector->FillItems();
    mTypeSelector->SetText(subtype.empty() ? type : subtype);

    PresetInfo edit;
    edit.name = name;
    mNameEditor->SetTextBoxText(name);
    edit.comment = mCommentsEditor->GetText();
    edit.typeName = type;
    edit.typeKey = model.GetTypeKey(type);
    edit.subtypeName = subtype;
    edit.subtypeKey = model.GetSubtypeKey(subtype, type);
    // A subtype without a key is dropped, and the key is looked up again for the type with an
    // empty subtype name.
    if (edit.subtypeKey.empty())
    {
        edit.subtypeName.clear();
        edit.subtypeKey = model.GetSubtypeKey(edit.subtypeName, type);
    }
    // With several rows and still no subtype key, the type is emptied too, so that a mixed type
    // can keep its mark below.
    if (SelectedRowCount() > 1 && edit.subtypeKey.empty())
    {
        edit.typeName.clear();
        edit.typeKey.clear();
    }
    mPackSelector->SetText(pack);
    edit.packName = pack;
    edit.packKey = packKey >= 1 ? std::to_string(packKey) : std::string();
    edit.soundDesigner = mSoundDesignerEditor->GetText();
    if (mArtistEditor != nullptr)
    {
        edit.artist = mArtistEditor->GetText();
        // The exchange resets the flag, so one clearing of the artist counts for one save only.
        edit.artistCleared = std::exchange(mArtistCleared, false);
    }
    edit.favourite = mManager->GetCurrentPresetId().liked ? "1" : "0";
    edit.mixedMarks = 0;
    // If the artist was mixed and its field is still empty, its bit stays set; if a name was
    // typed, the bit stays 0 and the text counts as the new value.
    for (const PresetInfo::Field field : kMarkedFields)
        if (shown.IsMixed(field) && FieldOf(edit, field).empty())
            edit.mixedMarks = static_cast<std::uint16_t>(edit.mixedMarks | (1u << field));

    std::string error;
    // Asked before any file or characteristic is touched, so a refusal only has to show the old
    // description again.
    if (!browser.CanMovePresetsToBank(edit, shown, error))
    {
        ShowErrorMessage("Operation canceled", error);
        ShowPresetInfo(shown);
        return false;
    }

    // Without the sets the panel has no characteristics of its own to write:
    // writing the empty map would unlink every characteristic.
    bool characteristicsDone = false;
    // Takes the recorded toggles and leaves the member empty for the next round of edits.
    PresetInfoSelection::CharacteristicEdits edits = std::exchange(mPendingEdits, {});
    std::size_t pending = 0;
    for (const auto& [setName, list] : edits)
        pending += list.size();
    // A single row always writes its sets. Several rows do so only after a toggle: with three rows
    // and no recorded change, pending is 0 and the characteristics are left alone.
    if (!mCharacteristicSets.empty() && (SelectedRowCount() < 2 || pending > 0))
    {
        Characteristics characteristics;
        for (const auto& [setName, set] : mCharacteristicSets)
            characteristics[setName] = set->GetSelectedNames();
        if (mSelection.ApplyCharacteristics(characteristics, edits))
        {
            mAvailableCharacteristics.clear();
            browser.GetCharacteristicsByType(mAvailableCharacteristics);
            ShowCharacteristics(characteristics);
            ShowCharacteristicSets(characteristics);
        }
        characteristicsDone = true;
    }

    for (const std::string& key : shown.keys)
        if (!browser.MovePresetFiles(edit, key, characteristicsDone))
            CLOG("preset", CLog::kError, "[PresetInfoViewer] the preset of key ", key, " was not updated");
    // Must follow the loop, since a pack or type the presets have left can only become unused once
    // they are all updated.
    browser.RemoveUnusedDatabaseEntries(false);

    browser.UpdateSmartFilledControllers(false);
    if (edit.IsMixed(PresetInfo::kName))
        browser.RefreshPresetList(true, SelectedRowCount() < 2);
    else
    {
        // The flag is raised only around this refresh and lowered before the change is announced.
        mManager->SetListRefreshFlag(true);
        browser.RefreshPresetList(true, true);
        mManager->SetListRefreshFlag(false);
        mManager->NotifyCurrentPresetChanged();
    }
    // The edit is already applied here, so the result is true even if the refresh deleted the
    // panel.
    if (self == nullptr)
        return true;

    const PresetDataId current = mManager->GetCurrentPresetId();
    if (current.hidden)
    {
        const std::string path = mManager->GetCurrentPresetPath();
        // The identity is read again by path because the save may have changed it. An empty name
        // counts as a failed lookup and falls back to the current identity; the hidden mark is
        // then set in either case.
        PresetDataId refreshed = path.empty() ? current : browser.GetPresetInfoByPath(path);
        if (refreshed.name.empty())
            refreshed = current;
        refreshed.hidden = true;
        mManager->OnHiddenCurrentPresetSaved(refreshed);
    }
    FocusResultListIfInBrowser();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
