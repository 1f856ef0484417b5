/*
 * Keeps the host's services in one atomic pointer shared by the module; reports are dropped while
 * it is null.
 */
#include "platform/aax/AAX_CHostServices.h"

#include "platform/aax/AAX_IHostServices.h"

#include <atomic>

namespace
{
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
}

void AAX_CHostServices::Set(AAX_IHostServices* services)
{
    gHostServices.store(services);
}

AAX_IHostServices* AAX_CHostServices::Get()
{
    return gHostServices.load();
}

void AAX_CHostServices::ReportAssertion(const char* file, std::int32_t line, const char* condition)
{
    // Loaded once, so the test and the call use the same pointer.
    if (AAX_IHostServices* services = gHostServices.load())
        services->ReportAssertion(file, line, condition);
}
