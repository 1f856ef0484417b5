#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/AxisLockedDrag.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/LogFrequencyRange.h"

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace juce
{
class OpenGLFrameBuffer;
class OpenGLShaderProgram;
} // namespace juce

/** OpenGL drawing helpers of the widgets that render with OpenGL (filter
    screens, curve and shape displays): bands, ellipses, rectangles and
    stencilled fills in the fixed-function pipeline, a curve drawn by a
    fragment shader in chunks, rendering into frame buffers, textured quads
    and the OpenGL error check. Every function runs on the thread rendering
    the component's OpenGL context, with that context current. Colours go to
    OpenGL as their four channels over 255. */
namespace Corvane::JuceCorvaneLib
{

using GLPaintCallback = std::function<void()>;
using GLUniformCallback = std::function<void(juce::OpenGLShaderProgram& program)>;

/** The band between two concentric arcs, colour 1 along arc 1 shading to
    colour 2 along arc 2. */
void GLFillBetweenCurves(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1, float radius2,
                         juce::Colour colour2, float startAngle, float endAngle);
/** A 3-pixel band along a polyline from the line colour to the shade colour. */
void GLDrawCurveShade(const Polyline& polyline, juce::Colour lineColour, juce::Colour shadeColour);
void GLStrokeEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour, float thickness);
void GLFillEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour);
void GLFillRect(juce::Rectangle<float> rectangle, juce::Colour colour);
/** Draws the vertices into the stencil buffer only, then runs paint where
    they cover the area an odd number of times. */
void GLDrawStencilled(const float* vertices, int count, int stride, const GLPaintCallback& paint,
                      unsigned primitive);
/** The polyline as a triangle fan in the stencil, then paint over it. */
void GLFillPointListWithStencil(const Polyline& polyline, const GLPaintCallback& paint);
/** Fills the outline (even-odd) with a quad over x 0 … width shading from
    the top colour at y top to the bottom colour at y bottom. */
void GLFillWithVerticalGradient(const Polyline& outline, float width, float top, juce::Colour topColour, float bottom,
                                juce::Colour bottomColour);
/** The vertices drawn as one triangle strip in the current colour. */
void GLDrawTriangleStrip(const Polyline& strip);
/** Draws a curve through the program's fragment shader, at most 64 points
    per quad: uniforms "segments" (128 floats: x, y pairs), "nb_segments",
    "width", "total_width", "offset_x", "height", "iter", then the callback's
    own. */
void DrawCurveWithShader(const juce::Point<float>* points, int count, float margin, juce::Point<float> size,
                         const GLUniformCallback& uniforms, juce::OpenGLShaderProgram& program);
/** The same, each pixel drawn once, by the first chunk that covers it
    (neighbouring chunks overlap); uses the stencil buffer. */
void DrawCurveWithShaderOncePerPixel(const juce::Point<float>* points, int count, float margin,
                                     juce::Point<float> size, const GLUniformCallback& uniforms,
                                     juce::OpenGLShaderProgram& program);
/** Projection x 0 … width, y 0 … height upwards, depth -depth … depth,
    identity model view, and source-over blending. */
void GLSetOrthoProjection(float width, float height, float depth);
/** Renders paint into the frame buffer (its whole area, blended, cleared
    first when a colour is given); state, matrix and the frame buffer bound
    before are restored after. */
void GLRenderIntoFrameBuffer(juce::OpenGLFrameBuffer* frameBuffer, const GLPaintCallback& paint,
                             std::optional<juce::Colour> clearColour = std::nullopt);
/** The texture over (0, 0, w, h) in a matching projection; rotate turns it
    by 180 degrees, clear clears the colour buffer first. */
void GLDrawTexturedQuad(unsigned textureId, juce::Point<float> size, bool rotate, bool clear);
/** Shades the inner edges of (0, 0, width, height) from black at alpha 153
    to transparent at depth. */
void GLDrawEdgeShade(float width, float height, float depth);
/** The same with side bands sideDepth wide and top and bottom bands
    edgeDepth high. */
void GLDrawEdgeShade(float width, float height, float sideDepth, float edgeDepth);

