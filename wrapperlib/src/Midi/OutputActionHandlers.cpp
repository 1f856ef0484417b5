/*
 * Turns an output action and a parameter value into MIDI messages on a port.
 * GetOutputActionHandler picks a handler from a table by action type and protocol version, and the
 * handler scales or selects from the value and sends the result. SysEx handlers share the framing
 * helpers, which keep the bytes between F0 and F7 in seven bits; the RPN and NRPN handlers send
 * plain controller messages instead. Handlers keep no state between calls: what they need comes
 * from the action, the value and the context.
 */
#include "wrapperlib/src/Midi/OutputActionHandlers.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "wrapperlib/src/Midi/IMidiOutputPort.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{

// The limit covers what follows the sub-command in BuildTS3SysexMessage, so an item byte there
// takes one from the text.
constexpr std::size_t kMaxDisplayBytes = 99;

/** F0, the manufacturer id, the body with every byte masked to 7 bits, F7. */
void Send(IMidiOutputPort& port, std::initializer_list<std::int32_t> body)
{
    // The body must fit this fixed buffer together with the framing bytes; the longest one sent
    // here has 10 bytes. Use SendBytes for content of variable length.
    std::array<std::uint8_t, 32> bytes{};
    std::size_t size = 0;
    bytes[size++] = 0xF0;
    for (const std::uint8_t b : kManufacturerId)
        bytes[size++] = b;
    // The mask wraps instead of limiting: 300 becomes 44, and an unset -1 becomes 0x7F. Values
    // that must saturate are clamped before they get here.
    for (const std::int32_t b : body)
        bytes[size++] = static_cast<std::uint8_t>(b & 0x7F);
    bytes[size++] = 0xF7;
    // MidiMessage copies the bytes, so the local buffer may end with this call.
    port.SendMessage(juce::MidiMessage(bytes.data(), static_cast<int>(size)));
}

void SendBytes(IMidiOutputPort& port, std::initializer_list<std::int32_t> header, const std::uint8_t* data,
               std::size_t size)
{
    std::vector<std::uint8_t> bytes;
    // The 5 makes room for F0, the manufacturer id and F7.
    bytes.reserve(size + header.size() + 5);
    bytes.push_back(0xF0);
    bytes.insert(bytes.end(), std::begin(kManufacturerId), std::end(kManufacturerId));
    for (const std::int32_t b : header)
        bytes.push_back(static_cast<std::uint8_t>(b & 0x7F));
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(data[i] & 0x7F));
    bytes.push_back(0xF7);
    port.SendMessage(juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size())));
}

float FloatOf(const ParamValue& value)
{
    // A data value counts as 0, so the handlers that scale a float need no type check of their
    // own.
    return value.IsFloat() ? value.GetFloat() : 0.0f;
}

std::int32_t Clamp(std::int32_t x, std::int32_t lo, std::int32_t hi)
{
    // The lower bound is applied last and wins when hi is below lo; DiscreteIndex relies on this
    // for a count of 0.
    return std::max(lo, std::min(x, hi));
}

std::int32_t DiscreteIndex(std::int32_t count, float v)
{
    if (count < 0)
        return 0;
    // Splits 0..1 into count equal steps. With count 4, 0.5 gives 2, while 1.0 gives 4 and is
    // clamped to 3. A count of 0 gives 0, so a caller that indexes a list must first make sure it
    // is not empty.
    return Clamp(static_cast<std::int32_t>(static_cast<float>(count) * v), 0, count - 1);
}

std::int32_t SevenBitValue(const OutputAction& action, float v)
{
    // A fixed on-value wins whatever v is, then a discrete count, and only then the continuous
    // scale, where 0.5 gives 64 and 1.0 gives 128, clamped to 127.
    if (action.mOnValue >= 0)
        return action.mOnValue;
    if (action.mDiscreteCount != 0)
        return DiscreteIndex(action.mDiscreteCount, v);
    return Clamp(static_cast<std::int32_t>(128.0f * v), 0, 127);
}

std::int32_t FourteenBitValue(const OutputAction& action, float v)
{
    if (action.mOnValue >= 0)
        return action.mOnValue;
    if (action.mDiscreteCount != 0)
        return DiscreteIndex(action.mDiscreteCount, v);
    // The same order of choice as SevenBitValue over the 14-bit range: 0.5 gives 8192, and 1.0 is
    // clamped from 16384 to 16383.
    return Clamp(static_cast<std::int32_t>(16384.0f * v), 0, 16383);
}

