// SmartComponent: the "smartcomponent" attribute description (the drawable's
// attributes for the own, hover and disabled drawables, then the component's
// own), and the image-name attribute helper of AttributesHolder.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/graphics/DrawableAttributes.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
using SC = SmartComponent;
using namespace DrawableAttributes;

/** Every descriptor of the drawable description under prefix + name,
    acting on the drawable that part picks out of the component. */
void AddPrefixedDrawable(AttributesDescription& description, const std::string& prefix,
                         ZDrawable& (SC::*part)())
{
    // The loop walks the shared drawable description, not the one being filled, so adding entries
    // below does not disturb the iteration.
    for (const auto& [name, entry] : ZDrawable::Description().attributes)
    {
        // Copying the entry keeps its type, default value and flags; only the two accessors are
        // replaced.
        AttributeDescriptor descriptor = entry;
        // The original accessors are copied out so that the new lambdas own them and do not refer
        // back to the loop's entry.
        const AttributeDescriptor::Getter get = entry.getter;
        const AttributeDescriptor::Setter set = entry.setter;
        // The holder passed in is the component, while the original getter must see the drawable
        // inside it, so part redirects the call. The const_cast is needed because part points to a
        // non-const method. A holder that is not a SmartComponent makes the reference dynamic_cast
        // throw std::bad_cast.
        descriptor.getter = [get, part](const AttributesHolder& holder) {
            SC& component = const_cast<SC&>(dynamic_cast<const SC&>(holder));
            return get((component.*part)());
        };
        descriptor.setter = [set, part](AttributesHolder& holder, const AttributeValue& value) {
            set((dynamic_cast<SC&>(holder).*part)(), value);
        };
        description.Add(prefix + name, std::move(descriptor));
    }
}

/** A disabled-drawable colour: its own value, else inherited, else unset. */
template <typename PartOf>
void AddStateColour(AttributesDescription& description, const std::string& name, PartOf partOf)
{
    // partOf picks the background or border out of the disabled drawable for both directions, so
    // it has to return a reference: SetColour on a copy would be lost. Reading goes through
    // GetInheritedColour, so the result may differ from what was last written here.
    AddColour<SC>(
        description, name, juce::Colour(0x00FFFFFFu),
        [partOf](const SC& c) { return partOf(const_cast<SC&>(c).GetDisabledDrawable()).GetInheritedColour(); },
        [partOf](SC& c, juce::Colour colour) { partOf(c.GetDisabledDrawable()).SetColour(colour); });
}

/** The toolkit's (self, children) mouse-click flags. */
std::pair<bool, bool> InterceptFlags(const SC& c)
{
    // JUCE reports the two flags through reference parameters; returning them as a pair lets a
    // caller read one and pass the other back unchanged.
    bool self = false;
    bool children = false;
    c.getInterceptsMouseClicks(self, children);
    return {self, children};
}

// One callable serves both directions: field returns a reference, which the getter reads and the
// setter assigns through. The setter only stores the number and asks for no repaint or layout
// itself.
template <typename Field>
void AddIntField(AttributesDescription& d, const std::string& name, int defaultValue, Field field)
{
    AddInt<SC>(
        d, name, defaultValue, [field](const SC& c) { return static_cast<int>(field(const_cast<SC&>(c))); },
        [field](SC& c, int v) { field(c) = v; });
}
} // namespace

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

