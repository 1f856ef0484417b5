// The attributes every component node shares, read in a fixed order: the
// geometry constants and bounds, drawables and images, state colours,
// mouse and tooltip settings, flex item, nested look and feel, effects, the
// widget's own attributes and the extra drawables under "graphics".
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/IFlexBox.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Sets up a component from its XML node and the matching style node. Reader looks up and converts
// single attributes, and GetSmartComponentAttribute applies them in a fixed order to the
// component, its drawables and its tooltip. The order matters because expressions are evaluated
// against number constants in the shared context, which this code writes as it goes: the parent's
// size, the previous sibling's edges, FILL and the component's own size. Bad or missing input ends
// the reading with an exception, and settings applied before it stay in place. CopyDrawable
// duplicates the kinds of drawable that can be created here.
std::string F(double value)
{
    char text[64];
    SnprintfC(text, sizeof text, "%f", value);
    return text;
}

/** Reads the attributes of one node and its style node for one component. */
class Reader
{
public:
    // Keeps the pointers and the context reference without owning them, so the nodes and the
    // context must outlive the reader.
    Reader(const XmlNode* node, const XmlNode* style, SShared& context, std::string name)
        : mNode(node), mStyle(style), mContext(context), mName(std::move(name))
    {
    }

    const XmlAttribute* Find(std::string_view attribute) const
    {
        return XMLUtils::FindAttribute(attribute, mNode, mStyle);
    }
    bool Has(std::string_view attribute) const { return Find(attribute) != nullptr; }
    // Dereferences the result of Find unchecked: call it only after Has returned true. The text
    // comes back without constants expanded, which suits keywords such as "scale" and error
    // messages.
    std::string Raw(std::string_view attribute) const { return std::string(XMLUtils::ValueOf(*Find(attribute))); }

    // Empty means that the attribute is absent. The expression sees the constants as they stand at
    // the moment of the call, so a constant such as FILL has to be set before the attribute that
    // may use it is read.
    std::optional<double> Expr(std::string_view attribute) const
    {
        const XmlAttribute* found = Find(attribute);
        if (found == nullptr)
            return std::nullopt;
        return ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*found), mContext.GetDoubleConstants());
    }
    std::optional<std::string> Text(std::string_view attribute) const
    {
        const XmlAttribute* found = Find(attribute);
        if (found == nullptr)
            return std::nullopt;
        return mContext.ExpandConstants(XMLUtils::ValueOf(*found));
    }
    // Unlike BoolConstant, this passes no number constants along, so the attribute has to hold a
    // literal value.
    std::optional<bool> Bool(std::string_view attribute) const
    {
        if (!Has(attribute))
            return std::nullopt;
        return XMLUtils::GetXmlBoolAttributeOr(attribute, mNode, mStyle, false);
    }
    /** "0", "false", "1", "true", or a number constant rounded to 0 or 1. */
    std::optional<bool> BoolConstant(std::string_view attribute) const
    {
        if (!Has(attribute))
            return std::nullopt;
        return XMLUtils::GetBoolAttributeOr(attribute, mNode, mStyle, false, mContext.GetDoubleConstants());
    }
    bool BoolConstantOr(std::string_view attribute, bool defaultValue) const
    {
        return BoolConstant(attribute).value_or(defaultValue);
    }
    /** Like BoolConstant after the string constants are expanded. */
    std::optional<bool> BoolExpanded(std::string_view attribute) const
    {
        const std::optional<std::string> text = Text(attribute);
        if (!text)
            return std::nullopt;
        // The boolean parser takes its input from a node, so the expanded text is wrapped in a
        // throwaway one. rapidxml stores only pointers to names and values; allocate_string copies
        // both into the document's pool, where they live as long as the node.
        XmlDocument holder;
        auto& tree = holder.Tree();
        XmlNode* node = tree.allocate_node(rapidxml::node_element, "n");
        const std::string key(attribute);
        node->append_attribute(tree.allocate_attribute(tree.allocate_string(key.c_str()),
                                                       tree.allocate_string(text->c_str())));
        return XMLUtils::GetBoolAttributeOr(attribute, node, nullptr, false, mContext.GetDoubleConstants());
    }
    int Int(std::string_view attribute, int defaultValue) const
    {
        return XMLUtils::GetAttribute<int>(attribute, mNode, mStyle, defaultValue, mContext.GetDoubleConstants(),
                                           INT_MAX);
    }
    float Float(std::string_view attribute, float defaultValue) const
    {
        return XMLUtils::GetAttribute<float>(attribute, mNode, mStyle, defaultValue, mContext.GetDoubleConstants(),
                                             FLT_MAX);
    }
    // An empty result lets the caller leave a colour as it is instead of overwriting it with a
    // default.
    std::optional<juce::Colour> Colour(std::string_view attribute) const
    {
        const XmlAttribute* found = Find(attribute);
        if (found == nullptr)
            return std::nullopt;
        return ZColour::GetColourFromAttribute(found, mContext);
    }
    [[noreturn]] void ThrowRequired(std::string_view attribute) const
    {
        CORVANE_THROW((mName.empty() ? std::string() : mName + ": ") + "Attribute (" + std::string(attribute) +
                      ") required not defined");
    }

    const XmlNode* mNode;
    const XmlNode* mStyle;
    SShared& mContext;
    std::string mName;
};

