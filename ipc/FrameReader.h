#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::IPC
{

/** Collects the bytes of a stream and cuts them into frames (4-byte
    big-endian length, then the text). A frame whose header names more than
    the limit is refused from its header alone, before its text is read. */
class FrameReader
{
public:
    enum class Status
    {
        kIncomplete,
        kFrame,
        kTooLarge
    };

    explicit FrameReader(std::uint32_t limit) : mLimit(limit) {}

    void Append(const char* bytes, std::size_t count);
    /** kFrame: the next whole frame's text moved into `text`. kTooLarge: the
        next frame's header names `length` bytes, above the limit (nothing is
        taken). kIncomplete: more bytes are needed. */
    Status Next(std::string& text, std::uint32_t& length);
    /** Bytes held that belong to no whole frame yet. */
    std::size_t Buffered() const { return mBuffer.size() - mOffset; }
    void Clear();

private:
    std::uint32_t mLimit;
    std::string mBuffer;
    std::size_t mOffset = 0;
};

} // namespace Corvane::IPC
