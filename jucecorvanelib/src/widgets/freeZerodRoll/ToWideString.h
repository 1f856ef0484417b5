#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** UTF-8 to a wide string of one wchar_t per code point (32-bit on Linux).
    Throws CException on text that is not valid UTF-8. */
std::wstring ToWideString(const std::string& utf8);

} // namespace Corvane::JuceCorvaneLib
