#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_IHostServices;

/** The module's link to the host's services, set by ACFStartup and cleared
    by ACFShutdown. Without services a report goes nowhere. */
class AAX_CHostServices
{
public:
    static void Set(AAX_IHostServices* services);
    static AAX_IHostServices* Get();
    /** Hands a failed check to the host. */
    static void ReportAssertion(const char* file, std::int32_t line, const char* condition);
};
