// The MPE settings mirror and the key colours of the host's keyboard.

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvane::WrapperLib
{

namespace
{
// Codes that SendKeyColour passes on for a key. UpdateKeyColours paints whole ranges with them, so
// a key sent twice in one pass ends with the code sent last.
constexpr std::uint8_t kLowerZone = 1;
constexpr std::uint8_t kUpperZone = 6;
constexpr std::uint8_t kExtraZone = 10;
constexpr std::uint8_t kNoZones = 16;
constexpr std::uint8_t kUnplayable = 17;
constexpr int kKeyCount = 128;

std::size_t WellKnownIndex(std::string_view name)
{
    // A name missing from the table gives the table's size, one past the last valid index, so
    // idOf's callers test the optional they get back before using it.
    const auto found = std::find(kWellKnownParamNames.begin(), kWellKnownParamNames.end(), name);
    return static_cast<std::size_t>(found - kWellKnownParamNames.begin());
}

/** A normalised value times `scale`, rounded half away from zero, as the
    8-bit key number it stands for minus one: a product that rounds to 0
    gives 255, "no key". */
int SplitKey(float value, float scale)
{
    // With scale 129, a value of 0.5 makes 64.5, rounds to 65 and gives key 64, while 0 gives 255.
    // Callers must therefore expect 255 as well as real keys.
    const long rounded = std::lround(value * scale);
    return rounded <= 0 ? 255 : static_cast<int>(std::min<long>(rounded - 1, 255));
}
} // namespace

// Refreshes the one mirror field that belongs to id and returns true only if the stored value
// really changed. An id that is none of the four MPE parameters changes nothing and gives false.
bool BaseController::UpdateMPESettings(std::uint32_t id)
{
    const auto idOf = [this](std::string_view name) { return GetWellKnownParamId(WellKnownIndex(name), 0); };
    const auto floatOf = [this](std::uint32_t paramId) {
        const BaseParameter* param = GetParam(paramId);
        return param != nullptr ? param->GetValue().GetFloat() : 0.0f;
    };
    const auto store = [](auto& field, auto value) {
        if (field == value)
            return false;
        field = value;
        return true;
    };

    // The two switches treat 0.5 differently: exactly 0.5 turns MPE on here, but leaves the global
    // channel below at 0.
    if (const auto enabled = idOf("MPE_Enabled"); enabled && *enabled == id)
        return store(mMpe.mEnabled, floatOf(id) >= 0.5f);
    if (const auto global = idOf("MPE_GlobalChannel"); global && *global == id)
        return store(mMpe.mGlobalChannel, floatOf(id) > 0.5f ? 15 : 0);
    if (const auto slide = idOf("MPE_SlideCC"); slide && *slide == id)
    {
        // 0.62 makes 74.4 and selects controller 74. Full scale makes 120, which the clamp brings
        // down to 119.
        const auto controller = static_cast<std::int32_t>(std::trunc(GetParamFloatValue(id) * 120.0f));
        return store(mMpe.mSlideController, std::clamp(controller, 0, 119));
    }
    if (const auto channels = idOf("MPE_NoteChannelsNb"); channels && *channels == id)
    {
        // The clamp comes before the + 1, which keeps the count within 1 to 15: 0.5 makes 7.5,
        // then 7, then 8 channels, and 1.0 makes 15, then 14, then 15.
        const auto count = static_cast<std::int32_t>(std::trunc(floatOf(id) * 15.0f));
        return store(mMpe.mNoteChannels, std::clamp(count, 0, 14) + 1);
    }
    return false;
}

// Tries the families of colour parameters in a fixed order, and the first one that applies ends
// the call. kNoParamId asks for a full refresh: it is served by FirstPlayableNote if that
// parameter exists, otherwise by the split branch, and goes no further.
void BaseController::UpdateKeyColours(std::uint32_t id)
{
    const auto idOf = [this](std::string_view name) { return GetWellKnownParamId(WellKnownIndex(name), 0); };
    const auto valueOf = [this](std::optional<std::uint32_t> paramId) {
        if (!paramId)
            return 0.0f;
        const BaseParameter* param = GetParam(*paramId);
        return param != nullptr && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
    };
    // Both ends are included, and a last key below the first sends nothing. The ranges below rely
    // on that for empty zones.
    const auto send = [this](int first, int last, std::uint8_t code) {
        for (int key = first; key <= last; ++key)
            SendKeyColour(static_cast<std::uint8_t>(key), code);
    };
    const auto is = [id](std::optional<std::uint32_t> paramId) { return paramId && *paramId == id; };
    const bool fullRefresh = id == kNoParamId;

    if (const auto first = idOf("FirstPlayableNote"); first && (fullRefresh || *first == id))
    {
        const BaseParameter* param = GetParam(*first);
        const auto count = param != nullptr ? static_cast<int>(param->GetItems().size()) : 0;
        // The parameter's items are the possible first notes: with 25 items, 0.5 makes 12 and
        // marks keys 0 to 11. The clamp keeps 1.0 at 24, and an empty list marks no key.
        const int n = count == 0 ? 0 : std::clamp(static_cast<int>(std::trunc(count * valueOf(first))), 0, count - 1);
        send(0, n - 1, kUnplayable);
        return;
    }
    // The colours take 128 consecutive ids, one for each key, so the offset from the first id is
    // the key number.
    if (const auto colour = idOf("NoteColor1"); colour && !fullRefresh && id >= *colour && id < *colour + kKeyCount)
    {
        SendKeyColour(static_cast<std::uint8_t>(id - *colour),
                      static_cast<std::uint8_t>(std::trunc(valueOf(id))));
        return;
    }
    const auto splitMode = idOf("Split Mode");
    const auto splitPoint = idOf("Split Point");
    if (is(splitMode) || is(splitPoint) || fullRefresh)
    {
        if (splitPoint && valueOf(splitMode) != 0.0f)
        {
            // 0.5 splits at key 64: keys 0 to 64 get the lower code, then 64 to 127 the upper one,
            // which stays on key 64. At 1.0 the split is 128, so the lower zone covers all keys
            // and the upper range is empty.
            const int s = static_cast<int>(std::trunc(valueOf(splitPoint) * 128.0f));
            send(0, std::min(s, kKeyCount - 1), kLowerZone);
            send(s, kKeyCount - 1, kUpperZone);
        }
        else
        {
            send(0, kKeyCount - 1, kNoZones);
        }
        return;
    }
    const auto bass = idOf("Bass On/Off");
    const auto grey = idOf("Grey Keys");
    if (is(bass) || is(grey))
    {
        send(0, 20, kUnplayable);
        if (valueOf(bass) == 0.0f)
        {
            send(21, 108, kNoZones);
        }
        else
        {
            // The bass zone ends just below this key: keys 21 to 47 with grey keys off, 21 to 59
            // with them on.
            const int b = valueOf(grey) != 0.0f ? 60 : 48;
            send(21, b - 1, kLowerZone);
            send(b, 108, kUpperZone);
        }
        send(109, kKeyCount - 1, kUnplayable);
        return;
    }
    const auto midiMode = idOf("MIDI Mode");
    const auto lowerSplit = idOf("Lower Split");
    const auto upperSplit = idOf("Upper Split");
    if (!midiMode || !lowerSplit || !upperSplit || !(is(midiMode) || is(lowerSplit) || is(upperSplit)))
        return;
    // Five modes are spread evenly over 0 to 1, so 0.25 is mode 1, the only one that uses the two
    // split points.
    const long m = std::lround(valueOf(midiMode) * 4.0f);
    if (m == 1)
    {
        send(0, kKeyCount - 1, kUnplayable);
        const int lo = SplitKey(valueOf(lowerSplit), 129.0f);
        const int hi = SplitKey(valueOf(upperSplit), 129.0f);
        int zoneStart = 36;
        // A lower split of 47 gives keys 36 to 46 the extra code and starts the lower zone at 47.
        // "No key" (255) paints 36 to 48 and leaves the lower zone empty, as it would start past
        // its end.
        if (lo >= 36)
        {
            send(36, std::min(lo, 49) - 1, kExtraZone);
            zoneStart = lo;
        }
        // An upper split under 36 gives the upper zone everything from 36. At 85 or more, "no key"
        // included, the upper zone is empty and the lower one runs up to 84.
        const int h = hi < 36 ? 36 : std::min(hi, 85);
        send(zoneStart, h - 1, kLowerZone);
        send(h, 84, kUpperZone);
        return;
    }
    // Outside mode 1 the splits colour nothing, so moving one needs no repaint.
    if (!is(midiMode))
        return;
    send(0, kKeyCount - 1, kUnplayable);
    switch (m)
    {
        case 0:
        case 4:
            send(36, 84, kUpperZone);
            break;
        case 2:
            send(36, 48, kExtraZone);
            break;
        case 3:
            send(36, 84, kLowerZone);
            break;
        default:
            send(0, kKeyCount - 1, kNoZones);
            break;
    }
}

} // namespace Corvane::WrapperLib
