#pragma once

#include <functional>

namespace Corvane::JuceCorvaneLib
{

class ButtonBase;

/** One button place of a popup: the button found by name (none when the
    child is missing or not a button), what a click runs, and whether a
    click whose callback answers true closes the popup. */
struct ButtonSlot
{
    /** True lets the popup close. */
    using Callback = std::function<bool()>;

    ButtonBase* button = nullptr;
    Callback callback;
    bool closes = true;
};

} // namespace Corvane::JuceCorvaneLib
