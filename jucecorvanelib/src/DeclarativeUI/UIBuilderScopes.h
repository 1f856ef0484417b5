#pragma once

// The scopes the builder's sources share: a timed phase and the current file
// of an included file.

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/exception/CException.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <filesystem>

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

/** The builder's current file for the time an included file is read. A
    file that is already being read is refused: files that include each
    other would recurse without end. */
struct UIBuilder::FileScope
{
    FileScope(UIBuilder& builder, const std::string& file)
        : mBuilder(builder), mSaved(builder.mCurrentFile)
    {
        const std::string path = std::filesystem::path(file).lexically_normal().string();
        const auto open = std::find(builder.mOpenFiles.begin(), builder.mOpenFiles.end(), path);
        if (open != builder.mOpenFiles.end())
        {
            std::string chain;
            for (auto it = open; it != builder.mOpenFiles.end(); ++it)
                chain += builder.RelativeToResources(*it) + " -> ";
            CORVANE_THROW("GUI files include each other: " + chain + builder.RelativeToResources(path));
        }
        builder.mOpenFiles.push_back(path);
        builder.mCurrentFile = file;
        builder.mContext.guiFilePath = file;
    }
    ~FileScope()
    {
        mBuilder.mOpenFiles.pop_back();
        mBuilder.mCurrentFile = mSaved;
        mBuilder.mContext.guiFilePath = mSaved;
    }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
    UIBuilder& mBuilder;
    std::string mSaved;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
