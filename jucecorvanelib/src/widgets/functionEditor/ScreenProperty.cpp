/*
 * Stores the surface size and the margin that the drawable width and height are computed from.
 */
#include "jucecorvanelib/src/widgets/functionEditor/ScreenProperty.h"

namespace Corvane::JuceCorvaneLib
{

void ScreenProperty::SetScreenProperty(float width, float height, float margin)
{
    screenWidth = width;
    screenHeight = height;
    screenMargin = margin;
}

} // namespace Corvane::JuceCorvaneLib