/** Logs every pending OpenGL error ("gui", warning): "[OpenGL Error] <code>:
    <name> at <this file>: 149". */
void CheckOpenGLErrors();
/** The same over another error source (0: no more errors). */
void CheckOpenGLErrors(const std::function<unsigned()>& nextError);

namespace DeclarativeUI
{
class UIBuilder;
}
class GlowRenderer;

/** The base of the screens that draw a filter's frequency response with
    OpenGL: two samples per pixel on a logarithmic frequency axis, a dB (or
    phase) axis, the curve with its fill, glow and inner shadows, and drags
    of cutoff (horizontal) and resonance (vertical) locked to one axis. A
    concrete screen gives its own parameter titles, the response at the
    sample frequencies and its reaction to its own parameters.

    Message thread only, except RenderOpenGL and OpenGLContextClosing (the
    view's OpenGL thread): the message thread builds the geometry and
    publishes it under the screen's lock, the frame draws its copy. */
class IFilterScreen : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlledWithParamList,
                      private juce::AsyncUpdater
{
public:
    /** Positions of the base's titles; a concrete screen's start at kFirstOwn. */
    enum Title : int
    {
        kCutoff,
        kCutoffCont,
        kResonance,
        kResonanceCont,
        kFirstOwn
    };

    /** info carries the concrete screen's titles; the base puts its four in
        front. */
    IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const DeclarativeUI::ParamListInfo& info);
    ~IFilterScreen() override;

    /** The attributes every screen shares; creators call it right after
        construction. Throws CException. */
    static void SetFilterScreenAttributes(IFilterScreen& screen, XmlNode& node, DeclarativeUI::UIBuilder& builder);

    /** The element's parameter declarations (under "param"). */
    static DeclarativeUI::ParamListInfo ReadParamList(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);
    static DeclarativeUI::IParameterControllerGenerator* GeneratorOf(DeclarativeUI::UIBuilder& builder);
    /** The creator most screens share: declarations, construction with
        them, then the shared attributes. */
    template <typename Screen, typename... Extra>
    static std::unique_ptr<Screen> CreateScreen(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder, Extra... extra)
    {
        auto screen = std::make_unique<Screen>(name, GeneratorOf(builder), ReadParamList(node, name, builder), extra...);
        SetFilterScreenAttributes(*screen, node, builder);
        return screen;
    }

    /** Fills values (as many as frequencies, all 0) in dB, or in radians
        after setting the show-phase flag. */
    virtual void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) = 0;
    /** A bound parameter other than the base's four; sets changed when the
        curve must be rebuilt. */
    virtual void OnParameterChanged(int paramId, bool& changed) = 0;
    /** -1 for no drag on that axis. */
    virtual int GetHorizontalDragParam() const { return ids[kCutoffCont]; }
    virtual int GetVerticalDragParam() const { return ids[kResonanceCont]; }

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    /** The curve, its fill and the 0 dB line in software too: the toolkit
        composes the painted components over the OpenGL pass, so over an
        opaque panel only this paint shows. */
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;
    void OpenGLContextClosing() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    /** Hidden mid-drag: the drag's gestures end and its later moves are
        ignored until the next press. */
    void NotifyVisibilityChanged(bool showing) override;

    /** Nothing when min is not below max or for (-80, 60). */
    void SetDbRange(float minimum, float maximum);
    /** Rebuilds the curve geometry from the response (message thread). */
    void BuildCurve();
    /** Rebuilds the geometry when needed and publishes the next frame
        (message thread); runs asynchronously after every change. */
    void UpdateFrame();
    /** Marks the curve dirty and schedules UpdateFrame. */
    void RequestCurveUpdate();

    /** The cutoff in Hz: its parameter's plain value times "cutoff-scale". */
    float GetCutoff() const { return mCutoff; }
    float GetCutoffScale() const { return mCutoffScale; }
    float GetResonance() const { return mResonance; }
    /** The resonance as a normalised value of its mapping. */
    float GetNormalisedResonance() const { return mResonanceMapping.PlainToNormalized(mResonance); }
    const WrapperLib::ParamValueMapping& GetCutoffMapping() const { return mCutoffMapping; }
    const WrapperLib::ParamValueMapping& GetResonanceMapping() const { return mResonanceMapping; }
    const WrapperLib::ParamValueMapping& GetDbMapping() const { return mDbMapping; }
    const LogFrequencyRange& GetFrequencyRange() const { return mRange; }
    const std::vector<float>& GetSampleFrequencies() const { return mFrequencies; }
    /** The curve's points: x the sample index, y pixels up from the bottom. */
    const Polyline& GetCurvePoints() const { return mPoints; }
    const Polyline& GetCurveStrip() const { return mCurveStrip; }
    const Polyline& GetGlowStrip() const { return mGlowStrip; }
    const Polyline& GetFillPolygon() const { return mFillPolygon; }
    /** The fill's colour: the alpha colour, or the curve colour when unset. */
    juce::Colour GetFillColour(juce::Colour curveColour) const;
    juce::Colour GetAlphaColour() const { return mAlphaColour; }
    bool IsCurveDirty() const { return mCurveDirty; }
    bool IsShowingPhase() const { return mShowPhase; }
    bool IsAdaptiveYAxis() const { return mAdaptiveYAxis; }
    void SetAdaptiveYAxis(bool on) { mAdaptiveYAxis = on; }
    void SetAdaptationPending() { mAdaptationPending = true; }
    bool IsBound(int title) const { return ids[static_cast<std::size_t>(title)] != -1; }
    const AxisLockedDrag& GetDrag() const { return mDrag; }
    bool IsDrawingGlow() const { return mDrawGlow; }
    bool IsDrawingShadows() const { return mDrawShadows; }
    float GetLineThickness() const { return mLineThickness; }
    float GetPrettyAlphaAmount() const { return mPrettyAlphaAmount; }
    /** Whether the glow's frame buffers are held (OpenGL thread, or once
        the context is gone). */
    bool HasGlowRenderer() const { return mGlow != nullptr; }

