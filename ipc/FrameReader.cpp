/*
 * Gathers stream bytes in one string and cuts frames off by moving a read offset, so the bytes
 * still waiting are not shifted for each frame.
 */
#include "ipc/FrameReader.h"

#include "ipc/MessageFormat.h"

namespace Corvane::IPC
{

void FrameReader::Append(const char* bytes, std::size_t count)
{
    // Drop what earlier frames used before the buffer grows again.
    if (mOffset > 0 && mOffset >= mBuffer.size() / 2)
    {
        mBuffer.erase(0, mOffset);
        mOffset = 0;
    }
    mBuffer.append(bytes, count);
}

FrameReader::Status FrameReader::Next(std::string& text, std::uint32_t& length)
{
    if (Buffered() < kFrameHeaderBytes)
        return Status::kIncomplete;
    length = DecodeFrameLength(mBuffer.data() + mOffset);
    if (length > mLimit)
        return Status::kTooLarge;
    // The header check above keeps this subtraction from wrapping. With a length of 5, 8 held
    // bytes leave 4 and the frame waits; 9 complete it.
    if (Buffered() - kFrameHeaderBytes < length)
        return Status::kIncomplete;
    text.assign(mBuffer, mOffset + kFrameHeaderBytes, length);
    mOffset += kFrameHeaderBytes + length;
    if (mOffset == mBuffer.size())
        Clear();
    return Status::kFrame;
}

void FrameReader::Clear()
{
    mBuffer.clear();
    mOffset = 0;
}

} // namespace Corvane::IPC
