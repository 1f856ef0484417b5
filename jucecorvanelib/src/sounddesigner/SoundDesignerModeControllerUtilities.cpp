// The bulk edits and filters of the Utilities tab: renames, conversions,
// macro resets, FX copies, variations, instrument ids, parameter filters.
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <optional>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
namespace fs = std::filesystem;

constexpr const char* kExportFolderKey = "SoundDesign_export_folder_path";
constexpr std::uint32_t kMultiType = kPresetPlayerInstrumentType;

// Compares the paths as text after normalising them, so "/a/./b" equals "/a/b" and neither file
// has to exist. Symbolic links are not resolved.
bool SamePath(const std::string& a, const std::string& b)
{
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// An empty index stays empty and stands for all macros, the way RenameMacros prints it; a given
// index keeps its value, so 0 is the first macro and not "none".
std::optional<int> ToMacro(std::optional<unsigned> index)
{
    if (!index)
        return std::nullopt;
    return static_cast<int>(*index);
}

/** Both parts of a multi-part record hold an instrument. */
bool HasTwoParts(const PresetData& record)
{
    return record.id.mode == PresetDataId::kModeMulti &&
           (record.id.instrumentType == 1 || record.id.instrumentType == kMultiType) &&
           record.GetPartInstrument(1) != 0 && record.GetPartInstrument(2) != 0;
}

// Copies the table data for the product into a value of its own. The category is filled even when
// the product has no variation entry, which lets ConvertToVariation tell "not an FX" apart from
// "no variations".
SoundDesignerModeController::ProductVariations ReadProductVariations()
{
    SoundDesignerModeController::ProductVariations result;
    result.category = GetInstrumentTypeEntry(kProductInstrumentType).category;
    if (const InstrumentVariations* entry = FindInstrumentVariations(kProductInstrumentType))
    {
        result.hasEntry = true;
        result.parameterName = entry->parameterName;
        result.names = entry->names;
        result.shownInBrowser = entry->shownInBrowser;
    }
    return result;
}

/** A preset's failure: the bar shows the newest, the log keeps every one. */
void ReportError(SoundDesignerModeController& controller, const std::string& text)
{
    CLOG(kSoundDesignLog, CLog::kWarning, text);
    controller.SetMessage(text, SoundDesignerModeController::kError);
}

// The stored value is the left operand: with 0.3 stored and 0.5 asked for, comparison 3 is true
// and 4 is false. Equality is exact, without a tolerance, and an unknown comparison code matches
// nothing.
bool Compare(float stored, int comparison, float value)
{
    switch (comparison)
    {
    case 0: return stored == value;
    case 1: return stored <= value;
    case 2: return stored >= value;
    case 3: return stored < value;
    case 4: return stored > value;
    case 5: return stored != value;
    default: return false;
    }
}
} // namespace

// A lookup set in variationLookup takes the place of the built-in tables; without one, the
// product's own entry is read on each call.
SoundDesignerModeController::ProductVariations SoundDesignerModeController::GetProductVariations() const
{
    return variationLookup ? variationLookup() : ReadProductVariations();
}

//--- Shared steps ---------------------------------------------------------------

bool SoundDesignerModeController::ReadListedPreset(const PresetDataId& identity, PresetData& record,
                                                   std::string& path)
{
    // The path is handed back even if reading fails, so that a caller can name the file in its
    // message. An empty path ends the call before any read is tried.
    path = RequireBrowser().GetPresetPath(identity, true);
    return !path.empty() && PresetData::ReadPresetFile(path, record, PresetData::kReadApplyUpdates);
}

