#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** A display message for a keyboard's screen and, when its serialiser gave
    them, where its fields end: a field's number, data and end byte may all be
    00, so the bytes alone do not tell where a field may be cut. */
struct DisplayMessage
{
    using Bytes = std::vector<std::uint8_t>;
    struct Field
    {
        /** One past the field's end byte. */
        std::size_t mEnd = 0;
        bool mText = false;
    };

    DisplayMessage() = default;
    /** A message without its layout. */
    DisplayMessage(Bytes bytes) : mBytes(std::move(bytes)) {} // NOLINT: taken where bytes were
    operator const Bytes&() const { return mBytes; }          // NOLINT: read where bytes were

    /** The message within limit bytes: its whole fields that fit and, when
        the field the limit falls in is its first text, what fits of that
        text with its field ended. Empty when no whole field fits or the
        layout is unknown. */
    Bytes CutToWholeFields(std::size_t limit) const;

    Bytes mBytes;
    std::vector<Field> mFields;
};

} // namespace Corvane::WrapperLib
