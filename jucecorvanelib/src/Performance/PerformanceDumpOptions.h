#pragma once

namespace Corvane::JuceCorvaneLib::Performance
{

/** What a performance report holds. */
struct PerformanceDumpOptions
{
    bool audio = true;
    bool render = true;
    bool named = true;
    /** The live histories even when a recording holds records. */
    bool useHistories = false;
    /** Empty the recording and forget its name after the report. */
    bool reset = true;
};

} // namespace Corvane::JuceCorvaneLib::Performance
