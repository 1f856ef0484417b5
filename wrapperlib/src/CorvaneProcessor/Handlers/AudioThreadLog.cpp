/*
 * Moves log entries from the audio thread to CLog and leaves the expensive work to the reading
 * side. Push stores just a message address and three integers, so a message must outlive its
 * entry. DrainToLog later empties the ring through Write, which formats only if the category and
 * level are enabled.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "basictools/log/CLog.h"

#include <boost/format.hpp>

namespace Corvane::WrapperLib
{

void AudioThreadLog::Push(const AudioLogMessage& message, std::int64_t a, std::int64_t b, std::int64_t c) noexcept
{
    Entry entry;
    entry.mMessage = &message;
    entry.mValues = {a, b, c};
    if (!mEntries.push(entry))
        mDropped.fetch_add(1, std::memory_order_relaxed);
}

std::size_t AudioThreadLog::DrainToLog()
{
    const std::size_t count = Drain([](const AudioLogMessage& message, const Values& values) { Write(message, values); });
    // Reported after the entries, and taking the count resets it, so each loss is logged once.
    ReportDropped(TakeDropped());
    return count;
}

std::string AudioThreadLog::Format(const AudioLogMessage& message, const Values& values)
{
    try
    {
        boost::format format(message.mFormat);
        // A text uses as many of the three values as it needs.
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        for (const std::int64_t value : values)
            format % value;
        return format.str();
    }
    catch (const std::exception&)
    {
        // A malformed text is logged unformatted instead of stopping the drain.
        return message.mFormat;
    }
}

void AudioThreadLog::Write(const AudioLogMessage& message, const Values& values)
{
    auto& log = CLog::GetInstance();
    if (log.IsEnabled(message.mCategory, message.mLevel))
        log.Write(message.mCategory, message.mLevel, Format(message, values));
}

void AudioThreadLog::ReportDropped(std::uint64_t dropped)
{
    if (dropped != 0)
        CLOG("process", CLog::kError, dropped, " audio-thread log entries lost: the ring was full");
}

} // namespace Corvane::WrapperLib
