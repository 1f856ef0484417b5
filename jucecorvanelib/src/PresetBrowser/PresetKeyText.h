#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Key texts: the model passes table keys between its operations as
    decimal text, "" meaning no row. */

/** The key of a text of 1 to 18 decimal digits; none for anything else
    ("", signs, blanks, SQL). */
std::optional<std::int64_t> ParseKeyText(const std::string& text);

/** ParseKeyText, logging "Key text is not a decimal number, refused: <text>"
    (category "database", error) for a text that is not empty. */
std::optional<std::int64_t> ParseKeyTextOrLog(const std::string& text);

/** The valid keys joined by "," for an IN list (only digits reach the
    statement); texts that are not keys are logged and left out. */
std::string JoinKeyTexts(const std::vector<std::string>& keys);

} // namespace Corvane::JuceCorvaneLib
