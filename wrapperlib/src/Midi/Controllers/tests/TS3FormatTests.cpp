/*
 * Compares serialised TS3 messages byte by byte with literal expectations. A message starts with
 * its id, followed by each field as number, value and a closing 0. The tests go from single field
 * types through colour scaling to the complete messages of the builder functions, and end with
 * samples from the icon lookups.
 */
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Corvane::WrapperLib::TS3Format;

namespace
{

struct EncodingCase
{
    const char* name;
    TS3Message message;
    Bytes expected;
};

// Adds the fields in the order given, so a case can pass them unsorted or repeat a number; the id
// is always 5.
TS3Message Fields(std::initializer_list<std::pair<std::uint8_t, TS3Field>> fields)
{
    TS3Message message(5);
    for (const auto& [number, field] : fields)
        message.AddField(number, field);
    return message;
}

} // namespace

TEST(TS3Format, SerialisesFieldsInNumberOrderWithSaturatedValuesAndCleanTexts)
{
    // The explicit length keeps the part behind the nul, which a plain literal would cut off.
    static const std::string kNul("a\0b", 3);
    // Values stay within 7 bits, and numbers take two such bytes, high part first: 300 = 2 * 128 +
    // 44 gives 02 2C, while 16384 is limited to 7F 7F. A repeated field keeps the last value. In
    // texts a nul is dropped, as it would end the field early, and the two-byte character becomes
    // a single question mark.
    const std::vector<EncodingCase> cases{
        {"no field", TS3Message(5), {0x05}},
        {"ascending order",
         Fields({{0, TS3Byte{1}}, {2, TS3Byte{3}}, {1, TS3Byte{2}}, {3, TS3Byte{4}}}),
         {0x05, 0x00, 0x01, 0x00, 0x01, 0x02, 0x00, 0x02, 0x03, 0x00, 0x03, 0x04, 0x00}},
        {"replaced field", Fields({{1, TS3Byte{2}}, {1, TS3Byte{9}}}), {0x05, 0x01, 0x09, 0x00}},
        {"number 300", Fields({{2, TS3Number{300}}}), {0x05, 0x02, 0x02, 0x2C, 0x00}},
        {"number 16384 saturates", Fields({{2, TS3Number{16384}}}), {0x05, 0x02, 0x7F, 0x7F, 0x00}},
        {"byte 200 saturates", Fields({{2, TS3Byte{200}}}), {0x05, 0x02, 0x7F, 0x00}},
        {"colours",
         Fields({{0, TS3Colour{0xFF00BCFA}},
                 {1, TS3Colour{0xFFFF792F}},
                 {2, TS3Colour{0xFF2AFF86}},
                 {3, TS3Colour{0xFFFFFFFF}}}),
         {0x05, 0x00, 0x01, 0x5D, 0x7C, 0x00, 0x01, 0x7F, 0x3C, 0x18, 0x00, 0x02, 0x15, 0x7F, 0x43, 0x00, 0x03,
          0x7F, 0x7F, 0x7F, 0x00}},
        {"empty text", Fields({{4, std::string_view()}}), {0x05, 0x04, 0x00}},
        {"text with a nul byte", Fields({{0, std::string_view(kNul)}}), {0x05, 0x00, 0x61, 0x62, 0x00}},
        {"non-ASCII character", Fields({{0, std::string_view("\xC3\xA9x")}}), {0x05, 0x00, 0x3F, 0x78, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TS3MessageSerialize(c.message), c.expected) << c.name;
}

TEST(TS3Format, ColourScalingMatchesTheSinglePrecisionFormForEveryChannel)
{
    float factor;
    const std::uint32_t bits = 0x3EFCFCFE;
    // Copying the bits gives exactly this float, with no rounding from a decimal literal. Scaling
    // maps 0 to 1 and 255 to 127, so a channel never looks like the closing 0.
    std::memcpy(&factor, &bits, sizeof factor);
    for (std::uint32_t c = 0; c < 256; ++c)
        EXPECT_EQ(ScaleColourChannel(c), static_cast<std::uint8_t>(static_cast<float>(c) * factor + 1.0f)) << c;
}

TEST(TS3Format, BuildersLayOutTheirFields)
{
    // The twelve letters are cut to ten, and the empty second text still sends field 6. Without an
    // icon and colour, fields 3 and 4 are left out. The first byte is one more than the first
    // argument.
    const Bytes button = ButtonMsg(2, 7, "ABCDEFGHIJKL", "");
    const Bytes expectedButton{3,   0,   7,   0,   1,   1,   0,   2,   0,   0,   5,   'A', 'B', 'C',
                               'D', 'E', 'F', 'G', 'H', 'I', 'J', 0,   6,   0};
    EXPECT_EQ(button, expectedButton);

    const Bytes withIcon = ButtonMsg(0, 1, "A", "B", std::uint8_t{24}, 0xFFFFFFFFu);
    const Bytes expectedIcon{1, 0, 1, 0, 1, 2, 0, 2, 1, 0, 3, 24, 0, 4, 0x7F, 0x7F, 0x7F, 0, 5, 'A', 0, 6, 'B', 0};
    EXPECT_EQ(withIcon, expectedIcon);

    // Only the part before the line break is sent, so "A\nB" arrives as A.
    const Bytes popup = CodedPopupMsg(28, "A\nB", "C");
    EXPECT_EQ(popup, (Bytes{28, 0, 'A', 0, 1, 'C', 0, 2, 0, 0, 3, 0, 0}));

    // Black becomes 1, 1, 1 through the scaling. The second line has no colour, so its flag in
    // field 4 is 0 and no colour field follows.
    const Bytes twoLines = TwoLineMsg({"X", 0xFF000000u}, {"Y", std::nullopt});
    EXPECT_EQ(twoLines, (Bytes{24, 0, 'X', 0, 1, 1, 0, 2, 1, 1, 1, 0, 3, 'Y', 0, 4, 0, 0}));
}

// Both name lookups are case-sensitive. An empty name gives no button icon, but it does give a
// type icon, the same one as "bass".
TEST(TS3Format, IconTables)
{
    EXPECT_EQ(ButtonIconFromName("edit"), std::optional<std::uint8_t>(24));
    EXPECT_EQ(ButtonIconFromName("arrow-top"), std::optional<std::uint8_t>(1));
    EXPECT_EQ(ButtonIconFromName(""), std::nullopt);
    EXPECT_EQ(ButtonIconFromName("Edit"), std::nullopt);

    EXPECT_EQ(TypeIconFromName("bass"), 15);
    EXPECT_EQ(TypeIconFromName("Bass"), 1);
    EXPECT_EQ(TypeIconFromName("Vocal"), 14);
    EXPECT_EQ(TypeIconFromName(""), 15);

    // Code 0 has no icon, and different codes may share one, as 1 and 60 do.
    const std::vector<std::pair<std::uint32_t, std::optional<std::uint8_t>>> codes{
        {0, std::nullopt}, {1, 18}, {10, 59}, {60, 18}, {73, 44}, {94, 39}, {96, 87}, {97, 88}, {104, 59}};
    for (const auto& [code, icon] : codes)
        EXPECT_EQ(TypeIconFromCode(code), icon) << code;
}
