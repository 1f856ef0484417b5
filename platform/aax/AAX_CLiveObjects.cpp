/*
 * One atomic counter shared by the whole module backs all three calls, so they may come from any
 * thread.
 */
#include "platform/aax/AAX_CLiveObjects.h"

#include <atomic>

namespace
{
std::atomic<std::int32_t> gLiveObjects{0};
}

void AAX_CLiveObjects::Add()
{
    gLiveObjects.fetch_add(1);
}

void AAX_CLiveObjects::Remove()
{
    gLiveObjects.fetch_sub(1);
}

std::int32_t AAX_CLiveObjects::Count()
{
    return gLiveObjects.load();
}
