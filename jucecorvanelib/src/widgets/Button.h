#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/IconAttributes.h"
#include "jucecorvanelib/src/widgets/ImageAlphaMask.h"
#include "jucecorvanelib/src/widgets/SwitchAttributes.h"
#include "jucecorvanelib/src/widgets/ToggleAttributes.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The general push and toggle button of the declarative GUI: state images
    and texts, per-state colours, an icon glyph, a switch knob, toggle
    signals and slots. Base of the button-like widgets.

    Sources: Button.cpp (state, signals, slots, mouse), ButtonDrawing.cpp
    (painting, hit test, icon layout, switch), ButtonAttributes.cpp (readers,
    appliers, the attribute description). GUI thread only. */
class Button : public ButtonBase
{
public:
    /** The toggle signals, in registration order. */
    enum SignalId : int
    {
        kToggleStateChanged,
        kToggleStateChangedInverted,
        kToggleOn,
        kToggleOff,
        kToggleStatus,
        kToggleStatusInverted,
        kSignalCount
    };

    /** Announces itself as a push button; press clicks it. */
    class ButtonAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit ButtonAH(Button& button);

    private:
        Button* mButton;
    };

    Button(const std::string& name, bool toggleable);
    ~Button() override;

    // -- Toolkit and widget-base overrides ---------------------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void enablementChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void DrawDisabledOverlay(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    using SmartComponent::GetCurrentDrawable;
    ZDrawable& GetCurrentDrawable() override;
    bool GetToggleState() const override { return mState; }
    void SetToggleState(bool on) override;
    virtual juce::Image GetStateImage(bool on) const;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;
    static const AttributesDescription& ButtonDescription();

    // -- State colours and icon ---------------------------------------------------
    void UpdateTextColourForState(bool on);
    void UpdateBorderColourForState(bool on);
    void ApplyToggleColour(juce::Colour colour);
    /** The text colour of the on or off state, shown at once in that state. */
    void SetStateTextColour(bool active, juce::Colour colour);
    /** The background colour of the off state. */
    void SetNormalColour(juce::Colour colour);
    void SetHoverTextColour(juce::Colour colour) { mTextHover = colour; }
    /** Per-state colours: off, on, hovered and hovered-on. An unset on
        colour follows the off one. */
    void SetStateTextColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn);
    void SetStateBackgroundColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn);
    void SetStateBorderColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn);
    void SetOnTextColour(juce::Colour colour);
    void SetOffTextColour(juce::Colour colour);
    /** The icon glyph; an empty text hides the icon. */
    void SetIconText(const std::string& text);
    juce::Colour GetHoverTextColour() const { return mTextHover; }
    juce::Colour GetOffTextColour() const { return mTextInactive; }
    void UpdateIconLayout();
    bool IsToggleable() const { return mToggleable; }
    void SetToggleable(bool toggleable) { mToggleable = toggleable; }
    const IconAttributes& GetIconAttributes() const { return mIcon; }
    const SwitchAttributes& GetSwitchAttributes() const { return mSwitch; }
    void SetSwitchAttributes(const SwitchAttributes& attributes) { mSwitch = attributes; }
    void SetIconFontFollowsWidth(bool follows) { mIconFontFollowsWidth = follows; }
    /** The icon font now in use (its height is the laid-out size). */
    const juce::Font& GetIconFont() const { return mIcon.font; }

    // -- Readers and appliers (ButtonAttributes.cpp) -------------------------------
    static ToggleAttributes GetToggleAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    void SetToggleAttributes(const ToggleAttributes& attributes);
    static IconAttributes GetIconAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    void SetIconAttributes(const IconAttributes& attributes);
    static void GetSwitchAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder, SwitchAttributes& attributes);

public:
    /** A switch knob of that size is a circle under that corner size. */
    static bool IsCircularKnob(float width, float height, float cornerSize)
    {
        return width == height && width <= 2.0f * cornerSize;
    }

protected:
    /** Paints the image stretched over the component (or an SVG of its
        name), then the drawable, the icon and the switch. */
    void DrawStateImage(juce::Graphics& g, const juce::Image& image);
    void DrawIcon(juce::Graphics& g);
    void DrawSwitch(juce::Graphics& g);
    bool HasSvgHoverImage() const;
    /** The image key of a state: hover variants when hovered. */
    std::string StateImageKey(bool on) const;
    bool ClickFilterPasses(const juce::MouseEvent& e) const;
    bool HoverImageDiffers() const;
    void Emit(SignalId id);
    void Emit(SignalId id, int value);
    void ApplyHoverColour(juce::Colour colour);
    void SetActiveText(const std::string& text);
    void SetInactiveText(const std::string& text);
    juce::Rectangle<float> IconBox() const;
    juce::Colour IconColour() const;
    /** The glow strokes around the glyph outline, rendered once per look
        (outline, colour, size, pixel scale) and drawn as one image. */
    void DrawIconGlow(juce::Graphics& g, const juce::Path& glyphs, juce::Colour colour);

    bool mToggleable;
    bool mState = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    bool mTextColoursSet = false;
    juce::Colour mTextInactive{0x00FFFFFFu};
    juce::Colour mTextActive{0x00FFFFFFu};
    juce::Colour mTextHover{0x00FFFFFFu};
    juce::Colour mTextHoverActive{0x00FFFFFFu};
    bool mBackgroundColoursSet = false;
    bool mBorderColoursSet = false;
    juce::Colour mBackgroundActive{0x00FFFFFFu};
    juce::Colour mBackgroundInactive{0};
    juce::Colour mForegroundEnabled{0};
    juce::Colour mBorderActive{0x00FFFFFFu};
    juce::Colour mBorderInactive{0};
    juce::Colour mBorderHover{0x00FFFFFFu};
    juce::Colour mBorderHoverActive{0x00FFFFFFu};
    juce::Colour mSavedInactiveHover{0x00FFFFFFu};
    bool mHoverColourSaved = false;
    juce::Colour mHoverActive{0x00FFFFFFu};
    std::string mActiveText;
    std::string mInactiveText;
    std::string mActiveIconText;
    std::string mInactiveIconText;
    std::string mHoverText;
    bool mTextGlowActive = false;
    IconAttributes mIcon;
    bool mIconFontFollowsWidth = true;
    SwitchAttributes mSwitch;
    struct GlowCache
    {
        juce::Image image;
        juce::Rectangle<float> outline;
        juce::uint32 colour = 0;
        int width = 0;
        int height = 0;
        float scale = 0.0f;
        std::string text;
    };
    GlowCache mGlowCache;
    /** A mouse button went down on the button and is not released yet. */
    bool mMouseHeld = false;
    /** The alpha of the state images, read once per image. */
    ImageAlphaMask mHitAlpha;
    ImageAlphaMask mDrawnAlpha;
    std::vector<std::pair<bool, bool>> mEffectStates;

private:
    std::array<std::unique_ptr<boost::signals2::signal<void()>>, kSignalCount> mVoidSignals;
    std::array<std::unique_ptr<boost::signals2::signal<void(int)>>, kSignalCount> mIntSignals;
};

} // namespace Corvane::JuceCorvaneLib
