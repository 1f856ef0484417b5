#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** A reader of one fed-back audio stream, owned by one widget, so widgets
    sharing a stream never split its samples. Message thread. */
class IScopeStreamReader
{
public:
    virtual ~IScopeStreamReader() = default;
    /** Up to maximum of the samples that arrived since the last read. */
    virtual std::size_t Read(float* destination, std::size_t maximum) = 0;
    virtual float GetSampleRate() const = 0;
    /** The most samples one read can give. */
    virtual std::size_t GetCapacity() const = 0;
};

/** The streams the plug-in feeds back to its GUI, by the address a data
    parameter holds. An address is used only while IsLive answers true, so
    a stream freed meanwhile is never read. Message thread. */
class IScopeStreams
{
public:
    virtual ~IScopeStreams() = default;
    virtual bool IsLive(std::uint64_t address) const = 0;
    /** A reader of a live stream; null otherwise. */
    virtual std::unique_ptr<IScopeStreamReader> OpenReader(std::uint64_t address) = 0;
};

} // namespace Corvane::JuceCorvaneLib
