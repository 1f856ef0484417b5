// Reading the knob's attributes from the GUI XML, with their checks, and the
// "softknob" descriptor through which they are read and written by name.

// GCC 12 with the sanitizers reports moved attribute values (a variant
// holding a string) as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/sliders/views/KnobAttributeReader.h"

#include "basictools/exception/CException.h"

#include <array>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Shared by "center-shadow-position" and "center-position", in the XML reader as well as in the
// descriptor. The descriptor's parsers keep a reference to this table, so it needs static storage.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kCenterLayers{{
    {"under-everything", SoftKnob::kUnderEverything},
    {"over-outlines", SoftKnob::kOverOutlines},
    {"over-outlines-ring", SoftKnob::kOverOutlinesRing},
}};
// Used for the inner and the drop shadow of the ring, by both the reader and the descriptor.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kShadowPositions{{
    {"all", SoftKnob::kShadowAll},
    {"foreground", SoftKnob::kShadowForeground},
    {"background", SoftKnob::kShadowBackground},
}};
// The order must follow OutlineIndex: the position of a prefix here is also the index into
// mOutlines.
constexpr std::array<std::string_view, 3> kOutlinePrefixes{"center-outline", "center-outer-outline",
                                                           "center-extra-outline"};

// Exact, case-sensitive match. An unknown name comes back as nullopt rather than as an exception,
// so each caller can throw with its own element and attribute in the message.
template <std::size_t N>
std::optional<std::int32_t> FindName(const std::array<std::pair<std::string_view, std::int32_t>, N>& names,
                                     std::string_view text)
{
    for (const auto& [name, value] : names)
        if (name == text)
            return value;
    return std::nullopt;
}

juce::Font FetchFont(const std::string& file)
{
    return ZFont::GetInstance().GetFont(file);
}
} // namespace

// -- Reading ----------------------------------------------------------------------------

void SoftKnob::SetViewAttributes(XmlNode& element, SShared& context)
{
    // Stored before anything is read because the error messages below begin with it. It is the tag
    // actually used in the XML, so a derived knob reports its own element name.
    mElementName = std::string(XMLUtils::NameOf(element));
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    // The ring has to be read before the centre: ReadCenterAttributes ends with the size rule,
    // which needs the ring thickness and its hover counterpart.
    ReadRingAttributes(node, style, context);
    ReadCenterAttributes(node, style, context);
    ReadOutlineAndShadowAttributes(node, style, context);
}

