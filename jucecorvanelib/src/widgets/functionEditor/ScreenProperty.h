#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The editing surface of a function editor: its size and the inset on all
    four sides inside which points live. */
class ScreenProperty
{
public:
    virtual ~ScreenProperty() = default;

    virtual void SetScreenProperty(float width, float height, float margin);

    float GetDrawableWidth() const { return screenWidth - 2.0f * screenMargin; }
    float GetDrawableHeight() const { return screenHeight - 2.0f * screenMargin; }

    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float screenMargin = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
