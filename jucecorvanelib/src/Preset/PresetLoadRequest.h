#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** How a load request ended, as its asker hears it. */
enum class PresetLoadOutcome : std::int32_t
{
    /** Its values are in force and it is the current preset. */
    kApplied = 0,
    /** Served, but nothing was applied (missing, unreadable or refused file). */
    kFailed = 1,
    /** Given up unserved for a newer load or a host state. */
    kSuperseded = 2,
};

/** Told once how a load request ended, on the message thread (on the
    asking thread when the request is served there before Load returns). */
using PresetLoadDone = std::function<void(PresetLoadOutcome)>;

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
    /** The host values asked before this load (the count of their arrivals
        when it was asked; 0: none): they go in before its values, those
        asked after it after them. */
    std::uint64_t hostValuesBefore = 0;
    /** Its place in the state's order, given when asked (0: none): a
        restore asked after it leaves it nothing to land. */
    std::uint64_t place = 0;
    /** Told how the load ended; may be empty. */
    PresetLoadDone done;
};

} // namespace Corvane::JuceCorvaneLib