protected:
    void SetShowPhase(bool on) { mShowPhase = on; }
    /** The normalised value of a bound parameter. */
    float ValueOf(int paramId) const;
    int DiscreteIndexOf(int paramId) const;

private:
    struct FrameValues
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        float referenceY = 0.0f;
        float shadowDepth = 0.0f;
        float glowSigma = 0.0f;
        bool drawGlow = false;
        bool drawShadows = false;
        juce::Colour curve;
        juce::Colour reference;
        juce::Colour fill;
        juce::uint8 fillAlpha = 0;
    };
    struct Frame : FrameValues
    {
        Polyline curveStrip;
        Polyline glowStrip;
        Polyline fillPolygon;
    };

    void handleAsyncUpdate() override;
    juce::Colour CurveColour() const;
    juce::Colour ReferenceColour() const;
    void DrawFrame(const Frame& frame);

    bool mCurveDirty = false;
    std::vector<float> mFrequencies;
    float mCutoff = 1.0f;
    WrapperLib::ParamValueMapping mCutoffMapping;
    float mCutoffScale = 1.0f;
    float mResonance = 1.0f;
    WrapperLib::ParamValueMapping mResonanceMapping;
    Polyline mPoints;
    Polyline mCurveStrip;
    Polyline mGlowStrip;
    Polyline mFillPolygon;
    juce::Colour mAlphaColour{0x00FFFFFFu};
    WrapperLib::ParamValueMapping mDbMapping;
    WrapperLib::ParamValueMapping mPhaseMapping;
    bool mAdaptiveYAxis = false;
    float mAdaptiveTop = 60.0f;
    bool mAdaptationPending = true;
    bool mShowPhase = false;
    LogFrequencyRange mRange;
    AxisLockedDrag mDrag;
    bool mPressed = false;
    bool mDrawShadows = false;
    bool mDrawGlow = false;
    float mLineThickness = 4.0f;
    float mPrettyAlphaAmount = 0.4f;

    std::mutex mRenderLock;
    Frame mPublished;

    // OpenGL thread.
    Frame mFrame;
    std::unique_ptr<GlowRenderer> mGlow;
};

} // namespace Corvane::JuceCorvaneLib
