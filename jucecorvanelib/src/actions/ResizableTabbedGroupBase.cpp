/*
 * Computes the base component's size from the shown page's size plus fixed amounts and applies it.
 * The base comes from XML or from SetBaseComponent; both go through ListenToBase, so the owning
 * group hears of its deletion and can call ForgetComponent. ResizeBaseToPage does the sizing, and
 * without a base it just records the page.
 */
#include "jucecorvanelib/src/actions/ResizableTabbedGroupBase.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

void ResizableTabbedGroupBase::InitFromXML(XmlNode& node, DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("base-component", &node, nullptr))
    {
        const auto found = context.components.find(context.ExpandConstants(XMLUtils::ValueOf(*attribute)));
        if (found != context.components.end())
            ListenToBase(found->second);
    }
    // A missing base-w or base-h stays 0 here; the fallback to the component's own size exists
    // only in SetBaseComponent.
    mBaseWidth = XMLUtils::GetAttribute<int>("base-w", &node, nullptr, 0, constants, INT_MAX);
    mBaseHeight = XMLUtils::GetAttribute<int>("base-h", &node, nullptr, 0, constants, INT_MAX);
    mResizeFlags = XMLUtils::GetAttribute<int>("resize-flags", &node, nullptr, 2, constants, INT_MAX);
}

void ResizableTabbedGroupBase::ListenToBase(SmartComponent* component)
{
    mBase = component;
    if (component != nullptr)
        component->AddListener(&mOwner);
}

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* component, int width, int height)
{
    ListenToBase(component);
    if (component == nullptr)
        return;
    mBaseWidth = width > 0 ? width : component->getWidth();
    mBaseHeight = height > 0 ? height : component->getHeight();
}

void ResizableTabbedGroupBase::ResizeBaseToPage(SmartComponent* page)
{
    // Stored before the null check, so GetCurrentPageComponent follows the page even without a
    // base.
    mCurrentPage = page;
    if (mBase == nullptr)
        return;
    // With flags 2, base-h 40 and a page 300 high, the height becomes 340 and the width is kept; a
    // null page counts as 0 and gives 40.
    const int width = (mResizeFlags & 1) != 0 ? (page != nullptr ? page->getWidth() : 0) + mBaseWidth
                                              : mBase->getWidth();
    const int height = (mResizeFlags & 2) != 0 ? (page != nullptr ? page->getHeight() : 0) + mBaseHeight
                                               : mBase->getHeight();
    mBase->setBounds(mBase->getX(), mBase->getY(), width, height);
}

void ResizableTabbedGroupBase::ForgetComponent(const SmartComponent* component)
{
    if (component == mBase)
        mBase = nullptr;
    if (component == mCurrentPage)
        mCurrentPage = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