// Saves an edited record and then drops the file it came from if the edit moved it. Renaming "A"
// to "B" writes B first and removes A afterwards; an edit that leaves the location alone finds its
// own file as "taken", passes the check and is saved in place.
bool SoundDesignerModeController::ResavePreset(const PresetData& record, const std::string& oldPath)
{
    // A new name that another preset already has would overwrite it.
    const std::string taken = RequireBrowser().GetPresetPath(record.id, true);
    // Finding the preset's own old file is no conflict; only a different path stops the save.
    if (!taken.empty() && !SamePath(taken, oldPath))
    {
        CLOG(kSoundDesignLog, CLog::kError, "Preset not saved: another preset is at ", taken, "; kept at ", oldPath);
        ReportError(*this, "Error when saving preset " + record.id.name);
        return false;
    }
    // Written first: a refused save must not cost the old preset.
    std::string savedPath;
    if (!SavePreset(record, savedPath))
    {
        CLOG(kSoundDesignLog, CLog::kError, "Preset not saved, kept at ", oldPath);
        ReportError(*this, "Error when saving preset " + record.id.name);
        return false;
    }
    // The error_code overload keeps exists() from throwing. The old file is removed only when the
    // save reported a path and that path differs; otherwise the removal would hit the file just
    // written.
    std::error_code error;
    if (!savedPath.empty() && !SamePath(savedPath, oldPath) && fs::exists(oldPath, error))
        RemovePresetFromBrowser(oldPath);
    return true;
}

// Fills a row for the result list and returns false, with the row left unassigned, when the
// browser database has no usable key for the path. Callers then drop the preset from their
// matches.
bool SoundDesignerModeController::MakeResultRow(const PresetDataId& id, const std::string& path, PresetListEntry& row)
{
    PresetBrowserModel* model = RequireBrowser().GetModel();
    const std::string key = model == nullptr ? std::string() : model->GetPresetKeyFromPath(path);
    std::int32_t keyId = 0;
    try
    {
        // stoi stops at the first character that isn't a digit, so the used length is compared
        // with the key: "42" gives 42, while "42x" would give 42 with one character left over and
        // is turned into 0. Text without a number and values too big for an int throw, and end as
        // 0 as well.
        std::size_t used = 0;
        keyId = key.empty() ? 0 : std::stoi(key, &used);
        if (used != key.size())
            keyId = 0;
    }
    catch (const std::exception&)
    {
        keyId = 0;
    }
    // Zero serves as the "no entry" mark for every failure above: no model, an empty key or an
    // unreadable one.
    if (keyId == 0)
    {
        CLOG("preset", CLog::kWarning, "No database entry for ", path, ", not listed");
        return false;
    }
    // The arguments are matched by position only, and the values for part 1 and part 2 have the
    // same type, so a swapped pair would still compile.
    row.Assign(id.pack, id.name, id.GetType(), id.soundDesigner, id.artist, id.GetSubtype(), id.mode,
               id.instrumentType, id.GetPartInstrument(1), id.GetPartInstrument(2), 0, 0, id.variationIndex,
               id.instrumentVersion, id.GetPartVersion(1), id.GetPartVersion(2), id.liked, id.factory, keyId, path,
               false, false);
    return true;
}

// Replaces the browser's result list with the matches. Both filters call it inside
// WithMessageThreadState and return earlier when nothing matched, so the old list survives a
// search without hits.
void SoundDesignerModeController::ShowMatches(const std::vector<PresetListEntry>& matches)
{
    IPresetBrowserController& browser = RequireBrowser();
    if (PresetBrowserModel* model = browser.GetModel())
    {
        model->ClearResults();
        model->results.insert(model->results.end(), matches.begin(), matches.end());
    }
    SetMessage(std::to_string(matches.size()) + " presets match. See the result list", kSuccess);
    // The refresh comes after the model has been filled, and the selection is synced last, once
    // the view has the new rows to work on.
    browser.RefreshPresetList(false, false);
    if (IPresetBrowserView* view = browser.GetBrowserView())
        view->SyncSelection();
}

//--- Renames ------------------------------------------------------------------

