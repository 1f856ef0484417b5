#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::IPC
{

// The text of one message: "\n"-separated lines, "source:<name>", an
// optional "reply:1" or "reply:0" (messages from clients), then "message:"
// or "notif:" followed by the body to the end of the text. On the socket
// every message is one frame: its length in 4 bytes, big-endian, then the
// text.

/** A message as the parser reads it. */
struct ParsedMessage
{
    std::string source;
    bool reply = false;
    bool notification = false;
    std::string body;
};

/** Reads a message; false when it is rejected (first line shorter than
    seven characters or not starting with "source", a "reply" value other
    than "1" or "0", a last key other than "message" and "notif"). The body's
    lines are joined with "\n", empty lines before the first non-empty one and
    a final "\n" dropped. */
bool ParseMessage(std::string_view text, ParsedMessage& out);

/** "source:<source>\nreply:<1|0>\nmessage:<text>". */
std::string ComposeClientMessage(std::string_view source, bool reply, std::string_view text);
/** "source:<server>\nmessage:<answer>". */
std::string ComposeAnswer(std::string_view serverName, std::string_view answer);
/** "source:<server>\nnotif:<text>". */
std::string ComposeNotification(std::string_view serverName, std::string_view text);

inline constexpr std::size_t kFrameHeaderBytes = 4;
/** The largest message a server reads from a client. */
inline constexpr std::uint32_t kMaxClientMessageBytes = 65536;
/** The largest message a client reads from its server. */
inline constexpr std::uint32_t kMaxServerMessageBytes = 16u * 1024u * 1024u;

/** The frame of a message: the 4-byte length, then the text. */
std::string EncodeFrame(std::string_view text);
/** The length a frame header holds. */
std::uint32_t DecodeFrameLength(const char* header);

} // namespace Corvane::IPC
