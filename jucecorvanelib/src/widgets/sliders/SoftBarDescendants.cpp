#include "jucecorvanelib/src/widgets/sliders/SoftBarDescendants.h"

#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void CollectSoftBarDescendants(const SmartComponent& component, std::vector<SoftBar*>& bars)
{
    for (const SmartComponent::NamedChild& entry : component.GetNamedChildren())
    {
        if (entry.component == nullptr)
            continue;
        if (auto* bar = dynamic_cast<SoftBar*>(entry.component.get()))
            bars.push_back(bar);
        CollectSoftBarDescendants(*entry.component, bars);
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