void SoundDesignerModeController::ChangeAffix(bool prefix, bool add, const std::string& affix)
{
    // Works on its own copy of the selection, because the resaves below move and remove presets
    // while the loop runs.
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    // Each preset adds an equal share of the progress: 4 presets give 0.25 each. The test for an
    // empty selection avoids a division by zero.
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    SetMessage("Setting Affix", kWarning);
    for (const PresetDataId& listed : presets)
    {
        // Cancelling is noticed between presets only, so a preset is never left half edited. Those
        // already saved keep their new names.
        if (taskState.load() == kCancelRequested)
            return;
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            // An unreadable preset is reported and skipped, but it still counts as progress so
            // that the bar can reach its end.
            ReportError(*this, "Error when loading preset");
            AddProgress(step);
            continue;
        }
        // A reference into the record, so each edit below changes the identity that ResavePreset
        // uses to work out the new file.
        std::string& name = record.id.name;
        // With the name "Pad" and the affix "X_", a prefix gives "X_Pad"; with "_X", a suffix
        // gives "Pad_X". The suffix position is limited to the name's length because insert throws
        // when it is past the end.
        if (add && prefix)
            name.insert(0, affix);
        else if (add) // a record name shorter than the listed one takes the affix at its end
            name.insert(std::min(listed.name.size(), name.size()), affix);
        else if (!affix.empty())
        {
            const std::size_t at = name.find(affix);
            if (at != std::string::npos)
                name.erase(at, affix.size());
        }
        // The result can be ignored here: ResavePreset has already logged and reported a failure,
        // and the next preset doesn't depend on this one.
        ResavePreset(record, path);
        AddProgress(step);
    }
    SetMessage("Affix Changed", kSuccess);
}

// Keeps the first capital of each word and lowers the later ones: "BIG BASS_ONE" becomes "Big
// Bass_One". Each changed name goes through ResavePreset, since the file's place follows from the
// name.
void SoundDesignerModeController::FormatPresetNames()
{
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    SetMessage("Setting AAA -> Aaa", kWarning);
    for (const PresetDataId& listed : presets)
    {
        if (taskState.load() == kCancelRequested)
            return;
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset");
            AddProgress(step);
            continue;
        }
        // Starts anew for each name, or the first capital of a name could be lowered because of
        // the one before it.
        bool inWord = false;
        for (char& c : record.id.name)
        {
            // Only a space or an underscore ends a word, so "LO-FI" becomes "Lo-fi". Lowercase
            // letters, digits and bytes outside A to Z are left alone and don't start a word:
            // "808KICK" becomes "808Kick".
            if (c == ' ' || c == '_')
                inWord = false;
            else if (c >= 'A' && c <= 'Z')
            {
                if (inWord)
                    c = static_cast<char>(c - 'A' + 'a');
                inWord = true;
            }
        }
        ResavePreset(record, path);
        AddProgress(step);
    }
    SetMessage("Conversion Done", kSuccess);
}

void SoundDesignerModeController::SetInstrumentId(unsigned instrumentType)
{
    const std::vector<InstrumentTypeEntry>& table = InstrumentTypeTable();
    // The name is needed for the message only. The range check gives an empty name for a type past
    // the end of the table instead of reading outside it.
    const std::string typeName = instrumentType < table.size() ? table[instrumentType].baseName : std::string();
    for (const PresetDataId& listed : GetSelectedPresets())
    {
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset");
            continue;
        }
        // The type is part of the identity, so the resave may find another location for the preset
        // and then removes the old file.
        record.id.instrumentType = instrumentType;
        if (ResavePreset(record, path))
            SetMessage("Instrument ID changed to " + typeName + " - Please reload the bank", kSuccess);
    }
}

//--- Conversions --------------------------------------------------------------

void SoundDesignerModeController::ConvertToMulti()
{
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    SetMessage("Converting to Multi", kWarning);
    for (const PresetDataId& listed : presets)
    {
        if (taskState.load() == kCancelRequested)
            return;
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            // A read failure ends the whole run here, whereas ChangeAffix and FormatPresetNames go
            // on with the next preset.
            ReportError(*this, "Error when loading preset " + record.id.name);
            return;
        }
        // A preset that already has the multi type needs no conversion and its file isn't touched.
        if (record.id.instrumentType == kMultiType)
            continue;
        // The preset's content goes into slot 1. If the conversion is refused, the record isn't
        // saved and the file stays as it was.
        if (!record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti))
        {
            CLOG(kSoundDesignLog, CLog::kWarning, "Not converted to multi: ", path);
            continue;
        }
        ResavePreset(record, path);
        AddProgress(step);
    }
    SetMessage("Conversion Done", kSuccess);
}

