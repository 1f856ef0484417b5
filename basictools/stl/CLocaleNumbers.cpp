#include "basictools/stl/CLocaleNumbers.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <locale.h>

namespace Corvane
{

namespace
{
locale_t CLocale()
{
    // Made once, kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

/** Switches this thread to the C locale for its lifetime. */
class ThreadInCLocale
{
public:
    ThreadInCLocale() : mPrevious(uselocale(CLocale())) {}
    ~ThreadInCLocale() { uselocale(mPrevious); }
    ThreadInCLocale(const ThreadInCLocale&) = delete;
    ThreadInCLocale& operator=(const ThreadInCLocale&) = delete;

private:
    locale_t mPrevious;
};
} // namespace

double StrtodC(const char* text, char** end)
{
    return strtod_l(text, end, CLocale());
}

float StrtofC(const char* text, char** end)
{
    return strtof_l(text, end, CLocale());
}

double AtofC(const char* text)
{
    return StrtodC(text, nullptr);
}

float StofC(const std::string& text)
{
    char* end = nullptr;
    const float value = StrtofC(text.c_str(), &end);
    if (end == text.c_str())
        throw std::invalid_argument("not a number: " + text);
    return value;
}

int SnprintfC(char* buffer, std::size_t size, const char* format, ...)
{
    const ThreadInCLocale inC;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return written;
}

std::string FormatC(const char* format, ...)
{
    const ThreadInCLocale inC;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0)
    {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

} // namespace Corvane
