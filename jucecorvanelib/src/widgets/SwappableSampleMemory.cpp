/*
 * Narrows a multi-slot sample memory to one usable slot, whose number comes from a parameter.
 * Queries, loads and clears for other slots are turned away, so those slots look empty to callers.
 * A change of the parameter goes through UpdateViewFromModel to Select, which clears the old slot
 * and loads the new one from its stored path.
 */
#include "jucecorvanelib/src/widgets/SwappableSampleMemory.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

SwappableSampleMemory::SwappableSampleMemory(const Declaration& declaration, int selectedSlotParam,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::SmartComponent* owner)
    : MultiSampleMemory(declaration, generator, owner), mSelectedSlotParam(selectedSlotParam)
{
}

std::unique_ptr<SwappableSampleMemory> SwappableSampleMemory::Create(XmlNode& node, DeclarativeUI::SShared& context)
{
    const Declaration d = ReadDeclaration(node, context, "SwappableSampleMemory", "swappable_sample_memory");
    const auto found = std::find(d.titles.begin(), d.titles.end(), "selected-slot");
    if (found == d.titles.end())
        CORVANE_THROW("SwappableSampleMemory : swappable_sample_memory must declare one selected slot param titled "
                      "selected-slotN.");
    // Titles and paramIds run in parallel: a title found at position 2 takes its id from
    // paramIds[2].
    const int selected = d.paramIds[static_cast<std::size_t>(found - d.titles.begin())];
    return std::make_unique<SwappableSampleMemory>(d, selected, context.controllerGenerator, context.rootComponent);
}

const SampleData* SwappableSampleMemory::GetSample(std::size_t slot) const
{
    return slot == mSelectedSlot ? MultiSampleMemory::GetSample(slot) : nullptr;
}

bool SwappableSampleMemory::IsSlotEmpty(std::size_t slot) const
{
    return slot != mSelectedSlot || MultiSampleMemory::IsSlotEmpty(slot);
}

bool SwappableSampleMemory::LoadSampleInSlot(std::size_t slot, const std::string& path)
{
    return slot == mSelectedSlot && MultiSampleMemory::LoadSampleInSlot(slot, path);
}

bool SwappableSampleMemory::ClearSlot(std::size_t slot)
{
    return slot == mSelectedSlot && MultiSampleMemory::ClearSlot(slot);
}

void SwappableSampleMemory::UpdateViewFromModel(int paramId)
{
    if (paramId != mSelectedSlotParam)
    {
        MultiSampleMemory::UpdateViewFromModel(paramId);
        return;
    }
    const float value = GetParameterController(paramId).GetPlainValue();
    // A negative or non-finite value selects nothing rather than wrapping.
    if (!(value >= 0.0f) || !std::isfinite(value))
        return;
    // The cast drops the fraction, so 2.9 selects slot 2.
    Select(static_cast<std::size_t>(value));
}

void SwappableSampleMemory::Select(std::size_t slot)
{
    // Selecting the current slot again does nothing, so repeated parameter updates do not reload
    // the sample.
    if (slot >= GetSlotCount() || slot == mSelectedSlot)
        return;
    MultiSampleMemory::ClearSlot(mSelectedSlot);
    // Must come after the old slot is cleared and before the load, because LoadSampleInSlot
    // refuses a slot that is not the selected one.
    mSelectedSlot = slot;
    const std::string path(GetSamplePath(slot));
    if (path.empty())
        return;
    // Listeners hear only of a load that succeeded.
    if (LoadSampleInSlot(slot, path))
        NotifySampleChanged(slot);
}

} // namespace Corvane::JuceCorvaneLib
