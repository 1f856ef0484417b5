#include "wrapperlib/src/Midi/Controllers/DisplayMessage.h"

namespace Corvane::WrapperLib
{

DisplayMessage::Bytes DisplayMessage::CutToWholeFields(std::size_t limit) const
{
    if (mBytes.size() <= limit)
        return mBytes;
    // Fields start after the message id.
    std::size_t start = 1;
    bool textBefore = false;
    for (const Field& field : mFields)
    {
        if (field.mEnd <= limit)
        {
            start = field.mEnd;
            textBefore = textBefore || field.mText;
            continue;
        }
        // The first text keeps what fits of it (its number, a letter at least, its end).
        if (field.mText && !textBefore && limit >= start + 3)
        {
            Bytes cut(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(limit - 1));
            cut.push_back(0);
            return cut;
        }
        break;
    }
    if (start <= 1 || mFields.empty())
        return {};
    return Bytes(mBytes.begin(), mBytes.begin() + static_cast<std::ptrdiff_t>(start));
}

} // namespace Corvane::WrapperLib
