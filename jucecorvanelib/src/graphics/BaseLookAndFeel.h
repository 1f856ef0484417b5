#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;

/** The GUI library's look and feel for the toolkit's standard components
    (popup menus, combo boxes, scroll bars, buttons, text editors, windows):
    the V3 look with the product's drawing, numeric and text settings that a
    look-and-feel description may change, the colours of the toolkit's colour
    ids, three fonts from the product's font files, the close-button glyphs
    and the glow helpers that widgets draw arcs and paths with.

    A widget with its own "lookandfeel" element owns a copy made with the
    copying constructor from the look and feel it would inherit.

    Files by duty: BaseLookAndFeel.cpp (construction, colours, settings,
    fonts), BaseLookAndFeelXml.cpp (descriptions), BaseLookAndFeelGlow.cpp
    (glow helpers), BaseLookAndFeelControls.cpp (scroll bars, buttons, text
    editors, trees, bubbles, alerts, combo boxes, sliders),
    BaseLookAndFeelMenus.cpp (popup menus), BaseLookAndFeelWindows.cpp
    (windows and tooltips).

    GUI (message) thread only. Not copyable. */
class BaseLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** Receives the colour entries of a description: (colour name, colour). */
    using ColourSetter = std::function<void(const std::string& name, juce::Colour colour)>;

    explicit BaseLookAndFeel(std::string name);
    /** A look and feel named `name` with the colours of the source for the
        inherited colour ids (opaque black where the source has none); from
        another BaseLookAndFeel also its settings, toggle-button flag and
        popup-menu font. */
    BaseLookAndFeel(std::string name, const juce::LookAndFeel& source);
    ~BaseLookAndFeel() override;

    //--- Look-and-feel descriptions (BaseLookAndFeelXml.cpp) -------------------
    /** Applies one "lookandfeel" element; here only the customisable colours
        may be set, and only on this look and feel's colour ids. True;
        failures throw CException. */
    virtual bool ReadLookAndFeelNode(const XmlNode* node, const BasicShared& shared);
    /** Applies the entries of the element in order (a null element does
        nothing), handing colour entries to setColour. Entries before a
        failing one stay applied. */
    virtual bool InitFromXML(const XmlNode* node, const BasicShared& shared, const ColourSetter& setColour);

    //--- Fonts (BaseLookAndFeel.cpp) -------------------------------------------
    /** The icon font; the toolkit font of height 15 when its file fails. */
    virtual juce::Font GetFontAwesomeFont();
    /** The text font at the point height "popupmenu-item-height"; the
        toolkit font at that point height when its file fails. */
    virtual juce::Font GetDefaultFont();
    /** The maker's font; its failures throw. */
    virtual juce::Font GetBrandFont();
    virtual void SetPopupMenuFont(const juce::Font& font);

    //--- Glow helpers (BaseLookAndFeelGlow.cpp) ---------------------------------
    /** The glow, then the path stroked with strokeThickness (mitred, butt). */
    virtual void DrawGlowingStroke(juce::Graphics& g, const juce::Path& path, float strokeThickness,
                                   float glowThickness, juce::Colour colour);
    /** The gradient glow, then the path stroked with the gradient. */
    virtual void DrawGlowingGradientStroke(juce::Graphics& g, const juce::Path& path, float strokeThickness,
                                           float glowThickness, const juce::ColourGradient& gradient);
    /** The glow, then the path stroked with the given stroke type. */
    virtual void DrawGlowingStrokeWithType(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                           juce::Colour colour, const juce::PathStrokeType& strokeType);
    /** The glow, then the path filled. */
    virtual void DrawGlowingFill(juce::Graphics& g, const juce::Path& path, float glowThickness, juce::Colour colour);
    /** Four strokes, wide and faint first, narrow and stronger last. */
    virtual void DrawGlow(juce::Graphics& g, const juce::Path& path, float glowThickness, juce::Colour colour);
    /** Four strokes with the gradient, narrow first, each pass fading the
        stops further. */
    virtual void DrawGradientGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                  juce::ColourGradient gradient);

    /** Gives the toolkit colour ids their built-in colours (named ones from
        the palette of ZColour). */
    virtual void ApplyColours();

    /** Reads the look-and-feel file an "xmlfile" entry names, if it is found
        in the resource folders. A file already being read (an include
        cycle) throws. */
    void LoadFromFile(const XmlNode* xmlfileNode, const BasicShared& shared, const ColourSetter& setColour);
    /** The popup-menu font becomes the default font with its height times scale. */
    void SetFontScale(float scale);

    const std::string& GetName() const { return mName; }
    /** Whether toggle buttons and tick boxes are drawn by the toolkit's V2 look. */
    bool UsesToolkitToggleButtons() const { return mUseToolkitToggleButtons; }
    /** A numeric setting; 0 for a name that is none. */
    float GetNumericConstant(std::string_view key) const;
    /** A text setting; "" for a name that is none. */
    std::string GetTextConstant(std::string_view key) const;

    //--- Scroll bars, buttons, editors, trees, bubbles, alerts, combo boxes,
    //    sliders (BaseLookAndFeelControls.cpp) ---------------------------------
    void drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isHighlighted, bool isDown) override;
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar& bar) override;
    int getDefaultScrollbarWidth() override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    /** A caret that blinks only while its text box has the focus. */
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;
    void drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour,
                                  bool isOpen, bool isMouseOver) override;
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& layout) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowFont() override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

    //--- Popup menus (BaseLookAndFeelMenus.cpp) ----------------------------------
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;

    //--- Windows and tooltips (BaseLookAndFeelWindows.cpp) ----------------------
    void drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    /** Draws nothing: the editor's tooltips are widgets of their own. */
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

protected:
    /** The colour setter of ReadLookAndFeelNode: one of the customisable
        names, applied to every colour id of that name. */
    void SetCustomisableColour(const std::string& name, juce::Colour colour);

private:
    /** The maker's font, or the toolkit's default when its file fails (for
        drawing, which must not throw). */
    juce::Font BrandFontOrDefault();
    /** Draws a glyph text of the maker's font, at the given height. */
    void DrawBrandGlyph(juce::Graphics& g, const juce::String& glyph, float height, juce::Rectangle<int> area,
                        juce::Justification justification);

    std::string mName;
    bool mUseToolkitToggleButtons = true;
    std::map<std::string, float, std::less<>> mNumericConstants;
    std::map<std::string, std::string, std::less<>> mTextConstants;
    juce::Font mPopupMenuFont;
    juce::DrawableText mCloseGlyph;
    juce::DrawableText mCloseGlyphOver;
    juce::DrawableText mCloseGlyphDown;
    /** The description files being read, outermost first (include cycles). */
    std::vector<std::string> mFilesBeingRead;

    JUCE_DECLARE_NON_COPYABLE(BaseLookAndFeel)
};

} // namespace Corvane::JuceCorvaneLib
