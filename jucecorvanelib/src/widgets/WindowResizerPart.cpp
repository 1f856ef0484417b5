/*
 * Changes the size of the root view by scaled amounts, or remembers the wish until there is a
 * view. ResizeView does both: with a view it resizes at once, without one it stores the direction
 * and starts the timer, whose ticks call it again.
 */
#include "jucecorvanelib/src/widgets/WindowResizerPart.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

WindowResizerPart::WindowResizerPart(DeclarativeUI::SmartComponent& owner, ResizerAttributes resize)
    : mOwner(owner), mResize(resize)
{
}

WindowResizerPart::~WindowResizerPart() { stopTimer(); }

WindowResizerPart::ResizerAttributes WindowResizerPart::ReadResizerAttributes(XmlNode& node,
                                                                              DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    ResizerAttributes resize;
    resize.widthResize =
        XMLUtils::GetAttribute<int>("width-resize", &node, style, 0, context.GetDoubleConstants(), INT_MAX);
    resize.heightResize =
        XMLUtils::GetAttribute<int>("height-resize", &node, style, 0, context.GetDoubleConstants(), INT_MAX);
    return resize;
}

void WindowResizerPart::timerCallback()
{
    if (!mPending)
        return;
    const IOpenGLRenderState* state = mOwner.GetRenderState();
    // Passing the stored direction keeps ResizeView out of its cancelling branch, so a root that
    // is not a ViewComp leaves the request pending.
    if (state != nullptr && state->GetRootView() != nullptr)
        ResizeView(mPendingGrow);
}

void WindowResizerPart::ResizeView(bool grow)
{
    const IOpenGLRenderState* state = mOwner.GetRenderState();
    // Without a render state there is no scale and no root: nothing to resize.
    if (state == nullptr)
        return;
    const int sign = grow ? 1 : -1;
    const float s = state->GetViewScale();
    // The floor comes before the sign so that growing and shrinking match at the same scale: 101
    // at scale 1.5 gives 151 and -151, while flooring -151.5 would give -152.
    const int dw = static_cast<int>(std::floor(static_cast<float>(mResize.widthResize) * s)) * sign;
    const int dh = static_cast<int>(std::floor(static_cast<float>(mResize.heightResize) * s)) * sign;
    if (auto* view = dynamic_cast<DeclarativeUI::ViewComp*>(state->GetRootView()))
    {
        // The height builds on the requested height, not the current one, and a negative request
        // counts as 0.
        view->SetSize(view->getWidth() + dw, std::max(view->GetRequestedHeight(), 0) + dh);
        mPending = false;
        return;
    }
    // An off before the view appeared undoes the on that waited with it.
    if (mPending && mPendingGrow != grow)
    {
        mPending = false;
        return;
    }
    // Only the direction is kept, so two ons before the view appears enlarge it once, at the scale
    // in force by then.
    mPending = true;
    mPendingGrow = grow;
    startTimer(kRetryMs);
}

} // namespace Corvane::JuceCorvaneLib
