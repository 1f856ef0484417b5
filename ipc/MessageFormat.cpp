/*
 * Translates between the text of a message, its parsed fields and the length-prefixed frame sent
 * on a socket. ParseMessage walks one position through the text: NextLine takes the source line,
 * NextKey the key that follows, and the rest becomes the body. The Compose functions build texts
 * that ParseMessage reads back, and EncodeFrame and DecodeFrameLength agree on a big-endian
 * length. The functions share no state, and the views they take are copied into the strings they
 * return or fill.
 */
#include "ipc/MessageFormat.h"

#include <limits>
#include <stdexcept>

namespace Corvane::IPC
{

namespace
{
/** The next line of the text from `position` (without its "\n"); false at the end. */
bool NextLine(std::string_view text, std::size_t& position, std::string_view& line)
{
    if (position >= text.size())
        return false;
    const std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos)
    {
        line = text.substr(position);
        position = text.size();
    }
    else
    {
        line = text.substr(position, end - position);
        position = end + 1;
    }
    return true;
}

/** The text up to the next ':' from `position`, which moves past it; false without one. */
bool NextKey(std::string_view text, std::size_t& position, std::string_view& key)
{
    const std::size_t colon = text.find(':', position);
    if (colon == std::string_view::npos)
        return false;
    key = text.substr(position, colon - position);
    position = colon + 1;
    return true;
}
} // namespace

bool ParseMessage(std::string_view text, ParsedMessage& out)
{
    std::size_t position = 0;
    std::string_view line;
    // The length is checked first because substr(7) below needs at least seven characters. The
    // seventh is skipped unread, so "source:" alone gives an empty source.
    if (!NextLine(text, position, line) || line.size() < 7 || line.substr(0, 6) != "source")
        return false;
    ParsedMessage parsed;
    parsed.source = std::string(line.substr(7));

    std::string_view key;
    // NextKey searches past line ends, so a stray line without a colon becomes part of the key and
    // fails the comparisons below.
    if (!NextKey(text, position, key))
        return false;
    if (key == "reply")
    {
        std::string_view value;
        // A text ending right after "reply:" has no line left, and NextLine then leaves its output
        // alone. The empty value is rejected below.
        if (!NextLine(text, position, value))
            value = {};
        if (value == "1")
            parsed.reply = true;
        else if (value != "0")
            return false;
        if (!NextKey(text, position, key))
            return false;
    }
    if (key == "notif")
        parsed.notification = true;
    else if (key != "message")
        return false;

    while (NextLine(text, position, line))
    {
        // The break is added only once the body has text. The lines "", "", "A", "", "B" therefore
        // give "A\n\nB".
        if (!parsed.body.empty())
            parsed.body += '\n';
        parsed.body.append(line);
    }
    // Assigned only here, so a rejected message leaves the caller's object as it was.
    out = std::move(parsed);
    return true;
}

std::string ComposeClientMessage(std::string_view source, bool reply, std::string_view text)
{
    std::string message;
    // The fixed parts take 7 + 8 + 9 = 24 characters, so the appends need no further allocation.
    message.reserve(source.size() + text.size() + 24);
    message.append("source:").append(source).append(reply ? "\nreply:1" : "\nreply:0").append("\nmessage:");
    message.append(text);
    return message;
}

std::string ComposeAnswer(std::string_view serverName, std::string_view answer)
{
    std::string message;
    message.reserve(serverName.size() + answer.size() + 16);
    message.append("source:").append(serverName).append("\nmessage:").append(answer);
    return message;
}

std::string ComposeNotification(std::string_view serverName, std::string_view text)
{
    std::string message;
    message.reserve(serverName.size() + text.size() + 16);
    message.append("source:").append(serverName).append("\nnotif:").append(text);
    return message;
}

std::string EncodeFrame(std::string_view text)
{
    // Checked before the cast, which would silently cut a longer size to its low 32 bits and make
    // the header disagree with the text.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("message too long for one frame");
    const auto length = static_cast<std::uint32_t>(text.size());
    std::string frame;
    frame.reserve(kFrameHeaderBytes + text.size());
    // Highest byte first: a text of 300 bytes gets the header 00 00 01 2C.
    frame.push_back(static_cast<char>((length >> 24) & 0xFF));
    frame.push_back(static_cast<char>((length >> 16) & 0xFF));
    frame.push_back(static_cast<char>((length >> 8) & 0xFF));
    frame.push_back(static_cast<char>(length & 0xFF));
    frame.append(text);
    return frame;
}

std::uint32_t DecodeFrameLength(const char* header)
{
    // Plain char may be signed, so the bytes are read as unsigned to keep 0x80 and above positive.
    // The header must hold four readable bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(header);
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

} // namespace Corvane::IPC
