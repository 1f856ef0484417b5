#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>

namespace Corvane::zip
{

/** Reads at most a given number of bytes from another stream, then reports
    the end, whatever the source still holds. A source that goes bad makes
    the reading stream bad too. */
class LimitedInputStreamBuf : public std::streambuf
{
public:
    LimitedInputStreamBuf(std::istream& source, std::uint64_t limit);

    LimitedInputStreamBuf(const LimitedInputStreamBuf&) = delete;
    LimitedInputStreamBuf& operator=(const LimitedInputStreamBuf&) = delete;

protected:
    int_type underflow() override;

private:
    std::istream& mSource;
    std::uint64_t mRemaining;
    char mBuffer[8192];
};

} // namespace Corvane::zip
