#pragma once

#include <cstdint>
#include <string>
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

/** A parameter's name and value for the value popup. */
struct BrowserParamEvent
{
    bool mNotKnob = false;
    std::string mName;
    std::string mValueText;
    std::uint8_t mValue = 0;
};
/** The keyboard split point; bit 7 of the note means no note. */
struct SplitPointEvent
{
    std::uint8_t mNote = 0;
    bool mEnabled = false;
};
/** A part's transpose or octave stepped from the keyboard. */
struct PartTransposeEvent
{
    std::int32_t mPart = 0;
    std::string mValueText;
    bool mTranspose = false;
    std::int32_t mValue = 0;
};

/** A controller event dispatched down the screen tree; the index of an
    alternative is its kind: 1 screen button, 2 encoder turn, 3 encoder
    click, 4 back button, 5 parameter value, 6 split point, 7 part
    transpose, 8 soft connect. */
using ControllerEvent =
    std::variant<std::monostate, ScreenButtonEvent, EncoderTurnEvent, EncoderClickEvent, BackButtonEvent,
                 BrowserParamEvent, SplitPointEvent, PartTransposeEvent, SoftConnectEvent>;

} // namespace Corvane::WrapperLib
