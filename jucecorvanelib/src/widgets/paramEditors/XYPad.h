#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** An area that edits two parameters with a pin ("xypad"): its child
    "<name> Pin" follows X (along the width) and Y (upwards); the pad takes
    every mouse event, moves and shows or hides the pin and drives the
    optional hover overlay "<name> Pin Hover" inside it. An optional Lock
    parameter keeps the pin shown. Message thread only. */
class XYPad : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : int
    {
        kX = 0,
        kY = 1,
        kLock = 2
    };

    XYPad(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
          DeclarativeUI::ParamListInfo info, bool forceLock, bool jumpToMouse);

    /** Throws CException for fewer than two parameters. */
    static std::unique_ptr<XYPad> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** X and Y of a mouse position in the pad: the pin's centre follows the
        mouse, clamped to the area. */
    virtual juce::Point<float> PositionToValues(juce::Point<int> mouse) const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    /** Throws CException without the pin child. */
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    juce::Point<int> GetPopupPosition() const override;
    void UpdateViewFromModel(int paramId) override;

    void ForceLock(int on);
    void OpenOrClosePin(int open);

    SmartComponent* GetPin() const { return mPin; }
    SmartComponent* GetHoverOverlay() const { return mHoverOverlay; }
    bool IsForceLocked() const { return mForceLock; }
    bool IsPinHovered() const { return mHovered; }

private:
    bool HasLock() const { return ids[kLock] != -1; }
    float LockValue() const;
    bool HoverTest(juce::Point<int> mouse) const;
    void SetHover(bool hovered);
    void MovePinToMouse(juce::Point<int> mouse);
    void PlacePin();
    void ApplyReleaseRule();

    bool mJumpToMouse;
    bool mForceLock;
    SmartComponent* mPin = nullptr;
    SmartComponent* mHoverOverlay = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mPinGrabbed = false;
    bool mHovered = false;
};

} // namespace Corvane::JuceCorvaneLib
