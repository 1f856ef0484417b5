#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

/** What the host offers a module beyond its descriptions and instances: the
    report of a failed check inside the plug-in (source file, line, the
    condition that failed). The host decides what to do with it; the
    plug-in always goes on. */
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result ReportAssertion(const char* file, std::int32_t line, const char* condition) = 0;
};
