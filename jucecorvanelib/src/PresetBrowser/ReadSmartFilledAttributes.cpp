// The reader of the filter views' shared attribute record: every attribute
// looked up on the element, then on its predefined style, in a fixed order
// so that the first malformed value is the one reported.

#include "jucecorvanelib/src/PresetBrowser/SmartFilledAttributes.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <climits>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Bundles the element, its style and the constants, so that each read below needs only a name and
// a default. The helpers come in two kinds: Expression, Number and Flag return the given default
// when the attribute is absent, while Colour and Text write into a field and leave it as it was.
struct Reader
{
    XmlNode& node;
    const XmlNode* style;
    DeclarativeUI::SShared& context;

    const XmlAttribute* Find(std::string_view name) const { return XMLUtils::FindAttribute(name, &node, style); }
    std::string_view NodeName() const { return XMLUtils::NameOf(node); }

    int Expression(std::string_view name, int value) const
    {
        return XMLUtils::GetAttribute<int>(name, &node, style, value, context.GetDoubleConstants(), INT_MAX);
    }
    double Number(std::string_view name, double value) const
    {
        return XMLUtils::GetComputedAttributeOr(name, &node, style, value, context.GetDoubleConstants(),
                                                std::numeric_limits<double>::max());
    }
    // The default applies only to an absent attribute. One that is present is parsed, so an
    // explicit false overrides a default of true.
    bool Flag(std::string_view name, bool value) const
    {
        const XmlAttribute* attribute = Find(name);
        return attribute == nullptr ? value
                                    : xml_tools::ReadBoolAttribute(attribute, NodeName(), context.GetDoubleConstants());
    }
    // An absent attribute keeps the colour the record was constructed with.
    void Colour(std::string_view name, juce::Colour& colour) const
    {
        if (const XmlAttribute* attribute = Find(name))
            colour = ZColour::GetColourFromAttribute(attribute, context);
    }
    // Constants in the value are expanded before it is stored; an absent attribute leaves the
    // string untouched.
    void Text(std::string_view name, std::string& text) const
    {
        if (const XmlAttribute* attribute = Find(name))
            text = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    }
};
} // namespace

