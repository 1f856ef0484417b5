#include "jucecorvanelib/src/widgets/DraggableSlot.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

DraggableSlot::DraggableSlot(const std::string& name, std::uint8_t slotIndex, std::vector<std::string> handleNames,
                             DeclarativeUI::SShared& context)
    : SmartComponentMouseGroup(name),
      ISmartComponentListener(name + "_Listener"),
      mSlotIndex(slotIndex),
      mHandleNames(std::move(handleNames)),
      mContext(context)
{
}

DraggableSlot::~DraggableSlot() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> DraggableSlot::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const double index = XMLUtils::GetComputedAttributeOr("slot-index", &node, style, 0.0, context.GetDoubleConstants(),
                                                          std::numeric_limits<double>::max());
    // Truncated, then kept in one byte as the order parameter stores it.
    const auto slotIndex = static_cast<std::uint8_t>(static_cast<unsigned>(XMLUtils::TruncateToInt(index)) & 0xFFu);
    return std::make_unique<DraggableSlot>(name, slotIndex, context.GetListAttribute("drag-handles", &node, style, ","),
                                           context);
}

void DraggableSlot::UpdateAfterChildrenLoading()
{
    SmartComponentMouseGroup::UpdateAfterChildrenLoading();
    mHandles.clear();
    for (const std::string& name : mHandleNames)
    {
        const auto found = mContext.components.find(name);
        if (found == mContext.components.end() || found->second == nullptr)
            CORVANE_THROW("[DraggableSlot] component " + name + " not found");
        mHandles.push_back(found->second);
        found->second->AddListener(this);
    }
    const auto style = mContext.components.find(getName().toStdString() + kDragStyleSuffix);
    mDragStyle = style != mContext.components.end() ? style->second : nullptr;
}

bool DraggableSlot::IsHandle(const DeclarativeUI::SmartComponent* component) const
{
    return std::find(mHandles.begin(), mHandles.end(), component) != mHandles.end();
}

void DraggableSlot::StartDrag()
{
    if (mDragging || mContainer == nullptr)
        return;
    mContainer->StartSlotDrag(*this);
    mDragging = true;
}

bool DraggableSlot::isInterestedInDragSource(const SourceDetails& details)
{
    return dynamic_cast<DraggableSlot*>(details.sourceComponent.get()) != nullptr;
}

void DraggableSlot::itemDragEnter(const SourceDetails& details)
{
    auto* source = dynamic_cast<DraggableSlot*>(details.sourceComponent.get());
    if (mContainer != nullptr && source != nullptr)
        mContainer->MoveSlot(*source, *this);
}

void DraggableSlot::mouseDrag(const juce::MouseEvent&)
{
    if (!mHandleNames.empty())
        return;
    StartDrag();
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::mouseUp(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDragging = false;
}

void DraggableSlot::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (IsHandle(component))
        component->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableSlot::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (IsHandle(component))
        component->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void DraggableSlot::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (!IsHandle(component))
        return;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mDragging = false;
}

void DraggableSlot::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (!IsHandle(component))
        return;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    StartDrag();
}

} // namespace Corvane::JuceCorvaneLib
