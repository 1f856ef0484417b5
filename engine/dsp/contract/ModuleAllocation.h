#pragma once

#include "basictools/log/CLog.h"

#include <new>

namespace Corvane::Processor
{

/** Runs a module's initialisation-time allocations. When memory runs out it
    logs under "init" and returns false; the module's Init then fails. */
template <typename Allocate>
bool AllocateOrReport(const char* module, Allocate&& allocate)
{
    try
    {
        allocate();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        CLOG("init", CLog::kError, module, " buffers cannot be allocated");
        return false;
    }
}

} // namespace Corvane::Processor
