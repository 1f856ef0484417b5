// Choosing the preset source, and the validation task that checks every
// preset of it into the error and warning lists.
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
/** "<instrument>/<Factory|User>/<pack>/<name>" from the file's place below
    the root, or from the identity when the file lies elsewhere. */
std::string DisplayPathOf(const std::string& filePath, const std::string& root, const PresetData& preset)
{
    namespace fs = std::filesystem;
    if (!filePath.empty() && !root.empty())
    {
        // With the root "/p", the file "/p/Synth/User/Bass/Sub" gives "Synth/User/Bass/Sub". The
        // generic form uses forward slashes on each platform, and ValidatePack relies on that when
        // it splits the text.
        const fs::path relative = fs::path(filePath).lexically_normal().lexically_relative(fs::path(root).lexically_normal());
        const std::string text = relative.generic_string();
        // An empty result means the paths share no root, "." is the root itself, and a leading
        // ".." lies outside it; these fall back to the identity.
        if (!text.empty() && text != "." && text.rfind("..", 0) != 0)
            return text;
    }
    return GetPresetDisplayPath(preset);
}
} // namespace

// Sets the source first and then asks GetSelectedPresets, whose answer depends on it. Listeners
// are notified even if the source turns out to be empty.
bool SoundDesignerModeController::LoadPack(const std::string& name)
{
    SetMessage("Loading Pack " + name, kSuccess);
    if (name == kFullResultList)
        SetSource(true, false, kFullResultList);
    else if (name == kFromSelection)
        SetSource(true, true, kFullResultList);
    else
        SetSource(false, false, name);

    const bool found = !GetSelectedPresets().empty();
    if (found)
        SetMessage("Selected Pack " + name, kSuccess);
    else
        SetMessage("No Preset in bank " + name, kError);
    NotifyPackLoaded();
    ShowMessage();
    return found;
}

void SoundDesignerModeController::ValidatePack()
{
    const std::string pack = GetPackName();
    SetMessage("Validating Pack " + pack, kWarning);
    {
        // Held only while the lists are cleared, and released before the presets are fetched.
        const std::lock_guard<std::mutex> lock(taskMutex);
        errors.Clear();
        warnings.Clear();
    }
    const std::vector<PresetDataId> presets = GetSelectedPresets();
    if (presets.empty())
        return;
    IPresetBrowserController& browser = RequireBrowser();

    // The loop fills at most three quarters of the progress: 3 presets add 0.25 each. The rest
    // comes with the jump to 1.0 after it.
    const double step = 0.75 / static_cast<double>(presets.size());
    bool cancelled = false;
    for (const PresetDataId& identity : presets)
    {
        if (taskState.load() == kCancelRequested)
        {
            cancelled = true;
            break;
        }
        // Locked anew for each preset, so other users of the lists get a turn in between and don't
        // see a half-checked preset. std::mutex isn't recursive, so nothing called in this block
        // may lock taskMutex again.
        const std::lock_guard<std::mutex> lock(taskMutex);
        const std::string path = browser.GetPresetPath(identity, true);
        PresetData preset;
        if (path.empty() || !PresetData::ReadPresetFile(path, preset, PresetData::kReadApplyUpdates))
        {
            // The file gave no usable data, so the issue is built from the listed identity.
            const PresetData listed(identity);
            const std::string display = DisplayPathOf(path, presetsRoot, listed);
            errors.AddIssue(43, display, listed);
            SetMessage("Can't read " + display, kError);
            continue;
        }

        const std::string display = DisplayPathOf(path, presetsRoot, preset);
        // Drops the instrument folder: "Synth/User/Bass/Sub" becomes "User/Bass/Sub". Text without
        // a slash is kept whole.
        const std::size_t instrumentEnd = display.find('/');
        const std::string relative = instrumentEnd == std::string::npos ? display : display.substr(instrumentEnd + 1);
        if (errors.GetArchiveVersion(path, preset) > releasedClassVersion)
            errors.AddIssue(37, relative + ". This file cannot be read by the released version of the instrument.",
                            preset);
        CheckPresetData(errors, warnings, preset, references);
        preset.CheckFileName(errors, std::filesystem::path(display).filename().string());
        if (spellChecker)
            warnings.CheckSpelling(preset, *spellChecker);
        PresetIssueList::CheckParameters(errors, warnings, preset);
        AddProgress(step);
    }

    progress.store(1.0);
    if (cancelled)
    {
        SetMessage("Validation cancelled", kWarning);
        return;
    }
    bool clean = false;
    {
        // Reads both lists under one lock, then releases it before the message is set.
        const std::lock_guard<std::mutex> lock(taskMutex);
        clean = errors.Empty() && warnings.Empty();
    }
    if (clean)
        SetMessage(pack + " is valid !", kSuccess);
    else
        SetMessage(pack + " is not valid", kWarning);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
