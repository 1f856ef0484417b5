/*
 * Simulates a hanging cable as a chain of linked mass points and decides when it has come to rest.
 * Step first fades the style by pointer distance, then runs force passes and moves the points;
 * UpdatePathIfMoved hands the result to the style. The settings are held by reference, so they
 * must outlive the rope.
 */
#include "jucecorvanelib/src/widgets/cables/CableRope.h"

#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kNearEndSquared = 400.0; // 20 pixels
constexpr std::uint32_t kRestingMs = 300;

double SquaredDistance(juce::Point<double> a, juce::Point<double> b)
{
    const juce::Point<double> d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

CableRope::CableRope(const std::string& name, double x0, double y0, double x1, double y1,
                     const CableSimulationSettings& settings)
    : mStyle(name), mSettings(settings)
{
    Reset(x0, y0, x1, y1);
}

void CableRope::Reset(double x0, double y0, double x1, double y1)
{
    const int n = mPointCount;
    // Links are set only after this, as assign may move the storage. The vector must not be
    // resized later, or mPrevious and mNext would dangle.
    mPoints.assign(static_cast<std::size_t>(n), CableRopePoint{});
    mLastMotion = kRestMotion; // laid straight, it has yet to fall
    for (int i = 0; i < n; ++i)
    {
        CableRopePoint& point = mPoints[static_cast<std::size_t>(i)];
        // With 40 points t runs from 0 to 1 in steps of 1/39: between x 0 and 390, point 13 lies
        // at 130.
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        point.mPosition = {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
        point.mMass = mSettings.mMass;
        // A mass of practically zero gets inverse mass 0 instead of a division by zero.
        point.mInverseMass = point.mMass > 1e-25 ? 1.0 / point.mMass : 0.0;
        point.mPrevious = i > 0 ? &mPoints[static_cast<std::size_t>(i - 1)] : nullptr;
        point.mNext = i + 1 < n ? &mPoints[static_cast<std::size_t>(i + 1)] : nullptr;
    }
    mPoints.front().mIsMovable = false;
    mPoints.back().mIsMovable = false;
}

void CableRope::Fade(std::uint32_t timeMs)
{
    const juce::Point<double> finger = mSettings.mFingerPosition;
    float nearest = 2147483648.0f;
    for (const CableRopePoint& point : mPoints)
        nearest = std::min(nearest, static_cast<float>(std::sqrt(SquaredDistance(point.mPosition, finger))));
    // Within 20 pixels of either end the pointer counts as far, so a cable does not fade there.
    const bool near = nearest < mSettings.mFingerStrength &&
                      SquaredDistance(finger, mPoints.front().mPosition) > kNearEndSquared &&
                      SquaredDistance(finger, mPoints.back().mPosition) > kNearEndSquared;
    float alpha = mStyle.getAlpha();
    if (near)
    {
        // The pointer must stay near for over 300 ms; then each call takes 0.1 off, down to 0.2.
        if (timeMs - mLastFarTime > kRestingMs)
            alpha = std::max(alpha - 0.1f, 0.2f);
    }
    else
    {
        mLastFarTime = timeMs;
        alpha = std::min(alpha + 0.1f, 0.8f);
    }
    mStyle.setAlpha(alpha);
    mPointerNear = near;
    // While the 300 ms run, alpha is still above 0.2, so IsAtRest stays false and the fade is not
    // missed.
    mFadeSettled = near ? alpha <= 0.2f : alpha >= 0.8f;
}

void CableRope::Resume(std::uint32_t timeMs)
{
    mLastStepTime = timeMs;
    if (!mPointerNear)
        mLastFarTime = timeMs;
}

void CableRope::Step(std::uint32_t timeMs)
{
    // 35 ms give 3 steps, 4 ms still give 1, and a gap of 5 seconds is cut to 100.
    const int steps = std::clamp(static_cast<int>(static_cast<double>(timeMs - mLastStepTime) * 0.1), 1, 100);
    mLastStepTime = timeMs;
    mFadeSettled = true;
    if (!mSettings.mFingerActive && !mIsPressed)
        Fade(timeMs);
    const double dt = mSettings.mDeltaTime;
    double motion = 0.0;
    for (int step = 0; step < steps; ++step)
    {
        for (CableRopePoint& point : mPoints)
            point.UpdateForces(mSettings);
        for (CableRopePoint& point : mPoints)
            point.UpdateForces(mSettings);
        for (CableRopePoint& point : mPoints)
        {
            point.mPosition.x = AddFlushingTiny(point.mPosition.x, dt * point.mVelocity.x);
            point.mPosition.y = AddFlushingTiny(point.mPosition.y, dt * point.mVelocity.y);
            // The maximum spans all steps of this call, so one early move keeps the rope from
            // counting as at rest.
            motion = std::max(motion, std::abs(dt * point.mVelocity.x) + std::abs(dt * point.mVelocity.y));
        }
    }
    mLastMotion = motion;
}

void CableRope::UpdatePathIfMoved()
{
    if (mStyle.HasMoved(mPoints))
        mStyle.RebuildPath(mPoints);
}

} // namespace Corvane::JuceCorvaneLib
