/*
 * Lets the user drag a corner to resize the component that contains it. Pressing the mouse records
 * the parent's bounds and works out the limits for the whole drag; each drag event then builds the
 * wanted size from that record and lets the limits constrain it. The corner also listens to its
 * parent, so that a resize from whatever source moves it back into place.
 */
#include "jucecorvanelib/src/widgets/editors/ResizableCornerComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

ResizableCornerComponent::ResizableCornerComponent(const std::string& name, Settings settings)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mSettings(std::move(settings))
{
    switch (mSettings.mode)
    {
    case Mode::Horizontal:
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
        break;
    case Mode::Vertical:
        setMouseCursor(juce::MouseCursor::BottomEdgeResizeCursor);
        break;
    default:
        setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
        break;
    }
}

// The safe pointer turns null if the parent was deleted first, and then there is nothing to
// unregister. Otherwise the parent would keep a pointer to a destroyed listener.
ResizableCornerComponent::~ResizableCornerComponent()
{
    if (auto* parent = dynamic_cast<SmartComponent*>(mListenedParent.getComponent()))
        parent->RemoveListener(this);
}

std::unique_ptr<ResizableCornerComponent> ResizableCornerComponent::Create(XmlNode& node, const std::string& name,
                                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto text = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found == nullptr ? std::string() : std::string(XMLUtils::ValueOf(*found));
    };
    // Values are read as double and lose their fraction in the cast, so 99.9 becomes 99.
    const auto number = [&](const char* attribute, double fallback) {
        return static_cast<int>(XMLUtils::GetAttribute<double>(attribute, &node, style, fallback,
                                                               context.GetDoubleConstants(), static_cast<double>(INT_MAX)));
    };
    Settings settings;
    settings.attachedComponent = text("attached_comp");
    // A missing or unknown mode matches no branch and leaves Mode::Free.
    const std::string mode = text("mode");
    if (mode == "uniform")
        settings.mode = Mode::Uniform;
    else if (mode == "vertical")
        settings.mode = Mode::Vertical;
    else if (mode == "horizontal")
        settings.mode = Mode::Horizontal;
    settings.minWidth = number("resize-min-width", 0.0);
    settings.minHeight = number("resize-min-height", 0.0);
    settings.maxHeight = number("resize-max-height", CornerSizeLimits::kUnlimited);
    return std::make_unique<ResizableCornerComponent>(name, std::move(settings));
}

void ResizableCornerComponent::UpdateAfterChildrenLoading()
{
    // Only a SmartComponent can be listened to. Under another kind of parent, dragging still
    // resizes but the corner is not moved along.
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
    {
        mInitialWidth = parent->getWidth();
        parent->AddListener(this);
        mListenedParent = parent;
    }
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    mDragging = true;
    mStartBounds = parent->getBounds();
    // Reset on each press, so it stays 0 outside uniform mode. A parent of 800 by 400 gives 2.0;
    // the size checks keep a zero height out of the division.
    mLimits.aspect = 0.0;
    if (mSettings.mode == Mode::Uniform && mStartBounds.getWidth() > 0 && mStartBounds.getHeight() > 0)
        mLimits.aspect = static_cast<double>(mStartBounds.getWidth()) / mStartBounds.getHeight();
    const float scale = GetScale();
    const int available = CornerSizeLimits::AvailableHeight(
        mDisplayAreas ? mDisplayAreas() : std::vector<juce::Rectangle<int>>{}, parent->getScreenY());
    // The settings are unscaled, so a minimum width of 300 at scale 1.5 becomes 450. The heights
    // are also capped by the available height: a scaled minimum of 900 with 800 available becomes
    // 800.
    mLimits.minWidth = static_cast<int>(static_cast<float>(mSettings.minWidth) * scale);
    mLimits.minHeight = std::min(available, static_cast<int>(static_cast<float>(mSettings.minHeight) * scale));
    mLimits.maxHeight = std::min(available, static_cast<int>(static_cast<float>(mSettings.maxHeight) * scale));
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // The offset runs from the press and is added to the bounds recorded then, so events do not
    // add up. From a width of 400, offsets of 10 and then 15 give 415, not 425.
    const juce::Point<int> offset = (e.position - e.mouseDownPosition).roundToInt();
    juce::Rectangle<int> wanted = mStartBounds;
    if (mSettings.mode != Mode::Vertical)
        wanted.setWidth(mStartBounds.getWidth() + offset.x);
    if (mSettings.mode != Mode::Horizontal)
        wanted.setHeight(mStartBounds.getHeight() + offset.y);
    parent->setBounds(mLimits.Constrain(wanted, parent->getBounds()));
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mDragging = false;
    CLOG("timing", CLog::kInfo, "Reload Cache after ResizableCornerComponent change");
}

void ResizableCornerComponent::Draw(juce::Graphics& g)
{
    // The drag flag keeps the highlight when the pointer leaves the corner, as happens once a
    // limit stops the parent from growing.
    getLookAndFeel().drawCornerResizer(g, getWidth(), getHeight(), isMouseOver() || mDragging, mDragging);
}

void ResizableCornerComponent::onSmartComponentResized(SmartComponent* component)
{
    // The null test is needed as well: without a parent, a null component would pass the
    // comparison.
    if (component != getParentComponent() || component == nullptr)
        return;
    // The position is relative to the parent, so only sizes count: a 16 by 16 corner in a parent
    // of 400 by 300 goes to 384, 284.
    setTopLeftPosition(component->getWidth() - getWidth(), component->getHeight() - getHeight());
}

} // namespace Corvane::JuceCorvaneLib
