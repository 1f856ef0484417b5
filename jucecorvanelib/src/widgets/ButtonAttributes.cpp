/*
 * Turns a button's XML into plain attribute structs, copies two of those structs onto a live
 * Button, and publishes many of the same settings as named properties. The Get functions read
 * through a Reader and touch no button; SetToggleAttributes and SetIconAttributes then store the
 * values and refresh what depends on them. ButtonDescription reaches the same members one at a
 * time through getter and setter lambdas. Both routes share one convention: a colour of 0x00FFFFFF
 * means that no colour was given. Sizes may arrive in pixels and be kept as fractions of the
 * button width, so the conversions here must agree with UpdateIconLayout.
 */
#include "jucecorvanelib/src/widgets/Button.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <climits>
#include <limits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SShared;

// White with zero alpha. Reader::Colour returns it for an absent attribute, and it is the default
// of the colour properties in ButtonDescription, so the two uses must keep the same value.
constexpr juce::uint32 kAttributeNotSet = 0x00FFFFFFu;
constexpr double kNoMaximum = std::numeric_limits<double>::max();

/** The node and its predefined style, read the way every attribute of a
    button is: the node first, then the style. */
struct Reader
{
    // The node and the context are held by reference, so a Reader must not outlive either. Here it
    // only exists as a local inside one Get function.
    XmlNode& node;
    const XmlNode* style;
    SShared& context;

    // Returns null when neither the node nor the style carries the name; the helpers below turn
    // that into nullopt, an empty string or the not-set colour.
    const XmlAttribute* Find(std::string_view name) const { return XMLUtils::FindAttribute(name, &node, style); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Keeps "absent" (nullopt) apart from "present but empty". The image attributes rely on this:
    // an img-on that expands to empty text still replaces the name built from img-path.
    std::optional<std::string> Expanded(std::string_view name) const
    {
        const XmlAttribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    }
    // Skips ExpandConstants, so the text comes back exactly as written. An absent attribute and an
    // empty one both give an empty string.
    std::string Raw(std::string_view name) const
    {
        const XmlAttribute* attribute = Find(name);
        return attribute == nullptr ? std::string() : std::string(XMLUtils::ValueOf(*attribute));
    }
    // Nullopt lets a caller tell "not given" from an explicit false, which matters for monostable
    // and istrigonmousedown, where only a given value may change the struct.
    std::optional<bool> Bool(std::string_view name) const
    {
        const std::optional<std::string> text = Expanded(name);
        if (!text)
            return std::nullopt;
        return ParseXmlBool(*text, name, XMLUtils::NameOf(node));
    }
    // The context's double constants are handed over with the name, so the value may be an
    // expression that uses them. The default applies when the attribute is missing.
    double Number(std::string_view name, double defaultValue, double maximum = kNoMaximum) const
    {
        return XMLUtils::GetComputedAttributeOr(name, &node, style, defaultValue, context.GetDoubleConstants(),
                                                maximum);
    }
    int Int(std::string_view name, int defaultValue) const
    {
        return XMLUtils::GetAttribute<int>(name, &node, style, defaultValue, context.GetDoubleConstants(), INT_MAX);
    }
    /** A colour that may not be transparent white, the "not set" value. */
    juce::Colour Colour(std::string_view name) const
    {
        const XmlAttribute* attribute = Find(name);
        if (attribute == nullptr)
            return juce::Colour(kAttributeNotSet);
        const juce::Colour colour = ZColour::GetColourFromAttribute(attribute, context);
        // An explicit transparent white would look the same as a missing attribute later on, so it
        // is refused here. The whole ARGB value is compared, which means other fully transparent
        // colours such as 0x00000000 are accepted.
        if (colour.getARGB() == kAttributeNotSet)
            CORVANE_THROW("Cannot use transparentwhite colour for attribute " + std::string(name) + " on component "
                          + std::string(XMLUtils::NameOf(node)) + "as it is the default value");
        return colour;
    }
    /** A colour where transparent white is allowed. */
    std::optional<juce::Colour> PlainColour(std::string_view name) const
    {
        // Absence is carried by the optional and not by a reserved colour, so the caller can keep
        // its own default and every colour stays usable.
        const XmlAttribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return ZColour::GetColourFromAttribute(attribute, context);
    }
};

// Looks the style up once, so all reads through the returned Reader use the same node and style
// pair.
Reader MakeReader(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    SShared& context = builder.GetContext();
    return Reader{node, context.GetStyledNode(&node), context};
}
} // namespace