void SoftKnob::ReadRingAttributes(const XmlNode* node, const XmlNode* style, SShared& context)
{
    KnobAttributeReader r(node, style, context);
    const std::string& element = mElementName;

    r.Float("angle", mAngle);
    // Copied before "left-angle" is read, so a knob that gives just "angle" is symmetric: angle
    // 2.0 sweeps from -2.0 to 2.0. The same pattern of copy first, read second gives the hover
    // values below their defaults.
    mLeftAngle = mAngle;
    r.Float("left-angle", mLeftAngle);
    r.Float("radius", mRadius);
    mHoverRadius = mRadius;
    r.Float("hover-radius", mHoverRadius);
    // Absent, the size rule below derives it from "center-size".
    mRingThickness = 0.0f;
    r.Float("ring-thickness", mRingThickness);

    // The gradient is replaced when the XML yields one; otherwise the knob keeps the gradient it
    // already has.
    if (std::optional<Gradient> gradient = Gradient::FromXML(node, style, context, "ring-"))
        mRingGradient = std::move(*gradient);
    r.BoolKeep("ring-gradient-fit", mRingGradientFit);
    r.BoolOrFalse("ring-rounded-corners", mRingRoundedCorners);
    r.BoolOrFalse("ring-discrete", mRingDiscrete);
    r.Int("ring-discrete-nb-values", mRingDiscreteNbValues);
    r.Float("ring-discrete-values-radius", mRingDiscreteValuesRadius);
    r.Float("ring-outline-thickness", mRingOutlineThickness);
    r.BoolOrFalse("ring-outline-3D", mRingOutline3D);
    r.Colour("ring-outline-color", mRingOutlineColour);
    r.Colour("ring-hover-color", mRingHoverColour);
    // Taken before the size rule has run, so a missing "ring-thickness" passes its 0 on and the
    // hover thickness is worked out separately from the hover centre size.
    mHoverRingThickness = mRingThickness;
    r.Float("hover-ring-thickness", mHoverRingThickness);
    r.Float("inner-ring-thickness", mInnerRingThickness);

    r.BoolOrFalse("bipolar", mBipolar);
    r.BoolKeep("reverse-ring-drawing", mReverseRingDrawing);
    // Checked as soon as both flags are known; the load stops here instead of leaving a knob with
    // two conflicting drawing directions.
    if (mBipolar && mReverseRingDrawing)
        CORVANE_THROW(element + ": bipolar and reverse-ring-drawing can't be used at the same time.");

    r.BoolOrFalse("show-span-outline", mShowSpanOutline);
    mSpanGlow = 0.0f;
    r.Float("span-glow", mSpanGlow);
    // The hover glow follows the normal glow unless the XML gives its own, so a knob with
    // "span-glow" alone glows the same when hovered.
    mSpanHoverGlow = mSpanGlow;
    r.Float("span-hover-glow", mSpanHoverGlow);
    r.Float("value-marker-width", mValueMarkerWidth);
    r.BoolKeep("value-marker-rounded", mValueMarkerRounded);

    r.Float("background-value-span-min", mBackgroundSpanMin);
    // The lower end may be 0 but not 1, and the upper end below may be 1 but not 0, since either
    // would leave an empty span.
    if (mBackgroundSpanMin < 0.0f || mBackgroundSpanMin >= 1.0f)
        CORVANE_THROW(element + ": value of background-value-span-min should be in [0;1[");
    r.Float("background-value-span-max", mBackgroundSpanMax);
    if (mBackgroundSpanMax <= 0.0f || mBackgroundSpanMax > 1.0f)
        CORVANE_THROW(element + ": value of background-value-span-max should be in ]0;1]");
    // Needed on top of the two range checks, which look at one end each: 0.5 and 0.5, or 0.7 and
    // 0.3, pass both of them and are stopped here.
    if (mBackgroundSpanMin >= mBackgroundSpanMax)
        CORVANE_THROW(element +
                      ": value of background-value-span-min should be strictly less than value of "
                      "background-value-span-max");
    // The 3-D outline's sweep is laid out over the whole range only.
    if (mRingOutline3D && (mBackgroundSpanMin != 0.0f || mBackgroundSpanMax != 1.0f))
        CORVANE_THROW(element +
                      ": ring-outline-3D needs background-value-span-min 0 and background-value-span-max 1");
}

void SoftKnob::ReadCenterAttributes(const XmlNode* node, const XmlNode* style, SShared& context)
{
    KnobAttributeReader r(node, style, context);

    r.Colour("center-color", mCenterColour);
    r.BoolOrFalse("center-gradient", mCenterGradientOn);
    if (std::optional<Gradient> gradient = Gradient::FromXML(node, style, context, "center-"))
        mCenterGradient = std::move(*gradient);
    r.Colour("center-hover-color", mCenterHoverColour);
    // Without a hover colour the disc keeps its normal colour under the pointer. An explicit value
    // equal to kNotSet is treated like a missing one.
    if (IsNotSet(mCenterHoverColour))
        mCenterHoverColour = mCenterColour;
    r.Colour("center-value-color", mCenterValueColour);
    // Min and max both start from "center-value-color", so that attribute alone gives one colour
    // over the whole range, and giving just one end makes a transition from or to it.
    mCenterValueMinColour = mCenterValueColour;
    r.Colour("center-value-min-color", mCenterValueMinColour);
    mCenterValueMaxColour = mCenterValueColour;
    r.Colour("center-value-max-color", mCenterValueMaxColour);
    r.Float("center-value-thickness", mCenterValueThickness);
    r.Float("center-value-width", mCenterValueWidth);
    r.Float("center-value-start", mCenterValueStart);

    r.BoolKeep("center-text-display", mCenterTextDisplay);
    r.BoolKeep("center-text-display-value", mCenterTextDisplayValue);
    r.BoolKeep("center-text-value-unit-display", mCenterTextValueUnitDisplay);
    r.BoolKeep("center-text-value-display-mapping", mCenterTextValueDisplayMapping);
    r.BoolKeep("center-text-auto-rotate", mCenterTextAutoRotate);
    r.Float("center-text-size", mCenterTextSize);
    r.Colour("center-text-color", mCenterTextColour);
    r.Text("center-text-font", mCenterTextFont);
    // Fetched right after the name is read, so the font object matches the name. A later change to
    // the name alone would not update the object.
    mCenterTextFontObject = FetchFont(mCenterTextFont);
    r.Text("center-text", mCenterText);

    r.BoolOrFalse("center-value-display-as-icon", mCenterValueDisplayAsIcon);
    r.Colour("center-value-icon-color", mCenterValueIconColour);
    // The icon's font comes from a fixed file name and not from an attribute, as the default icon
    // text is a private-use character that has a meaning only in a particular font.
    mIconFont = FetchFont(std::string(LookAndFeelNames::kMakerFontFile));
    r.Text("center-value-icon-text", mCenterValueIconText);
    r.Float("center-value-icon-size", mCenterValueIconSize);
    r.Float("center-value-icon-position", mCenterValueIconPosition);

    r.Float("hittest-radius", mHittestRadius);
    r.BoolKeep("rounded-center-value", mRoundedCenterValue);
    // Zero stands for "not given" in the size rule, so the field is cleared before the read, just
    // as the ring thickness was.
    mCenterSize = 0.0f;
    r.Float("center-size", mCenterSize);
    mHoverCenterSize = mCenterSize;
    r.Float("hover-center-size", mHoverCenterSize);

    // Both calls depend on everything read so far: the first on the three centre colours in their
    // final state, the second on all four ring and centre sizes.
    UpdateHasCenter();
    ApplySizeRule();
}

