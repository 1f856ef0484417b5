#pragma once

#include <cstdint>
#include <variant>

namespace Corvane::WrapperLib
{

/** A hardware screen button under the display. */
struct ScreenButtonEvent
{
    std::int32_t mIndex = 0;
    bool mPressed = false;
};
struct EncoderTurnEvent
{
    std::int32_t mSteps = 0;
    float mValue = 0.0f;
};
struct EncoderClickEvent
{
    bool mPressed = false;
};
struct BackButtonEvent
{
    bool mPressed = false;
};
/** The controller connected (or reconnected) to this instance. */
struct SoftConnectEvent
{
};

/** Kinds the keyboard does not send to the screen tree; they keep the
    alternatives' indices equal to the hardware event kinds. */
template <int Kind>
struct UnusedControllerEvent
{
};

/** A controller event dispatched down the screen tree; the index of an
    alternative is its kind: 1 screen button, 2 encoder turn, 3 encoder
    click, 4 back button, 8 soft connect. */
using ControllerEvent =
    std::variant<std::monostate, ScreenButtonEvent, EncoderTurnEvent, EncoderClickEvent, BackButtonEvent,
                 UnusedControllerEvent<5>, UnusedControllerEvent<6>, UnusedControllerEvent<7>, SoftConnectEvent>;

} // namespace Corvane::WrapperLib
