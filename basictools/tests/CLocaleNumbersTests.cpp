// Number conversions in the C locale while the process runs in a
// comma-decimal one, as a host may.

#include "basictools/stl/CLocaleNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>

namespace Corvane::Test
{
namespace
{

TEST(CLocaleNumbers, ReadAndWriteThePointUnderACommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_DOUBLE_EQ(AtofC("0.5"), 0.5);
    EXPECT_FLOAT_EQ(StofC("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(StofC(" 0.25x"), 0.25f) << "as std::stof: blanks skipped, the rest ignored";
    EXPECT_THROW(StofC("x0.5"), std::invalid_argument);
    EXPECT_THROW(StofC(""), std::invalid_argument);
    EXPECT_EQ(FormatC("%f", 0.5), "0.500000");
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
} // namespace Corvane::Test