void SoftKnob::ApplySizeRule()
{
    constexpr float kFull = 0.94f;
    constexpr float kDefaultRing = 0.4f;
    // Fills in whichever size is missing so that centre and ring together make 0.94 of the radius.
    // Neither given: ring 0.4, centre 0.54. Centre 0.5 alone: ring 0.44. Ring 0.3 alone: centre
    // 0.64. When both are given they stay as they are, whatever their sum.
    const auto apply = [](float& centre, float& ring) {
        // The exact comparison with zero works because the readers store a literal 0 before
        // reading. A size written as 0 in the XML is therefore treated as missing.
        if (centre == 0.0f)
        {
            if (ring == 0.0f)
                ring = kDefaultRing;
            centre = kFull - ring;
        }
        else if (ring == 0.0f)
            ring = kFull - centre;
    };
    apply(mCenterSize, mRingThickness);
    // The hover pair goes through the rule by itself. With "center-size" 0.5, "hover-center-size"
    // 0.6 and no thickness, the resting ring is 0.44 and the hovered one 0.34.
    apply(mHoverCenterSize, mHoverRingThickness);
}

void SoftKnob::ReadOutlineAndShadowAttributes(const XmlNode* node, const XmlNode* style, SShared& context)
{
    KnobAttributeReader r(node, style, context);
    const std::string& element = mElementName;

    // The order of the passes matters: the extra outline borrows a colour from the outer one,
    // which must have been read by then.
    for (std::size_t i = 0; i < kOutlinePrefixes.size(); ++i)
    {
        // The bare prefix is itself the width attribute, and the others append to it, for example
        // "center-outer-outline" and "center-outer-outline-hover-color".
        const std::string p(kOutlinePrefixes[i]);
        CenterOutline& o = mOutlines[i];
        r.Float(p, o.width);
        r.Colour(p + "-color", o.colour);
        // The inner outline alone falls back to its normal colour when hovered. For the outer and
        // extra ones a missing hover colour leaves the field as it was.
        if (i == kInnerOutline)
            o.hoverColour = o.colour;
        r.Colour(p + "-hover-color", o.hoverColour);
        r.Float(p + "-contrast", o.contrast);
        // A missing attribute means on for the inner outline and off for the other two, as in the
        // constructor.
        if (i == kInnerOutline)
            o.gradient = r.BoolOr(p + "-gradient", true);
        else
            r.BoolOrFalse(p + "-gradient", o.gradient);
        r.BoolOrFalse(p + "-gradient-follow-value", o.gradientFollowValue);
        r.Float(p + "-gradient-size", o.gradientSize);
        r.Float(p + "-gradient-angle", o.gradientAngle);
        // The start colour is the one setting the extra outline inherits from the outer one; its
        // end colour is not inherited.
        if (i == kExtraOutline)
            o.gradientStartColour = mOutlines[kOuterOutline].gradientStartColour;
        r.Colour(p + "-gradient-start-color", o.gradientStartColour);
        r.Colour(p + "-gradient-end-color", o.gradientEndColour);
    }

    r.BoolOrFalse("center-shadow", mCenterShadow);
    // Without its own attribute the hover shadow follows "center-shadow", so switching the shadow
    // on keeps it on under the pointer.
    mCenterHoverShadow = r.BoolOr("center-hover-shadow", mCenterShadow);
    if (const std::optional<std::string> text = r.OptionalText("center-shadow-position"))
    {
        // A missing attribute keeps the current layer, while a misspelt one stops the load with
        // the offending text in the message.
        const std::optional<std::int32_t> value = FindName(kCenterLayers, *text);
        if (!value)
            CORVANE_THROW(element + ": unknown center-shadow-position : '" + *text + "'");
        mCenterShadowPosition = *value;
    }
    if (const std::optional<std::string> text = r.OptionalText("center-position"))
    {
        const std::optional<std::int32_t> value = FindName(kCenterLayers, *text);
        if (!value)
            CORVANE_THROW(element + ": unknown center-position : '" + *text + "'");
        mCenterPosition = *value;
    }
    r.Colour("shadow-color", mShadowColour);
    r.Float("shadow-offset-x-factor", mShadowOffsetXFactor);
    r.Float("shadow-offset-y-factor", mShadowOffsetYFactor);
    r.Float("center-shadow-size", mCenterShadowSize);
    // Has to follow the read of "shadow-color", or the hover shadow would take over the previous
    // colour instead of the one just loaded.
    mShadowHoverColour = mShadowColour;
    r.Colour("shadow-hover-color", mShadowHoverColour);
    r.Colour("border-hover-color", mBorderHoverColour);
    r.BoolKeep("hover-color-on-ring", mHoverColourOnRing);
    r.Colour("max-angle-color", mMaxAngleColour);
    r.Float("bipolar-side-opacity", mBipolarSideOpacity);

    r.BoolOrFalse("center-noise", mCenterNoise);
    // The texture is a required attribute, but it is asked for only when noise is on, so knobs
    // without noise need not name one.
    if (mCenterNoise)
    {
        SetImage("center-noise-texture", context.GetRequiredAttribute("center-noise-texture", node, style, {}),
                 true);
        // Reset before the read, so noise without an explicit alpha is drawn at full strength.
        mCenterNoiseAlpha = 1.0f;
        r.Float("center-noise-alpha", mCenterNoiseAlpha);
    }

    r.BoolOrFalse("features-intercept-center", mFeaturesInterceptCenter);
    // Pairs each attribute name with the address of its field, so both shadows go through one
    // check and one message.
    for (auto [name, field] : {std::pair<const char*, std::int32_t*>{"ring-inner-shadow-position",
                                                                     &mRingInnerShadowPosition},
                               std::pair<const char*, std::int32_t*>{"ring-drop-shadow-position",
                                                                     &mRingDropShadowPosition}})
        if (const std::optional<std::string> text = r.OptionalText(name))
        {
            const std::optional<std::int32_t> value = FindName(kShadowPositions, *text);
            if (!value)
                CORVANE_THROW(element + ": unknown ring shadow position : '" + *text + "'");
            *field = *value;
        }

    // The inner and the drop shadow share the prefix "ring-"; the function called decides which
    // set of attributes applies. The needle's shadow has a prefix of its own.
    mRingInnerShadow.InitInnerShadowFromXML(node, style, context, "ring-");
    mRingDropShadow.InitDropShadowFromXML(node, style, context, "ring-");
    mCenterValueDropShadow.InitDropShadowFromXML(node, style, context, "center-value-");
}

