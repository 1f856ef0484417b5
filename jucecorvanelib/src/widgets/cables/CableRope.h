#pragma once

#include "jucecorvanelib/src/graphics/CableRopePoint.h"
#include "jucecorvanelib/src/widgets/cables/CableStyle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct CableSimulationSettings;

/** One patch cable hanging between two jacks: a chain of 40 mass points
    joined by springs, pulled down by gravity and damped by the air, whose
    two ends stay where they are put. The pointer either pushes the cable
    away or, resting over it, fades it. The cable manager steps it from its
    timer with a monotonic time in milliseconds, and its style draws it.

    GUI thread only. */
class CableRope
{
public:
    static constexpr int kPointCount = 40;
    static constexpr double kRestMotion = 1e-4;

    /** The style is named; the points lie on the line between the ends. */
    CableRope(const std::string& name, double x0, double y0, double x1, double y1,
              const CableSimulationSettings& settings);

    CableRope(const CableRope&) = delete;
    CableRope& operator=(const CableRope&) = delete;

    /** Lays the points evenly on the straight line between the ends, at
        rest, with the settings' mass; the ends immovable. */
    void Reset(double x0, double y0, double x1, double y1);
    /** Runs one simulation step per 10 ms since the last call (at least 1,
        at most 100), after fading the style while the pointer rests near the
        cable (when the pointer does not push and no button is down). */
    void Step(std::uint32_t timeMs);
    /** Redraws the style's path when the points moved enough. */
    void UpdatePathIfMoved();
    /** The last step moved no point by a ten-thousandth of a pixel and the fade
        reached where the pointer leaves it: further steps change nothing. */
    bool IsAtRest() const { return mLastMotion < kRestMotion && mFadeSettled; }
    /** Goes on after the manager paused the stepping: the pause counts as
        no time, and a pointer that was away stays away until now. */
    void Resume(std::uint32_t timeMs);

    CableStyle& GetStyle() { return mStyle; }
    const CableStyle& GetStyle() const { return mStyle; }
    std::vector<CableRopePoint>& GetPoints() { return mPoints; }
    const std::vector<CableRopePoint>& GetPoints() const { return mPoints; }
    /** A mouse button is down; set by the cable manager for its current cable. */
    void SetPressed(bool pressed) { mIsPressed = pressed; }
    bool IsPressed() const { return mIsPressed; }

private:
    void Fade(std::uint32_t timeMs);

    int mPointCount = kPointCount;
    CableStyle mStyle;
    std::uint32_t mLastStepTime = 0;
    std::uint32_t mLastFarTime = 0;
    std::vector<CableRopePoint> mPoints;
    const CableSimulationSettings& mSettings;
    bool mIsPressed = false;
    /** Largest move of a point in the last step, in pixels. */
    double mLastMotion = kRestMotion;
    bool mFadeSettled = false;
    bool mPointerNear = false;
};

} // namespace Corvane::JuceCorvaneLib
