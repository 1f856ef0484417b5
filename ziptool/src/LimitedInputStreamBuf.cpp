#include "ziptool/src/LimitedInputStreamBuf.h"

#include <algorithm>
#include <ios>

namespace Corvane::zip
{

LimitedInputStreamBuf::LimitedInputStreamBuf(std::istream& source, std::uint64_t limit)
    : mSource(source), mRemaining(limit)
{
    setg(mBuffer, mBuffer, mBuffer);
}

LimitedInputStreamBuf::int_type LimitedInputStreamBuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (mRemaining == 0)
        return traits_type::eof();
    const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof mBuffer, mRemaining));
    mSource.read(mBuffer, wanted);
    const std::streamsize got = mSource.gcount();
    if (got <= 0)
    {
        // A source that failed (a damaged entry, a checksum mismatch) must not
        // read as a short one: the reading stream turns this into badbit.
        if (mSource.bad())
            throw std::ios_base::failure("Cannot read the entry's content");
        return traits_type::eof();
    }
    mRemaining -= static_cast<std::uint64_t>(got);
    setg(mBuffer, mBuffer, mBuffer + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace Corvane::zip
