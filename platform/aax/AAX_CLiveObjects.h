#pragma once

#include <cstdint>

/** Counts the module's parameters and GUI objects that still exist, so that
    the module can tell the host whether it may be unloaded. */
class AAX_CLiveObjects
{
public:
    static void Add();
    static void Remove();
    static std::int32_t Count();
};
