#pragma once

#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The rotary knob: a parameter shown as an arc-shaped ring (track, value
    span, marker) around a centre disc that may carry a colour or gradient,
    noise, a shadow, three outlines, a needle or icon and a text. Angles are
    radians clockwise from 12 o'clock; a value v sits at
    v * (angle + left-angle) - left-angle.

    With a centre colour the knob has two mouse zones: the ring, whose
    gestures go to the parameter a feature claims, and the centre, which
    targets the main parameter.

    Sources: SoftKnob.cpp (construction, geometry, mouse, hit test, slots),
    SoftKnobAttributes.cpp (reading the XML, the descriptor),
    SoftKnobDrawing.cpp (the ring-arc primitive and the paint order),
    SoftKnobCenter.cpp (disc, outlines, shadow, needle, text),
    SoftKnobServices.cpp (what features draw and repaint through).
    GUI thread only. */
class SoftKnob : public ISlider
{
public:
    enum CenterLayer : std::int32_t
    {
        kUnderEverything = 0,
        kOverOutlines = 1,
        kOverOutlinesRing = 2
    };
    enum RingShadowPosition : std::int32_t
    {
        kShadowAll = 0,
        kShadowForeground = 1,
        kShadowBackground = 2
    };
    enum class MouseZone : std::int32_t
    {
        Center = 0,
        Ring = 1,
        None = 2
    };

    /** One centre outline's settings (inner, outer and extra share them). */
    struct CenterOutline
    {
        float width = 0.0f;
        juce::Colour colour{0x00FFFFFFu};
        juce::Colour hoverColour{0x00FFFFFFu};
        float contrast = 0.1f;
        bool gradient = false;
        bool gradientFollowValue = false;
        float gradientSize = 1.0f;
        float gradientAngle = 0.0f;
        juce::Colour gradientStartColour{0x00FFFFFFu};
        juce::Colour gradientEndColour{0x00FFFFFFu};
    };
    enum OutlineIndex : std::size_t
    {
        kInnerOutline = 0,
        kOuterOutline = 1,
        kExtraOutline = 2
    };

    /** How one ring arc is painted: a band [R * (k - w), R * k]. */
    struct RingArcStyle
    {
        juce::Colour colour;
        float k = 1.0f;
        float w = 0.0f;
        bool fill = true;
        float outlineThickness = 1.0f;
        float glow = 0.0f;
        bool clamp = true;
        const Gradient* gradient = nullptr;
        bool fit = false;
    };

    /** The sizes of the current paint, from the bounds and the hover state. */
    struct Geometry
    {
        juce::Point<float> centre;
        float halfSize = 0.0f;
        /** Outer radius R in pixels. */
        float radius = 0.0f;
        /** Ring band width t, a fraction of R. */
        float ring = 0.0f;
        /** Disc radius c, a fraction of R. */
        float centreSize = 0.0f;
    };

    static constexpr juce::uint32 kNotSet = 0x00FFFFFFu;

    SoftKnob(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
             const std::vector<int>& paramIds);
    ~SoftKnob() override;

    /** The "softknob" descriptor, built once. */
    static const AttributesDescription& KnobAttributesDescription();
    const AttributesDescription& GetViewAttributesDescription() const override;
    std::string GetViewName() const override { return "softknob"; }