std::int32_t SwitchValue(const OutputAction& action, float v)
{
    const std::int32_t on = action.mOnValue >= 0 ? action.mOnValue : 127;
    // Exactly 0.5 still counts as off.
    return v > 0.5f ? on : 0;
}

std::int32_t OnOr127(const OutputAction& action)
{
    return action.mOnValue >= 0 ? action.mOnValue : 127;
}

std::int32_t SelectedItem(const std::vector<std::int32_t>& items, float v)
{
    // items must not be empty; the callers return before this otherwise. For {10, 11, 12} and 0.5
    // the index is 1.5 cut to 1, so item 11 is chosen.
    return items[static_cast<std::size_t>(DiscreteIndex(static_cast<std::int32_t>(items.size()), v))];
}

std::string JoinIds(const std::vector<std::int32_t>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(items[i]);
    return text;
}

std::int32_t SubCommand(const OutputAction& action)
{
    // Without this, an unset -1 would be masked to 0x7F on its way out instead of being sent as 0.
    return action.mSubCommandId < 0 ? 0 : action.mSubCommandId;
}

/** set_value and set_led of versions 1 and 2: the message of one item. */
struct ValueMessage
{
    bool mLed = false;
    std::int32_t mVersion = 1;

    void Send(IMidiOutputPort& port, const OutputActionContext& context, const OutputAction& action,
              std::int32_t item, std::int32_t value) const
    {
        // The qualified name is needed because this member function, also called Send, hides the
        // free one.
        if (mVersion == 1)
            ::Corvane::WrapperLib::Send(port, {0x02, mLed ? 0x08 : 0x02, 0x03, item, value});
        else if (mLed)
            ::Corvane::WrapperLib::Send(port, {0x7F, 0x42, 0x02, context.mPatchIdGlobal, 0x10, item, value});
        else
            ::Corvane::WrapperLib::Send(
                port, {0x7F, 0x42, 0x02, context.mPatchIdSetValues, SubCommand(action), item, value});
    }
};

void ValueOrLed(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                const OutputActionContext& context, const ValueMessage& message)
{
    const float v = FloatOf(value);
    const char* name = message.mLed ? "SetLed" : "SetValue";
    // A single item shows the value itself. A list works like radio buttons: there the value only
    // chooses which item is on.
    if (action.mItemId != -1)
    {
        const std::int32_t byte = message.mLed ? SwitchValue(action, v) : SevenBitValue(action, v);
        CLOG("midi", CLog::kDebug, name, ": itemid ", action.mItemId, message.mLed ? ", LED value " : ", value ", byte,
             " (float val: ", v, ")");
        message.Send(port, context, action, action.mItemId, byte);
        return;
    }
    if (action.mItems.empty())
        return;
    if (!message.mLed && action.mUseMultipleItems)
    {
        CLOG("midi", CLog::kError, "SetValue: mUseMultipleItems support not implemented.");
        return;
    }
    CLOG("midi", CLog::kDebug, name, ": set itemids [", JoinIds(action.mItems),
         message.mLed ? "] LEDs to 0." : "] values to 0.");
    // Everything is switched off before the chosen item is switched on, so no earlier choice stays
    // on. For {0, 20, 21} and 1.0, items 20 and 21 get 0, then 21 gets the on-value.
    for (const std::int32_t item : action.mItems)
        if (item != 0)
            message.Send(port, context, action, item, 0);
    const std::int32_t selected = SelectedItem(action.mItems, v);
    // The list's 0 entry was chosen, and the loop above has already sent the off messages it
    // stands for.
    if (selected == 0)
        return;
    const std::int32_t on = OnOr127(action);
    CLOG("midi", CLog::kDebug, name, ": set itemid ", selected, message.mLed ? " LED to " : " value to ", on);
    message.Send(port, context, action, selected, on);
}

void SetValueShort(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    ValueOrLed(p, a, v, c, ValueMessage{false, 1});
}

void SetValue(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    ValueOrLed(p, a, v, c, ValueMessage{false, 2});
}

void SetLedShort(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    ValueOrLed(p, a, v, c, ValueMessage{true, 1});
}

void SetLed(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    ValueOrLed(p, a, v, c, ValueMessage{true, 2});
}