// -- Toggle attributes -----------------------------------------------------------------

ToggleAttributes Button::GetToggleAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    const Reader r = MakeReader(node, builder);
    ToggleAttributes a;
    // The image attributes go from general to specific, and each later one overwrites the earlier.
    // With img-path "a/b" the names become a/bOn.png, a/bOff.png, a/bHoverOn.png and
    // a/bHoverOff.png.
    if (const auto path = r.Expanded("img-path"))
    {
        // With no-hover-img true the infix is empty, so the hover names equal the normal ones and
        // hovering shows the same picture.
        const std::string hover = r.Bool("no-hover-img").value_or(false) ? "" : "Hover";
        a.imageOn = *path + "On.png";
        a.imageOff = *path + "Off.png";
        a.imageHoverOn = *path + hover + "On.png";
        a.imageHoverOff = *path + hover + "Off.png";
    }
    // Sets the hover image too, so that a custom img-on is not replaced on hover by a picture from
    // img-path. img-hover-on is read further down and can still override it.
    if (const auto on = r.Expanded("img-on"))
        a.imageOn = a.imageHoverOn = *on;
    if (const auto off = r.Expanded("img-off"))
        a.imageOff = a.imageHoverOff = *off;
    // img-path gives no name for the disabled picture; it comes from this attribute alone.
    if (const auto disable = r.Expanded("img-disable"))
        a.imageDisable = *disable;
    if (const auto hoverOff = r.Expanded("img-hover-off"))
        a.imageHoverOff = *hoverOff;
    if (const auto hoverOn = r.Expanded("img-hover-on"))
        a.imageHoverOn = *hoverOn;
    // A true value makes the button non-toggling and also makes it fire on press. A false value
    // makes it toggling and leaves the trigger setting as it was.
    if (const auto monostable = r.Bool("monostable"))
    {
        a.toggleable = !*monostable;
        if (*monostable)
            a.triggerOnMouseDown = true;
    }
    a.rightClickOnly = r.Bool("right-click-only").value_or(false);
    a.leftClickOnly = r.Bool("left-click-only").value_or(false);
    // Together the two flags would leave no mouse button that could click, so the combination is
    // refused while parsing.
    if (a.rightClickOnly && a.leftClickOnly)
        CORVANE_THROW("Does not support both left-click-only and right-click-only used together.");
    // Read after monostable so that an explicit value wins: monostable true with istrigonmousedown
    // false gives a non-toggling button that does not trigger on press.
    if (const auto trigger = r.Bool("istrigonmousedown"))
        a.triggerOnMouseDown = *trigger;
    a.activeText = r.Expanded("text-active").value_or("");
    a.activeIconText = r.Raw("icon-text-active");
    a.textGlowActive = r.Bool("text-glow-active").value_or(false);
    a.textActive = r.Colour("text-color-active");
    a.textHover = r.Colour("text-color-hover");
    a.textHoverActive = r.Colour("text-color-hover-active");
    a.hoverText = r.Expanded("hover-text").value_or("");
    a.backgroundActive = r.Colour("bg-active-color");
    a.borderActive = r.Colour("border-active-color");
    a.borderHover = r.Colour("border-hover-color");
    a.borderHoverActive = r.Colour("border-hover-active-color");
    a.hoverActive = r.Colour("hover-active-color");
    // Effects are numbered from 1 without gaps. The first missing or empty name ends the loop, so
    // fx1 and fx3 without fx2 yield a single entry.
    for (int n = 1;; ++n)
    {
        const std::string fx = "fx" + std::to_string(n);
        const auto type = r.Expanded(fx);
        if (!type || type->empty())
            break;
        // The defaults chain: -on defaults to 1, the off state follows -on, and the on state
        // follows the off state. For example, fx1-on-state-off set to 0 alone gives false for both
        // states, while adding fx1-on-state-on set to 1 gives false and true.
        const bool on = r.Int(fx + "-on", 1) != 0;
        const bool offState = r.Int(fx + "-on-state-off", on ? 1 : 0) != 0;
        const bool onState = r.Int(fx + "-on-state-on", offState ? 1 : 0) != 0;
        // The pair order is off state first, then on state, and the index is the effect number
        // minus one.
        a.effectStates.emplace_back(offState, onState);
    }
    return a;
}

