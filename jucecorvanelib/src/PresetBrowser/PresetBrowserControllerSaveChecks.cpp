// Checks before a save or a move from the information panel, and the
// decision whether a plain save must become a "save as". They protect
// factory presets and keep one preset from silently replacing another.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Decides, before a preset is written or moved, whether the edited bank and name are allowed,
// whether a save must ask for a new name, and which part it concerns. A refused edit comes back as
// false with a text for the user. PrepareSave settles identity and request from the loaded preset,
// and SavePresetPart then writes the current content under an identity it is given. Each method
// also copes with an absent preset manager or toolbar.
constexpr const char* kExistingPreset = "You are trying to update to an existing preset.\nOperation not permitted.";
constexpr const char* kMultipleSelection = "Multiple Selection";
} // namespace

bool PresetBrowserController::CanMovePresetsToBank(const PresetInfo& edit, const PresetInfo& previous,
                                                   std::string& error)
{
    const bool soundDesign = presetManager != nullptr && presetManager->IsSoundDesignModeOn();
    // The identity the preset would have after the edit. An instrument key that does not parse
    // counts as 0, and the factory flag follows sound design mode, so the lookups below search
    // that side only.
    PresetDataId target;
    target.name = edit.name;
    target.pack = edit.packName;
    target.instrumentType = static_cast<std::uint32_t>(ParseKeyText(previous.instrumentKey).value_or(0));
    target.factory = soundDesign;
    const int selected = browserComponent != nullptr ? browserComponent->GetSelectedResultCount() : 0;
    const bool bankUnchanged = edit.packName == previous.packName;

    // The bank becomes a folder name: checked before any other rule.
    const int bankCode = ValidateItemName(edit.packName);
    // An unchanged bank is not judged again, so presets in a bank whose name fails the check can
    // still be edited.
    if (!bankUnchanged && edit.packName != kMultipleSelection && bankCode != 0)
    {
        error = GetItemNameErrorMessage("bank", bankCode);
        return false;
    }
    if (selected > 1)
    {
        if (edit.packName == kMultipleSelection || bankUnchanged)
            return true;
        for (const std::string& key : previous.keys)
        {
            // Each preset keeps its own name and takes only the new bank: "Pad" moved from A to B
            // asks for "Pad" in B. One collision refuses the whole selection.
            PresetDataId identity = GetPresetInfoByPath(GetPresetFilePathByKey(key));
            identity.pack = edit.packName;
            if (soundDesign)
                identity.factory = true;
            // The row lookup counts visible rows only, so the disk is asked as well.
            if (model.PresetExists(identity, true) ||
                (presetManager != nullptr && presetManager->PresetFileExists(identity)))
            {
                error = "You are trying to move a multiple selection, but one of the preset is already "
                        "existing.\nOperation not permitted.";
                return false;
            }
        }
        return true;
    }
    if (!bankUnchanged && !soundDesign && edit.packName == "Factory")
    {
        error = "This bank name is not allowed.";
        return false;
    }
    const int nameCode = ValidateItemName(edit.name);
    if (edit.name != previous.name && nameCode != 0)
    {
        error = GetItemNameErrorMessage("preset", nameCode);
        return false;
    }
    const PresetDataId loaded = presetManager != nullptr ? presetManager->GetCurrentPresetId() : PresetDataId();
    const bool visible = model.PresetExists(target, true);
    if (presetManager != nullptr && presetManager->PresetFileExists(target) && !visible &&
        target.pack != loaded.pack)
    {
        error = kExistingPreset;
        return false;
    }
    // Must come before the next test, which compares only name and bank: a loaded user "Pad" in
    // bank A would pass there although a factory "Pad" in A exists.
    if (soundDesign && !previous.factory && visible)
    {
        error = "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
                "name.\nOperation not permitted.";
        return false;
    }
    // Landing on the loaded preset's own name and bank is an update, not a collision.
    if (visible && !(target.name == loaded.name && target.pack == loaded.pack))
    {
        error = kExistingPreset;
        return false;
    }
    return true;
}

// Without a manager both arguments stay as passed. saveAs is only ever raised here, so a request
// that arrives as "save as" remains one.
void PresetBrowserController::PrepareSave(PresetDataId& identity, SaveRequest& request)
{
    if (presetManager == nullptr)
        return;
    const PresetDataId current = presetManager->GetCurrentPresetId();
    presetManager->RecordEvent("Preset", request.partIndex != 0 ? "Save As Part" : "Save As", current.ToJson(), 1);
    std::int32_t part = 0;
    identity = current;
    // For any other instrument type the part stays 0, whatever was requested.
    if (current.instrumentType == 60)
    {
        const std::vector<PresetDataId> parts = presetManager->GetCurrentPartIdentities();
        if (current.mode != PresetDataId::kModeSingle)
        {
            // Parts count from 1: part 2 takes parts[1], and part 0 keeps the identity of the
            // whole preset.
            part = request.partIndex;
            if (part >= 1 && static_cast<std::size_t>(part) <= parts.size())
                identity = parts[static_cast<std::size_t>(part - 1)];
        }
        else
        {
            // Single mode saves the first part, whichever was requested.
            part = 1;
            if (!parts.empty())
                identity = parts.front();
        }
    }
    request.partIndex = part;
    if (identity.factory && !presetManager->IsSoundDesignModeOn() && !identity.hidden)
    {
        CLOG("preset", CLog::kNotice, "can t save factory preset, use save as instead");
        request.saveAs = true;
    }
    if (identity.name.empty() || identity.pack.empty())
    {
        CLOG("preset", CLog::kNotice, "can t save preset with no name or bank or type, use save as instead p b t ",
             identity.ToString());
        request.saveAs = true;
    }
}

bool PresetBrowserController::SaveCurrentPreset(bool saveAs)
{
    if (toolbar == nullptr)
        return false;
    // True means that the toolbar was given the request, not that a file was written.
    toolbar->Save({saveAs, 0});
    return true;
}

bool PresetBrowserController::SavePresetPart(const PresetDataId& identity, std::uint32_t part)
{
    if (presetManager == nullptr || identity.name.empty() || identity.pack.empty())
        return false;
    const PresetData record = MakePresetForSave(identity, presetManager->GetCurrentPreset(),
                                                static_cast<int>(part), part == 0 ? 2u : identity.instrumentType);
    return presetManager->SavePresetWithIdentity(record, static_cast<std::int32_t>(part), true);
}

} // namespace Corvane::JuceCorvaneLib
