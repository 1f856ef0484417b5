// Operations the editor's components reach: mono switches, the parameter
// names export, preset variations, the accessibility state file and the
// keyboard focus of the editor.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/singleton/CSingleton.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/AccessibilityStateFile.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <cmath>

namespace Corvane::WrapperLib
{

namespace
{
/** The origin of the mono switches: a change the host is not told about as an edit. */
constexpr std::uint32_t kMonoSwitchOrigin = 3;
/** The product table's instrument whose variations a default preset selects. */
constexpr std::uint32_t kVariationInstrument = 2;
} // namespace

// Looks the three switches up by name in the instrument of slot 0 and returns true when at least
// one of them exists. "Mono" goes on only when both directions are mono: (true, false) sets Mono
// to 0, MonoInput to 1 and MonoOutput to 0.
bool BaseController::SetMonoIO(bool monoInput, bool monoOutput)
{
    const std::int32_t instrument = GetSlotInstrumentId(0);
    bool found = false;
    const auto set = [&](const char* name, bool on) {
        const std::optional<std::uint32_t> id =
            instrument != 0 ? GetParamIdFromName(instrument, 0, name) : std::nullopt;
        // A name may resolve to an id that has no parameter object here; such a switch is skipped
        // and does not count as found.
        if (!id || GetParam(*id) == nullptr)
            return;
        found = true;
        SetParamValue(kMonoSwitchOrigin, *id, ParamValue(on ? 1.0f : 0.0f));
    };
    set("Mono", monoInput && monoOutput);
    set("MonoInput", monoInput);
    set("MonoOutput", monoOutput);
    return found;
}

void BaseController::ResetMidiControllerChoice()
{
    if (const auto id = GetReservedInternalParamIdByName("MIDI Controller"))
        SetParamValue(ParamOrigin::kSystem, *id, ParamValue(0.0f));
}

// Returns false for a slot out of range, a slot without an instrument, a desktop folder that
// cannot be found, or a standard exception from the writer, which is logged and goes no further.
bool BaseController::ExportParamNames(const std::string& path, std::uint32_t slot)
{
    if (slot >= kSlotCount)
        return false;
    const std::int32_t instrument = GetSlotInstrumentId(slot);
    if (instrument == 0)
        return false;
    std::string target = path;
    // An empty path selects a file on the desktop named after the instrument; a given path is used
    // unchanged.
    if (target.empty())
    {
        const std::string desktop = GetKnownFolderPath(KnownFolder::Desktop);
        if (desktop.empty())
            return false;
        target = desktop + "/" +
                 JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrument), true) +
                 "_ParamNames.xml";
    }
    try
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(instrument).WriteParameterList(
            instrument, target);
    }
    catch (const std::exception& error)
    {
        CLOG("parameters", CLog::kError, "ExportParamNames: ", error.what());
        return false;
    }
}

// Without a preset manager the caller gets a default-constructed record, not an error.
JuceCorvaneLib::PresetData BaseController::GetCurrentPresetData()
{
    JuceCorvaneLib::PresetData record;
    if (mPresetManager != nullptr)
        mPresetManager->GetCurrentPresetData(record);
    return record;
}

// Spreads 0..1 over the indices 0..count-1 and drops the fraction. With 5 variations, 0.6 gives 4
// × 0.6 = 2.4 and so index 2, and the last index, 4, is reached only at 1.0. The early return for
// 0 keeps the unsigned count - 1 from wrapping around.
std::int32_t BaseController::VariationIndex(std::size_t count, float value)
{
    if (count == 0)
        return 0;
    return static_cast<std::int32_t>(std::trunc(static_cast<float>(count - 1) * value));
}

// Works in two independent steps: the "Variations" parameter takes the raw position x, then the
// current preset is selected again with the index derived from x. The parameter is written even
// when there is no preset manager or no variation table, in which case the second step is left
// out.
void BaseController::ApplyVariation(float x)
{
    const std::int32_t instrument = GetSlotInstrumentId(0);
    if (instrument != 0)
        if (const auto id = GetParamIdFromName(instrument, 0, "Variations"); id && GetParam(*id) != nullptr)
            SetParamValue(ParamOrigin::kSystem, *id, ParamValue(x));
    if (mPresetManager == nullptr || JuceCorvaneLib::FindInstrumentVariations(kVariationInstrument) == nullptr)
        return;
    const std::size_t count = JuceCorvaneLib::GetInstrumentVariationNames(kVariationInstrument).size();
    // Starts from the current identity and replaces only the variation index, so the rest of it
    // still names the same preset.
    JuceCorvaneLib::PresetDataId identity = mPresetManager->GetCurrentPresetId();
    identity.variationIndex = VariationIndex(count, x);
    mPresetManager->SetCurrentPresetDataWithType(identity, kVariationInstrument);
}

std::optional<bool> BaseController::ReadAccessibilityState()
{
    return AccessibilityStateFile::Read(GetProductPaths().mAccessibilityPath);
}

// A failed write is only logged; the caller is not told.
void BaseController::SaveAccessibilityState(bool on)
{
    if (!AccessibilityStateFile::Save(GetProductPaths().mAccessibilityPath, on))
        CLOG("gui", CLog::kWarning, "Cannot write the accessibility state file ", GetProductPaths().mAccessibilityPath);
}

bool BaseController::IsAccessibilityOn()
{
    return AccessibilityStateFile::IsOn();
}

// Returns true only when this call asked for the focus. False covers both a missing GUI and a
// focus that the root component or one of its children already holds, so a child being typed into
// is not interrupted.
bool BaseController::TakeKeyboardFocus()
{
    // Without an editor's GUI there is nothing to focus: the next GUI
    // build starts the timer again.
    if (mRootViewComponent == nullptr)
        return false;
    if (mRootViewComponent->hasKeyboardFocus(true))
        return false;
    mRootViewComponent->grabKeyboardFocus();
    return true;
}

} // namespace Corvane::WrapperLib