void Button::SetToggleAttributes(const ToggleAttributes& a)
{
    // Holds pointers into the caller's struct, which stays alive for the whole call, so no names
    // are copied.
    const std::pair<const char*, const std::string*> images[] = {{"img-on", &a.imageOn},
                                                                 {"img-off", &a.imageOff},
                                                                 {"img-hover-on", &a.imageHoverOn},
                                                                 {"img-hover-off", &a.imageHoverOff},
                                                                 {"img-disable", &a.imageDisable}};
    // An empty name means the picture was not asked for and is skipped; a name that SetImage
    // cannot satisfy throws. Pictures set earlier in the loop stay set when that happens.
    for (const auto& [key, name] : images)
        if (!name->empty() && !SetImage(key, *name, true))
            CORVANE_THROW("Can't find image for button " + getName().toStdString());
    // Has to follow the loop, because it names the img-on picture that the loop stores.
    SizeToImage("img-on");
    mClickOnMouseDown = a.triggerOnMouseDown;
    // The flag and the active colour are stored before the update call, so that the call works
    // with the new values. The flag also matters to IconColour, which stops using the hover text
    // colour for a button that is on once it is set.
    mTextColoursSet = true;
    mTextActive = a.textActive;
    UpdateTextColourForState(mState);
    mTextHover = a.textHover;
    mTextHoverActive = a.textHoverActive;
    ApplyToggleColour(a.backgroundActive);
    // Same order as for the text colours: flag, active colour, then the refresh for the current
    // state.
    mBorderColoursSet = true;
    mBorderActive = a.borderActive;
    UpdateBorderColourForState(mState);
    mBorderHover = a.borderHover;
    mBorderHoverActive = a.borderHoverActive;
    mActiveText = a.activeText;
    // The active text replaces the shown text only while the button is on; otherwise it is just
    // remembered in mActiveText.
    if (mState)
        ZDrawable::SetText(mActiveText);
    mActiveIconText = a.activeIconText;
    mRightClickOnly = a.rightClickOnly;
    mLeftClickOnly = a.leftClickOnly;
    mHoverActive = a.hoverActive;
    mTextGlowActive = a.textGlowActive;
    GetTextDrawable().SetGlow(mState);
    mHoverText = a.hoverText;
    mEffectStates = a.effectStates;
}

// -- Icon attributes ---------------------------------------------------------------------

IconAttributes Button::GetIconAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    const Reader r = MakeReader(node, builder);
    const std::string element(XMLUtils::NameOf(node));
    IconAttributes a;
    a.enabled = true;
    a.fontName = std::string(LookAndFeelNames::kIconFontFile);
    if (const auto font = r.Expanded("icon-font"))
        a.fontName = *font;
    // Zero stands for "no size given". SetIconAttributes then takes the height of the button's
    // text font.
    a.fontSizeRead = a.fontSize = static_cast<float>(r.Number("icon-fontsize", 0.0));
    a.text = r.Expanded("icon-text").value_or("");
    // A single one of these four is enough to switch to a fixed box, and the others then read as
    // 0. Giving only icon-x therefore produces a box of zero width and height.
    const bool explicitBox = r.Has("icon-x") || r.Has("icon-y") || r.Has("icon-w") || r.Has("icon-h");
    if (!explicitBox)
    {
        if (r.Has("icon-margin"))
        {
            if (r.Has("icon-margin-before") || r.Has("icon-margin-after"))
                CORVANE_THROW(element + ": Can't set icon-margin if icon-margin-before or icon-margin-after is set.");
            // Marks the margins as pixels. UpdateIconLayout later divides them by the button width
            // and sets the flag again, so a margin of 12 on a 240 pixel button becomes 0.05.
            a.marginsRelative = false;
            a.marginBefore = a.marginAfter = static_cast<float>(r.Number("icon-margin", 0.0));
        }
        else
        {
            // Each side is optional. -1 is the marker for an unset margin, which UpdateIconLayout
            // replaces with its own spacing.
            if (r.Has("icon-margin-before"))
            {
                a.marginsRelative = false;
                a.marginBefore = static_cast<float>(r.Number("icon-margin-before", -1.0));
            }
            if (r.Has("icon-margin-after"))
            {
                a.marginsRelative = false;
                a.marginAfter = static_cast<float>(r.Number("icon-margin-after", -1.0));
            }
            a.textMarginAfter = static_cast<float>(r.Number("text-margin-after", 0.0));
        }
        a.vertical = r.Bool("vertical-icon").value_or(false);
        a.textBeforeIcon = r.Bool("text-before-icon").value_or(false);
    }
    else
    {
        // These options only steer the automatic layout, which a fixed box turns off, so mixing
        // the two is reported instead of silently ignored.
        if (r.Has("icon-margin") || r.Has("icon-margin-before") || r.Has("icon-margin-after")
            || r.Has("vertical-icon") || r.Has("text-before-icon"))
            CORVANE_THROW(element
                          + ": icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon.");
        // Makes UpdateIconLayout leave the box alone. The four values are fractions of the button
        // size, since IconBox multiplies them by width and height: icon-x 0.25 on a 200 pixel
        // button starts at pixel 50.
        a.autoLayout = false;
        a.x = static_cast<float>(r.Number("icon-x", 0.0));
        a.y = static_cast<float>(r.Number("icon-y", 0.0));
        a.width = static_cast<float>(r.Number("icon-w", 0.0));
        a.height = static_cast<float>(r.Number("icon-h", 0.0));
    }
    const float degrees = XMLUtils::GetAttribute<float>("icon-rotation", &node, r.style, 0.0f,
                                                        r.context.GetDoubleConstants(), 360.0f);
    // Degrees to radians: the last factor is 1/180, so 90 becomes about 1.5708.
    a.rotation = degrees * 3.1415927f * 0.0055555557f;
    return a;
}

