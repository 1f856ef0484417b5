#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/generalSliders/JoystickAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** An XY pad over two parameters ("joystick"): a drag moves X (the first)
    and Y (the second) together; the picture is one frame of an n × n grid
    chosen by the pair. A rotated pad maps drags and the grid through a turn
    of about 45 degrees about the centre. Message thread only. */
class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    Joystick(const std::string& name, const SJoystickAttribute& settings,
             DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~Joystick() override;

    /** Throws CException. */
    static std::unique_ptr<Joystick> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    static SJoystickAttribute ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context);

    /** A position in value space, changed in place. */
    virtual void TransformPosition(float& x, float& y) const;
    /** The 1-based frame of the grid for normalised values. */
    int GetFrameIndex(float x, float y) const;
    /** The plain value text of axis 0 (X) or 1 (Y). */
    std::string GetValueText(int index) const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void SizeToImage(const std::string& key) override;
    const AttributesDescription& GetAttributesDescription() const override;

    void UpdateViewFromModel(int paramId) override;
    std::string GetParamValueText(int paramId) const override;
    void AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override;

    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetFrameCount() const { return mFrameCount; }
    bool IsRotated() const { return mRotate; }
    const WrapperLib::ParamValueMapping& GetMappingX() const { return mMappingX; }
    const WrapperLib::ParamValueMapping& GetMappingY() const { return mMappingY; }

private:
    IParameterController& X() const;
    IParameterController& Y() const;
    bool IsIgnoringMouse() const { return !IsAllowed(); }
    bool IsAssigning();
    void RefreshFrame();

    int mFrameCount = 0;
    bool mRotate = false;
    float mDragBaseX = 0.5f;
    float mDragBaseY = 0.5f;
    int mCurrentFrame = 1;
    WrapperLib::ParamValueMapping mMappingX;
    WrapperLib::ParamValueMapping mMappingY;
};

} // namespace Corvane::JuceCorvaneLib
