#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Corvane::WrapperLib
{

// The byte layouts the keyboards' displays read. Payloads are byte strings:
// UTF-8 text without a length prefix, each field closed by a 0 byte.

/** One of the essential keyboard's four screen buttons. */
struct ScreenButtonRecord
{
    std::string mLabel;
    std::uint8_t mFirst = 0;
    std::uint8_t mSecond = 0;
    /** 0 no function, 1 available, 2 selected. */
    std::int32_t mLed = 1;
};

/** Index byte, text, 0 per entry in index order; texts 1 and 2 are cut to
    16 bytes (the two display lines). */
std::string EncodeIndexedTexts(const std::map<std::uint8_t, std::string>& fields);
/** The same without cutting (the essential keyboard's screens). */
std::string EncodeFields(const std::map<std::uint8_t, std::string>& fields);
/** 03, then per button i with b = 10h × (i + 1): b second 0, b+1 label 0, b+2 first 0. */
std::string EncodeButtonLabels(const std::array<ScreenButtonRecord, 4>& buttons);
/** 01 01 icon 00 02 text 00. */
std::string EncodeHeaderText(std::uint8_t icon, const std::string& text);
/** Cut to width, then padded with blanks on both sides (the odd one behind). */
std::string CenterText(const std::string& text, std::size_t width);
/** "<", the text centred in 14, ">". */
std::string ArrowedLine(const std::string& text);

} // namespace Corvane::WrapperLib
