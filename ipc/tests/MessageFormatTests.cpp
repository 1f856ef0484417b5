/*
 * Tests the message text and the frame layer without sockets. A table drives ParseMessage through
 * accepted and rejected texts, composed messages are parsed back or compared literally, and a
 * FrameReader is fed encoded frames in small pieces. The parser and the reader are tested apart,
 * since framing treats its text as plain bytes.
 */
#include "ipc/FrameReader.h"
#include "ipc/MessageFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvane::IPC
{
namespace
{

// One text and what the parser should make of it. For a rejected text, the fields after `accepted`
// are placeholders that are not compared.
struct ParseCase
{
    std::string text;
    bool accepted;
    std::string source;
    bool reply;
    bool notification;
    std::string body;
};

TEST(MessageFormat, ParsesTheThreeShapesAndRejectsBadHeaders)
{
    // Among the rejected rows, "source" is one character short of the required seven, and
    // "source:a\nreply:1" has a valid reply value but no key after it.
    const ParseCase cases[] = {
        {"source:a\nmessage:hi", true, "a", false, false, "hi"},
        {"source:a\nreply:1\nmessage:x", true, "a", true, false, "x"},
        {"source:a\nreply:0\nmessage:x", true, "a", false, false, "x"},
        {"source:srv\nnotif:n", true, "srv", false, true, "n"},
        // The seventh character of the first line may be anything.
        {"source=a\nmessage:x", true, "a", false, false, "x"},
        {"source:\nmessage:", true, "", false, false, ""},
        // Body lines: leading empty lines and the final line break go.
        {"source:a\nmessage:\n\nA\n\nB\n", true, "a", false, false, "A\n\nB"},
        {"source:a\nmessage:x: y\nz", true, "a", false, false, "x: y\nz"},
        {"source:a\nreply:2\nmessage:x", false, "", false, false, ""},
        {"sourc", false, "", false, false, ""},
        {"source", false, "", false, false, ""},
        {"origin:a\nmessage:x", false, "", false, false, ""},
        {"source:a\nmsg:x", false, "", false, false, ""},
        {"source:a\nreply:1", false, "", false, false, ""},
        {"source:a", false, "", false, false, ""},
        {"", false, "", false, false, ""},
    };
    for (const ParseCase& c : cases)
    {
        // A new object for each row, so no field can carry over from the row before.
        ParsedMessage parsed;
        ASSERT_EQ(ParseMessage(c.text, parsed), c.accepted) << c.text;
        if (!c.accepted)
            continue;
        EXPECT_EQ(parsed.source, c.source) << c.text;
        EXPECT_EQ(parsed.reply, c.reply) << c.text;
        EXPECT_EQ(parsed.notification, c.notification) << c.text;
        EXPECT_EQ(parsed.body, c.body) << c.text;
    }
}

TEST(MessageFormat, ComposedMessagesParseBack)
{
    ParsedMessage parsed;
    ASSERT_TRUE(ParseMessage(ComposeClientMessage("tool", true, "get Cutoff"), parsed));
    EXPECT_EQ(parsed.source, "tool");
    EXPECT_TRUE(parsed.reply);
    EXPECT_EQ(parsed.body, "get Cutoff");
    EXPECT_EQ(ComposeAnswer("srv", "ok"), "source:srv\nmessage:ok");
    EXPECT_EQ(ComposeNotification("srv", "n"), "source:srv\nnotif:n");
}

TEST(FrameReader, CutsFramesAcrossChunksAndRefusesFromTheHeader)
{
    // The limit of 8 is exactly the size of the longest frame text below, which must still be
    // accepted.
    FrameReader reader(8);
    // The stream is 7 + 4 + 12 = 23 bytes long. The empty frame is only a header and must come out
    // as an empty string, not be skipped.
    const std::string stream = EncodeFrame("abc") + EncodeFrame("") + EncodeFrame("12345678");
    std::string text;
    std::uint32_t length = 0;
    // One byte at a time: a frame appears only once whole.
    std::vector<std::string> frames;
    for (char byte : stream)
    {
        reader.Append(&byte, 1);
        // Next is called until it has no frame left. The empty frame is complete with the fourth
        // byte of its header.
        while (reader.Next(text, length) == FrameReader::Status::kFrame)
            frames.push_back(text);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"abc", "", "12345678"}));
    // Frames that were handed out leave no bytes behind, so the header appended next starts at a
    // frame boundary.
    EXPECT_EQ(reader.Buffered(), 0u);

    const std::string tooLong = EncodeFrame("123456789");
    // Only the four header bytes are given. The reader must refuse a text of 9 bytes from its
    // length alone, before any of it is buffered, and still report that length.
    reader.Append(tooLong.data(), 4);
    EXPECT_EQ(reader.Next(text, length), FrameReader::Status::kTooLarge);
    EXPECT_EQ(length, 9u);
}

} // namespace
} // namespace Corvane::IPC
