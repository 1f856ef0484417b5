/*
 * Gives each message one constant object with a category, a severity and a text, and tells by
 * address which ones need a name in place of %1%. The constants are inline, so every translation
 * unit sees the same object and its address can serve as the message's identity. IsNamed and
 * IsInstrumentNamed rely on that: a copy of a message, even with equal text, answers false in
 * both. Code that passes messages on must therefore keep the reference or pointer to the original
 * constant.
 */
#pragma once

// The texts the block operations of the process data manager record in a
// slot's audio-thread log. Texts marked "named" take the parameter's name for
// "%1%", resolved when the log is written from (instrument id, parameter id)
// values; "instrument" texts take the instrument's name from its id.

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "basictools/log/CLog.h"

namespace Corvane::WrapperLib::ProcessDataLog
{

inline constexpr AudioLogMessage kNotSetUp{"message", CLog::kError, "you need to call setup first"};
inline constexpr AudioLogMessage kWrongThread{
    "process", CLog::kError,
    "This function be called from the audio thread, OR the audio thread ID is wrong which means another functions "
    "has been called from the wrong thread"};
// Here %1% stands for the slot itself. The message is in neither named group, so no id is resolved
// to a name.
inline constexpr AudioLogMessage kNoHandler{"process", CLog::kError, "no engine handler for slot %1%"};
inline constexpr AudioLogMessage kWrongInstrument{"message", CLog::kError,
                                                  " GUI pushed an internal parameter for the wrong instrument"};
inline constexpr AudioLogMessage kMidiOverflow{"process", CLog::kError,
                                               "too many midi messages in input, overflow, some message are ignored"};
inline constexpr AudioLogMessage kReadEventError{"process", CLog::kError, "error when reading event"};
inline constexpr AudioLogMessage kNotANumber{"process", CLog::kError, "host value is not a number, point ignored"};
inline constexpr AudioLogMessage kUnknownParam{"process", CLog::kError, "error paramid unknown"};
inline constexpr AudioLogMessage kInvalidProcessorSlot{"process", CLog::kError, "invalid processor slot id"};
/** named */
inline constexpr AudioLogMessage kParamOverflow{"process", CLog::kError,
                                                "too many param messages in input, overflow, param %1% ignored"};
// A notice, while the other messages here are errors: each parameter still ends the block on its
// last value, whereas kParamOverflow reports a change that was ignored.
inline constexpr AudioLogMessage kParamsCoalesced{
    "process", CLog::kNotice, "too many param messages in input: only the last of each param kept in the block"};
/** named */
inline constexpr AudioLogMessage kMappableOverflow{
    "process", CLog::kError, "too many param messages in input, overflow, mappable param %1% ignored"};
/** named */
inline constexpr AudioLogMessage kNotConnected{
    "process", CLog::kError, "can't forward parameter %1% as it was not connected to a processor param"};
/** named */
inline constexpr AudioLogMessage kPacketFailed{"parameters", CLog::kError,
                                               "Failed to CreateParameterPacket for param : %1%"};
inline constexpr AudioLogMessage kWrongTearDownSlot{"process", CLog::kError,
                                                    "Wrong slot id in TearDownCorvaneProcessData: %1%"};
/** instrument */
inline constexpr AudioLogMessage kWrongTearDownInstrument{"process", CLog::kError,
                                                          "Wrong InstrumentId in TearDownCorvaneProcessData: %1%"};
// %1% stays a plain id: no parameter was found for it, so there is no name to look up and IsNamed
// leaves it out.
inline constexpr AudioLogMessage kEngineParamNotFound{
    "parameters", CLog::kError, "Audio Engine parameter not found on processor (ProcessorParamId =%1%)"};
inline constexpr AudioLogMessage kOutputMessagesOverflow{"process", CLog::kError,
                                                         "overflow too many output messages"};
inline constexpr AudioLogMessage kOutputQueueFull{"parameters", CLog::kError,
                                                  "No more space available in the parameter output queue"};
inline constexpr AudioLogMessage kTooManyFeedbackStreams{"param", CLog::kError,
                                                         "Too many feedback streams in the engine"};

/** Whether the message takes a parameter name, or an instrument name, for %1%. */
inline bool IsNamed(const AudioLogMessage& message)
{
    // This list is kept by hand and must follow the texts: a new message whose %1% is a parameter
    // name answers false until its address is added here.
    return &message == &kParamOverflow || &message == &kMappableOverflow || &message == &kNotConnected ||
           &message == &kPacketFailed;
}
inline bool IsInstrumentNamed(const AudioLogMessage& message)
{
    // No message answers true in both functions, so an id is resolved either as a parameter or as
    // an instrument.
    return &message == &kWrongTearDownInstrument;
}

} // namespace Corvane::WrapperLib::ProcessDataLog
