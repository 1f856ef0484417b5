#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One preset load: which file and where it goes. Copied by value. */
struct PresetLoadRequest
{
    /** The preset file (UTF-8); may be empty (clearing a part). */
    std::string path;
    /** 0: the whole preset; 1 or 2: that part of the current multi-part preset. */
    std::uint32_t slot = 0;
    /** The instrument type the caller loads for. */
    std::uint32_t instrumentType = 0;
    /** PresetData::ReadFlags for reading the file. */
    std::int32_t readFlags = 1;
    /** After a synchronous load: mark the current preset modified and tell
        the listeners at once. */
    bool markModified = false;
    /** Non-zero: served by the loader's worker thread. */
    std::int32_t async = 0;
};

} // namespace Corvane::JuceCorvaneLib