// Publishes the edges and the centre of the previous sibling. For x 10 and width 25, PXB is 10,
// PXE is 35 and PXC is 22, because the half width is an integer division (10 + 12).
void SetPreviousSiblingConstants(SShared& context, const juce::Rectangle<int>& b)
{
    context.SetDoubleConstant("PXB") = b.getX();
    context.SetDoubleConstant("PXE") = b.getRight();
    context.SetDoubleConstant("PXC") = b.getX() + b.getWidth() / 2;
    context.SetDoubleConstant("PYB") = b.getY();
    context.SetDoubleConstant("PYE") = b.getBottom();
    context.SetDoubleConstant("PYC") = b.getY() + b.getHeight() / 2;
}

const std::map<std::string, int, std::less<>>& AlignSelfTable()
{
    static const std::map<std::string, int, std::less<>> table{
        {"auto-align", 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}, {"stretch", 4}};
    return table;
}
} // namespace

void SmartComponent::ReadFlexItemAttributes(const XmlNode* node, const XmlNode* styleNode, SShared& context)
{
    const Reader r(node, styleNode, context, getName().toStdString());
    // Filled as a local and stored at the end, so an unknown align-self throws without touching
    // mFlexItem. Attributes that are absent get the defaults given here, not the component's
    // earlier values.
    FlexItem item;
    item.order = r.Int("flex-order", 0);
    item.flex = r.Int("flex", -1);
    item.minWidth = r.Int("min-width", 0);
    item.maxWidth = r.Int("max-width", -1);
    item.minHeight = r.Int("min-height", 0);
    item.maxHeight = r.Int("max-height", -1);
    item.marginLeft = r.Int("flex-margin-left", 0);
    item.marginRight = r.Int("flex-margin-right", 0);
    item.marginTop = r.Int("flex-margin-top", 0);
    item.marginBottom = r.Int("flex-margin-bottom", 0);
    item.forceScaleResize = r.BoolConstantOr("force-scale-resize", true);
    const std::string align = r.Text("align-self").value_or("auto-align");
    const auto found = AlignSelfTable().find(align);
    if (found == AlignSelfTable().end())
        CORVANE_THROW(align + ": '" + align + "' doesn't exist.");
    item.alignSelf = found->second;
    mFlexItem = item;
}

void SmartComponent::ReadLookAndFeelChild(const XmlNode* node, const XmlNode* styleNode, SShared& context)
{
    // The node's own element wins and the style's is used only if the node has none; the two are
    // not merged. With neither, the component keeps its current look and feel.
    XmlNode* element = node != nullptr ? node->first_node("lookandfeel") : nullptr;
    if (element == nullptr && styleNode != nullptr)
        element = styleNode->first_node("lookandfeel");
    if (element == nullptr)
        return;
    // The look and feel in effect so far is handed to the new one, so it has to be fetched before
    // SetOwnLookAndFeel replaces it.
    auto lookAndFeel = std::make_unique<BaseLookAndFeel>(getName().toStdString(), getLookAndFeel());
    lookAndFeel->ReadLookAndFeelNode(element, context);
    SetOwnLookAndFeel(std::move(lookAndFeel));
}