    // -- Toolkit and widget overrides ------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool ViewHitTest(int x, int y) override;
    void DrawView(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;

    // -- Slider hooks ---------------------------------------------------------
    bool IsBipolar() const override { return mBipolar; }
    juce::Rectangle<float> GetValueMarkerBounds(float value, float size) const override;
    void DrawValueSpan(juce::Graphics& g, float start, float length, juce::Colour colour, juce::Colour overlay,
                       bool twoSided) override;
    void DrawHighlightedRegion(juce::Graphics& g, float from, float to, juce::Colour colour, juce::Colour overlay,
                               const HighlightRegionOptions& options) override;
    void DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                         int paramId) override;
    void RepaintValueMarkers(float a, float b) override;
    void RepaintValueSpan(const SliderValueRange& a, const SliderValueRange& b) override;
    void DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour, juce::Colour overlay,
                        int paramId) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool FeaturesHandleMouse() const override;
    bool IsFeatureHovered() const override;

    // -- The knob's own layers (SoftKnobDrawing.cpp, SoftKnobCenter.cpp) ---------
    virtual void DrawBackground(juce::Graphics& g);
    virtual void DrawCenter(juce::Graphics& g, bool centreHovered, bool enabled);
    virtual void DrawCenterText(juce::Graphics& g);
    virtual void DrawCenterOutlines(juce::Graphics& g, bool hovered, juce::Colour disc);
    virtual void DrawCenterShadow(juce::Graphics& g, bool hovered, juce::Colour disc);
    virtual void AddRingSegmentToPath(juce::Path& path, float x, float y, float width, float height, float from,
                                      float to, float innerProportion);
    virtual void DrawRingBackground(juce::Graphics& g);

    /** Every ring layer goes through here: an arc from f over s (negative s
        runs backwards). */
    void DrawRingArc(juce::Graphics& g, float from, float span, const RingArcStyle& style);

    // -- Geometry ------------------------------------------------------------------
    Geometry GetGeometry() const;
    float AngleOf(float value) const;
    float ClampAngle(float angle) const;
    juce::Point<float> PointAt(float angle, float radius) const;
    /** The two markers' repaint rectangles. */
    std::array<juce::Rectangle<int>, 2> GetValueMarkersRepaintArea(float a, float b) const;
    juce::Rectangle<int> GetValueSpanRepaintArea(const SliderValueRange& a, const SliderValueRange& b) const;
    /** The centre text's font at the height it is painted with. */
    juce::Font GetCenterTextPaintFont() const;

    // -- State ---------------------------------------------------------------------
    MouseZone GetMouseZone() const { return mMouseZone; }
    bool HasCenter() const { return mHasCenter; }
    void UpdateHasCenter();
    /** Hovered, or dragged. */
    bool CountsAsHovered() const;
    /** The painted parameter's displayed value clamped to [0, 1]. */
    float GetPaintedValue() const;
    /** The MIDI-assignment overlay colour of the painted parameter. */
    juce::Colour GetMidiOverlayColour();
    /** The component's hover overlay colour; transparent when none is set. */
    juce::Colour GetHoverOverlayColour() const;
    /** Colour with the disabled colour drawn over it while inactive. */
    juce::Colour WithDisabledColour(juce::Colour colour) const;
    bool IsFullCircle() const;

    /** A over B: B overlaid with A; a transparent A leaves B. */
    static juce::Colour Over(juce::Colour a, juce::Colour b);
    static bool IsNotSet(juce::Colour colour) { return colour.getARGB() == kNotSet; }

    // -- Attributes --------------------------------------------------------------------
    float mAngle = 2.670354f;
    float mLeftAngle = 2.670354f;
    float mRadius = 1.0f;
    float mHoverRadius = 1.0f;
    float mRingThickness = 0.4f;
    float mHoverRingThickness = 0.4f;
    float mInnerRingThickness = 0.133f;
    bool mRingGradientFit = true;
    Gradient mRingGradient;
    bool mRingRoundedCorners = false;
    float mRingOutlineThickness = 0.0f;
    bool mRingOutline3D = false;
    juce::Colour mRingOutlineColour{0xFF808080u};
    bool mRingDiscrete = false;
    std::int32_t mRingDiscreteNbValues = 0;
    float mRingDiscreteValuesRadius = 10.0f;
    juce::Colour mRingHoverColour{kNotSet};
    bool mHoverColourOnRing = true;
    bool mBipolar = false;
    bool mReverseRingDrawing = false;
    float mBackgroundSpanMin = 0.0f;
    float mBackgroundSpanMax = 1.0f;
    juce::Colour mMaxAngleColour{kNotSet};
    float mBipolarSideOpacity = 1.0f;
    std::int32_t mRingInnerShadowPosition = kShadowAll;
    std::int32_t mRingDropShadowPosition = kShadowAll;
    ShadowEffect mRingInnerShadow;
    ShadowEffect mRingDropShadow;

    bool mShowSpanOutline = false;
    float mSpanGlow = 0.0f;
    float mSpanHoverGlow = 0.0f;
    float mValueMarkerWidth = 0.03f;
    bool mValueMarkerRounded = false;

    float mCenterSize = 0.0f;
    float mHoverCenterSize = 0.0f;
    juce::Colour mCenterColour{kNotSet};
    juce::Colour mCenterHoverColour{kNotSet};
    bool mCenterGradientOn = false;
    Gradient mCenterGradient;
    bool mCenterNoise = false;
    float mCenterNoiseAlpha = 1.0f;
    bool mCenterShadow = false;
    bool mCenterHoverShadow = false;
    float mCenterShadowSize = 0.0f;
    juce::Colour mShadowColour{0x90000000u};
    juce::Colour mShadowHoverColour{0x90000000u};
    float mShadowOffsetXFactor = 4.0f;
    float mShadowOffsetYFactor = 4.0f;
    std::int32_t mCenterShadowPosition = kUnderEverything;
    std::int32_t mCenterPosition = kOverOutlinesRing;
    juce::Colour mBorderHoverColour{kNotSet};
    bool mFeaturesInterceptCenter = false;
    float mHittestRadius = 0.0f;

    std::array<CenterOutline, 3> mOutlines;

    juce::Colour mCenterValueColour{kNotSet};
    juce::Colour mCenterValueMinColour{kNotSet};
    juce::Colour mCenterValueMaxColour{kNotSet};
    float mCenterValueThickness = 0.2f;
    float mCenterValueWidth = 0.6f;
    float mCenterValueStart = 0.0f;
    bool mRoundedCenterValue = false;
    bool mCenterValueDisplayAsIcon = false;
    std::string mCenterValueIconText;
    juce::Colour mCenterValueIconColour{kNotSet};
    float mCenterValueIconSize = 20.0f;
    float mCenterValueIconPosition = 1.0f;
    ShadowEffect mCenterValueDropShadow;

    bool mCenterTextDisplay = false;
    std::string mCenterText;
    bool mCenterTextDisplayValue = false;
    bool mCenterTextValueUnitDisplay = false;
    bool mCenterTextValueDisplayMapping = true;
    bool mCenterTextAutoRotate = false;
    float mCenterTextSize = 20.0f;
    juce::Colour mCenterTextColour{0xFFFFFFFFu};
    std::string mCenterTextFont;

