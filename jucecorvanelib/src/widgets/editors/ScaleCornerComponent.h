#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/editors/CornerSizeLimits.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class IWindowResizer;
class UIBuilder;
} // namespace DeclarativeUI

/** The corner ("scalecornercomponent") that scales the whole GUI: dragging
    resizes its parent with the parent's aspect ratio between the minimum
    scale and full size; releasing picks the declared resolution nearest to
    the size reached. Keeps itself at the parent's bottom-right corner.
    Message thread only. */
class ScaleCornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    ScaleCornerComponent(const std::string& name, DeclarativeUI::UIBuilder* builder, float minScale,
                         std::vector<std::string> resizerNames);
    ~ScaleCornerComponent() override;

    /** The "scalecornercomponent" element. Throws CException. */
    static std::unique_ptr<ScaleCornerComponent> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

    void SetDisplayAreas(CornerSizeLimits::DisplayAreas areas) { mDisplayAreas = std::move(areas); }
    /** The initial width plus the width every attached resizer that is on adds. */
    float GetReferenceWidth() const;
    const CornerSizeLimits& GetLimits() const { return mLimits; }
    float GetInitialParentWidth() const { return mInitialWidth; }

private:
    void SuspendRendering(bool suspend);

    juce::Rectangle<float> mStartBounds;
    float mInitialWidth = 0.0f;
    float mMinScale;
    CornerSizeLimits mLimits;
    DeclarativeUI::UIBuilder* mBuilder;
    std::vector<DeclarativeUI::IWindowResizer*> mResizers;
    std::vector<std::string> mResizerNames;
    juce::Component::SafePointer<juce::Component> mListenedParent;
    CornerSizeLimits::DisplayAreas mDisplayAreas = &CornerSizeLimits::DesktopAreas;
};

} // namespace Corvane::JuceCorvaneLib