// -- Descriptor --------------------------------------------------------------------------

const AttributesDescription& SoftKnob::GetViewAttributesDescription() const
{
    return KnobAttributesDescription();
}

namespace
{
using Knob = SoftKnob;

// Fixes the holder type to the knob for all helpers below. The optional hook lets a field refresh
// state derived from it, and the optional parser lets an attribute accept text other than the
// plain form of its type.
template <typename T>
void AddField(AttributesDescription& d, const std::string& name, AttributeType type, AttributeValue defaultValue,
              std::function<T&(Knob&)> access, std::function<void(Knob&)> after = {},
              AttributeDescriptor::Parser parser = {})
{
    AddKnobField<Knob, T>(d, name, type, std::move(defaultValue), std::move(access), std::move(after),
                          std::move(parser));
}

// The explicit reference return type is essential: a lambda without it would return a copy of the
// member, and writes by name would never reach the knob.
#define KNOB_FIELD(member) [](Knob& k) -> auto& { return k.member; }

void AddFloat(AttributesDescription& d, const std::string& name, double defaultValue,
              std::function<float&(Knob&)> access)
{
    AddField<float>(d, name, AttributeType::kDouble, AttributeValue(defaultValue), std::move(access));
}
void AddBool(AttributesDescription& d, const std::string& name, bool defaultValue, std::function<bool&(Knob&)> access)
{
    AddField<bool>(d, name, AttributeType::kBool, AttributeValue(defaultValue), std::move(access));
}
// Takes the default as a raw ARGB number, so kNotSet can be passed directly, and is the one of
// these short helpers that forwards a hook.
void AddColour(AttributesDescription& d, const std::string& name, juce::uint32 defaultValue,
               std::function<juce::Colour&(Knob&)> access, std::function<void(Knob&)> after = {})
{
    AddField<juce::Colour>(d, name, AttributeType::kColour, AttributeValue(juce::Colour(defaultValue)),
                           std::move(access), std::move(after));
}
void AddText(AttributesDescription& d, const std::string& name, std::string defaultValue,
             std::function<std::string&(Knob&)> access)
{
    AddField<std::string>(d, name, AttributeType::kString, AttributeValue(std::move(defaultValue)),
                          std::move(access));
}
// Stores the attribute as an integer but parses it from a name, with the same table as the XML
// reader, so both accept the same words.
template <std::size_t N>
void AddNamedInt(AttributesDescription& d, const std::string& name, std::int32_t defaultValue,
                 std::function<std::int32_t&(Knob&)> access,
                 const std::array<std::pair<std::string_view, std::int32_t>, N>& names)
{
    // The table is captured by reference and the name by value. The parser lives as long as the
    // descriptor, so a local or temporary table passed here would dangle.
    AddField<std::int32_t>(d, name, AttributeType::kInt, AttributeValue(defaultValue), std::move(access), {},
                           [&names, name](std::string_view text, std::string_view holder) {
                               const std::optional<std::int32_t> value = FindName(names, text);
                               if (!value)
                                   CORVANE_THROW(std::string(holder) + ": unknown " + name + " : '" +
                                                 std::string(text) + "'");
                               return AttributeValue(*value);
                           });
}

void AddOutline(AttributesDescription& d, std::size_t index)
{
    const std::string p(kOutlinePrefixes[index]);
    // Holds just the index and looks the outline up in whichever knob is passed in, because one
    // descriptor serves all knobs.
    const auto outline = [index](Knob& k) -> Knob::CenterOutline& { return k.mOutlines[index]; };
    AddFloat(d, p, 0.0, [outline](Knob& k) -> float& { return outline(k).width; });
    AddColour(d, p + "-color", Knob::kNotSet, [outline](Knob& k) -> juce::Colour& { return outline(k).colour; });
    AddColour(d, p + "-hover-color", Knob::kNotSet,
              [outline](Knob& k) -> juce::Colour& { return outline(k).hoverColour; });
    AddFloat(d, p + "-contrast", 0.1, [outline](Knob& k) -> float& { return outline(k).contrast; });
    // True for the inner outline and false for the others, the same defaults as in the reader.
    AddBool(d, p + "-gradient", index == Knob::kInnerOutline,
            [outline](Knob& k) -> bool& { return outline(k).gradient; });
    AddBool(d, p + "-gradient-follow-value", false,
            [outline](Knob& k) -> bool& { return outline(k).gradientFollowValue; });
    AddFloat(d, p + "-gradient-size", 1.0, [outline](Knob& k) -> float& { return outline(k).gradientSize; });
    AddFloat(d, p + "-gradient-angle", 0.0, [outline](Knob& k) -> float& { return outline(k).gradientAngle; });
    AddColour(d, p + "-gradient-start-color", Knob::kNotSet,
              [outline](Knob& k) -> juce::Colour& { return outline(k).gradientStartColour; });
    AddColour(d, p + "-gradient-end-color", Knob::kNotSet,
              [outline](Knob& k) -> juce::Colour& { return outline(k).gradientEndColour; });
}
} // namespace