protected:
    /** The arc of the ring's middle line between two clamped value angles. */
    juce::Path MiddleLineArc(float from, float to) const;
    void DrawCenterOutline(juce::Graphics& g, const CenterOutline& outline, float widthFactor, juce::Colour base,
                           bool hovered);
    void DrawCenterValue(juce::Graphics& g, juce::Colour overlay);
    void DrawSpanOutlineArc(juce::Graphics& g, float from, float to, juce::Colour colour, float glow);
    void DrawRingShadow(juce::Graphics& g, const juce::Path& centreLine, float width, const ShadowEffect& shadow);
    /** The element name the messages start with. */
    const std::string& GetElementName() const { return mElementName; }

    MouseZone mMouseZone = MouseZone::None;
    bool mHasCenter = false;
    juce::Font mCenterTextFontObject;
    juce::Font mIconFont;
    std::string mElementName = "softknob";

private:
    void ReadRingAttributes(const XmlNode* node, const XmlNode* style, SShared& context);
    void ReadCenterAttributes(const XmlNode* node, const XmlNode* style, SShared& context);
    void ReadOutlineAndShadowAttributes(const XmlNode* node, const XmlNode* style, SShared& context);
    void ApplySizeRule();
    /** The fill of a ring arc from its gradient, fitted to a0 … a1 when asked. */
    juce::FillType RingFill(const RingArcStyle& style, float a0, float a1, float r, bool reversed,
                            juce::Rectangle<float> painted) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
