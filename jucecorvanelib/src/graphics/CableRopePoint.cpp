/*
 * Computes one step's velocity change for a cable point. It reads only the neighbours' positions
 * and writes only this point's velocity, so within a step the points can be updated in any order
 * before they are moved.
 */
#include "jucecorvanelib/src/graphics/CableRopePoint.h"

#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

void CableRopePoint::UpdateForces(const CableSimulationSettings& settings)
{
    if (!mIsMovable)
        return;
    juce::Point<double> force;
    if (mPrevious != nullptr)
        force += (mPrevious->mPosition - mPosition) * settings.mSpringStrength;
    if (mNext != nullptr)
        force += (mNext->mPosition - mPosition) * settings.mSpringStrength;
    force.x -= settings.mAirDamping * mVelocity.x;
    force.y = force.y - settings.mAirDamping * mVelocity.y + settings.mGravity * mMass;

    if (settings.mFingerActive && mPrevious != nullptr && mNext != nullptr)
    {
        const juce::Point<double> away = mPosition - settings.mFingerPosition;
        const double squared = away.x * away.x + away.y * away.y;
        // The reach grows with the spacing of the neighbours: 3 apart in x and 1 in y, with a
        // finger size of 20, gives 40.
        const double reach = std::sqrt(std::abs(mPrevious->mPosition.y - mNext->mPosition.y) +
                                       std::abs(mPrevious->mPosition.x - mNext->mPosition.x)) *
                             settings.mFingerSize;
        // The lower bound avoids a division by zero when the pointer is on the point.
        if (squared < reach * reach && squared > 1e-25)
        {
            const double distance = std::sqrt(squared);
            // The push fades linearly: at half the reach it has half the strength.
            const double magnitude = settings.mFingerStrength * (1.0 - distance / reach);
            force += away * (magnitude / distance);
        }
    }

    mVelocity.x = AddFlushingTiny(mVelocity.x, mInverseMass * force.x * settings.mDeltaTime);
    mVelocity.y = AddFlushingTiny(mVelocity.y, mInverseMass * force.y * settings.mDeltaTime);
}

} // namespace Corvane::JuceCorvaneLib
