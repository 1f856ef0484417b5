#pragma once

#include "basictools/exception/CException.h"

#include <exception>
#include <string>

namespace Corvane::Test
{

/** The message of the exception fn throws: a CException's bare message (no
    location), any other exception's what(). "no exception" when fn returns;
    a marked text when the exception is not an Expected. */
template <typename Expected = CException, typename Fn>
std::string MessageOf(Fn&& fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        if (dynamic_cast<const Expected*>(&e) == nullptr)
            return std::string("unexpected exception type: ") + e.what();
        if (const auto* exception = dynamic_cast<const CException*>(&e))
            return exception->Message();
        return e.what();
    }
    return "no exception";
}

} // namespace Corvane::Test
