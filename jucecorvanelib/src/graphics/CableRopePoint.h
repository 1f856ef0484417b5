#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

struct CableSimulationSettings;

/** One mass point of a cable, in the cable manager's coordinates. The two
    end points are immovable: they stay where they are put. */
struct CableRopePoint
{
    /** Adds to the velocity the spring pulls of the neighbours, the air
        damping, gravity and (when the pointer pushes) the push away from the
        pointer, over one time step. Nothing for an immovable point. */
    void UpdateForces(const CableSimulationSettings& settings);

    juce::Point<double> mPosition;
    juce::Point<double> mVelocity;
    double mMass = 0.0;
    double mInverseMass = 0.0;
    bool mIsMovable = true;
    const CableRopePoint* mPrevious = nullptr;
    const CableRopePoint* mNext = nullptr;
};

/** old + increment, with values too small to matter flushed to exactly zero
    instead of lingering as denormals. */
inline double AddFlushingTiny(double old, double increment)
{
    return (increment + 1e-50) + old - 1e-50;
}

} // namespace Corvane::JuceCorvaneLib
