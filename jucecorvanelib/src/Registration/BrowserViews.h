#pragma once

namespace Corvane::JuceCorvaneLib
{

/** Adds the preset browser's views to the UI builder's widget factory. Runs
    once however often it is called; must run before the first build, which
    freezes the factory. Message thread only. */
void RegisterBrowserViews();

} // namespace Corvane::JuceCorvaneLib
