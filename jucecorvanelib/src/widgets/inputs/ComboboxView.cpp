/*
 * Paints one line of text with a drop-down glyph beside it and keeps the two apart. Attributes
 * read from XML pass through SetUpDropDown into the glyph fields, which the layout, the glyph's
 * bounds and Draw then read. New text, loaded children and changed bounds each rerun
 * UpdateDropDownLayout, which starts from the text bounds saved at the first layout. A negative
 * glyph size means "as tall as the component"; layout, bounds and Draw each test for it
 * separately, so they must change together.
 */
#include "jucecorvanelib/src/widgets/inputs/ComboboxView.h"

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// U+E908, the drop-down arrow of the product's icon font.
constexpr const char* kDefaultDropDownIcon = "\xEE\xA4\x88";

} // namespace

ComboboxView::ComboboxView(const std::string& name) : SmartComponent(name) {}

// The glyph settings are read only when "display-drop-down" is present. Without it the glyph
// fields keep their current values, and the unset hover colour requests no repaints.
void ComboboxView::SetComboboxViewAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    // -1 stands for no limit; SetDisplayedText tests for exactly this value.
    mNbCharMax = r.Int("nb-char-max", -1);
    mDefaultText = r.Text("default-text");
    mTextDisplayed = r.Bool("text-displayed", true);
    if (!r.Has("display-drop-down"))
        return;
    const bool display = r.Bool("display-drop-down", false);
    const std::string icon = r.Text("custom-dropdown-icon", kDefaultDropDownIcon);
    const int offsetX = r.Int("dropdown-icon-offset-x", 0);
    const int offsetY = r.Int("dropdown-icon-offset-y", 0);
    // The negative default makes the glyph follow the component's height instead of a fixed,
    // scaled size.
    const float size = r.Float("drop-down-size", -1.0f);
    const juce::Font font =
        ZFont::GetInstance().GetFont(r.Text("drop-down-font", LookAndFeelNames::kMakerFontFile));
    const bool responsive = r.Bool("responsive-drop-down", false);
    // A missing colour becomes the unset marker, which Draw skips in favour of the text's own
    // colour.
    const juce::Colour colour = r.Colour("drop-down-color").value_or(juce::Colour(kUnsetColourArgb));
    const bool onLeft = r.Bool("drop-down-on-left", false);
    const juce::Colour hover = r.Colour("drop-down-hover-color").value_or(juce::Colour(kUnsetColourArgb));
    // Hovering changes the picture only when a hover colour exists, so repaints on mouse activity
    // are requested just for that case.
    if (IsSetColour(hover))
        SetRepaintsOnMouseActivity(true);
    SetUpDropDown(display, colour, hover, font, icon, size, responsive, offsetX, offsetY, onLeft);
}

void ComboboxView::SetUpDropDown(bool display, juce::Colour colour, juce::Colour hoverColour, const juce::Font& font,
                                 const std::string& icon, float size, bool responsive, int offsetX, int offsetY,
                                 bool onLeft)
{
    mDisplayDropDown = display;
    mDropDownColour = colour;
    mDropDownHoverColour = hoverColour;
    mDropDownFont = font;
    mDropDownIcon = icon;
    mDropDownSize = size;
    mResponsiveDropDown = responsive;
    mDropDownOffsetX = offsetX;
    mDropDownOffsetY = offsetY;
    mDropDownOnLeft = onLeft;
    // A long text ends in an ellipsis before the glyph.
    if (display)
        GetTextDrawable().SetEllipsize(true);
    // Only the horizontal offset conflicts with a responsive glyph, because both decide x; a
    // vertical offset may be combined with it. The check comes last, so the fields are already
    // stored when it throws.
    if (responsive && offsetX != 0)
        CORVANE_THROW("Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component " +
                      getName().toStdString());
}

// Takes the glyph's strip off the text's width. With width 120, height 20, scale 1, offset 5, no
// fixed size and text starting at x 0, the strip is 25 and the text gets 95; with the glyph on the
// left the text also starts at 25.
void ComboboxView::UpdateDropDownLayout()
{
    if (!mDisplayDropDown)
        return;
    TextDrawable& text = GetTextDrawable();
    // Saved once, before SetBounds below overwrites the text's bounds. Reading them again at each
    // layout would narrow the text further every time.
    if (!mTextBase)
        mTextBase = text.FindRelativeBounds();
    // The saved fractions are multiplied by the current reference, so the text follows a resized
    // component.
    const juce::Rectangle<float> reference = text.FindReferenceBounds();
    const float x = mTextBase->getX() * reference.getWidth();
    const float y = mTextBase->getY() * reference.getHeight();
    const float h = mTextBase->getHeight() * reference.getHeight();
    const float scale = GetScale();
    const float reserved = mDropDownSize < 0.0f ? static_cast<float>(getHeight()) + scale * mDropDownOffsetX
                                                : scale * (mDropDownOffsetX + mDropDownSize);
    // Clamped at zero, since a component narrower than the strip would otherwise give a negative
    // width.
    const float w = std::max(0.0f, static_cast<float>(getWidth() - static_cast<int>(reserved)) - x);
    text.SetBounds({mDropDownOnLeft ? x + static_cast<float>(static_cast<int>(reserved)) : x, y, w, h});
}