void SetLedColor(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 const OutputActionContext& context)
{
    const float v = FloatOf(value);
    if (action.mItemId != -1)
    {
        // The colour of a single item is a switch: the on-value, or 127 if unset, above 0.5, and 0
        // otherwise.
        const std::int32_t colour = SwitchValue(action, v);
        CLOG("midi", CLog::kDebug, "SetLedColor: itemid ", action.mItemId, ", LED color", colour, " (float val: ", v,
             ")");
        Send(port, {0x7F, 0x42, 0x02, context.mPatchIdGlobal, 0x11, action.mItemId, colour});
        return;
    }
    if (action.mItems.empty())
        return;
    const std::int32_t colour = OnOr127(action);
    CLOG("midi", CLog::kDebug, "SetLed: set itemids [", JoinIds(action.mItems), "] LEDs color to ", colour);
    for (const std::int32_t item : action.mItems)
        if (item != 0)
            Send(port, {0x7F, 0x42, 0x02, context.mPatchIdGlobal, 0x11, item, colour});
}

void SetValueWide(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  const OutputActionContext& context)
{
    const float v = FloatOf(value);
    const auto send = [&](std::int32_t item, std::int32_t w) {
        // The 14-bit number travels as two 7-bit bytes, high part first: 300 becomes 2 and 44.
        Send(port, {0x7F, 0x42, 0x0A, context.mPatchIdSetValues, SubCommand(action), item, (w >> 7) & 0x7F, w & 0x7F});
    };
    if (action.mItemId != -1)
    {
        const std::int32_t w = FourteenBitValue(action, v);
        CLOG("midi", CLog::kDebug, "SetValueWide: itemid ", action.mItemId, ", value ", w, " (float val: ", v, ")");
        send(action.mItemId, w);
        return;
    }
    if (action.mItems.empty())
        return;
    if (action.mUseMultipleItems)
    {
        CLOG("midi", CLog::kError, "SetValueWide: mUseMultipleItems support not implemented.");
        return;
    }
    CLOG("midi", CLog::kDebug, "SetValueWide: set itemids [", JoinIds(action.mItems), "] values to 0.");
    // As in ValueOrLed, all items go to 0 before the chosen one is set.
    for (const std::int32_t item : action.mItems)
        if (item != 0)
            send(item, 0);
    const std::int32_t selected = SelectedItem(action.mItems, v);
    if (selected == 0)
        return;
    CLOG("midi", CLog::kDebug, "SetValueWide: set itemid ", selected, " value to ", OnOr127(action));
    send(selected, OnOr127(action));
}

bool LineEmpty(const std::uint8_t* data, std::size_t size, std::size_t start)
{
    // A line that starts at or past the end counts as empty, and this test comes first so that
    // data is not read out of bounds.
    return start >= size || data[start] == 0;
}

void DisplayString(IMidiOutputPort& port, const OutputAction&, const ParamValue& value,
                   const OutputActionContext& context)
{
    if (!value.IsData())
        return;
    const void* raw = nullptr;
    std::size_t size = 0;
    value.GetData(raw, size);
    const auto* data = static_cast<const std::uint8_t*>(raw);
    const std::string_view text(static_cast<const char*>(raw), size);
    CLOG("midi", CLog::kDebug, "DisplayString: value ", text);
    // The first line ends at a zero byte or after 16 bytes. The second starts past that zero byte,
    // or directly after the 16 bytes: for "AB", 0, "CD" first is 2 and second is 3.
    std::size_t first = 0;
    while (first < size && first < 16 && data[first] != 0)
        ++first;
    std::size_t second = first;
    if (second < size && data[second] == 0)
        ++second;
    // Nothing is sent when both lines are empty; one filled line is enough to send the whole text.
    if (LineEmpty(data, size, 0) && LineEmpty(data, size, second))
        return;
    CLOG("midi", CLog::kInfo, "[DisplayString] ", text);
    // The zero byte between the lines is sent along with the text, and -1 leaves out the item
    // byte.
    port.SendMessage(BuildTS3SysexMessage(0x60, text, static_cast<std::uint8_t>(context.mPatchIdGlobal), -1));
}

void DisplayBytes(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                  const OutputActionContext& context)
{
    const void* raw = nullptr;
    std::size_t size = 0;
    value.GetData(raw, size);
    // Unlike DisplayString, this neither shortens the data nor replaces high bytes by '?'; each
    // byte just loses its top bit.
    SendBytes(port, {0x7F, 0x42, 0x00, context.mPatchIdGlobal, action.mSubCommandId},
              static_cast<const std::uint8_t*>(raw), size);
}

