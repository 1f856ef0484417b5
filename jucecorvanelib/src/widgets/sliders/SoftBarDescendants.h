#pragma once

#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;
class SoftBar;

/** Appends every bar view below the component (its named children, then
    theirs) in depth-first pre-order: a bar before the bars below it, and
    all bars below one child before those of the next. Never clears the
    list; it does not own the bars. */
void CollectSoftBarDescendants(const SmartComponent& component, std::vector<SoftBar*>& bars);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
