#pragma once

namespace Corvane::JuceCorvaneLib
{

/** A span of beats; a cursor when start equals end. */
struct FreeRange
{
    float start = 0.f;
    float end = 0.f;
};

} // namespace Corvane::JuceCorvaneLib