void ComboboxView::SetDisplayedText(const std::string& text)
{
    std::string cut = text;
    // A limit of 5 turns "Sawtooth" into "Sawto". Negative limits other than -1 are clamped to 0
    // and leave an empty text.
    if (mNbCharMax != -1 && cut.size() > static_cast<std::size_t>(std::max(mNbCharMax, 0)))
        cut.resize(static_cast<std::size_t>(std::max(mNbCharMax, 0)));
    // A non-empty default text replaces the value on screen, but the signal below still carries
    // the cut value, even when no text is displayed.
    if (mTextDisplayed)
        ZDrawable::SetText(mDefaultText.empty() ? cut : mDefaultText);
    UpdateDropDownLayout();
    // A listener may delete this component while the signal runs, so the pointer is tested before
    // any member is used again.
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kTextChanged, cut);
    if (self == nullptr)
        return;
    Repaint();
}

void ComboboxView::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    if (IsSetColour(mDropDownHoverColour))
        Repaint();
}

void ComboboxView::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    if (!IsDisabled() && IsSetColour(mDropDownHoverColour))
        Repaint();
}

juce::Font ComboboxView::IconFont(float height) const
{
    return mDropDownFont.withPointHeight(height);
}

// Computes the glyph's box from the same size and offset rules as the layout. Its width is the
// larger of glyph height and glyph width, so a wide glyph is not squeezed into a square.
juce::Rectangle<int> ComboboxView::GetDropDownIconBounds() const
{
    const float scale = GetScale();
    const float h = mDropDownSize < 0.0f ? static_cast<float>(getHeight()) : scale * mDropDownSize;
    const juce::Font font = IconFont(h);
    const float w = font.getStringWidthFloat(juce::String::fromUTF8(mDropDownIcon.c_str()));
    const float box = std::max(h, w);
    int x = mDropDownOnLeft ? static_cast<int>(scale * mDropDownOffsetX)
                            : getWidth() - static_cast<int>(scale * mDropDownOffsetX + box);
    // A responsive glyph moves towards the text, half a box away from it. With width 120, box 20
    // and text ending at 40, x is min(100, 50) = 50. On the left, 1.5 boxes cover the glyph and
    // its gap. Min and max stop it from passing the outer position.
    if (mResponsiveDropDown)
    {
        const TextDrawable& text = GetTextDrawable();
        const juce::Rectangle<float> arranged = text.GetTextBounds(text.GetDisplayedText(), true);
        // With no visible text there is nothing to follow, and the glyph stays at its outer
        // position.
        if (!arranged.isEmpty())
            x = mDropDownOnLeft ? std::max(x, static_cast<int>(arranged.getX() - 1.5f * box))
                                : std::min(x, static_cast<int>(arranged.getRight() + 0.5f * box));
    }
    return {x, static_cast<int>(scale * mDropDownOffsetY), static_cast<int>(box), getHeight()};
}

void ComboboxView::Draw(juce::Graphics& g)
{
    // The order is the stacking order: base look, glyph, the subclass's overlay, then the disabled
    // overlay on top of everything.
    SmartComponent::Draw(g);
    if (mDisplayDropDown)
    {
        const float h = mDropDownSize < 0.0f ? static_cast<float>(getHeight()) : GetScale() * mDropDownSize;
        juce::Colour colour = GetTextDrawable().GetInheritedTextColour();
        // The hover colour wins over the glyph's own colour, which wins over the inherited text
        // colour.
        if (IsHovered() && IsSetColour(mDropDownHoverColour))
            colour = mDropDownHoverColour;
        else if (IsSetColour(mDropDownColour))
            colour = mDropDownColour;
        g.setColour(colour);
        g.setFont(IconFont(h));
        g.drawText(juce::String::fromUTF8(mDropDownIcon.c_str()), GetDropDownIconBounds(), juce::Justification(1),
                   false);
    }
    PaintOverlay(g);
    DrawDisabledOverlay(g);
}

void ComboboxView::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    UpdateDropDownLayout();
}

void ComboboxView::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateDropDownLayout();
}

// The base class handles the attributes first, because the comparison below needs the normal and
// hover text colours it has set.
void ComboboxView::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    SmartComponent::SetAttributes(node, styleNode, context);
    if (node == nullptr || context == nullptr)
        return;
    const XmlAttribute* attribute = XMLUtils::FindAttribute("text-color-hover", node, styleNode);
    if (attribute == nullptr)
        return;
    const juce::Colour hover = ZColour::GetColourFromAttribute(attribute, *context);
    // A style that already gives a distinct hover text colour keeps it.
    if (IsSetColour(hover) && GetHoverDrawable().GetTextDrawable().GetInheritedTextColour() ==
                            GetTextDrawable().GetInheritedTextColour())
    {
        GetHoverDrawable().SetTextColour(hover);
        SetRepaintsOnMouseActivity(true);
    }
}

} // namespace Corvane::JuceCorvaneLib
