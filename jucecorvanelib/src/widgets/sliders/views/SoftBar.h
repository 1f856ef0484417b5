#pragma once

#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The bar view: a rounded bar filled from one end (or from the centre when
    bipolar) with centre line, border, shadows, hover colours and the MIDI
    and disabled overlays. Features draw spans, markers, outlined regions
    and faded ranges through the slider hooks, measured on the bar. It also
    tracks which element the pointer is on, so that the bar itself and the
    main value's handle act on the main parameter even where a feature
    claims the pointer.

    Sources: SoftBar.cpp (attributes, geometry, hover, slots),
    SoftBarDrawing.cpp (the bar and the feature hooks). GUI thread only. */
class SoftBar : public ISlider
{
public:
    enum class HoverState : std::int32_t
    {
        None = 0,
        Main = 1,
        Feature = 2
    };
    enum ShadowPosition : std::int32_t
    {
        kShadowAll = 0,
        kShadowForeground = 1,
        kShadowBackground = 2
    };
    /** The colour that counts as not given. */
    static constexpr juce::uint32 kUnset = 0x00FFFFFFu;

    SoftBar(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
            const std::vector<int>& paramIds);

    static const AttributesDescription& Description();
    const AttributesDescription& GetViewAttributesDescription() const override { return Description(); }
    std::string GetViewName() const override { return "softbar"; }
    /** "all", "foreground", "background"; else "<tag>: unknown shadow
        position : '<text>'". */
    static ShadowPosition ParseShadowPosition(std::string_view text, std::string_view tagName);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void DrawView(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;

    bool IsBipolar() const override { return mBipolar; }
    juce::Rectangle<float> GetValueMarkerBounds(float value, float thickness) const override;
    void DrawValueSpan(juce::Graphics& g, float start, float length, juce::Colour colour, juce::Colour overlay,
                       bool mirrored) override;
    void DrawHighlightedRegion(juce::Graphics& g, float from, float to, juce::Colour colour, juce::Colour overlay,
                               const HighlightRegionOptions& options) override;
    void DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                         int paramId) override;
    void RepaintValueMarkers(float a, float b) override;
    void DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour, juce::Colour overlay,
                        int paramId) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool IsFeatureHovered() const override { return mHoverState == HoverState::Feature; }

    /** The bar rectangle B inside the component. */
    juce::Rectangle<float> GetBarBounds() const;
    HoverState GetHoverState() const { return mHoverState; }
    /** Replaces the stops of the foreground's own gradient; a text that does
        not parse is logged and changes nothing. */
    void SetForegroundGradientColour(const std::string& text);

    HoverState mHoverState = HoverState::None;
    float mInnerWidth = 1.0f;
    float mInnerHeight = 1.0f;
    float mSpanThickness = 1.0f;
    float mSpanGap = 0.0f;
    float mMarkerSize = 1.0f;
    float mMainParamHandleSize = 0.0f;
    bool mBipolar = false;
    bool mBipolarEqualThickness = false;
    bool mShowSpanOutline = false;
    bool mFullPosition = true;
    juce::Colour mBarHoverColour{kUnset};
    juce::Colour mCenterColour{kUnset};
    bool mInnerCenter = false;
    float mCenterThickness = 1.0f;
    juce::Colour mBorderHoverColour{kUnset};
    std::int32_t mHoverBehavior = 0;
    bool mReverseBarDrawing = false;
    const SShared* mContext = nullptr;
    ShadowEffect mInnerShadow;
    ShadowEffect mDropShadow;
    std::int32_t mInnerShadowPosition = kShadowAll;
    std::int32_t mDropShadowPosition = kShadowAll;

private:
    bool IsHorizontal() const { return mHorizontal == 1; }
    /** Fills r with the current fill, then its shadows where they apply. */
    void FillBarRect(juce::Graphics& g, juce::Rectangle<float> r, float corner, bool span) const;
    void DrawBarShadow(juce::Graphics& g, juce::Rectangle<float> r, float corner, const ShadowEffect& shadow) const;
    void DrawSpanPart(juce::Graphics& g, float start, float length, float thickness) const;
    void DrawSpanOutline(juce::Graphics& g, float start, float length) const;
    juce::Rectangle<float> MarkerRect(float value) const;
    void UpdateCursor();
    /** The value span's paint: gradient, fade or plain colour. */
    void SetValueFill(juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> bar) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
