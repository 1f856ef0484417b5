#include "jucecorvanelib/src/widgets/WindowResizerButton.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

WindowResizerButton::WindowResizerButton(const std::string& name, bool toggleable, ResizerAttributes resize)
    : Button(name, toggleable), ISmartComponentListener(name), mResize(resize)
{
}

WindowResizerButton::~WindowResizerButton()
{
    stopTimer();
    RemoveListener(this);
}

WindowResizerButton::ResizerAttributes WindowResizerButton::ReadResizerAttributes(XmlNode& node,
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

std::unique_ptr<WindowResizerButton> WindowResizerButton::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<WindowResizerButton>(name, toggle.toggleable, ReadResizerAttributes(node, builder));
    button->SetToggleAttributes(toggle);
    if (XMLUtils::GetBoolAttributeOr("is-icon", &node, context.GetStyledNode(&node), false,
                                     context.GetDoubleConstants()))
        button->SetIconAttributes(Button::GetIconAttribute(node, builder));
    return button;
}

void WindowResizerButton::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    AddListener(this);
    ReapplyResize();
}

void WindowResizerButton::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    if (component == this)
        ResizeView(on);
}

void WindowResizerButton::timerCallback()
{
    if (!mPending)
        return;
    const IOpenGLRenderState* state = GetRenderState();
    if (state != nullptr && state->GetRootView() != nullptr)
        ResizeView(mPendingGrow);
}

void WindowResizerButton::ReapplyResize()
{
    if (GetToggleState())
        ResizeView(true);
}

void WindowResizerButton::ResizeView(bool grow)
{
    const IOpenGLRenderState* state = GetRenderState();
    // Without a render state there is no scale and no root: nothing to resize.
    if (state == nullptr)
        return;
    const int sign = grow ? 1 : -1;
    const float s = state->GetViewScale();
    const int dw = static_cast<int>(std::floor(static_cast<float>(mResize.widthResize) * s)) * sign;
    const int dh = static_cast<int>(std::floor(static_cast<float>(mResize.heightResize) * s)) * sign;
    if (auto* view = dynamic_cast<DeclarativeUI::ViewComp*>(state->GetRootView()))
    {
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
    mPending = true;
    mPendingGrow = grow;
    startTimer(kRetryMs);
}

} // namespace Corvane::JuceCorvaneLib
