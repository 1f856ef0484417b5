// The XY pad: reading its element, the pin and its overlay, mouse handling
// (hover, jump to the mouse, release rule) and the pin's placement.
#include "jucecorvanelib/src/widgets/paramEditors/XYPad.h"

#include "jucecorvanelib/src/widgets/paramEditors/XYPlacement.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <climits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<XYPad> XYPad::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    if (info.ids.size() < 2)
        CORVANE_THROW("XYPad " + name + ": needs to have at least X and Y params.");
    const bool forceLock =
        XMLUtils::GetAttribute<int>("force-lock", &node, style, 1, context.GetDoubleConstants(), INT_MAX) != 0;
    const bool jump = XMLUtils::GetXmlBoolAttributeOr("jump-to-mouse", &node, style, true);
    auto pad = std::make_unique<XYPad>(name, &builder, std::move(info), forceLock, jump);
    pad->InitMidiAssignables(builder.GetMidiConfigManager(), pad.get());
    return pad;
}

XYPad::XYPad(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             DeclarativeUI::ParamListInfo info, bool forceLock, bool jumpToMouse)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames({"XYPad X", "XYPad Y", "XYPad Lock"})),
      mJumpToMouse(jumpToMouse),
      mForceLock(forceLock)
{
    RegisterSlot<void(int)>("ForceLock", [this](int on) { ForceLock(on); });
    RegisterSlot<void(int)>("OpenOrClosePin", [this](int open) { OpenOrClosePin(open); });
}

void XYPad::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    const std::string pinName = name + " Pin";
    mPin = FindChildRecursive(pinName, false);
    if (mPin == nullptr)
        CORVANE_THROW("XYPad " + name + ": needs to have a Pin smartcomponent called \"" + pinName + "\" inside it.");
    const std::string hoverName = pinName + " Hover";
    mHoverOverlay = mPin->FindChildRecursive(hoverName, true);
    if (mHoverOverlay == nullptr)
        CLOG("gui", CLog::kWarning, "XYPad ", name,
             " has no hovered pin overlay, if you want to add one, put a smartcomponent called \"", hoverName, "\"");
    // Presses on the pin reach the pad.
    mPin->setInterceptsMouseClicks(false, true);
    if (!mForceLock)
        mPin->setVisible(false);
    PlacePin();
}

float XYPad::LockValue() const
{
    return GetParameterControllerAt(kLock).GetValue();
}

void XYPad::ForceLock(int on)
{
    mForceLock = on != 0;
    if (mPin == nullptr)
        return;
    if (!mForceLock && HasLock())
        mPin->setVisible(LockValue() != 0.0f);
    else
        mPin->setVisible(true);
}

void XYPad::OpenOrClosePin(int open)
{
    if (open != 0)
    {
        if (mPin != nullptr)
            mPin->setVisible(true);
    }
    else
        ApplyReleaseRule();
}

void XYPad::ApplyReleaseRule()
{
    if (mPin != nullptr && !mForceLock && HasLock() && LockValue() == 0.0f)
        mPin->setVisible(false);
}

juce::Point<float> XYPad::PositionToValues(juce::Point<int> mouse) const
{
    const float w = mPin != nullptr ? static_cast<float>(mPin->getWidth()) : 0.0f;
    const float h = mPin != nullptr ? static_cast<float>(mPin->getHeight()) : 0.0f;
    const float x = XYPlacement::Fraction(static_cast<float>(mouse.x) - 0.5f * w, static_cast<float>(getWidth()) - w);
    const float y = XYPlacement::Fraction(static_cast<float>(mouse.y) - 0.5f * h, static_cast<float>(getHeight()) - h);
    return {x, 1.0f - y};
}

void XYPad::MovePinToMouse(juce::Point<int> mouse)
{
    const juce::Point<float> values = PositionToValues(mouse);
    SetParamNormValue(ids[kX], values.x, false);
    SetParamNormValue(ids[kY], values.y, false);
    PlacePin();
}

void XYPad::PlacePin()
{
    if (mPin == nullptr)
        return;
    mX = GetParameterControllerAt(kX).GetValue();
    mY = GetParameterControllerAt(kY).GetValue();
    const juce::Point<int> at = XYPlacement::PinPosition({getWidth(), getHeight()},
                                                         {mPin->getWidth(), mPin->getHeight()}, mX, mY);
    mPin->setBounds(at.x, at.y, mPin->getWidth(), mPin->getHeight());
}

bool XYPad::HoverTest(juce::Point<int> mouse) const
{
    return mPin != nullptr && mPin->getBoundsInParent().contains(mouse);
}

void XYPad::SetHover(bool hovered)
{
    mHovered = hovered;
    if (mHoverOverlay != nullptr)
        mHoverOverlay->setVisible(hovered);
    if (mPin != nullptr)
    {
        DeclarativeUI::MouseState state;
        state.component = mPin;
        const juce::MouseEvent synthetic = DeclarativeUI::MakeMouseEvent(state);
        if (hovered)
            mPin->mouseEnter(synthetic);
        else
            mPin->mouseExit(synthetic);
    }
    Repaint();
}

void XYPad::mouseMove(const juce::MouseEvent& e)
{
    const bool over = HoverTest(e.getPosition());
    if (over == mHovered)
        return;
    SetHover(over);
    if (over)
        mPin->mouseEnter(e);
    else
        mPin->mouseExit(e);
}

void XYPad::mouseEnter(const juce::MouseEvent& e)
{
    if (HoverTest(e.getPosition()) != mHovered)
        SetHover(!mHovered);
    SmartComponent::mouseEnter(e);
}

void XYPad::mouseExit(const juce::MouseEvent& e)
{
    if (mHovered && !mPinGrabbed)
        SetHover(false);
    SmartComponent::mouseExit(e);
}

void XYPad::mouseDown(const juce::MouseEvent& e)
{
    if (mPin != nullptr)
        mPin->setVisible(true);
    if (mJumpToMouse)
        MovePinToMouse(e.getPosition());
    SmartComponent::mouseDown(e);
    const bool over = HoverTest(e.getPosition());
    if (over != mHovered)
        SetHover(over);
    mPinGrabbed = over;
}

void XYPad::mouseDrag(const juce::MouseEvent& e)
{
    if (mJumpToMouse || mPinGrabbed)
        MovePinToMouse(e.getPosition());
    SmartComponent::mouseDrag(e);
}

void XYPad::mouseUp(const juce::MouseEvent& e)
{
    ApplyReleaseRule();
    SmartComponent::mouseUp(e);
    const bool over = HoverTest(e.getPosition());
    if (over != mHovered)
        SetHover(over);
    mPinGrabbed = false;
}

void XYPad::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    PlacePin();
}

juce::Point<int> XYPad::GetPopupPosition() const
{
    if (mPin == nullptr)
        return SmartComponent::GetPopupPosition();
    const juce::Rectangle<int> b = mPin->getBoundsInParent();
    return {mPin->getX() + mPin->getWidth(), b.getY() + b.getHeight() / 2};
}

void XYPad::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    if (paramId == ids[kX] || paramId == ids[kY])
        PlacePin();
    else if (paramId == ids[kLock] && HasLock() && mPin != nullptr && !mForceLock)
        mPin->setVisible(LockValue() != 0.0f);
}

} // namespace Corvane::JuceCorvaneLib