void Button::SetIconAttributes(const IconAttributes& attributes)
{
    // Replaces the whole struct, so the font has to be resolved again afterwards, and before
    // UpdateIconLayout, which measures the glyphs with it.
    mIcon = attributes;
    mIcon.font = ZFont::GetInstance().GetFont(mIcon.fontName);
    mIcon.font.setHeight(mIcon.fontSize > 0.0f ? mIcon.fontSize : GetTextDrawable().GetFont().getHeight());
    UpdateIconLayout();
    // 15 sets all four side bits that DrawSwitch tests (1 top, 2 bottom, 4 left, 8 right), so
    // every corner is rounded.
    if (GetInheritedRoundedCorners() != 15)
        SetRoundedCorners(15);
    // An icon button gets a fixed look: a hover tint of white at alpha 68 of 255, a black
    // background and a half-transparent white for the disabled state. These calls replace colours
    // set earlier, so a caller that wants others must set them after this method.
    SetHoverColour(juce::Colour(0x44FFFFFFu));
    GetBackground().SetColour(juce::Colour(0xFF000000u));
    mDisableColour = juce::Colour(0x80FFFFFFu);
}

// -- Switch attributes -------------------------------------------------------------------

void Button::GetSwitchAttribute(XmlNode& node, DeclarativeUI::UIBuilder& builder, SwitchAttributes& a)
{
    const Reader r = MakeReader(node, builder);
    // Zero or a missing attribute means no switch, and the remaining fields of the caller's struct
    // are then left as they were.
    a.enabled = r.Int("switch", 0) != 0;
    if (!a.enabled)
        return;
    a.width = static_cast<float>(r.Number("switch-w", 0.0));
    a.height = static_cast<float>(r.Number("switch-h", 0.0));
    // The struct is passed in, so a missing colour keeps the value it already holds.
    if (const auto colour = r.PlainColour("switch-color"))
        a.colour = *colour;
    if (const auto colour = r.PlainColour("switch-inactive-color"))
    {
        // No colour is reserved here to mean "unset", so a separate flag records that one was
        // given. Without the flag DrawSwitch uses the normal colour in the off state too.
        a.inactiveColour = *colour;
        a.hasInactiveColour = true;
    }
    const std::string name(XMLUtils::NameOf(node));
    // Missing or empty text keeps the position already in the struct. The result is compared with
    // 1, 2, 4 and 8 in DrawSwitch.
    if (const auto position = r.Expanded("switch-position"); position && !position->empty())
        a.position = ZDrawable::GetSidesFromAttribute(*position, name, 2);
    if (const auto position = r.Expanded("switch-position-active"); position && !position->empty())
        a.activePosition = ZDrawable::GetSidesFromAttribute(*position, name, 2);
    a.shadowRadius = static_cast<float>(r.Number("switch-shadow-radius", 0.0));
    // DrawSwitch paints a shadow only for a radius above zero, so the offsets and colour are not
    // even read without one.
    if (a.shadowRadius > 0.0f)
    {
        a.shadowX = static_cast<float>(r.Number("switch-shadow-x", 0.0));
        a.shadowY = static_cast<float>(r.Number("switch-shadow-y", 0.0));
        if (const auto colour = r.PlainColour("switch-shadow-color"))
            a.shadowColour = *colour;
    }
    a.borderThickness = static_cast<float>(r.Number("switch-border-thickness", 0.0));
    if (a.borderThickness > 0.0f)
        if (const auto colour = r.PlainColour("switch-border-color"))
            a.borderColour = *colour;
}

