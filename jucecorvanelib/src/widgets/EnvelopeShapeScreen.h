#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/AxisLockedDrag.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The shared design of the grain and trance-gate shape screens: one shape
    of a fixed set, chosen through a shape order by "env-type" and bent by
    "env-param", drawn with OpenGL as a thick line over a gradient fill; a
    vertical drag writes "env-param-cont". A derived screen gives its shapes
    and constants.

    Message thread only, except RenderOpenGL (the view's OpenGL thread),
    which draws a copy of the geometry published under the screen's lock. */
class EnvelopeShapeScreen : public DeclarativeUI::SmartComponent,
                            public DeclarativeUI::IViewControlledWithParamList,
                            private juce::AsyncUpdater
{
public:
    enum Title : int
    {
        kEnvType,
        kEnvParam,
        kEnvParamCont
    };

    ~EnvelopeShapeScreen() override;

    /** The "shape-order" attribute: 1 to maxEntries numbers. Throws the
        error text followed by maxEntries and the attribute's rule, located
        at the creator; empty when the attribute is absent. */
    static std::vector<int> ReadShapeOrder(XmlNode& node, DeclarativeUI::SShared& context, int maxEntries,
                                           const std::string& error, const char* location);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics&) override {}
    void RenderOpenGL() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    /** The points, the line strip and the fill outline (message thread). */
    void BuildGeometry();
    /** Rebuilds the geometry when dirty and publishes the next frame. */
    void UpdateFrame();

    /** The value of a shape at c (0 … 1) of the shape's width, at pixel i. */
    virtual float ShapeValue(int shape, float c, int i) const = 0;

    float GetEnvParam() const { return mEnvParam; }
    int GetShapeIndex() const { return mShapeIndex; }
    const std::vector<int>& GetShapeOrder() const { return mShapeOrder; }
    float GetCurveOffset() const { return mCurveOffset; }
    float GetCurveRange() const { return mCurveRange; }
    float GetCurveStart() const { return mCurveStart; }
    float GetCurveWidth() const { return mCurveWidth; }
    const Polyline& GetPoints() const { return mPoints; }
    const Polyline& GetLineStrip() const { return mLineStrip; }
    const Polyline& GetFillOutline() const { return mFillOutline; }
    bool IsCurveDirty() const { return mCurveDirty; }

protected:
    EnvelopeShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder, int fillAlpha);

    /** The vertical layout: value 0 at the offset, value 1 range above it. */
    virtual void LayOutVertically() = 0;
    void SetVerticalLayout(float offset, float range)
    {
        mCurveOffset = offset;
        mCurveRange = range;
    }

private:
    struct Frame
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        juce::Colour colour;
        Polyline lineStrip;
        Polyline fillOutline;
    };

    void handleAsyncUpdate() override;

    float mEnvParam = 0.0f;
    int mShapeIndex = 0;
    std::vector<int> mShapeOrder;
    int mFillAlpha = 0;
    float mCurveOffset = 0.0f;
    float mCurveRange = 0.0f;
    float mCurveStart = 0.0f;
    float mCurveWidth = 0.0f;
    Polyline mPoints;
    Polyline mLineStrip;
    Polyline mFillOutline;
    bool mCurveDirty = false;
    AxisLockedDrag mDrag;

    std::mutex mRenderLock;
    Frame mPublished;
    // OpenGL thread.
    Frame mFrame;
};

} // namespace Corvane::JuceCorvaneLib
