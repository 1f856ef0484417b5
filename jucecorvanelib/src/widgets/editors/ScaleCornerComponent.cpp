/*
 * Turns drags on a corner grip into a new size for its parent, then asks the UI builder for one of
 * its declared resolutions. UpdateAfterChildrenLoading looks up the resizers, records the parent's
 * width and starts listening to the parent, which lets the grip follow the corner. A press stores
 * the start bounds and the size limits in members; drag and release read them, so they depend on
 * the press having run first. The release compares widths as ratios, with GetReferenceWidth making
 * up for resizers that have widened the parent.
 */
#include "jucecorvanelib/src/widgets/editors/ScaleCornerComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IWindowResizer.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/WindowResizerPart.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr juce::uint32 kGripDark = 0xFF555555;
constexpr juce::uint32 kGripLight = 0xFFD3D3D3;
constexpr int kNudge = 10;
} // namespace

ScaleCornerComponent::ScaleCornerComponent(const std::string& name, DeclarativeUI::UIBuilder* builder,
                                           float minScale, std::vector<std::string> resizerNames)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mMinScale(minScale),
      mBuilder(builder),
      mResizerNames(std::move(resizerNames))
{
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

// The parent can be destroyed before the grip. The safe pointer then gives null, the cast passes
// it on, and there is no listener list left to leave.
ScaleCornerComponent::~ScaleCornerComponent()
{
    if (auto* parent = dynamic_cast<SmartComponent*>(mListenedParent.getComponent()))
        parent->RemoveListener(this);
}

std::unique_ptr<ScaleCornerComponent> ScaleCornerComponent::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const float minScale = XMLUtils::GetAttribute<float>("min-scale", &node, style, 0.25f,
                                                         context.GetDoubleConstants(), FLT_MAX);
    return std::make_unique<ScaleCornerComponent>(name, &builder, minScale,
                                                  context.GetListAttribute("resizers", &node, style, ","));
}

void ScaleCornerComponent::UpdateAfterChildrenLoading()
{
    // Emptied first so that a second call doesn't list a resizer twice. Names that match no
    // component, or one that is not an IWindowResizer, are skipped without an error.
    mResizers.clear();
    SmartComponent* root = mBuilder != nullptr ? mBuilder->GetRootComponent() : nullptr;
    if (root != nullptr)
        for (const std::string& resizerName : mResizerNames)
            if (auto* resizer = dynamic_cast<DeclarativeUI::IWindowResizer*>(root->FindChildRecursive(resizerName, true)))
                mResizers.push_back(resizer);
    if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
    {
        // mouseUp measures both the reached size and the declared resolutions against this width,
        // so it has to be read before a drag changes the parent. It stays 0 when the parent is not
        // a SmartComponent.
        mInitialWidth = static_cast<float>(parent->getWidth());
        parent->AddListener(this);
        // Kept apart from getParentComponent() so the destructor unregisters from the component
        // that was actually registered with, even if the grip has been moved to another parent
        // since.
        mListenedParent = parent;
    }
}

// The view is either the parent itself or its nearest ViewComp ancestor. With no view there is no
// OpenGL state to switch, but the parent is still repainted.
void ScaleCornerComponent::SuspendRendering(bool suspend)
{
    juce::Component* parent = getParentComponent();
    auto* view = dynamic_cast<DeclarativeUI::ViewComp*>(parent);
    if (view == nullptr && parent != nullptr)
        view = parent->findParentComponentOfClass<DeclarativeUI::ViewComp>();
    if (view != nullptr)
        view->SetOpenGLRendering(suspend ? 1 : 0);
    if (parent != nullptr)
        parent->repaint();
}

void ScaleCornerComponent::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    mStartBounds = parent->getBounds().toFloat();
    // An aspect of 0 marks a parent without a usable size and avoids a division by zero.
    mLimits.aspect = mStartBounds.getHeight() > 0.0f && mStartBounds.getWidth() > 0.0f
                         ? static_cast<double>(mStartBounds.getWidth()) / mStartBounds.getHeight()
                         : 0.0;
    SuspendRendering(true);
    const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
    // Dividing by the current scale gives the size at scale 1, so the limits don't drift when one
    // drag starts from the result of another.
    const float baseWidth = mStartBounds.getWidth() / scale;
    const float baseHeight = mStartBounds.getHeight() / scale;
    // An empty mDisplayAreas function can't be called, so an empty list is passed in its place.
    const int available = CornerSizeLimits::AvailableHeight(mDisplayAreas ? mDisplayAreas() : std::vector<juce::Rectangle<int>>{},
                                                            parent->getScreenY());
    // A parent of 800 x 400 at scale 0.5 has a base of 1600 x 800. With a minimum scale of 0.25
    // the limits are a width of 400 and heights from 200 to 800, both heights capped by what the
    // display leaves below the parent's top.
    mLimits.minWidth = static_cast<int>(baseWidth * mMinScale);
    mLimits.minHeight = std::min(available, static_cast<int>(baseHeight * mMinScale));
    mLimits.maxHeight = std::min(available, static_cast<int>(baseHeight));
}