const AttributesDescription& SoftKnob::KnobAttributesDescription()
{
    // A function-local static: the lambda runs on the first call, and later calls return the same
    // object, so references to it stay valid while the program runs.
    static const AttributesDescription description = [] {
        // Starts from a copy of the slider's descriptor, so the inherited attributes are included
        // and the slider's own description is left untouched by the rename and the additions.
        AttributesDescription d = ISlider::SliderAttributesDescription();
        d.name = "softknob";
        // Attached to exactly those three colours that UpdateHasCenter looks at. Without it,
        // setting a centre colour by name would leave the knob without its mouse zones.
        const auto hasCenter = [](Knob& k) { k.UpdateHasCenter(); };
        // The defaults here repeat the member initialisers in the header and must be kept equal to
        // them. 2.670354 radians is about 153 degrees to each side, a sweep of 306 degrees.
        AddFloat(d, "angle", 2.670354, KNOB_FIELD(mAngle));
        AddFloat(d, "radius", 1.0, KNOB_FIELD(mRadius));
        // Sizes set by name go in without a hook, so the size rule isn't applied: changing the
        // thickness leaves the centre size as it is.
        AddFloat(d, "ring-thickness", 0.4, KNOB_FIELD(mRingThickness));
        AddBool(d, "ring-rounded-corners", false, KNOB_FIELD(mRingRoundedCorners));
        AddBool(d, "ring-discrete", false, KNOB_FIELD(mRingDiscrete));
        AddField<std::int32_t>(d, "ring-discrete-nb-values", AttributeType::kInt, AttributeValue(0),
                               KNOB_FIELD(mRingDiscreteNbValues));
        AddFloat(d, "ring-discrete-values-radius", 10.0, KNOB_FIELD(mRingDiscreteValuesRadius));
        AddFloat(d, "ring-outline-thickness", 0.0, KNOB_FIELD(mRingOutlineThickness));
        AddBool(d, "ring-outline-3D", false, KNOB_FIELD(mRingOutline3D));
        AddColour(d, "ring-outline-color", 0xFF808080u, KNOB_FIELD(mRingOutlineColour));
        AddFloat(d, "inner-ring-thickness", 0.133, KNOB_FIELD(mInnerRingThickness));
        AddBool(d, "show-span-outline", false, KNOB_FIELD(mShowSpanOutline));
        AddFloat(d, "span-glow", 0.0, KNOB_FIELD(mSpanGlow));
        AddFloat(d, "span-hover-glow", 0.0, KNOB_FIELD(mSpanHoverGlow));
        AddFloat(d, "value-marker-width", 0.03, KNOB_FIELD(mValueMarkerWidth));
        AddBool(d, "value-marker-rounded", false, KNOB_FIELD(mValueMarkerRounded));
        AddBool(d, "bipolar", false, KNOB_FIELD(mBipolar));
        AddFloat(d, "center-size", 0.0, KNOB_FIELD(mCenterSize));
        AddColour(d, "center-color", kNotSet, KNOB_FIELD(mCenterColour), hasCenter);
        AddColour(d, "center-hover-color", kNotSet, KNOB_FIELD(mCenterHoverColour), hasCenter);
        AddColour(d, "center-value-color", kNotSet, KNOB_FIELD(mCenterValueColour), hasCenter);
        // No hook here or on the max colour, as neither has a say in whether the knob has a
        // centre.
        AddColour(d, "center-value-min-color", kNotSet, KNOB_FIELD(mCenterValueMinColour));
        AddBool(d, "center-gradient", false, KNOB_FIELD(mCenterGradientOn));
        AddColour(d, "center-value-max-color", kNotSet, KNOB_FIELD(mCenterValueMaxColour));
        AddFloat(d, "center-value-thickness", 0.2, KNOB_FIELD(mCenterValueThickness));
        AddFloat(d, "center-value-width", 0.6, KNOB_FIELD(mCenterValueWidth));
        AddFloat(d, "center-value-start", 0.0, KNOB_FIELD(mCenterValueStart));
        AddBool(d, "center-value-display-as-icon", false, KNOB_FIELD(mCenterValueDisplayAsIcon));
        AddText(d, "center-value-icon-text",
                juce::String::charToString(static_cast<juce::juce_wchar>(0xE913)).toStdString(),
                KNOB_FIELD(mCenterValueIconText));
        AddColour(d, "center-value-icon-color", kNotSet, KNOB_FIELD(mCenterValueIconColour));
        AddFloat(d, "center-value-icon-position", 1.0, KNOB_FIELD(mCenterValueIconPosition));
        AddBool(d, "center-text-display", false, KNOB_FIELD(mCenterTextDisplay));
        AddBool(d, "center-text-display-value", false, KNOB_FIELD(mCenterTextDisplayValue));
        AddBool(d, "center-text-value-unit-display", false, KNOB_FIELD(mCenterTextValueUnitDisplay));
        AddBool(d, "center-text-value-display-mapping", true, KNOB_FIELD(mCenterTextValueDisplayMapping));
        AddBool(d, "center-text-auto-rotate", false, KNOB_FIELD(mCenterTextAutoRotate));
        AddText(d, "center-text", "", KNOB_FIELD(mCenterText));
        AddFloat(d, "center-text-size", 20.0, KNOB_FIELD(mCenterTextSize));
        AddColour(d, "center-text-color", 0xFFFFFFFFu, KNOB_FIELD(mCenterTextColour));
        AddBool(d, "rounded-center-value", false, KNOB_FIELD(mRoundedCenterValue));
        AddBool(d, "center-shadow", false, KNOB_FIELD(mCenterShadow));
        AddBool(d, "center-hover-shadow", false, KNOB_FIELD(mCenterHoverShadow));
        // The default is given as the enum value, while text is parsed through the table of names.
        AddNamedInt(d, "center-shadow-position", kUnderEverything, KNOB_FIELD(mCenterShadowPosition), kCenterLayers);
        AddNamedInt(d, "center-position", kOverOutlinesRing, KNOB_FIELD(mCenterPosition), kCenterLayers);
        // Registers the same set of attributes for each outline under its own prefix, in the order
        // of the prefix table.
        for (std::size_t i = 0; i < kOutlinePrefixes.size(); ++i)
            AddOutline(d, i);
        AddColour(d, "border-hover-color", kNotSet, KNOB_FIELD(mBorderHoverColour));
        AddBool(d, "hover-color-on-ring", true, KNOB_FIELD(mHoverColourOnRing));
        AddColour(d, "max-angle-color", kNotSet, KNOB_FIELD(mMaxAngleColour));
        AddFloat(d, "bipolar-side-opacity", 1.0, KNOB_FIELD(mBipolarSideOpacity));
        AddColour(d, "shadow-color", 0x90000000u, KNOB_FIELD(mShadowColour));
        AddFloat(d, "shadow-offset-x-factor", 4.0, KNOB_FIELD(mShadowOffsetXFactor));
        AddFloat(d, "shadow-offset-y-factor", 4.0, KNOB_FIELD(mShadowOffsetYFactor));
        AddColour(d, "shadow-hover-color", 0x90000000u, KNOB_FIELD(mShadowHoverColour));
        AddNamedInt(d, "ring-inner-shadow-position", kShadowAll, KNOB_FIELD(mRingInnerShadowPosition),
                    kShadowPositions);
        AddNamedInt(d, "ring-drop-shadow-position", kShadowAll, KNOB_FIELD(mRingDropShadowPosition),
                    kShadowPositions);

        // The ring gradient's entries edit the gradient in place; the knob
        // repaints after each.
        AttributesDescription gradient;
        // Collected in a separate description first, so that the setters can be wrapped before
        // they join the knob's. The casts are to references, so a holder that is not a knob raises
        // std::bad_cast instead of being misread.
        DrawableAttributes::AddGradientAttributes(
            gradient, "ring-",
            [](const AttributesHolder& h) -> const Gradient& { return dynamic_cast<const Knob&>(h).mRingGradient; },
            [](AttributesHolder& h) -> Gradient& { return dynamic_cast<Knob&>(h).mRingGradient; });
        for (auto& [name, entry] : gradient.attributes)
        {
            // The old setter is copied into the lambda before the assignment replaces it; fetching
            // it from the entry at call time would make the new setter call itself.
            entry.setter = [set = entry.setter](AttributesHolder& holder, const AttributeValue& value) {
                set(holder, value);
                // Comes after the inner setter so that the repaint is requested with the new
                // gradient already in place.
                dynamic_cast<Knob&>(holder).Repaint();
            };
            // The entry is moved out, which is fine because the temporary description is dropped
            // when this lambda returns.
            d.Add(name, std::move(entry));
        }
        return d;
    }();
    return description;
}

#undef KNOB_FIELD

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
