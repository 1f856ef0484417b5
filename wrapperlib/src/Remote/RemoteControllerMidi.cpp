// MIDI commands of the console (midi, note, cc): the messages go to the
// maker's standalone application, which plays them into the plug-in like MIDI
// from a device. Also noteplayed, the notes the plug-in shell reports held.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/IStandaloneHostListener.h"
#include "wrapperlib/src/Midi/MidiNoteNames.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kMidiMessageCode = 3;
const std::string kNotStandalone = "Error: midi commands only available in standalone.";

/** The length of the message a status byte opens (SysEx aside). */
std::size_t MessageLength(std::uint8_t status)
{
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    return 1;
}

/** The whole text as a decimal integer in 0..upper: std::invalid_argument
    "invalid stoi argument" for a text that is not one ("12abc"), else
    std::out_of_range "must be between 0 and <upper>.". */
std::uint8_t ReadBounded(const std::string& text, int upper)
{
    const std::optional<long long> value = ReadIntegerText(text, LLONG_MIN, LLONG_MAX);
    if (!value)
        throw std::invalid_argument("invalid stoi argument");
    if (*value < 0 || *value > upper)
        throw std::out_of_range("must be between 0 and " + std::to_string(upper) + ".");
    return static_cast<std::uint8_t>(*value);
}

/** Reads a channel token; on failure `error` holds the answer. */
bool ReadChannel(const std::string& token, std::uint8_t& channel, std::string& error)
{
    try
    {
        channel = ReadBounded(token, 15);
        return true;
    }
    catch (const std::exception& e)
    {
        error = std::string("Error: bad channel: ") + e.what();
        return false;
    }
}

std::vector<std::string> Channels()
{
    std::vector<std::string> channels;
    for (int channel = 0; channel < 16; ++channel)
        channels.push_back(std::to_string(channel));
    return channels;
}
} // namespace

std::string RemoteController::DeliverMidi(const std::vector<std::uint8_t>& bytes)
{
    JuceCorvaneLib::IStandaloneHostListener* listener = mController->GetListener();
    if (listener == nullptr)
        return kNotStandalone;
    std::size_t position = 0;
    while (position < bytes.size())
    {
        const std::uint8_t status = bytes[position];
        if (status < 0x80)
            return "Error: bad midi message : should start with a status byte";
        std::size_t length = 0;
        if (status == 0xF0)
        {
            const auto end = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(position), bytes.end(), 0xF7);
            if (end == bytes.end())
                return "Error: Unfinished SysEx: missing F7.";
            length = static_cast<std::size_t>(end - bytes.begin()) - position + 1;
        }
        else
        {
            length = MessageLength(status);
            if (position + length > bytes.size())
                return "Error: bad midi message: length does not match status byte.";
        }
        listener->OnStandaloneHostEvent(kMidiMessageCode, bytes.data() + position, length);
        position += length;
    }
    return {};
}

std::string RemoteController::CommandMidi(const Tokens& tokens)
{
    std::string text;
    for (std::size_t i = 1; i < tokens.size(); ++i)
        text += tokens[i];
    if (mController->GetListener() == nullptr)
        return kNotStandalone;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text.empty())
        return "Error: empty midi message.";
    if (text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "Error: bad midi message: " + text;
    if (text.size() % 2 != 0)
        return "Error: bad midi message size (should be even): " + text;
    std::vector<std::uint8_t> bytes;
    try
    {
        for (std::size_t i = 0; i < text.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(RequireIntegerText(text.substr(i, 2), "byte", 0, 255, 16)));
    }
    catch (const std::exception& e)
    {
        return std::string("Error: bad midi message: ") + e.what();
    }
    return DeliverMidi(bytes);
}

std::string RemoteController::CommandNote(const Tokens& tokens)
{
    if (mController->GetListener() == nullptr)
        return kNotStandalone;
    const std::string usage = "Error: incorrect number of arguments in command 'note'.\nusage:\n" + GetUsage("note");
    if (tokens.size() < 4)
        return usage;
    const bool on = tokens[1] == "on";
    if (!on && tokens[1] != "off")
        return "Error: expected 'on' or 'off' after 'note'";
    std::uint8_t channel = 0;
    if (std::string error; !ReadChannel(tokens[2], channel, error))
        return error;
    if (tokens[3] == "all")
    {
        if (on)
            return "Error: can't use 'all' for note on. Only note off.";
        if (tokens.size() > 4)
            return usage;
        return DeliverMidi({static_cast<std::uint8_t>(0xB0 + channel), 123, 0});
    }
    if (tokens.size() % 2 == 0)
        return usage;
    const auto status = static_cast<std::uint8_t>((on ? 0x90 : 0x80) + channel);
    std::vector<std::uint8_t> bytes;
    try
    {
        for (std::size_t i = 3; i + 1 < tokens.size(); i += 2)
        {
            const std::optional<std::int32_t> named = FindMidiNoteByName(tokens[i]);
            const std::uint8_t note = named ? static_cast<std::uint8_t>(*named) : ReadBounded(tokens[i], 127);
            const std::uint8_t velocity = ReadBounded(tokens[i + 1], 127);
            bytes.insert(bytes.end(), {status, note, velocity});
        }
    }
    catch (const std::exception& e)
    {
        return std::string("Error: bad note/velo : ") + e.what();
    }
    return DeliverMidi(bytes);
}

std::string RemoteController::CommandCc(const Tokens& tokens)
{
    if (mController->GetListener() == nullptr)
        return kNotStandalone;
    if (tokens.size() < 4 || tokens.size() % 2 != 0)
        return "Error: incorrect number of arguments in command 'cc'.\nusage:\n" + GetUsage("cc");
    std::uint8_t channel = 0;
    if (std::string error; !ReadChannel(tokens[1], channel, error))
        return error;
    std::vector<std::uint8_t> bytes;
    try
    {
        for (std::size_t i = 2; i + 1 < tokens.size(); i += 2)
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(0xB0 + channel), ReadBounded(tokens[i], 127),
                                       ReadBounded(tokens[i + 1], 127)});
    }
    catch (const std::exception& e)
    {
        return std::string("Error: bad cc/value: ") + e.what();
    }
    return DeliverMidi(bytes);
}

std::string RemoteController::CompleteNote(const Tokens& tokens, std::uint64_t index)
{
    if (index == 1)
        return CompleteFromList(tokens[1], {"on", "off"}, true);
    if (index == 2)
        return CompleteFromList(tokens[2], Channels(), true);
    return {};
}

std::string RemoteController::CompleteCc(const Tokens& tokens, std::uint64_t index)
{
    return index == 1 ? CompleteFromList(tokens[1], Channels(), true) : std::string();
}

std::string RemoteController::CommandNotePlayed(const Tokens& tokens)
{
    if (tokens.size() > 1)
        return "Error: incorrect number of arguments in command 'note played'\n";
    std::vector<std::string> notes;
    for (std::size_t note = 0; note < mNotesOn.size(); ++note)
        if (mNotesOn[note].load(std::memory_order_relaxed))
            notes.push_back(std::to_string(note));
    return "[" + stlutils::join(",", notes) + "]";
}

} // namespace Corvane::WrapperLib
