#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** What the sample browser posts to itself after a removal, so that the row
    whose button started it has finished before the lists are rebuilt. */
class NewSampleBrowserMessage : public juce::Message
{
public:
    static constexpr std::uint32_t kBankRemoved = 0;
    static constexpr std::uint32_t kSampleRemoved = 1;

    explicit NewSampleBrowserMessage(std::uint32_t messageCode) : code(messageCode) {}

    std::uint32_t code;
};

} // namespace Corvane::JuceCorvaneLib
