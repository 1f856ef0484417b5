#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Asks the missing-sample popup to locate a sample's file once the click
    that asked for it is over. */
class LocateMessage : public juce::Message
{
public:
    LocateMessage(std::uint32_t sampleId, std::string path) : mSampleId(sampleId), mPath(std::move(path)) {}

    std::uint32_t GetSampleId() const { return mSampleId; }
    const std::string& GetPath() const { return mPath; }

private:
    std::uint32_t mSampleId;
    std::string mPath;
};

} // namespace Corvane::JuceCorvaneLib
