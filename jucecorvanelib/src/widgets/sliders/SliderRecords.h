#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A range of displayed values drawn with its marker; the opacity factors
    scale the colour's alpha at the two ends. */
struct SliderValueRange
{
    float from = 0.0f;
    float to = 0.0f;
    float value = 0.0f;
    float startOpacityFactor = 1.0f;
    float endOpacityFactor = 1.0f;
};

struct HighlightRegionOptions
{
    bool showExtremities = false;
    bool hovered = false;
};

/** A dragged value and whether the drag anchor moves to it. A value of -1
    (or one that is not a number) means "no opinion". */
struct DraggedValue
{
    float value = -1.0f;
    bool rebase = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
