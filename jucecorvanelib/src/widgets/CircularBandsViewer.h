#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** N band levels ("Band0"…) drawn as a closed rounded outline around the
    centre, each band a direction whose value sets the outline's distance,
    filled with a radial gradient that follows the bands' average.

    Parameter changes and resizes rebuild the outline on the message thread
    into the published frame; RenderOpenGL draws its copy. */
class CircularBandsViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    static constexpr int kMinBands = 4;

    /** What one render draws. */
    struct Frame
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        float level = 0.0f;
        juce::Colour colour;
        Polyline outline;
        Polyline strip;
    };

    CircularBandsViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info, std::size_t bandCount, juce::Colour curveColour);

    /** "circular-bands-view": parameters, "nb-bands" (at least 4) and
        "curve-color" (on the element only). */
    static std::unique_ptr<CircularBandsViewer> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void UpdateChildrenBounds() override;
    void RenderOpenGL() override;
    /** The same fill and outline in software: the toolkit composes the
        painted components over the OpenGL pass, so over an opaque panel
        only this paint shows. */
    void Draw(juce::Graphics& g) override;

    /** Rebuilds outline, strip and level from the band values when dirty. */
    void BuildGeometry();

    std::size_t GetBandCount() const { return mBandAngles.size(); }
    const std::vector<float>& GetBandAngles() const { return mBandAngles; }
    juce::Colour GetCurveColour() const { return mCurveColour; }
    float GetLevel() const { return mLevel; }
    const Polyline& GetOutline() const { return mOutline; }
    bool IsGeometryDirty() const { return mGeometryDirty; }
    /** 4l³ below 0.5, else (l − 1)(2l − 2)² + 1. */
    static float EaseInOut(float level);
    /** A 0…1 factor as an alpha: rounded, 0 when not positive, 255 from 1 up. */
    static juce::uint8 AlphaOf(float factor);
    juce::uint8 GetOutlineAlpha() const { return AlphaOf(mLevel); }
    juce::uint8 GetOuterFillAlpha() const { return AlphaOf(EaseInOut(mLevel) * 0.8f); }
    juce::uint8 GetCentreFillAlpha() const { return AlphaOf(EaseInOut(mLevel) * 0.1f); }
    Frame GetPublishedFrame() const;

private:
    void Publish();

    juce::Colour mCurveColour;
    std::vector<float> mBandAngles;
    float mLevel = 0.0f;
    Polyline mOutline;
    Polyline mStrip;
    bool mGeometryDirty = false;

    mutable std::mutex mRenderLock;
    Frame mPublished;
    Frame mRenderFrame;
};

} // namespace Corvane::JuceCorvaneLib
