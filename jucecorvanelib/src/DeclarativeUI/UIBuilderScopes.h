#pragma once

// The scopes the builder's sources share: a timed phase and the current file
// of an included file.

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/timing/CTiming.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A timed phase: logged by CTiming, its milliseconds reported to the
    recorder when one is set. */
class UIBuilder::PhaseTimer
{
public:
    PhaseTimer(UIBuilder& builder, std::string name, int level)
        : mBuilder(builder), mName(name), mTiming(std::move(name), "timing", level)
    {
    }
    ~PhaseTimer() { mBuilder.Record(mName, static_cast<double>(mTiming.GetElapsed())); }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    UIBuilder& mBuilder;
    std::string mName;
    CTiming mTiming;
};

/** The builder's current file for the time an included file is read. */
struct UIBuilder::FileScope
{
    FileScope(std::string& current, const std::string& file) : mCurrent(current), mSaved(current) { current = file; }
    ~FileScope() { mCurrent = mSaved; }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
    std::string& mCurrent;
    std::string mSaved;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
