#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DraggableSlot.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

namespace
{

const std::string kPrefix = "DraggableSlotContainer: ";

/** One byte per slot, each of 0..n−1 once. */
bool IsPermutation(const std::vector<std::uint8_t>& order, std::size_t n)
{
    if (order.size() != n)
        return false;
    std::vector<bool> seen(n, false);
    for (const std::uint8_t b : order)
    {
        if (b >= n || seen[b])
            return false;
        seen[b] = true;
    }
    return true;
}

} // namespace

DraggableSlotContainer::DraggableSlotContainer(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& paramIds, unsigned slotCount)
    : Flex(name), IViewControlled(generator, paramIds, this), mSlotCount(slotCount)
{
    if (paramIds.empty())
        CORVANE_THROW(kPrefix + "missing mandatory parameter (processing order).");
    mOrderId = paramIds.front();
    const IParameterController& order = GetParameterControllerAt(0);
    if (!order.IsData())
        CORVANE_THROW(kPrefix + "the first parameter must be a data (processing order).");
    if (order.GetDataSize() > static_cast<long long>(slotCount))
        CORVANE_THROW(kPrefix + "data size > number of slot. Should be " + std::to_string(slotCount) + " bytes.");
    if (paramIds.size() > 1 && paramIds.size() != static_cast<std::size_t>(slotCount) + 1)
        CORVANE_THROW(kPrefix + "the number of slot defined in the xml attribute (" + std::to_string(slotCount) +
                      ") is different than the number of parameters( " + std::to_string(paramIds.size()) + ").");
    if (paramIds.size() > 1)
    {
        mFirstPositionId = paramIds[1];
        for (std::size_t i = 1; i < paramIds.size(); ++i)
        {
            const IParameterController& position = GetParameterControllerAt(i);
            if (!position.IsDiscrete() || position.GetNbItems() != static_cast<int>(slotCount))
                CORVANE_THROW(kPrefix + "wrong discrete value nb for part size.");
        }
    }
    RegisterSignal(kIndexChangedSignal, &mIndexChanged);
}

DraggableSlotContainer::~DraggableSlotContainer() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> DraggableSlotContainer::Create(XmlNode& node, const std::string& name,
                                                                              DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    std::vector<int> ids(attributes.paramIndices.begin(), attributes.paramIndices.end());
    if (ids.empty() && attributes.paramIndex >= 0)
        ids.push_back(attributes.paramIndex);
    const XmlNode* style = context.GetStyledNode(&node);
    const auto slots = XMLUtils::GetAttribute<unsigned>("nb-slots", &node, style, 4u, context.GetDoubleConstants(),
                                                        std::numeric_limits<unsigned>::max());
    auto container = std::make_unique<DraggableSlotContainer>(name, context.controllerGenerator, ids, slots);
    bool horizontal = true;
    if (const XmlAttribute* found = XMLUtils::FindAttribute("horizontal-container", &node, style))
        horizontal = xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(node), context.GetDoubleConstants());
    container->ReadFlexAttributes(node, context, style, horizontal);
    return container;
}

void DraggableSlotContainer::UpdateAfterChildrenLoading()
{
    // No layout pass: the flex lays out once the whole GUI is loaded.
    mSlots.clear();
    for (std::size_t i = 0; i < GetNamedChildCount(); ++i)
        if (auto* slot = dynamic_cast<DraggableSlot*>(GetNamedChildAt(i)))
        {
            mSlots.push_back(slot);
            slot->SetContainer(this);
        }
    mOrder.resize(mSlots.size());
    std::iota(mOrder.begin(), mOrder.end(), std::uint8_t{0});
}

