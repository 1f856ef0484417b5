#pragma once

#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** One plug-in parameter that follows a value the engine changes itself. */
struct EngineListenerEntry
{
    std::uint32_t mParamId = 0;       ///< the id inside the instrument
    std::uint32_t mEngineParamId = 0; ///< the descriptor's engine id
    /** Starts as the parameter's current value: a float, or a byte block of
        its current size that engine reads refill in place. */
    ParamValue mValue;
    /** The engine's discrete value count of the engine parameter; 0 continuous. */
    std::int32_t mEngineValueCount = 0;
};

/** The engine listeners of one slot. */
struct EngineListenerLists
{
    /** Parameters saved in the state, in presets or in the preferences file. */
    std::vector<EngineListenerEntry> mSaved;
    /** The others; read only while the slot's editor is shown. */
    std::vector<EngineListenerEntry> mUnsaved;
    /** The processor the lists were built for; −1 before the first build. */
    std::int32_t mProcessorId = -1;
};

} // namespace Corvane::WrapperLib