// Saves the selected presets as presets of one variation. All checks on the variation come first,
// so a bad request is refused before any file is read or written.
void SoundDesignerModeController::ConvertToVariation(const std::string& variation)
{
    if (variation.empty())
    {
        ReportError(*this, "Variation is empty.");
        return;
    }
    const ProductVariations table = GetProductVariations();
    if (table.category != kEffectCategory)
    {
        ReportError(*this, "This instrument is not an FX.");
        return;
    }
    // Only variations hidden from the browser qualify, because the loop below stores the
    // variation's name as the pack.
    if (!table.hasEntry || table.shownInBrowser)
    {
        ReportError(*this, "This instrument doesn't have variations or they are visible in the browser.");
        return;
    }
    const auto found = std::find(table.names.begin(), table.names.end(), variation);
    if (found == table.names.end())
    {
        ReportError(*this, "Variation " + variation + " is not a valid variation.");
        return;
    }
    // The position in the name list is spread evenly over 0 to 1: with five names, the third has
    // index 2 and gets 2 / 4 = 0.5. A single name gets 0 directly, since the formula would divide
    // by zero.
    const auto index = static_cast<std::int32_t>(found - table.names.begin());
    const float value =
        table.names.size() == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(table.names.size() - 1);

    int created = 0;
    int replaced = 0;
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const int count = static_cast<int>(presets.size());
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(count);
    // Captures the counters by reference, so each call shows the state at that moment: with 10
    // presets selected, 3 created and 2 replaced, it says 5 left.
    const auto summary = [&] {
        return "(Presets :" + std::to_string(created) + " created, " + std::to_string(replaced) + " replaced, " +
               std::to_string(count - replaced - created) + " left)";
    };
    const std::string root = presetsRoot + "/" + GetInstrumentFullName(kProductInstrumentType, true);

    SetMessage("Converting to variation " + variation, kWarning);
    for (const PresetDataId& listed : presets)
    {
        if (taskState.load() == kCancelRequested)
        {
            SetMessage("Convertion cancelled " + summary(), kWarning);
            return;
        }
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset " + path + ". " + summary());
            return;
        }
        // The index, the pack and the parameter value must agree, so all three are set together.
        // The parameter is added if the preset didn't store it.
        record.id.variationIndex = index;
        record.id.pack = variation;
        record.floatValues[table.parameterName] = value;
        // Works out the target path before the save, because afterwards the file would exist in
        // either case and created could not be told from replaced.
        const std::string target = record.id.GetPresetFilePath(root, record.id.factory);
        std::error_code error;
        // The save replaces an existing target in one step; nothing is deleted first.
        const bool existed = !target.empty() && fs::exists(target, error);
        // Calls SavePreset and not ResavePreset: this makes a copy, so the source preset isn't
        // removed, and a preset already at the target is meant to be replaced.
        if (!SavePreset(record))
        {
            ReportError(*this, "Error when saving preset " + record.id.name + ". " + summary());
            return;
        }
        ++(existed ? replaced : created);
        AddProgress(step);
    }
    SetMessage("Convert to Variation" + variation + ": OK " + summary(), kSuccess);
}

//--- Macros -------------------------------------------------------------------