const std::string* SelectedString(const OutputAction& action, float v)
{
    // Null tells both callers to send nothing. The check also keeps the index below valid, since
    // an empty list has no entry 0.
    if (action.mItemId == -1 || action.mValues.empty())
        return nullptr;
    // With three texts, 0.5 gives 1.5, cut to 1, so the second text is used.
    const std::string& text = action.mValues[static_cast<std::size_t>(
        DiscreteIndex(static_cast<std::int32_t>(action.mValues.size()), v))];
    CLOG("midi", CLog::kDebug, "SetLedColorString: itemid ", action.mItemId, ", LED color", text);
    return &text;
}

void SetLedColorStringText(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                           const OutputActionContext& context)
{
    if (const std::string* text = SelectedString(action, FloatOf(value)))
        port.SendMessage(BuildTS3SysexMessage(0x16, *text, static_cast<std::uint8_t>(context.mPatchIdGlobal),
                                              action.mItemId & 0x7F));
}

std::int32_t ScaleColourChannel(std::uint32_t channel)
{
    // Maps 0..255 onto 1..127, which fits a SysEx data byte: 0 gives 1, 128 gives 64 and 255 gives
    // 127.
    return static_cast<std::int32_t>(static_cast<float>(channel) * 0.49411768f + 1.0f);
}

void SetLedColorStringBytes(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                            const OutputActionContext& context)
{
    const std::string* text = SelectedString(action, FloatOf(value));
    if (text == nullptr)
        return;
    const auto comma = text->find(',');
    std::uint32_t colour = 0;
    // Characters that are not hex digits are skipped, so "#FF8000,5" gives the colour 0xFF8000 and
    // the number 5. Without a comma the whole text is read as the colour. Only the low 24 bits are
    // used later, so of more than six digits the last six count.
    for (const char c : text->substr(0, comma))
    {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            continue;
        // Setting bit 0x20 turns upper case into lower case, so 'F' and 'f' both give 15.
        const std::uint32_t digit =
            c <= '9' ? static_cast<std::uint32_t>(c - '0') : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        colour = (colour << 4) | digit;
    }
    const std::int32_t number =
        comma == std::string::npos
            ? 0
            : static_cast<std::int32_t>(RequireIntegerText(std::string_view(*text).substr(comma + 1),
                                                           "set_led_color_string number", INT32_MIN, INT32_MAX));
    Send(port, {0x7F, 0x42, 0x00, context.mPatchIdGlobal, 0x03, action.mItemId, ScaleColourChannel((colour >> 16) & 0xFF),
                ScaleColourChannel((colour >> 8) & 0xFF), ScaleColourChannel(colour & 0xFF), number & 0xFF});
}

void Connect(IMidiOutputPort& port, const OutputAction& action, const ParamValue&, const OutputActionContext& context)
{
    // The parameter value plays no part here; the message is built from the action and the context
    // alone.
    Send(port, {0x7F, 0x42, 0x00, context.mPatchIdGlobal, action.mSubCommandId, action.mItemId});
}

void SoftConnect(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 const OutputActionContext& context)
{
    // The value is cut to an integer, not scaled to 0..127: 1.0 sends 1 and 0.7 sends 0.
    Send(port, {0x7F, 0x42, 0x00, context.mPatchIdGlobal, action.mSubCommandId,
                static_cast<std::int32_t>(FloatOf(value))});
}

void SetProperty(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                 const OutputActionContext& context)
{
    const float v = FloatOf(value);
    // SevenBitValue is not used because mOnValue has no say for properties; the scaling is
    // otherwise the same.
    const std::int32_t byte = action.mDiscreteCount != 0 ? DiscreteIndex(action.mDiscreteCount, v)
                                                         : Clamp(static_cast<std::int32_t>(128.0f * v), 0, 127);
    const auto send = [&](std::int32_t item) {
        Send(port, {0x7F, 0x42, 0x00, context.mPatchIdSetValues, action.mSubCommandId, item, action.mIndex, byte, 0});
    };
    if (action.mItemId != -1)
    {
        send(action.mItemId);
        return;
    }
    if (!action.mUseMultipleItems)
    {
        CLOG("midi", CLog::kError, "SetProperty: Group ids classic behavior not implemented.");
        return;
    }
    // Each listed item gets the same byte; the value does not choose among them as it does in
    // ValueOrLed.
    for (const std::int32_t item : action.mItems)
        send(item);
}