void DraggableSlotContainer::UpdateViewFromModel(int paramId)
{
    // Before the slots are known every stored order would look wrong and be
    // overwritten with an empty one.
    if (paramId != mOrderId || mSlots.empty())
        return;
    const IParameterController::DataBytes value = GetParameterController(mOrderId).GetDataValue();
    std::vector<std::uint8_t> order;
    if (value.data != nullptr)
        order.assign(value.data, value.data + value.size);
    const bool valid = IsPermutation(order, mSlots.size());
    if (!valid)
    {
        // Anything else would leave slots out of the strip: the identity
        // replaces it at once and is stored back.
        order.resize(mSlots.size());
        std::iota(order.begin(), order.end(), std::uint8_t{0});
    }
    mOrder = order;
    std::vector<DraggableSlot*> remaining = mSlots;
    std::vector<DraggableSlot*> sorted;
    for (const std::uint8_t b : mOrder)
    {
        const auto found = std::find_if(remaining.begin(), remaining.end(),
                                        [b](const DraggableSlot* slot) { return slot->GetSlotIndex() == b; });
        if (found == remaining.end())
            continue;
        sorted.push_back(*found);
        remaining.erase(found);
    }
    // Slots the order does not name stay behind the named ones.
    sorted.insert(sorted.end(), remaining.begin(), remaining.end());
    mSlots = std::move(sorted);
    if (!valid)
        SetParamData(mOrderId, mOrder, false);
    ApplySlotOrder();
    WritePositions();
}

void DraggableSlotContainer::WritePositions()
{
    if (mFirstPositionId < 0)
        return;
    const std::size_t n = std::min<std::size_t>(mSlotCount, mOrder.size());
    for (std::size_t j = 0; j < n; ++j)
    {
        if (mOrder[j] >= mSlotCount)
            continue;
        const int id = GetParamIdFromIdx(static_cast<int>(1 + mOrder[j]));
        const float value = mSlotCount > 1 ? static_cast<float>(j) / static_cast<float>(mSlotCount - 1) : 0.0f;
        if (id >= 0)
            SetParamNormValue(id, value, false);
    }
}

void DraggableSlotContainer::ApplySlotOrder()
{
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        mSlots[i]->GetFlexItem().order = static_cast<std::int32_t>(i);
    CancelResizeAnimation();
    UpdateLayout();
}

int DraggableSlotContainer::PositionOf(const DraggableSlot& slot) const
{
    const auto found = std::find(mSlots.begin(), mSlots.end(), &slot);
    return found == mSlots.end() ? -1 : static_cast<int>(found - mSlots.begin());
}

void DraggableSlotContainer::MoveSlot(DraggableSlot& dragged, DraggableSlot& target)
{
    if (&dragged == &target)
        return;
    const int from = PositionOf(dragged);
    const int to = PositionOf(target);
    if (from < 0 || to < 0)
        return;
    // Just after the target when coming from before it, else just before
    // it: both land at the target's old position once the slot is out.
    mSlots.erase(mSlots.begin() + from);
    mSlots.insert(mSlots.begin() + to, &dragged);
    ApplySlotOrder();
    mOrder.resize(mSlots.size());
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        mOrder[i] = mSlots[i]->GetSlotIndex();
    SetParamData(mOrderId, mOrder, false);
    WritePositions();
}

void DraggableSlotContainer::StartSlotDrag(DraggableSlot& slot)
{
    DeclarativeUI::SmartComponent* style = slot.GetDragStyle();
    if (style != nullptr)
        style->Show();
    const juce::Image snapshot = slot.CreateBufferedImage();
    if (style != nullptr)
        style->Hide();
    const float scale =
        snapshot.isValid() && slot.getWidth() > 0 ? static_cast<float>(snapshot.getWidth()) / slot.getWidth() : 1.0f;
    startDragging(juce::var(juce::String()), &slot, juce::ScaledImage(snapshot, scale), false, nullptr, nullptr);
}

void DraggableSlotContainer::dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* source = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (source == nullptr)
        return;
    // Its place shows as a gap while the image follows the pointer.
    source->Hide();
    for (DraggableSlot* slot : mSlots)
    {
        slot->SetBufferToImage(true, true);
        slot->Repaint();
    }
}

void DraggableSlotContainer::dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* source = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (source == nullptr)
        return;
    source->setMouseCursor(juce::MouseCursor::NormalCursor);
    source->Show();
    if (const int position = PositionOf(*source); position >= 0)
        mIndexChanged(position);
    for (DraggableSlot* slot : mSlots)
    {
        slot->SetBufferToImage(false, true);
        slot->Repaint();
    }
}

} // namespace Corvane::JuceCorvaneLib
