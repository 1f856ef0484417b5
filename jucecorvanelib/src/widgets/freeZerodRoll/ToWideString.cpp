/*
 * Checks the bytes first, then copies the decoded text one code point at a time; reserving the
 * byte count is enough, since a code point takes at least one byte in UTF-8.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/ToWideString.h"

#include "basictools/exception/CException.h"

#include <juce_core/juce_core.h>

namespace Corvane::JuceCorvaneLib
{

std::wstring ToWideString(const std::string& utf8)
{
    if (!juce::CharPointer_UTF8::isValidString(utf8.data(), static_cast<int>(utf8.size())))
        CORVANE_THROW("Text is not valid UTF-8");
    const auto text = juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
    std::wstring wide;
    wide.reserve(utf8.size());
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        wide.push_back(static_cast<wchar_t>(p.getAndAdvance()));
    return wide;
}

} // namespace Corvane::JuceCorvaneLib