void SoundDesignerModeController::ResetPresetMacros(PresetData& record, std::optional<unsigned> macroIndex)
{
    // Strips the macro parameters from the record. Unless that alone is enough, it then loads the
    // record into the preset manager, lets it rebuild the macros there and takes the resulting
    // state back into the record.
    const std::optional<int> macro = ToMacro(macroIndex);
    const bool oneMacro = macro.has_value();
    bool converted = false;
    // Resetting one macro of a plain instrument preset is done in slot 1 of a rack. The flag
    // remembers this so that the conversion can be undone after the rebuild.
    if (record.id.instrumentType != kMultiType && oneMacro)
        converted = record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeSingle);
    record.RemoveMacrosParameters(0, macro);
    // Slot 0 is always stripped. The two part slots follow for preset player types, except when a
    // single macro of a two-part preset is reset: then the parts keep their parameters.
    if (IsPresetPlayerType(record.id.instrumentType) && !(HasTwoParts(record) && oneMacro))
    {
        record.RemoveMacrosParameters(1, macro);
        record.RemoveMacrosParameters(2, macro);
    }
    const bool twoParts = HasTwoParts(record);
    // Resetting all macros of a preset without two parts is finished once they are stripped, so
    // the preset manager isn't involved.
    if (!twoParts && !oneMacro)
        return;
    // This makes the record the running preset, replacing what was loaded before. On failure the
    // record keeps the removals made above.
    if (presetManager == nullptr || !presetManager->ApplyPresetData(record))
    {
        ReportError(*this, "Error when loading preset " + record.id.name);
        return;
    }
    // Two parts get default macros generated for each of them; otherwise the macro slots 0 to 2
    // are reloaded from the data just applied.
    if (twoParts)
    {
        presetManager->GenerateDefaultMacros(1, macro);
        presetManager->GenerateDefaultMacros(2, macro);
    }
    else
    {
        for (int part = 0; part <= 2; ++part)
            presetManager->ReloadMacroSlot(part, macro);
    }
    PresetData running;
    presetManager->GetCurrentPresetData(running);
    // After a full reset of a two-part preset, the parts' own macro parameters are taken out of
    // the state read back.
    if (twoParts && !oneMacro)
    {
        running.RemoveMacrosParameters(1);
        running.RemoveMacrosParameters(2);
    }
    // Has to come before the copy below, which also takes over the identity; otherwise the preset
    // would be saved in its temporary rack form.
    if (converted)
        running.ConvertOmnirackSlotToPluginSingle(1, PresetDataId::kModeSingle);
    record.floatValues = std::move(running.floatValues);
    record.stringValues = std::move(running.stringValues);
    record.id = std::move(running.id);
    record.children = std::move(running.children);
    record.childLists = std::move(running.childLists);
}

void SoundDesignerModeController::ResetMacros(std::optional<unsigned> macroIndex)
{
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    SetMessage("Reseting Macros", kWarning);
    for (const PresetDataId& listed : presets)
    {
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset " + record.id.name);
            return;
        }
        // Works on the record in memory only; the file changes with the resave that follows.
        ResetPresetMacros(record, macroIndex); // saved also when it reported an error
        ResavePreset(record, path);
        AddProgress(step);
    }
    SetMessage("Reset Macros Done", kSuccess);
}

// Gives one macro, or all of them, its default name. The identity doesn't change, so the file is
// written back to its own path and needs none of ResavePreset's checks for a move.
void SoundDesignerModeController::RenameMacros(std::optional<unsigned> macroIndex)
{
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    // The index counts from 0 but the message counts from 1: index 0 is shown as "1", no index as
    // "All".
    SetMessage("Renaming Macros " + (macroIndex ? std::to_string(*macroIndex + 1) : std::string("All")), kWarning);
    for (const PresetDataId& listed : presets)
    {
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset " + record.id.name);
            return;
        }
        record.SetDefaultMacroNames(ToMacro(macroIndex));
        if (!PresetData::WritePresetFile(path, record))
        {
            ReportError(*this, "Error when saving preset " + record.id.name);
            return;
        }
        AddProgress(step);
    }
    SetMessage("Rename Macros Done", kSuccess);
}

// Like RenameMacros, this writes each file back in place, and the first failed read or write ends
// the run with the earlier presets already changed.
void SoundDesignerModeController::ReformatMacros()
{
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    SetMessage("Reformat Macros Name", kWarning);
    for (const PresetDataId& listed : presets)
    {
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset " + record.id.name);
            return;
        }
        record.FormatMacroNames();
        if (!PresetData::WritePresetFile(path, record))
        {
            ReportError(*this, "Error when saving preset " + record.id.name);
            return;
        }
        AddProgress(step);
    }
    SetMessage("Reformat Macros Done", kSuccess);
}