// The component must already have its parent, and the siblings before it must have been read,
// because the parent's last named child is taken as the previous sibling. The component itself
// must therefore not be among the named children yet.
void SmartComponent::GetSmartComponentAttribute(XmlNode& node, SmartComponent& c, SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const std::string name = c.getName().toStdString();
    const Reader r(&node, style, context, name);
    juce::Component* parent = c.getParentComponent();

    // Geometry constants of the parent and the previous sibling.
    if (parent != nullptr)
    {
        context.SetDoubleConstant("PW") = parent->getWidth();
        context.SetDoubleConstant("PH") = parent->getHeight();
        if (auto* smartParent = dynamic_cast<SmartComponent*>(parent); smartParent != nullptr &&
                                                                     smartParent->GetNamedChildCount() != 0)
        {
            SmartComponent* previous = smartParent->FindChildRecursive(smartParent->GetLastChildName(), false);
            if (previous == nullptr)
                CORVANE_THROW("Error when getting previous component of component " + name);
            SetPreviousSiblingConstants(context, previous->getBounds());
        }
        if (dynamic_cast<IFlexBox*>(parent) != nullptr)
            c.ReadFlexItemAttributes(&node, style, context);
    }

    // Background image and natural size.
    double w0 = -1.0;
    // In the sizes and positions below, -1 stands for not known yet; the checks for required
    // attributes compare against it.
    double h0 = -1.0;
    if (r.Has("bg-image"))
    {
        const std::string image = *r.Text("bg-image");
        if (!c.SetImage("bg-image", image, true))
            CORVANE_THROW("Can't find background image " + r.Raw("bg-image") + " for component " + name);
        // The hover image starts out as the normal one, so hovering changes nothing unless a hover
        // image is named further down.
        c.SetImage("bg-image-hover", image, true);
        int iw = 0;
        int ih = 0;
        // The length test protects the subtraction: for a shorter name, size() - 4 would wrap
        // around and compare would throw. The match is case-sensitive. If no size can be found, w0
        // and h0 stay at -1 and the node has to give its size in another way.
        if (image.size() >= 4 && image.compare(image.size() - 4, 4, ".svg") == 0)
        {
            if (juce::Drawable* drawable = CorvaneImageManager::GetInstance().GetDrawable(c.GetImageName("bg-image")))
            {
                w0 = drawable->getDrawableBounds().getWidth();
                h0 = drawable->getDrawableBounds().getHeight();
            }
        }
        else if (c.GetImageSize("bg-image", iw, ih))
        {
            w0 = iw;
            h0 = ih;
        }
    }
    else
    {
        // Without an image the present size is the default. A new component has size 0, which is
        // not -1, so leaving out w leads to the "negative or null" error and not to the "required"
        // one.
        w0 = c.getWidth();
        h0 = c.getHeight();
    }

    // Placement after the previous sibling, then the position.
    double x = -1.0;
    double y = -1.0;
    double w = w0;
    double h = h0;
    const auto& constants = context.GetDoubleConstants();
    auto constant = [&constants](const char* key) {
        const auto found = constants.find(key);
        return found == constants.end() ? 0.0 : found->second;
    };
    const std::optional<double> ox = r.Expr("offset-x");
    const std::optional<double> oy = r.Expr("offset-y");
    // With a previous sibling at 10,20 of size 100x30, offset-x 5 alone gives 115,20, on the same
    // row. offset-y 5 alone gives 10,55, in the same column. Both together give 115,55.
    if (ox)
    {
        x = *ox + constant("PXE");
        y = oy ? *oy + constant("PYE") : constant("PYB");
    }
    else if (oy)
    {
        x = constant("PXB");
        y = *oy + constant("PYE");
    }
    // A component placed by offset takes the previous sibling's size by default, even over its
    // image's. w0 and h0 keep the image size for "scale".
    if (ox || oy)
    {
        w = constant("PXE") - constant("PXB");
        h = constant("PYE") - constant("PYB");
    }
    // Centring gives way to an offset or an explicit position on the same axis. The axes are
    // independent, so a component can be centred across and offset down.
    const bool centreX = r.Has("center-x") && !ox && !r.Has("x");
    const bool centreY = r.Has("center-y") && !oy && !r.Has("y");
    // Until the width is known, x holds the centre. Half the width is taken off after both sizes
    // are settled.
    if (centreX)
        x = *r.Expr("center-x");
    if (centreY)
        y = *r.Expr("center-y");
    if (x == -1.0 && !r.Has("x"))
        r.ThrowRequired("x");
    if (const auto value = r.Expr("x"))
        x = *value;
    if (y == -1.0 && !r.Has("y"))
        r.ThrowRequired("y");
    if (const auto value = r.Expr("y"))
        y = *value;

    // Size: FILL is the room left to the parent's edge.
    const double pw = constant("PW");
    const double ph = constant("PH");
    bool derivedWidth = false;
    // In a parent 400 wide, x 100 gives FILL 300. Centred on 100 it gives 2 * min(100, 300) = 200,
    // the widest size that stays inside the parent on both sides.
    context.SetDoubleConstant("FILL") = centreX ? 2.0 * std::min(x, pw - x) : pw - x;
    if (w == -1.0 && !r.Has("w"))
        r.ThrowRequired("w");
    if (r.Has("w"))
    {
        // Only noted here, since the height it depends on has not been read yet.
        if (r.Raw("w") == "scale")
            derivedWidth = true;
        else
            w = *r.Expr("w");
    }
    const std::string scaleWithoutImage = name + ": 'scale' is available only when using an image to deduce the size.";
    // The same constant now gets its vertical meaning, so w has to be evaluated before this line
    // and h after it.
    context.SetDoubleConstant("FILL") = centreY ? 2.0 * std::min(y, ph - y) : ph - y;
    if (h == -1.0 && !r.Has("h"))
        r.ThrowRequired("h");
    if (r.Has("h"))
    {
        if (r.Raw("h") == "scale")
        {
            if (!(w0 > 0.0 && h0 > 0.0))
                CORVANE_THROW(scaleWithoutImage);
            if (derivedWidth)
                CORVANE_THROW(name + ": can't use 'scale' for both w and h.");
            // Keeps the image's proportions: for a 200x100 image, w 50 gives h 25. In the other
            // direction, h 50 gives w 100 below. One of the two must be given, hence the error if
            // both ask for "scale".
            h = h0 * w / w0;
        }
        else
            h = *r.Expr("h");
    }
    if (h <= 0.0)
        CORVANE_THROW("Height is negative or null for component " + name + " (h=" + F(h) + ")");
    if (derivedWidth)
    {
        if (!(w0 > 0.0 && h0 > 0.0))
            CORVANE_THROW(scaleWithoutImage);
        w = w0 * h / h0;
    }
    if (w <= 0.0)
        CORVANE_THROW("Width is negative or null for component " + name + " (w=" + F(w) + ")");
    if (centreX)
        x -= w * 0.5;
    if (centreY)
        y -= h * 0.5;

    // Layout flags, buffering, opacity.
    if (const auto check = r.Bool("check-bounds"))
        c.mCheckBounds = *check;
    if (const auto save = r.Bool("should-save-bounds"))
        c.SetSavingBounds(*save);
    const std::optional<double> resizing = r.Expr("is-resizing");
    const std::optional<bool> desktopScale = r.Bool("using-desktop-scale");
    const std::optional<bool> scale = r.BoolConstant("using-scale");
    // With none of the three attributes present, the mode stays as it was. Otherwise the first
    // that applies wins: using-scale, using-desktop-scale, then is-resizing above 0. An explicit
    // using-scale="0" alone therefore selects kFixed.
    if (resizing || desktopScale || scale)
    {
        if (scale.value_or(false) && desktopScale.value_or(false))
            CORVANE_THROW(name + ": Can't use both 'using-scale' and 'using-desktop-scale'");
        c.mPositionMode = scale.value_or(false)          ? kScaled
                          : desktopScale.value_or(false) ? kDesktopScaled
                          : (resizing && *resizing > 0.0) ? kRelative
                                                          : kFixed;
    }
    if (const auto buffered = r.Bool("save-buffer-to-image"))
        c.setBufferedToImage(*buffered);
    if (const auto opaque = r.Bool("is-opaque"))
        c.setOpaque(*opaque);

    // Bounds check against the parent.
    if (context.checkBounds && c.mCheckBounds && parent != nullptr)
    {
        // Tested on the exact values before they become integers: x 10.5 with w 90 fails in a
        // parent 100 wide, although the truncated 10 + 90 would fit.
        if (x < 0.0)
            CORVANE_THROW("Position X is negative for component " + name + " (x=" + F(x) + ")");
        if (y < 0.0)
            CORVANE_THROW("Position Y is negative for component " + name + " (y=" + F(y) + ")");
        const std::string parentName = parent->getName().toStdString();
        if (x + w > parent->getWidth())
            CORVANE_THROW("Horizontal Bounds Failure: " + name + " (x:" + F(x) + ",w:" + F(w) + ",right:" + F(x + w) +
                          ") Parent : " + parentName + " (w:" + std::to_string(parent->getWidth()) + ")\n");
        if (y + h > parent->getHeight())
            CORVANE_THROW("Vertical Bounds Failure: " + name + " (y:" + F(y) + ",h:" + F(h) + ",bot:" + F(y + h) +
                          ") Parent : " + parentName + " (h:" + std::to_string(parent->getHeight()) + ")\n");
    }

    // Bounds the toolkit's int rectangle cannot hold (right and bottom edges
    // included) would be cut to nonsense.
    const auto checkRange = [&name](const char* what, const char* key, double value, double extent) {
        constexpr double kLimit = 2147483647.0;
        // Written as a negated <= so that NaN is rejected too; with a plain > it would pass, since
        // comparisons with NaN are false.
        if (!(std::fabs(value) <= kLimit) || !(std::fabs(value + extent) <= kLimit))
            CORVANE_THROW(std::string(what) + " out of range for component " + name + " (" + key + "=" + F(value) +
                          ")");
    };
    checkRange("Position X", "x", x, w);
    checkRange("Position Y", "y", y, h);
    checkRange("Width", "w", w, 0.0);
    checkRange("Height", "h", h, 0.0);
    const juce::Rectangle<int> bounds(XMLUtils::TruncateToInt(x), XMLUtils::TruncateToInt(y),
                                      XMLUtils::TruncateToInt(w), XMLUtils::TruncateToInt(h));
    c.mDeclaredBounds = bounds;
    c.setBounds(bounds);
    // The component's own size can be used in expressions from here until both constants are
    // erased after SetAttributes.
    context.SetDoubleConstant("THIS_W") = c.getWidth();
    context.SetDoubleConstant("THIS_H") = c.getHeight();

    // Drawables and their hover and disabled variants.
    c.SetOwnDrawablesBounds({0.0f, 0.0f, static_cast<float>(c.getWidth()), static_cast<float>(c.getHeight())});
    c.ZDrawable::InitFromXML(&node, style, context, {}, false);
    // Any attribute with this prefix counts, hover-color included, so that one also makes the
    // component repaint when the mouse enters or leaves.
    if (XMLUtils::HasAttributeWithPrefix("hover-", &node, style))
    {
        c.mHoverDrawable.InitFromXML(&node, style, context, "hover-", false);
        c.SetRepaintsOnMouseActivity(true);
    }
    if (XMLUtils::HasAttributeWithPrefix("disable-", &node, style))
        c.mDisabledDrawable.InitFromXML(&node, style, context, "disable-", false);

    if (const auto region = r.Text("excluded-region"))
    {
        const std::vector<std::string> parts = stlutils::Split(*region, ",");
        if (parts.size() != 4)
            CORVANE_THROW("Excluded region must explicit x, y, w & h coordinates for component " + name);
        const auto& variables = context.GetDoubleConstants();
        // The size is evaluated before the position because "c" centres the region and needs it.
        const double ew = ArithmeticExpression::Evaluate(parts[2], variables);
        const double eh = ArithmeticExpression::Evaluate(parts[3], variables);
        const double ex = parts[0] == "c" ? (w - ew) * 0.5 : ArithmeticExpression::Evaluate(parts[0], variables);
        const double ey = parts[1] == "c" ? (h - eh) * 0.5 : ArithmeticExpression::Evaluate(parts[1], variables);
        const float iw = 1.0f / static_cast<float>(w);
        const float ih = 1.0f / static_cast<float>(h);
        // Stored as fractions of the component's size. For 200x100, "c,10,50,20" gives ex = (200 -
        // 50) * 0.5 = 75 and the region 0.375, 0.1, 0.25, 0.2.
        c.mExcludedRegion = {iw * static_cast<float>(ex), ih * static_cast<float>(ey), iw * static_cast<float>(ew),
                             ih * static_cast<float>(eh)};
    }
    const std::vector<std::string> extension = context.GetListAttribute("extend-painting-bounds-by", &node, style, ",");
    if (!extension.empty())
    {
        if (extension.size() != 4)
            CORVANE_THROW("Extended painting bounds must explicit l, t, r & b offsets for component " + name);
        std::array<double, 4> v{};
        for (std::size_t i = 0; i < 4; ++i)
            v[i] = ArithmeticExpression::Evaluate(extension[i], context.GetDoubleConstants());
        // Also in fractions of the size, with the origin moved out by the left and top offsets and
        // the extent grown by both sides. For w 100, l 10 and r 20, the area starts at -0.1 and is
        // 1.3 wide.
        c.mPaintArea = {-v[0] / w, -v[1] / h, v[2] / w + 1.0 + v[0] / w, v[3] / h + 1.0 + v[1] / h};
    }

    // Hit testing and mouse.
    if (const auto alphaHit = r.Bool("alpha-hit-test"))
        c.mIgnoreAlphaHit = !*alphaHit;
    if (r.Has("alpha-hit-test-threshold"))
        c.mAlphaHitThreshold =
            XMLUtils::ReadTextInRange<float>(r.Raw("alpha-hit-test-threshold"), "alpha-hit-test-threshold", -FLT_MAX,
                                             FLT_MAX);
    // Acts only on an explicit false; true or absent leaves the component's setting alone.
    // Children stop receiving clicks as well unless allow-click-on-children is set.
    if (const auto intercept = r.BoolConstant("intercept-mouse"); intercept && !*intercept)
        c.setInterceptsMouseClicks(false, r.BoolConstantOr("allow-click-on-children", false));

    // Hover image, corners, margins.
    const char* hoverKey = r.Has("hover-bg-image") ? "hover-bg-image" : "bg-image-hover";
    // hover-bg-image takes precedence if both spellings are present. A hit replaces the hover
    // image taken over from bg-image.
    if (r.Has(hoverKey) && !c.SetImage("bg-image-hover", *r.Text(hoverKey), true))
        CORVANE_THROW("Can't find background image hover " + r.Raw(hoverKey) + " for component " + name);
    c.mBgImageCorners = r.BoolConstantOr("bg-image-corners", false);
    // A margin as wide as the component or wider is ignored without an error and the earlier value
    // stays: at width 40, 39 is accepted and 40 is not. The vertical margin follows the same rule.
    if (const float mx = r.Float("bg-image-margin-x", 0.0f); mx < static_cast<float>(c.getWidth()))
        c.mBgImageMarginX = mx;
    if (const float my = r.Float("bg-image-margin-y", 0.0f); my < static_cast<float>(c.getHeight()))
        c.mBgImageMarginY = my;

    // State colours.
    if (const auto colour = r.Colour("hover-color"))
        c.mHoverDrawable.SetBackgroundColour(*colour);
    if (const auto colour = r.Colour("bg-disable-color"))
        c.mDisabledDrawable.SetBackgroundColour(*colour);
    if (const auto colour = r.Colour("text-disable-color"))
        c.mDisabledDrawable.SetTextColour(*colour);
    if (const auto colour = r.Colour("border-disable-color"))
        c.mDisabledDrawable.SetBorderColour(*colour);
    if (const auto colour = r.Colour("disable-color"))
        c.mDisableColour = *colour;
    if (const auto colour = r.Colour("opengl-overlay-color"))
        c.mOpenGLOverlayColour = *colour;

    // Enablement, link, rotation, tooltip, visibility, clipping.
    if (const auto disable = r.BoolExpanded("disable"))
        c.setEnabled(!*disable);
    if (const auto react = r.BoolConstant("react-to-mouse-when-disabled"))
        c.mReactWhenDisabled = *react;
    if (const auto url = r.Text("url"))
        c.SetUrl(*url);
    c.ApplyRotation(r.Float("rotate", 0.0f));
    TooltipSettings& tooltip = c.mTooltip;
    // The text changes only if it is given, while the delay, offsets and side below are set on
    // each reading, falling back to their defaults.
    if (const auto text = r.Text("tooltip"))
        tooltip.text = *text;
    tooltip.delayMs = r.Int("tooltip-delay-ms", 350);
    tooltip.offsetX = r.Int("tooltip-offset-x", 1);
    tooltip.offsetXLeft = r.Int("tooltip-offset-x-left", 1);
    tooltip.offsetY = r.Int("tooltip-offset-y", 1);
    tooltip.onLeft = r.BoolConstantOr("tooltip-on-left", false);
    if (const auto container = r.Text("tooltip-container"))
    {
        // The container is looked up among the components known to the context so far, so it has
        // to be registered before the component that refers to it.
        const auto found = context.components.find(*container);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The tooltip container " + *container + " has not been found.");
        tooltip.container = found->second;
    }
    // This can only hide: a value of 0 or below does not make a hidden component visible.
    if (const auto hide = r.Expr("hide"); hide && static_cast<float>(*hide) > 0.0f)
        c.Hide();
    if (r.Bool("clip-children").value_or(false))
    {
        if (r.Has("excluded-region"))
            CORVANE_THROW(name + ": excluded-region and clip-children are incompatible");
        c.SetClipChildren(true, r.Bool("clip-inside-borders").value_or(false));
    }
    else
        c.mClipChildren = false;
    c.setBroughtToFrontOnMouseClick(r.Bool("bring-to-front-on-click").value_or(false));
    // Applied after the general hide and disable settings. In a host these flags can hide or
    // disable in addition, but never undo the earlier result.
    if (context.hosted)
    {
        if (r.Bool("hide-if-hosted").value_or(false))
            c.Hide();
        if (r.Bool("disable-if-hosted").value_or(false))
            c.setEnabled(false);
    }

    // Noise texture.
    if (r.BoolConstant("bg-noise").value_or(false))
    {
        c.mBgNoise = true;
        c.SetImage("bg-noise-texture", context.GetRequiredAttribute("bg-noise-texture", &node, style, {}), true);
        c.mBgNoiseAlpha = r.Float("bg-noise-alpha", 1.0f);
    }

    // Fit to text.
    const bool fitHeight = r.BoolConstantOr("fit-height-to-text", false);
    const bool fitWidth = r.BoolConstantOr("fit-width-to-text", false);
    const TextDrawable& text = c.GetTextDrawable();
    if (fitHeight)
    {
        // Fitting needs the text settings and the bounds, which is why it comes after both were
        // read. Height fitting excludes ellipsized text, and width fitting excludes multi-line
        // text.
        if (fitWidth)
            CORVANE_THROW(name + ": fit-height-to-text and fit-width-to-text are incompatible");
        if (text.GetInheritedEllipsize())
            CORVANE_THROW(name + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"");
        c.mFitHeightToText = true;
        c.mFitWidthToText = false;
        // For text that is not multi-line only the flags are set; neither the padding is read nor
        // the height fitted now.
        if (text.GetInheritedLayoutMode() == TextDrawable::kMultiLine)
        {
            c.mFitPadding = r.Int("padding-for-fit-to-text", 0);
            c.FitHeightToText(c.GetText(), 0);
        }
    }
    else if (fitWidth)
    {
        if (text.GetInheritedLayoutMode() == TextDrawable::kMultiLine)
            CORVANE_THROW(name + ": fit-width-to-text and text-multiline are incompatible");
        c.mFitWidthToText = true;
        c.mFitHeightToText = false;
        c.mFitPadding = r.Int("padding-for-fit-to-text", 0);
        c.FitWidthToText();
    }

    // Popup position "x,y".
    if (const auto popup = r.Text("popup-position"); popup && !popup->empty())
    {
        // An empty text counts as absent. Anything else needs exactly two integers, such as
        // "12,-5", and mPopupPosition is written only after both have been read.
        const std::vector<std::string> parts = stlutils::Split(*popup, ",");
        if (parts.size() != 2)
            CORVANE_THROW("Poupup position must be defined as a string \"x,y\" for component " + name);
        int values[2] = {0, 0};
        for (std::size_t i = 0; i < 2; ++i)
        {
            const std::optional<int> value = ReadIntegerText(parts[i]);
            if (!value)
                CORVANE_THROW("x and y position for popup must be integers for component " + name);
            values[i] = *value;
        }
        c.mPopupPosition = {values[0], values[1]};
    }

    // The look and feel is installed before the effects and the widget's own attributes, so
    // SetAttributes already runs with it in place.
    c.ReadLookAndFeelChild(&node, style, context);
    if (auto effects = ComponentFXStack::InitFromXML(c, &node, style, context))
        c.SetFXStack(std::move(effects));
    c.SetAttributes(&node, style, &context);
    context.GetDoubleConstants().erase("THIS_W");
    context.GetDoubleConstants().erase("THIS_H");

    // Extra drawables under "graphics", placed in the declared size.
    XmlNode* graphics = node.first_node("graphics");
    if (graphics == nullptr)
        return;
    // For the nested drawables the component takes the parent's role, so PW and PH now hold its
    // declared size. The sibling constants and FILL described its place in the real parent and are
    // removed, so that no drawable picks them up.
    context.SetDoubleConstant("PW") = w;
    context.SetDoubleConstant("PH") = h;
    for (const char* key : {"PXB", "PXE", "PXC", "PYB", "PYE", "PYC", "FILL"})
        context.GetDoubleConstants().erase(key);
    for (XmlNode* child = XMLUtils::FirstChildElement(*graphics); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        // The title is looked up on the element alone, without its style, so a style cannot supply
        // it.
        const XmlAttribute* titleAttribute = XMLUtils::FindAttribute("title", child, nullptr);
        if (titleAttribute == nullptr)
            CORVANE_THROW("Attribute (title) required not defined");
        const std::string title(XMLUtils::ValueOf(*titleAttribute));
        const std::string_view tag = XMLUtils::NameOf(*child);
        std::unique_ptr<IDrawable> drawable;
        if (tag == "drawable")
            drawable = std::make_unique<ZDrawable>();
        else if (tag == "line")
            drawable = std::make_unique<DrawableLine>();
        else if (tag == "drawable-image")
            drawable = std::make_unique<DrawableImage>(CorvaneImageManager::GetInstance());
        else
            CORVANE_THROW("Unknown drawable type : " + std::string(tag) + " for drawable " + title);
        drawable->SetName(title);
        drawable->SetBounds({0.0f, 0.0f, static_cast<float>(c.getWidth()), static_cast<float>(c.getHeight())});
        // The bounds are set before this call, so that they are in place while the attributes are
        // read.
        drawable->InitFromXML(child, context.GetStyledNode(child), context, {}, true);
        // The handler is the component that takes ownership in the next step, so the drawable
        // refers to its own owner. After the move the local pointer is null.
        drawable->SetRepaintHandler(&c);
        c.AddOwnedDrawable(std::move(drawable));
    }
}

// Copies by concrete type, and null gives null. An object of a class derived from one of these
// three matches its base and is copied as that base only. A new drawable type therefore needs a
// branch of its own ahead of its base, and a type with no match throws.
std::unique_ptr<IDrawable> SmartComponent::CopyDrawable(const IDrawable* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    if (const auto* image = dynamic_cast<const DrawableImage*>(drawable))
        return std::make_unique<DrawableImage>(*image);
    if (const auto* composite = dynamic_cast<const ZDrawable*>(drawable))
        return std::make_unique<ZDrawable>(*composite);
    if (const auto* line = dynamic_cast<const DrawableLine*>(drawable))
        return std::make_unique<DrawableLine>(*line);
    CORVANE_THROW("Can't copy drawable " + drawable->GetName() + ": Unknown drawable type.");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