namespace Corvane::JuceCorvaneLib
{

// The key is both the attribute's name and the image slot passed to GetImageName and SetImage, so
// the two cannot drift apart. Both lambdas capture it by value because they live on in the
// description after this call returns.
void AttributesHolder::AddImageAttribute(AttributesDescription& description, const std::string& key)
{
    using DeclarativeUI::SmartComponent;
    AttributeDescriptor descriptor;
    descriptor.type = AttributeType::kString;
    descriptor.value = AttributeValue(std::string());
    descriptor.flags = AttributeFlags::kImageName;
    descriptor.getter = [key](const AttributesHolder& holder) {
        return AttributeValue(dynamic_cast<const SmartComponent&>(holder).GetImageName(key));
    };
    descriptor.setter = [key](AttributesHolder& holder, const AttributeValue& value) {
        dynamic_cast<SmartComponent&>(holder).SetImage(key, value.ToString(), true);
    };
    description.Add(key, std::move(descriptor));
}

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

const AttributesDescription& SmartComponent::GetAttributesDescription() const
{
    return SmartComponentDescription();
}

void SmartComponent::SetHoverColour(juce::Colour colour)
{
    // Transparent white, 0x00FFFFFF, is the marker for no hover colour. The comparison covers all
    // four channels, so another fully transparent value such as 0x00000000 is stored as a real
    // hover colour and turns mouse repainting on.
    if (colour == juce::Colour(0x00FFFFFFu))
    {
        mHoverDrawable.GetBackground().ClearColour();
        // This switches off the same setting that "juceRepaintOnMouseActivity" writes, so clearing
        // the hover colour also undoes an earlier true there; the last write wins.
        SetRepaintsOnMouseActivity(false);
        return;
    }
    mHoverDrawable.GetBackground().SetColour(colour);
    // Hovering must trigger a repaint, or the new colour would not show until something else
    // redrew the component.
    SetRepaintsOnMouseActivity(true);
}

const AttributesDescription& SmartComponent::SmartComponentDescription()
{
    // Built once, on the first call, and shared by all components afterwards. The lambdas
    // therefore capture no particular component; each takes the one it works on as an argument.
    static const AttributesDescription description = [] {
        // Starting from a copy of the drawable description gives the component the plain,
        // unprefixed drawable attributes, which act on the component itself.
        AttributesDescription d = ZDrawable::Description();
        d.name = "smartcomponent";
        // Each drawable attribute is added again under the prefix, so one called "x-y" in the
        // drawable description would also appear here as "hover-x-y" and "disable-x-y".
        AddPrefixedDrawable(d, "hover-", &SC::GetHoverDrawable);
        AddPrefixedDrawable(d, "disable-", &SC::GetDisabledDrawable);

        AddString<SC>(
            d, "title", "", [](const SC& c) { return c.getName().toStdString(); },
            [](SC& c, const std::string& name) {
                // The drawable and the JUCE component each hold a name. Both are written to keep
                // them equal, since the getter reads only the JUCE one.
                c.ZDrawable::SetName(name);
                c.setName(juce::String(name));
            });
        // The entry must already exist, because at() throws for a missing key; this line has to
        // stay after the AddString call for "title".
        d.attributes.at("title").flags = AttributeFlags::kNotCopied;
        // Moving one coordinate keeps the rest of the rectangle: with bounds 10, 20, 100, 50,
        // writing x = 30 gives 30, 20, 100, 50.
        AddInt<SC>(
            d, "x", 0, [](const SC& c) { return c.getX(); }, [](SC& c, int v) { c.setBounds(c.getBounds().withX(v)); });
        AddInt<SC>(
            d, "y", 0, [](const SC& c) { return c.getY(); }, [](SC& c, int v) { c.setBounds(c.getBounds().withY(v)); });
        // Unlike x and y, the size goes through the component's own SetWidth and SetHeight instead
        // of a direct setBounds.
        AddInt<SC>(
            d, "w", 0, [](const SC& c) { return c.getWidth(); }, [](SC& c, int v) { c.SetWidth(v); });
        AddInt<SC>(
            d, "h", 0, [](const SC& c) { return c.getHeight(); }, [](SC& c, int v) { c.SetHeight(v); });
        AddImageAttribute(d, "bg-image");
        AddImageAttribute(d, "bg-image-hover");
        AddImageAttribute(d, "disable-bg-image");
        // std::exchange stores the new value and returns the old one, so the comparison is old
        // against new. Going from 4 to 6 compares 4 with 6 and passes true; writing 6 again passes
        // false.
        AddNumber<SC>(
            d, "bg-image-margin-x", 0.0, [](const SC& c) { return c.mBgImageMarginX; },
            [](SC& c, float v) { c.RepaintIfChanged(std::exchange(c.mBgImageMarginX, v) != v); });
        AddNumber<SC>(
            d, "bg-image-margin-y", 0.0, [](const SC& c) { return c.mBgImageMarginY; },
            [](SC& c, float v) { c.RepaintIfChanged(std::exchange(c.mBgImageMarginY, v) != v); });
        AddBool<SC>(
            d, "bg-image-corners", false, [](const SC& c) { return c.mBgImageCorners; },
            [](SC& c, bool v) { c.mBgImageCorners = v; });
        // If neither the hover background nor the component's background has a colour of its own,
        // the getter reports 0x00FFFFFF. SetHoverColour takes that same value as "clear", so
        // writing it back leaves hovering off.
        AddColour<SC>(
            d, "hover-color", juce::Colour(0x00FFFFFFu),
            [](const SC& c) {
                const FilledDrawable& background = c.mHoverDrawable.GetBackground();
                return background.HasOwnColour() || c.GetBackground().HasOwnColour()
                           ? background.GetInheritedColour()
                           : juce::Colour(0x00FFFFFFu);
            },
            [](SC& c, juce::Colour colour) { c.SetHoverColour(colour); });
        // The attribute is the inverse of JUCE's enabled flag: writing true calls
        // setEnabled(false).
        AddBool<SC>(
            d, "disable", false, [](const SC& c) { return c.IsDisabled(); }, [](SC& c, bool v) { c.setEnabled(!v); });
        AddString<SC>(
            d, "tooltip", "", [](const SC& c) { return c.mTooltip.text; },
            [](SC& c, const std::string& text) { c.mTooltip.text = text; });
        AddBool<SC>(
            d, "react-to-mouse-when-disabled", false, [](const SC& c) { return c.mReactWhenDisabled; },
            [](SC& c, bool v) { c.mReactWhenDisabled = v; });
        // The explicit reference return type matters: without it the lambda would return a copy of
        // the background, and the setter would colour that copy.
        AddStateColour(d, "bg-disable-color", [](ZDrawable& z) -> FilledDrawable& { return z.GetBackground(); });
        AddStateColour(d, "border-disable-color", [](ZDrawable& z) -> StrokeDrawable& { return z.GetBorder(); });
        // Text does not fit AddStateColour, as its colour is read from the text drawable but
        // written through the disabled drawable, with differently named methods.
        AddColour<SC>(
            d, "text-disable-color", juce::Colour(0x00FFFFFFu),
            [](const SC& c) { return c.mDisabledDrawable.GetTextDrawable().GetInheritedTextColour(); },
            [](SC& c, juce::Colour colour) { c.mDisabledDrawable.SetTextColour(colour); });
        AddString<SC>(
            d, "url", "", [](const SC& c) { return c.mUrl; }, [](SC& c, const std::string& url) { c.SetUrl(url); });
        AddInt<SC>(
            d, "tooltip-delay-ms", 350, [](const SC& c) { return c.mTooltip.delayMs; },
            [](SC& c, int v) { c.RepaintIfChanged(std::exchange(c.mTooltip.delayMs, v) != v); });
        AddBool<SC>(
            d, "check-bounds", true, [](const SC& c) { return c.mCheckBounds; },
            [](SC& c, bool v) { c.mCheckBounds = v; });
        AddBool<SC>(
            d, "should-save-bounds", true, [](const SC& c) { return c.IsSavingBounds(); },
            [](SC& c, bool v) { c.SetSavingBounds(v); });
        // The member stores the opposite sense, so both accessors negate: writing true sets
        // mIgnoreAlphaHit to false.
        AddBool<SC>(
            d, "alpha-hit-test", true, [](const SC& c) { return !c.mIgnoreAlphaHit; },
            [](SC& c, bool v) { c.mIgnoreAlphaHit = !v; });
        // The default is about 0.251, which is 64 on a 0 to 255 scale expressed as a fraction. The
        // operands are doubles because integer division would give 0.
        AddNumber<SC>(
            d, "alpha-hit-test-threshold", 64.0 / 255.0, [](const SC& c) { return c.mAlphaHitThreshold; },
            [](SC& c, float v) { c.RepaintIfChanged(std::exchange(c.mAlphaHitThreshold, v) != v); });
        // Each flag of the pair is written alone, the other kept.
        AddBool<SC>(
            d, "intercept-mouse", true, [](const SC& c) { return InterceptFlags(c).first; },
            [](SC& c, bool v) { c.setInterceptsMouseClicks(v, InterceptFlags(c).second); });
        // With the pair at (true, false), writing true reads the first flag back and calls
        // setInterceptsMouseClicks(true, true).
        AddBool<SC>(
            d, "allow-click-on-children", false, [](const SC& c) { return InterceptFlags(c).second; },
            [](SC& c, bool v) { c.setInterceptsMouseClicks(InterceptFlags(c).first, v); });
        // The empty setter is a placeholder, replaced just below once the entry exists, because a
        // bool setter could not pass a number on.
        AddBool<SC>(
            d, "hide", false, [](const SC& c) { return !c.isVisible(); }, [](SC&, bool) {});
        // "hide" passes its value as a number: above 0 hides, else shows.
        d.attributes.at("hide").setter = [](AttributesHolder& holder, const AttributeValue& value) {
            // The cast from double drops the fraction: 0.5 becomes 0 and shows the component,
            // while 1.7 becomes 1 and hides it. A type other than bool or double is read through
            // ToInt64.
            const int v = value.GetType() == AttributeType::kBool ? (value.ToBool() ? 1 : 0)
                          : value.GetType() == AttributeType::kDouble ? static_cast<int>(value.ToDouble())
                                                                     : static_cast<int>(value.ToInt64());
            dynamic_cast<SC&>(holder).CloseOrOpen(v);
        };
        // This and the next two attributes share mPositionMode, so the order of writes matters.
        // Writing true here always sets kRelative, even over kScaled: "using-scale" then
        // "is-resizing", both true, ends as kRelative, while the reverse order ends as kScaled.
        // Reading gives true for any mode except kFixed.
        AddBool<SC>(
            d, "is-resizing", true, [](const SC& c) { return c.mPositionMode != kFixed; },
            [](SC& c, bool v) { c.mPositionMode = v ? kRelative : kFixed; });
        AddBool<SC>(
            d, "using-scale", false, [](const SC& c) { return c.mPositionMode == kScaled; },
            [](SC& c, bool v) {
                // Writing false changes nothing, so it cannot disturb a mode chosen by another
                // attribute. Leaving the scaled mode takes a write to "is-resizing" or a true
                // "using-desktop-scale".
                if (v)
                    c.mPositionMode = kScaled;
            });
        AddBool<SC>(
            d, "using-desktop-scale", false, [](const SC& c) { return c.mPositionMode == kDesktopScaled; },
            [](SC& c, bool v) {
                if (v)
                    c.mPositionMode = kDesktopScaled;
            });
        // There is no separate flag: the getter checks whether JUCE holds a cached image object
        // for the component, which setBufferedToImage creates or drops.
        AddBool<SC>(
            d, "save-buffer-to-image", false, [](const SC& c) { return c.getCachedComponentImage() != nullptr; },
            [](SC& c, bool v) { c.setBufferedToImage(v); });
        // Opaque is a promise to JUCE that painting fills the whole area. JUCE may then skip
        // drawing what lies behind, so a component that leaves gaps shows stale pixels.
        AddBool<SC>(
            d, "is-opaque", false, [](const SC& c) { return c.isOpaque(); }, [](SC& c, bool v) { c.setOpaque(v); });
        AddBool<SC>(
            d, "fit-height-to-text", false, [](const SC& c) { return c.mFitHeightToText; },
            [](SC& c, bool v) { c.SetFitHeightToText(v); });
        AddBool<SC>(
            d, "fit-width-to-text", false, [](const SC& c) { return c.mFitWidthToText; },
            [](SC& c, bool v) { c.SetFitWidthToText(v); });
        AddInt<SC>(
            d, "padding-for-fit-to-text", 0, [](const SC& c) { return c.mFitPadding; },
            [](SC& c, int v) { c.RepaintIfChanged(std::exchange(c.mFitPadding, v) != v); });
        // The std::int32_t& return type lets AddIntField assign to the flex item itself; a lambda
        // returning a plain value would not work as its setter target.
        AddIntField(d, "flex", -1, [](SC& c) -> std::int32_t& { return c.mFlexItem.flex; });
        AddIntField(d, "flex-order", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.order; });
        AddIntField(d, "flex-margin-left", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.marginLeft; });
        AddIntField(d, "flex-margin-right", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.marginRight; });
        AddIntField(d, "flex-margin-top", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.marginTop; });
        AddIntField(d, "flex-margin-bottom", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.marginBottom; });
        AddIntField(d, "min-width", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.minWidth; });
        // The default is -1, not 0 as for the minimum, so an explicit maximum of 0 can be told
        // apart from the default.
        AddIntField(d, "max-width", -1, [](SC& c) -> std::int32_t& { return c.mFlexItem.maxWidth; });
        AddIntField(d, "min-height", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.minHeight; });
        AddIntField(d, "max-height", -1, [](SC& c) -> std::int32_t& { return c.mFlexItem.maxHeight; });
        AddIntField(d, "align-self", 0, [](SC& c) -> std::int32_t& { return c.mFlexItem.alignSelf; });
        AddBool<SC>(
            d, "force-scale-resize", true, [](const SC& c) { return c.mFlexItem.forceScaleResize; },
            [](SC& c, bool v) { c.mFlexItem.forceScaleResize = v; });
        AddBool<SC>(
            d, "bring-to-front-on-click", false, [](const SC& c) { return c.isBroughtToFrontOnMouseClick(); },
            [](SC& c, bool v) { c.setBroughtToFrontOnMouseClick(v); });
        // Setting "hover-color" writes this same state, so a value given here lasts only until the
        // next hover colour change.
        AddBool<SC>(
            d, "juceRepaintOnMouseActivity", false, [](const SC& c) { return c.IsRepaintingOnMouseActivity(); },
            [](SC& c, bool v) { c.SetRepaintsOnMouseActivity(v); });
        return d;
    }();
    // The static object lives until the program ends, so callers may keep the reference, and being
    // const it cannot gain attributes later.
    return description;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