void ScaleCornerComponent::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const juce::Point<int> offset = (e.position - e.mouseDownPosition).roundToInt();
    // The offset is the whole movement since the press, so it is added to the start bounds; adding
    // it to the current bounds would count earlier drag steps again.
    const juce::Rectangle<int> wanted(0, 0, static_cast<int>(mStartBounds.getWidth()) + offset.x,
                                      static_cast<int>(mStartBounds.getHeight()) + offset.y);
    const juce::Rectangle<int> next = mLimits.Constrain(wanted, parent->getBounds());
    parent->setBounds(0, 0, next.getWidth(), next.getHeight());
}

// Only a resizer that is both a button and a WindowResizerPart, and is toggled on, counts. An
// initial width of 1000 with one such part adding 200 gives 1200.
float ScaleCornerComponent::GetReferenceWidth() const
{
    float width = mInitialWidth;
    for (DeclarativeUI::IWindowResizer* resizer : mResizers)
    {
        const auto* button = dynamic_cast<const ButtonBase*>(resizer);
        const auto* part = dynamic_cast<const WindowResizerPart*>(resizer);
        if (button != nullptr && part != nullptr && button->GetToggleState())
            width += static_cast<float>(part->GetResizerAttributes().widthResize);
    }
    return width;
}

void ScaleCornerComponent::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    juce::Component* parent = getParentComponent();
    if (parent == nullptr || mBuilder == nullptr)
        return;
    const std::int64_t start = CTiming::SteadyNowNs();
    const auto& resolutions = mBuilder->GetContext().resolutions;
    const float reference = GetReferenceWidth();
    // Dividing by the reference width takes the open resizers out of the comparison. With a
    // reference of 1200, a parent 900 wide has reached 0.75, and with an initial width of 1000
    // that matches a resolution 750 wide.
    const float reached = reference > 0.0f ? static_cast<float>(parent->getWidth()) / reference : 0.0f;
    std::size_t chosen = resolutions.size();
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < resolutions.size(); ++i)
    {
        const float ratio = mInitialWidth > 0.0f ? static_cast<float>(resolutions[i].w) / mInitialWidth : 0.0f;
        const float distance = std::abs(ratio - reached);
        // The strict comparison keeps the earlier resolution when two are equally near.
        if (distance < best)
        {
            best = distance;
            chosen = i;
        }
    }
    // A size change the resolution switch can rely on, even when it lands
    // on the size already shown.
    const int nudge = chosen == 0 ? kNudge : -kNudge;
    const juce::Rectangle<int> current = parent->getBounds();
    // The nudged size passes through the same limits as a drag, so it can't leave the permitted
    // range.
    parent->setBounds(mLimits.Constrain(current.withSize(current.getWidth() + nudge, current.getHeight() + nudge),
                                        current));
    SuspendRendering(false);
    // With no resolutions declared, chosen still equals the list's size and the builder is not
    // called.
    if (chosen < resolutions.size())
        mBuilder->SetResolution(resolutions[chosen].name);
    CLOG("timing", CLog::kInfo, "Reload Cache after ScaleCornerComponent change : ",
         (CTiming::SteadyNowNs() - start) / 1000000, " ms.");
}

void ScaleCornerComponent::Draw(juce::Graphics& g)
{
    // The local width already carries the GUI scale: the unscaled size is
    // width / scale, and the spacing is that quarter scaled again.
    const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
    const float unscaled = static_cast<float>(getWidth()) / scale;
    const float d = scale * unscaled / 4.0f;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Three diagonals at one, two and three quarters of the width. A grip 20 wide and high gets
    // its first dark line from (15, 20) to (20, 15), with the light one a pixel up and to the
    // left.
    for (int i = 1; i <= 3; ++i)
    {
        const float off = d * static_cast<float>(i);
        g.setColour(juce::Colour(kGripDark));
        g.drawLine(w - off, h, w, h - off);
        g.setColour(juce::Colour(kGripLight));
        g.drawLine(w - off - 1.0f, h - 1.0f, w - 1.0f, h - off - 1.0f);
    }
}

void ScaleCornerComponent::onSmartComponentResized(SmartComponent* component)
{
    // Only the direct parent's size matters here. A parent of 800 x 600 puts a 16 x 16 grip at
    // (784, 584).
    if (component != getParentComponent() || component == nullptr)
        return;
    setTopLeftPosition(component->getWidth() - getWidth(), component->getHeight() - getHeight());
}

} // namespace Corvane::JuceCorvaneLib
