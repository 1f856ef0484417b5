#pragma once

#include <cstdint>
#include <map>

namespace Corvane::WrapperLib
{

/** The engine-cache settings of the actions file's "engine_cache" element,
    as the processing initialisation copies them into the plug-ins manager.
    The default record (no element) leaves the cache disabled. */
struct EngineCacheSettings
{
    struct Limits
    {
        std::uint32_t mPreloadCount = 0; ///< engines created ahead of use
        std::uint32_t mMaxCount = 0;     ///< engines of the processor kept at most
    };

    /** "max_count": engines (in slots and cached) that may exist; 0 disables the cache. */
    std::uint32_t mMaxCount = 0;
    /** Per "instrument": processor id → limits. */
    std::map<std::int32_t, Limits> mInstruments;
    /** 0 none (no "smooth_transition"), 1 "switch_at_first_note", 2 "play_both", 3 "auto". */
    std::uint32_t mTransitionKind = 0;
    /** "wait_for_async_load". */
    bool mWaitForAsyncLoad = false;
};

} // namespace Corvane::WrapperLib
