#pragma once

#include "basictools/exception/CException.h"

#include <Poco/Exception.h>

#include <exception>

namespace Corvane::zip
{

/** Runs a zip operation, turning the library's exceptions into CException
    with the library's text. Internal to the zip tool. */
template <typename Operation>
auto Guarded(Operation&& operation) -> decltype(operation())
{
    try
    {
        return operation();
    }
    catch (const CException&)
    {
        throw;
    }
    catch (const Poco::Exception& e)
    {
        CORVANE_THROW(e.displayText());
    }
    catch (const std::exception& e)
    {
        CORVANE_THROW(e.what());
    }
}

} // namespace Corvane::zip
