// UTF-8 to one wide character per code point, refusing malformed text.
#include "jucecorvanelib/src/widgets/freeZerodRoll/ToWideString.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

TEST(ToWideString, OneWideCharacterPerCodePoint)
{
    EXPECT_EQ(ToWideString(""), L"");
    EXPECT_EQ(ToWideString("/tmp/a.mid"), L"/tmp/a.mid");
    // e acute (2 bytes), euro sign (3 bytes), a musical symbol outside the BMP (4 bytes)
    const std::wstring wide = ToWideString("\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(static_cast<std::uint32_t>(wide[0]), 0xE9u);
    EXPECT_EQ(static_cast<std::uint32_t>(wide[1]), 0x20ACu);
    EXPECT_EQ(static_cast<std::uint32_t>(wide[2]), 0x1D11Eu);
}

TEST(ToWideString, InvalidUtf8Throws)
{
    for (const char* bad : {"\xFF", "a\xC3", "\x80x", "\xE2\x82"})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ToWideString(bad), CException);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
