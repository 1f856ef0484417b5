#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Registers "softknob", "softimageknob" and "slidingknob" with the slider
    factory; a view name that already has a creator keeps it. */
void RegisterKnobViews();

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
