#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** What the UI builder asks of the editor's root view when a resolution is
    selected: its drawing scale, and a flag raised for the time of the change
    (so a resize it causes is not taken for a user's). */
class IResolutionView
{
public:
    virtual ~IResolutionView() = default;
    virtual void SetViewScale(float scale) = 0;
    virtual void SetResolutionChanging(bool changing) = 0;
};

/** Told after each successful resolution selection. */
class IResolutionListener
{
public:
    virtual ~IResolutionListener() = default;
    virtual void OnResolutionChanged() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