//--- FX -----------------------------------------------------------------------

void SoundDesignerModeController::DuplicateFx(const std::string& baseName)
{
    // Goes through the selection twice: first to find the base preset by name, then to copy its FX
    // values into the others. The base must therefore be part of the selection.
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    PresetData base;
    for (const PresetDataId& listed : presets)
    {
        if (listed.name != baseName)
            continue;
        // Reading into a separate record keeps a failed read from spoiling a base found earlier.
        // If several presets have the base name, the last readable one is used.
        PresetData candidate;
        std::string path;
        if (ReadListedPreset(listed, candidate, path))
            base = std::move(candidate);
    }
    // An empty name or pack shows that no base was loaded, and the run stops before any target is
    // touched.
    if (base.id.name.empty() || base.id.pack.empty())
    {
        ReportError(*this, "Base Preset " + baseName + " not initialized");
        return;
    }
    SetMessage("Duplicate FX from " + baseName, kWarning);
    for (const PresetDataId& listed : presets)
    {
        if (taskState.load() == kCancelRequested)
            return;
        // Skips every preset with the base's name, not just the one that was loaded.
        if (listed.name == baseName)
            continue;
        PresetData target;
        std::string path;
        if (!ReadListedPreset(listed, target, path))
        {
            ReportError(*this, "Error when loading preset " + listed.name);
            return;
        }
        if (target.id.instrumentType != kMultiType)
        {
            ReportError(*this, "Preset " + listed.name + " must be an Omnirack preset");
            continue;
        }
        // Copies the float values whose names start with "FXBus", adding those the target lacks.
        // FXBus values that only the target has stay, and string values aren't copied. A name
        // shorter than five characters simply doesn't match.
        for (const auto& [name, value] : base.floatValues)
        {
            if (name.compare(0, 5, "FXBus") == 0)
                target.floatValues[name] = value;
        }
        ResavePreset(target, path);
        AddProgress(step);
    }
    SetMessage("Duplicate FX from " + baseName + ": OK", kSuccess);
}

//--- Checks and filters -------------------------------------------------------

void SoundDesignerModeController::CheckSameInstrument()
{
    // Zero means that no type is known yet. The first type other than 0 becomes the reference: 0,
    // 5, 5 counts as the same instrument, while 5, 0 doesn't.
    std::uint32_t type = 0;
    for (const PresetDataId& listed : GetSelectedPresets())
    {
        PresetData record;
        std::string path;
        ReadListedPreset(listed, record, path); // an unreadable preset counts as type 0
        if (type == 0)
            type = record.id.instrumentType;
        if (record.id.instrumentType != type)
        {
            sameInstrument = false;
            sameInstrumentIsMulti = false;
            return;
        }
    }
    // Also reached with an empty selection, which therefore counts as one instrument.
    sameInstrument = true;
    sameInstrumentIsMulti = type == kMultiType;
}

// Searches all presets, not just the selected ones, by the designer in their identity, so no
// preset file is read here. The name must match exactly; "ALL" lets every preset through.
void SoundDesignerModeController::FilterPresetsByDesigner(const std::string& designer)
{
    SetMessage("Filtering all the presets with sound designer " + designer, kWarning);
    IPresetBrowserController& browser = RequireBrowser();
    std::vector<PresetListEntry> matches;
    for (const PresetDataId& identity : GetAllPresets())
    {
        if (designer != "ALL" && identity.soundDesigner != designer)
            continue;
        const std::string path = browser.GetPresetPath(identity, true);
        PresetListEntry row;
        if (MakeResultRow(identity, path, row))
            matches.push_back(std::move(row));
    }
    if (matches.empty())
    {
        SetMessage("No preset match", kWarning);
        return;
    }
    // The lambda uses the local matches by reference, so it has to finish before this method
    // returns.
    WithMessageThreadState([&] { ShowMatches(matches); });
}

