#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class FeatureAttributeReader;

enum class FaderShape : std::int32_t
{
    Rectangle = 0,
    Circle = 1,
    MoustacheBox = 2
};

/** A draggable handle drawn over the slider's view at the painted value:
    an image (with hover and disabled variants) or a rectangle, circle or
    moustache box with colours, border, shadow, glow, text and arrow icons.
    A press beside it can jump there, the hit test can be limited to it,
    and the value popup can follow it.

    Sources: WithFader.cpp (attributes, slots, descriptor),
    WithFaderDrawing.cpp (drawing), WithFaderMouse.cpp (hit test, mouse,
    sensitivity, popup). GUI thread only. */
class WithFader : public SliderFeature
{
public:
    static constexpr const char* kImageKey = "fader-image";
    static constexpr const char* kHoverImageKey = "fader-image-hover";
    static constexpr const char* kDisabledImageKey = "fader-image-disabled";

    WithFader();
    ~WithFader() override;

    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    void Draw(juce::Graphics& g) override;
    bool HitTest(int x, int y) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    float GetDragSensitivity(const juce::MouseEvent& event, int paramId) override;
    juce::Point<int> GetPopupPosition() const override;

    static void Describe(AttributesDescription& description, std::size_t position);
    static FaderShape ParseShape(const std::string& text, const std::string& name);

    /** Steps 6 to 13 of the drawing: the shape at r with colour c (image
        variants aside), its shadow, glow, fill, border, veil and text. */
    void DrawShape(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c);

    std::int32_t mShape = static_cast<std::int32_t>(FaderShape::Rectangle);
    float mFaderSize = 0.0f;
    float mHoverSizeRatio = 1.0f;
    float mMoustacheBoxExternalSize = 0.0f;
    juce::Colour mFaderColor{0x00000000u};
    juce::Colour mFaderHoverColor{0x00000000u};
    juce::Colour mBorderColor{0x00000000u};
    juce::Colour mHoverBorderColor{0x00000000u};
    bool mGlow = false;
    float mGlowSize = 17.0f;
    float mCornersSize = 0.0f;
    std::int32_t mPaddingWidth = 0;
    std::int32_t mPaddingHeight = 0;
    juce::Colour mShadowColor{0xFF000000u};
    float mShadowSize = 0.0f;
    float mShadowX = 0.0f;
    float mShadowY = 0.0f;
    float mBorderThickness = 0.0f;
    float mHoverBorderThickness = 0.0f;
    bool mJumpToMouse = true;
    bool mWithText = false;
    bool mWithStaticText = false;
    bool mEnableHitTest = false;
    float mHitBoxExpand = 0.0f;
    std::int32_t mSavedDragReleasePos = 0;
    bool mForceDragReleasePos = false;
    bool mDisplayArrows = false;
    bool mDisplayArrowsHoverOnly = false;
    juce::Font mArrowsFont;
    float mArrowsSize = 15.0f;
    juce::Colour mArrowsColor{0xFFFFFFFFu};
    std::string mArrowNextIcon;
    std::string mArrowPrevIcon;
    float mArrowsSpacing = 0.0f;
    bool mTooltipTracking = false;

protected:
    /** The painted parameter's displayed value. */
    float PaintedValue() const;
    bool Hovered() const;
    /** Hovered and the view does not claim the pointer for itself. */
    bool HoverVariantsApply() const;
    /** The fader length along the travel, hover and drag included. */
    float EffectiveSize() const;
    juce::Colour CurrentColour() const;
    /** The hit and jump rectangle for a value. */
    juce::Rectangle<float> HitRectangle(float value) const;

private:
    void RegisterSlots();
    void ReadArrowAttributes(const FeatureAttributeReader& reader);
    void ValidateMainImage(const std::string& text, const std::string& name);
    void ValidateStateImage(const std::string& key, const std::string& text, const std::string& mainText,
                            const std::string& name);
    void CheckImageSize(const std::string& key, const std::string& text, int width, int height) const;
    void DrawImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> r, bool withVeil);
    void DrawArrows(juce::Graphics& g, juce::Rectangle<float> r);
    void SetImageChecked(const std::string& key, const std::string& text);

    std::string mComponentName;
    std::string mMainImageText;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
