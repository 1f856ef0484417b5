#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** The physics of the patch cables, filled by the cable manager from its
    XML attributes (the defaults are those of absent attributes) and shared
    by pointer with all its cables. The pointer position is the mouse in the
    cable manager's coordinates, updated at every tick. */
struct CableSimulationSettings
{
    double mGravity = 500.0;        ///< "gravity": the force on a point is mGravity × its mass
    double mSpringDamping = 2.0;    ///< "spring_damping" (not used by the simulation)
    double mAirDamping = 0.04;      ///< "air_damping": velocity damping factor
    double mSpringStrength = 15.0;  ///< "spring_strength": stiffness between neighbours
    double mDeltaTime = 0.01;       ///< "delta_time": time of one step
    double mMass = 0.01;            ///< "mass": of every point
    bool mFingerActive = true;      ///< "finger_active": the pointer pushes (true) or fades (false)
    juce::Point<double> mFingerPosition{-40.0, -40.0};
    double mFingerStrength = 50.0;  ///< "finger_strength": push strength, and the fading distance
    double mFingerSize = 20.0;      ///< "finger_size": factor of the push radius
    double mCableTension = 1.3;     ///< "cable_tension" (not used by the simulation)
    double mReserved1 = 0.0;
    double mReserved2 = 0.0;
    double mReserved3 = 0.0;
};

} // namespace Corvane::JuceCorvaneLib