void SendRegisteredParameter(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                             const OutputActionContext& context, bool nrpn)
{
    // Switched off for good by the manager; kept only for the 14-bit road.
    if (context.mRpnNrpnSuppressed || context.mHighResValueMode != 1)
        return;
    // The clamp keeps data within 0..16383. For 0.5 the product 8191.5 is cut to 8191, sent as MSB
    // 63 and LSB 127.
    const float v = std::clamp(FloatOf(value), 0.0f, 1.0f);
    const auto data = static_cast<std::int32_t>(v * 16383.0f);
    const std::int32_t number = action.mItemId & 0x3FFF;
    CLOG("midi", CLog::kNotice, "==> MSB : ", (data >> 7) & 0x7F, " LSB : ", data & 0x7F, " / Param : ", action.mItemId,
         " / ValueNorm : ", v, " / Data Sent : ", data);
    // The number goes out before the data, since a receiver applies data entry to the number it
    // last got. MidiRPN::Feed, for one, drops its data bytes on a number byte and would complete
    // this message on the final CC 6. JUCE counts channels from 1.
    port.SendMessage(juce::MidiMessage::controllerEvent(1, nrpn ? 98 : 100, number & 0x7F));
    port.SendMessage(juce::MidiMessage::controllerEvent(1, nrpn ? 99 : 101, (number >> 7) & 0x7F));
    port.SendMessage(juce::MidiMessage::controllerEvent(1, 38, data & 0x7F));
    port.SendMessage(juce::MidiMessage::controllerEvent(1, 6, (data >> 7) & 0x7F));
}

void Rpn(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    SendRegisteredParameter(p, a, v, c, false);
}

void Nrpn(IMidiOutputPort& p, const OutputAction& a, const ParamValue& v, const OutputActionContext& c)
{
    SendRegisteredParameter(p, a, v, c, true);
}

// Rows follow the values of OutputActionType and columns are the protocol version minus 1, so a
// new type needs its row at the matching place. Null means no handler for that pair; the row of
// kSendCurrentValues has none in any version.
constexpr OutputActionHandler kTable[kOutputActionTypeCount][kMaxProtocolVersion] = {
    {SetValueShort, SetValue, nullptr},
    {SetLedShort, SetLed, nullptr},
    {nullptr, SetLedColor, nullptr},
    {nullptr, DisplayString, DisplayBytes},
    {nullptr, nullptr, nullptr},
    {Rpn, Rpn, Rpn},
    {Nrpn, Nrpn, Nrpn},
    {nullptr, SetValueWide, nullptr},
    {nullptr, SetLedColorStringText, SetLedColorStringBytes},
    {nullptr, nullptr, Connect},
    {nullptr, nullptr, SetProperty},
    {nullptr, nullptr, SoftConnect},
};

} // namespace

OutputActionHandler GetOutputActionHandler(OutputActionType type, std::int32_t version)
{
    const auto row = static_cast<std::int64_t>(type);
    // Both indices are checked before the table is read, so a version of 0 or 4 gives null.
    // Callers must test for null before calling the result.
    if (row < 0 || row >= kOutputActionTypeCount || version < 1 || version > kMaxProtocolVersion)
        return nullptr;
    return kTable[row][version - 1];
}

bool HasOutputActionHandler(OutputActionType type, std::int32_t version)
{
    return GetOutputActionHandler(type, version) != nullptr;
}

std::vector<std::uint8_t> ToSevenBitText(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80)
        {
            bytes.push_back(b);
            continue;
        }
        bytes.push_back('?');
        // A UTF-8 lead byte takes its continuation bytes with it, so a character such as C3 A9
        // becomes one '?' and not two. A stray continuation byte gets a '?' of its own.
        if (b >= 0xC0)
            while (i + 1 < text.size() && (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
    }
    return bytes;
}

juce::MidiMessage BuildTS3SysexMessage(std::uint8_t subCommand, std::string_view payload, std::uint8_t patch,
                                       std::int32_t device)
{
    std::vector<std::uint8_t> bytes = {0xF0, kManufacturerId[0], kManufacturerId[1], kManufacturerId[2], 0x7F, 0x42,
                                       0x04, static_cast<std::uint8_t>(patch & 0x7F),
                                       static_cast<std::uint8_t>(subCommand & 0x7F)};
    std::size_t room = kMaxDisplayBytes;
    if (device != -1)
    {
        bytes.push_back(static_cast<std::uint8_t>(device & 0x7F));
        --room;
    }
    // Converting before shortening makes the limit count the bytes really sent, and the cut cannot
    // fall inside a multi-byte character.
    const std::vector<std::uint8_t> text = ToSevenBitText(payload);
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(room, text.size())));
    bytes.push_back(0xF7);
    return juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace Corvane::WrapperLib
