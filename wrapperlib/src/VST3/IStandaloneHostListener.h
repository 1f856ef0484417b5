#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** Receives coded events: the maker's standalone application receives the
    plug-in's notifications through it, and the plug-in receives the
    application's host events. */
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    /** data is null when the event carries no payload. */
    virtual void OnStandaloneHostEvent(std::int32_t code, const void* data, std::size_t size) = 0;
};

} // namespace Corvane::JuceCorvaneLib