// Starts from a default-constructed record and overwrites it field by field, so a field whose
// attribute is missing keeps either its own initial value or the default given here. New
// attributes need a deliberate place in the sequence, because their position decides which error
// surfaces first.
SmartFilledAttributes ReadSmartFilledAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // The style is resolved once and shared by the lookups through the reader.
    const Reader r{node, context.GetStyledNode(&node), context};
    SmartFilledAttributes a;
    a.columns = r.Expression("elem-by-row", 0);
    a.maxRows = r.Expression("max-rows", 0);
    a.padding = r.Expression("padding", 0);
    a.bottomPadding = r.Flag("bottom-padding", false);
    r.Colour("item-active-color", a.itemActiveColour);
    r.Colour("text-color-active", a.textColourActive);
    r.Colour("border-color-active", a.borderColourActive);
    r.Colour("border-hover-color", a.borderHoverColour);
    r.Colour("text-color-hover", a.textColourHover);
    r.Colour("item-hover-color", a.itemHoverColour);
    r.Colour("hover-active-color", a.hoverActiveColour);
    r.Colour("item-disable-color", a.itemDisableColour);
    r.Colour("item-bg-disable-color", a.itemBackgroundDisableColour);
    r.Colour("item-border-disable-color", a.itemBorderDisableColour);
    r.Text("default-selected", a.defaultSelected);
    // The height is the one attribute that must be present, on the element or on its style. It is
    // tested with Find because Expression would return 0 both for a missing height and for a given
    // 0. Standing after the reads above, the test lets a malformed value among them be reported
    // before a missing height.
    if (r.Find("item-h") == nullptr)
        throw CException("Attribute (item-h) required not defined", "jucecorvanelib/src/PresetBrowser/SmartFilledComponent",
                         __LINE__);
    a.itemHeight = r.Expression("item-h", 0);
    r.Colour("item-bg-color", a.itemBackgroundColour);
    r.Colour("title-text-color", a.titleTextColour);
    r.Colour("title-text-selected-color", a.titleTextSelectedColour);
    // The text must match exactly, including case. Any other word is accepted silently and leaves
    // the record's initial mode in place.
    if (const XmlAttribute* mode = r.Find("not-matching"))
    {
        const std::string_view text = XMLUtils::ValueOf(*mode);
        if (text == "hide")
            a.notMatchingMode = NotMatchingMode::kHide;
        else if (text == "obscure")
            a.notMatchingMode = NotMatchingMode::kObscure;
        else if (text == "show")
            a.notMatchingMode = NotMatchingMode::kShow;
    }
    a.multipleSelectionUsingCommand = r.Flag("multiple-selection-using-command", true);
    // The field is its own default, so an absent attribute changes nothing.
    a.nbCharBeforeEllipsize = r.Expression("nb-char-before-ellipsize", a.nbCharBeforeEllipsize);
    r.Text("item-bg-img-on", a.itemBgImageOn);
    r.Text("item-bg-img-off", a.itemBgImageOff);
    r.Text("item-bg-img-on-hover", a.itemBgImageOnHover);
    r.Text("item-bg-img-off-hover", a.itemBgImageOffHover);
    r.Text("item-bg-img-disable", a.itemBgImageDisable);
    // Presence and value are separate questions. With last-element at 0 there is no last element,
    // yet its name is still read; without the attribute the name is ignored even when it is given.
    const bool lastGiven = r.Find("last-element") != nullptr;
    a.hasLastElement = r.Number("last-element", 0.0) > 0.0;
    if (lastGiven)
        r.Text("last-element-name", a.lastElementName);
    a.dynamicWidth = r.Flag("dynamic-width", false);
    a.displayTitleOutOfElement = r.Flag("display-title-out-of-element", false);
    r.Text("title-bounds", a.titleBounds);
    a.titleFontSizeRatio = static_cast<float>(r.Number("title-fontsize-ratio", 1.0));
    if (const XmlAttribute* justification = r.Find("title-justification"))
        a.titleJustification = TextDrawable::GetJustificationFromAttribute(XMLUtils::ValueOf(*justification), r.NodeName());
    a.elementResize = r.Flag("element-resize", false);
    r.Text("element-bounds", a.elementBounds);
    r.Text("image-path", a.imagePath);
    r.Text("image-type", a.imageType);
    // Read as a number, not as a flag: 1 or 0.5 switches the separator on, 0 or a negative value
    // leaves it off. The cross below follows the same rule.
    a.separator = r.Number("separator", 0.0) > 0.0;
    r.Colour("separator-color", a.separatorColour);
    a.cross = r.Number("cross", 0.0) > 0.0;
    // The reader has no float helper, so this goes to XMLUtils directly with the same element,
    // style and constants. The default is 0.6.
    a.highlightAlpha = XMLUtils::GetAttribute<float>("highlight-alpha", &node, r.style, 0.6f,
                                                     context.GetDoubleConstants(), 3.4028235e38f);
    a.previewPanel = r.Flag("preview-panel", false);
    // Like multiple-selection-using-command, this is on unless it is switched off; the other flags
    // here default to off.
    a.closeOnClick = r.Flag("close-on-click", true);
    a.isTitleButton = r.Flag("is-title-button", false);
    a.adaptToChildrenWidth = r.Flag("adapt-to-children-width", false);
    a.itemCornerSize = r.Expression("item-rounded-corners-size", 0);
    a.itemBorderThickness = r.Expression("item-border-thickness", 0);
    // The button's own reader fills the whole icon record from the element, so the enabled state
    // has to be set after it, or it would be overwritten.
    a.iconAttributes = Button::GetIconAttribute(node, builder);
    // Items carry an icon only when the element gives one.
    a.iconAttributes.enabled = !a.iconAttributes.text.empty();
    return a;
}

} // namespace Corvane::JuceCorvaneLib