// -- Named attributes --------------------------------------------------------------------

const AttributesDescription& Button::GetAttributesDescription() const
{
    return ButtonDescription();
}

// The description is built on the first call and shared by all buttons. It holds no button itself;
// its accessors are handed the instance to work on.
const AttributesDescription& Button::ButtonDescription()
{
    using namespace DrawableAttributes;
    using B = Button;
    static const AttributesDescription description = [] {
        // Starts from the base component's description, so the button's entries are added to the
        // inherited ones.
        AttributesDescription d = SmartComponentDescription();
        d.name = "button";
        for (const char* key : {"img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off"})
            AttributesHolder::AddImageAttribute(d, key);
        // Stored the other way round, as mToggleable. Unlike the XML attribute, this setter leaves
        // mClickOnMouseDown alone.
        AddBool<B>(
            d, "monostable", false, [](const B& b) { return !b.mToggleable; },
            [](B& b, bool v) { b.mToggleable = !v; });
        AddBool<B>(
            d, "istrigonmousedown", false, [](const B& b) { return b.mClickOnMouseDown; },
            [](B& b, bool v) { b.mClickOnMouseDown = v; });
        AddBool<B>(
            d, "right-click-only", false, [](const B& b) { return b.mRightClickOnly; },
            [](B& b, bool v) { b.mRightClickOnly = v; });
        AddBool<B>(
            d, "left-click-only", false, [](const B& b) { return b.mLeftClickOnly; },
            [](B& b, bool v) { b.mLeftClickOnly = v; });
        const juce::Colour notSet(kAttributeNotSet);
        AddColour<B>(
            d, "text-color-active", notSet, [](const B& b) { return b.mTextActive; },
            [](B& b, juce::Colour c) {
                // Follows the order used in SetToggleAttributes. The repaint is needed because the
                // button may be on and showing this colour right now.
                b.mTextColoursSet = true;
                b.mTextActive = c;
                b.UpdateTextColourForState(b.mState);
                b.Repaint();
            });
        AddString<B>(
            d, "text-active", "", [](const B& b) { return b.mActiveText; },
            [](B& b, const std::string& t) {
                b.SetActiveText(t);
                b.Repaint();
            });
        AddColour<B>(
            d, "text-color-hover", notSet, [](const B& b) { return b.mTextHover; },
            [](B& b, juce::Colour c) { b.SetHoverTextColour(c); });
        // Only stored: this setter neither refreshes a colour nor asks for a repaint.
        AddColour<B>(
            d, "text-color-hover-active", notSet, [](const B& b) { return b.mTextHoverActive; },
            [](B& b, juce::Colour c) { b.mTextHoverActive = c; });
        // Goes through ApplyToggleColour, as SetToggleAttributes does, so both routes have the
        // same effect.
        AddColour<B>(
            d, "bg-active-color", notSet, [](const B& b) { return b.mBackgroundActive; },
            [](B& b, juce::Colour c) { b.ApplyToggleColour(c); });
        AddColour<B>(
            d, "border-hover-color", notSet, [](const B& b) { return b.mBorderHover; },
            [](B& b, juce::Colour c) { b.mBorderHover = c; });
        AddColour<B>(
            d, "border-active-color", notSet, [](const B& b) { return b.mBorderActive; },
            [](B& b, juce::Colour c) {
                b.mBorderColoursSet = true;
                b.mBorderActive = c;
                b.UpdateBorderColourForState(b.mState);
                b.Repaint();
            });
        AddColour<B>(
            d, "border-hover-active-color", notSet, [](const B& b) { return b.mBorderHoverActive; },
            [](B& b, juce::Colour c) { b.mBorderHoverActive = c; });
        AddColour<B>(
            d, "hover-active-color", notSet, [](const B& b) { return b.mHoverActive; },
            [](B& b, juce::Colour c) { b.mHoverActive = c; });
        AddString<B>(
            d, "hover-text", "", [](const B& b) { return b.mHoverText; },
            [](B& b, const std::string& t) { b.mHoverText = t; });
        AddBool<B>(
            d, "is-icon", false, [](const B& b) { return b.mIcon.enabled; }, [](B& b, bool v) { b.mIcon.enabled = v; });
        AddString<B>(
            d, "icon-text", "", [](const B& b) { return b.mIcon.text; },
            [](B& b, const std::string& t) {
                // The text also decides whether there is an icon: empty text disables it, and
                // UpdateIconLayout then returns without touching the box.
                b.mIcon.text = t;
                b.mIcon.enabled = !t.empty();
                b.UpdateIconLayout();
            });
        AddString<B>(
            d, "icon-text-active", "", [](const B& b) { return b.mActiveIconText; },
            [](B& b, const std::string& t) { b.mActiveIconText = t; });
        AddString<B>(
            d, "icon-font", "", [](const B& b) { return b.mIcon.fontName; },
            [](B& b, const std::string& t) {
                b.mIcon.fontName = t;
                // A new font object brings its own height, so the height is applied again with the
                // same fallback as in SetIconAttributes.
                b.mIcon.font = ZFont::GetInstance().GetFont(t);
                b.mIcon.font.setHeight(b.mIcon.fontSize > 0.0f ? b.mIcon.fontSize
                                                                : b.GetTextDrawable().GetFont().getHeight());
            });
        // Seen from outside the size is in pixels, but it is stored as a fraction of the width: 14
        // on a 200 pixel button is kept as 0.07 and reads back as 14. With zero width there is
        // nothing to divide by, so the value is stored unchanged.
        AddNumber<B>(
            d, "icon-fontsize", 14.0, [](const B& b) { return double(b.mIcon.fontSize) * b.getWidth(); },
            [](B& b, float v) {
                b.mIcon.fontSize = b.getWidth() != 0 ? v / static_cast<float>(b.getWidth()) : v;
                b.UpdateIconLayout();
            });
        // Registers both margins with one pair of lambdas. The loop variable is captured by value
        // because the lambdas are called long after the loop has ended.
        for (const bool before : {true, false})
            AddNumber<B>(
                d, before ? "icon-margin-before" : "icon-margin-after", -1.0,
                [before](const B& b) {
                    const float m = before ? b.mIcon.marginBefore : b.mIcon.marginAfter;
                    // Relative margins are turned back into pixels. The -1 marker is passed
                    // through untouched, as multiplying it would make it look like a real margin.
                    return b.mIcon.marginsRelative && m != -1.0f ? double(m) * b.getWidth() : double(m);
                },
                [before](B& b, float v) {
                    float& m = before ? b.mIcon.marginBefore : b.mIcon.marginAfter;
                    // A relative margin is stored as a fraction, so 10 on a 200 pixel button
                    // becomes 0.05. Without a width the pixel value is kept and the flag cleared,
                    // which lets UpdateIconLayout do the division once a width is known.
                    if (b.mIcon.marginsRelative)
                    {
                        if (b.getWidth() != 0)
                            m = v / static_cast<float>(b.getWidth());
                        else
                        {
                            b.mIcon.marginsRelative = false;
                            m = v;
                        }
                    }
                    else
                        m = v;
                    b.UpdateIconLayout();
                });
        AddBool<B>(
            d, "vertical-icon", false, [](const B& b) { return b.mIcon.vertical; },
            [](B& b, bool v) {
                // The direction changes both the icon box and the text bounds, so the layout is
                // computed again at once.
                b.mIcon.vertical = v;
                b.UpdateIconLayout();
            });
        AddBool<B>(
            d, "text-before-icon", false, [](const B& b) { return b.mIcon.textBeforeIcon; },
            [](B& b, bool v) {
                b.mIcon.textBeforeIcon = v;
                b.UpdateIconLayout();
            });
        AddColour<B>(
            d, "switch-inactive-color", notSet, [](const B& b) { return b.mSwitch.inactiveColour; },
            [](B& b, juce::Colour c) { b.mSwitch.inactiveColour = c; });
        // Kept without the display scale; DrawSwitch multiplies by GetScale when it paints.
        AddNumber<B>(
            d, "switch-border-thickness", 0.0, [](const B& b) { return double(b.mSwitch.borderThickness); },
            [](B& b, float v) { b.mSwitch.borderThickness = v; });
        AddColour<B>(
            d, "switch-border-color", notSet, [](const B& b) { return b.mSwitch.borderColour; },
            [](B& b, juce::Colour c) { b.mSwitch.borderColour = c; });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
