#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A component the user edits with the mouse (a curve, a drawing). Another
    widget laid over it switches its editing off while it drags its own
    handles; while off, the component ignores drags and releases. */
class IDrawableComponent
{
public:
    virtual ~IDrawableComponent() = default;
    bool IsMouseEditingEnabled() const { return mMouseEditingEnabled; }
    virtual void SetMouseEditingEnabled(bool on) { mMouseEditingEnabled = on; }

private:
    bool mMouseEditingEnabled = true;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
