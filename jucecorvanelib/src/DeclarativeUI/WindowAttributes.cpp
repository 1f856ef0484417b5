/*
 * Reads three title bar colours from the ZColour singleton at construction and keeps them by
 * value, so a later palette change leaves existing objects alone.
 */
#include "jucecorvanelib/src/DeclarativeUI/WindowAttributes.h"

#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

WindowAttributes::WindowAttributes()
    : titleBackgroundColour(ZColour::GetInstance().GetColour("window-title-bg")),
      titleTextColour(ZColour::GetInstance().GetColour("window-title-text")),
      titleSeparatorColour(ZColour::GetInstance().GetColour("window-title-text-inactive"))
{
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
