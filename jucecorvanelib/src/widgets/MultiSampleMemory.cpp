#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cfloat>

namespace Corvane::JuceCorvaneLib
{

MultiSampleMemory::Listener::~Listener()
{
    if (memory != nullptr)
        memory->RemoveListener(this, listenSlot);
}

MultiSampleMemory::MultiSampleMemory(std::string title, int memoryIndex, std::size_t slotCount)
    : mTitle(std::move(title)), mMemoryIndex(memoryIndex), mListeners(slotCount), mSamples(slotCount)
{
}

MultiSampleMemory::~MultiSampleMemory()
{
    for (auto& listeners : mListeners)
        for (Listener* listener : std::set<Listener*>(listeners))
        {
            listener->OnMemoryDestroyed();
            listener->memory = nullptr;
        }
}

void MultiSampleMemory::AddListener(Listener* listener, std::int64_t slot)
{
    if (slot == -1)
        for (auto& listeners : mListeners)
            listeners.insert(listener);
    else if (slot >= 0 && static_cast<std::size_t>(slot) < mListeners.size())
        mListeners[static_cast<std::size_t>(slot)].insert(listener);
}

void MultiSampleMemory::RemoveListener(Listener* listener, std::int64_t slot)
{
    if (slot == -1)
        for (auto& listeners : mListeners)
            listeners.erase(listener);
    else if (slot >= 0 && static_cast<std::size_t>(slot) < mListeners.size())
        mListeners[static_cast<std::size_t>(slot)].erase(listener);
}

const SampleData* MultiSampleMemory::GetSample(std::size_t slot) const
{
    return slot < mSamples.size() ? &mSamples[slot] : nullptr;
}

bool MultiSampleMemory::IsSlotEmpty(std::size_t slot) const
{
    if (slot >= mSamples.size())
        return false;
    const SampleData* sample = GetSample(slot);
    return sample == nullptr || sample->channels == 0;
}

bool MultiSampleMemory::ClearSlot(std::size_t slot)
{
    if (slot >= mSamples.size())
        return false;
    mSamples[slot] = MakeEmptySample();
    return true;
}

bool MultiSampleMemory::StoreSample(std::size_t slot, SampleData&& sample)
{
    if (slot >= mSamples.size())
        return false;
    mSamples[slot] = std::move(sample);
    return true;
}

void MultiSampleMemory::NotifySampleChanged(std::size_t slot)
{
    if (slot >= mListeners.size())
        return;
    // A listener may move to another slot from its notification.
    for (Listener* listener : std::set<Listener*>(mListeners[slot]))
        if (mListeners[slot].count(listener) != 0 &&
            (listener->listenSlot == static_cast<std::int64_t>(slot) || listener->listenSlot == -1))
            listener->OnSampleChanged(static_cast<std::int64_t>(slot));
}

std::int64_t MultiSampleMemory::ReadListenSlot(const XmlNode& node, const DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const std::string text = context.GetRequiredAttribute("listen-slot", &node, style, {});
    if (text == "all")
        return -1;
    return static_cast<std::int64_t>(
        XMLUtils::GetComputedAttribute("listen-slot", &node, style, context.GetDoubleConstants(), {}, DBL_MAX));
}

} // namespace Corvane::JuceCorvaneLib