// Lists the selected presets whose stored value passes the comparison and exports them as CSV. It
// relies on sameInstrumentIsMulti, so CheckSameInstrument has to run first for the current
// selection.
void SoundDesignerModeController::FilterPresetsByParameter(const std::string& parameterName, int comparison,
                                                           float value)
{
    SetMessage("Filtering all the presets for the parameter " + parameterName, kWarning);
    // Multi-part presets keep the first part's parameters under its prefix.
    const std::string lookup = sameInstrumentIsMulti ? GetSlotPrefix(1) + parameterName : parameterName;
    std::vector<PresetListEntry> matches;
    std::ostringstream csv;
    csv << "Preset,Value\n";
    for (const PresetDataId& listed : GetSelectedPresets())
    {
        PresetData record;
        std::string path;
        ReadListedPreset(listed, record, path);
        const auto found = record.floatValues.find(lookup);
        // A preset that doesn't store the parameter is no match, even for "not equal".
        if (found == record.floatValues.end() || !Compare(found->second, comparison, value))
            continue;
        PresetListEntry row;
        if (!MakeResultRow(listed, path, row))
            continue;
        // The row and the CSV line are added together, after the database check, so the list and
        // the file hold the same presets in the same order.
        matches.push_back(std::move(row));
        csv << path << "," << found->second << "\n";
    }
    if (matches.empty())
    {
        SetMessage("No preset match", kWarning);
        return;
    }
    WithMessageThreadState([&] {
        std::string folder;
        // The folder stored in the preset manager wins; without a manager or a stored value, the
        // export goes to the desktop. The file is named after the looked-up parameter, slot prefix
        // included.
        if (presetManager != nullptr && presetManager->GetSlotStringValue(kExportFolderKey, folder, 0))
            exportFolder = folder;
        else
            exportFolder = GetKnownFolderPath(KnownFolder::Desktop);
        WriteFileAtomically(exportFolder + "/" + lookup + ".csv", csv.str()); // logs its own failure
        ShowMatches(matches);
    });
}

// Text that reads as a number sets a float value; other text sets a string value. The add flag
// matters for numbers only: a string parameter must already exist in the preset.
void SoundDesignerModeController::SetParameterOnPresets(const std::string& parameterName,
                                                        const std::string& valueText, bool add)
{
    SetMessage("Setting all the presets for the parameter " + parameterName, kWarning);
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    const std::string refusal = "Can't set the value : " + valueText + " to parameter: " + parameterName;
    // Read with the full float range on purpose: "2" still counts as a number and is refused by
    // the 0 to 1 check below. With a narrower range it could be taken for text and looked up among
    // the string values.
    const std::optional<float> number = ReadFloatText(valueText, -FLT_MAX, FLT_MAX);
    for (const PresetDataId& listed : presets)
    {
        PresetData record;
        std::string path;
        if (!ReadListedPreset(listed, record, path))
        {
            ReportError(*this, "Error when loading preset");
            continue;
        }
        if (number)
        {
            const float f = *number;
            if (f < 0.0f || f > 1.0f)
            {
                ReportError(*this, "The value must be between 0 and 1");
                continue;
            }
            // An existing value is overwritten, a missing one is added only on request, and
            // otherwise the preset is skipped without being saved.
            const auto found = record.floatValues.find(parameterName);
            if (found != record.floatValues.end())
                found->second = f;
            else if (add)
                record.floatValues.emplace(parameterName, f);
            else
            {
                ReportError(*this, refusal);
                continue;
            }
        }
        else
        {
            const auto found = record.stringValues.find(parameterName);
            if (found == record.stringValues.end())
            {
                ReportError(*this, refusal);
                continue;
            }
            found->second = valueText;
        }
        ResavePreset(record, path);
    }
    SetMessage(parameterName + "  changed to " + valueText + " for " + std::to_string(presets.size()) + " presets",
               kSuccess);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
