#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Registers the bar, image-strip, image-digit, text and curve views with
    the slider factory; a view already registered under a name is kept. */
void RegisterBarTextViews();

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
