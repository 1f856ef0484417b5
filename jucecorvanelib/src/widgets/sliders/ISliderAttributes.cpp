// The attribute descriptor of plain sliders and the typed registration
// functions of the slider classes.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace SliderAttributes
{

// The accessors that AddSettings builds reach a slider's fields through this pair of casts. An
// ISlider is itself an ISliderAttribute, so the returned reference points into the live slider and
// not at a copy. A holder of another class makes the reference cast throw std::bad_cast.
ISliderAttribute& SettingsOf(AttributesHolder& holder)
{
    return dynamic_cast<ISlider&>(holder);
}

// Chosen by the getters, whose holder is const, so reading an attribute cannot change the slider.
const ISliderAttribute& SettingsOf(const AttributesHolder& holder)
{
    return dynamic_cast<const ISlider&>(holder);
}

namespace
{
// Shared body of the typed functions below. It ties an attribute name to one field through a
// pointer to member, so a single descriptor serves all sliders: the accessors store which field to
// use, and the slider comes in with each call. The convert function must return something that
// fits the field's type exactly, since its result is held as a Member.
template <typename Member, typename Default, typename Convert>
AttributesDescription& AddSettings(AttributesDescription& description, const std::string& name, AttributeType type,
                                   Member ISliderAttribute::*member, Default defaultValue, Convert convert,
                                   AttributeDescriptor::Parser parser = {})
{
    AttributeDescriptor entry;
    entry.type = type;
    entry.value = AttributeValue(defaultValue);
    entry.parser = std::move(parser);
    entry.getter = [member](const AttributesHolder& holder) -> AttributeValue {
        const Member& value = SettingsOf(holder).*member;
        // Float fields are widened because the attribute is registered as kDouble; the other field
        // types go into the AttributeValue unchanged.
        if constexpr (std::is_same_v<Member, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    // The value is converted before the field is touched, so a conversion that throws leaves the
    // old setting in place. An equal value is not written again. The setter only stores: it does
    // not repaint or tell the slider about the change.
    entry.setter = [member, convert](AttributesHolder& holder, const AttributeValue& value) {
        const Member converted = convert(value);
        Member& field = SettingsOf(holder).*member;
        if (!(field == converted))
            field = converted;
    };
    description.Add(name, std::move(entry));
    return description;
}
} // namespace

AttributesDescription& AddSettingsBool(AttributesDescription& description, const std::string& name,
                                       bool ISliderAttribute::*member, bool defaultValue)
{
    return AddSettings(description, name, AttributeType::kBool, member, defaultValue,
                       [](const AttributeValue& v) { return v.ToBool(); });
}

// The parser is moved into the descriptor and may be empty. An attribute whose text is a word
// supplies one that turns the word into the number to store, as "drag-release-pos" does.
AttributesDescription& AddSettingsInt(AttributesDescription& description, const std::string& name,
                                      std::int32_t ISliderAttribute::*member, int defaultValue,
                                      AttributeDescriptor::Parser parser)
{
    return AddSettings(
        description, name, AttributeType::kInt, member, defaultValue,
        [](const AttributeValue& v) { return static_cast<std::int32_t>(v.ToInt()); }, std::move(parser));
}

// The default is a double while the field is a float, so a value is narrowed when set and widened
// again when read.
AttributesDescription& AddSettingsFloat(AttributesDescription& description, const std::string& name,
                                        float ISliderAttribute::*member, double defaultValue)
{
    return AddSettings(description, name, AttributeType::kDouble, member, defaultValue,
                       [](const AttributeValue& v) { return v.ToFloat(); });
}

AttributesDescription& AddSettingsText(AttributesDescription& description, const std::string& name,
                                       std::string ISliderAttribute::*member)
{
    return AddSettings(description, name, AttributeType::kString, member, std::string(),
                       [](const AttributeValue& v) { return v.ToString(); });
}

// Parses "x,y", the form the "shadow-offset" getter writes. Each side is evaluated as an
// arithmetic expression and then cut to a whole number, so "3,-2" gives the point (3, -2).
void SetShadowOffset(ShadowEffect& shadow, const std::string& text)
{
    // An empty text means no offset and is not an error.
    if (text.empty())
    {
        shadow.mOffset = {0, 0};
        return;
    }
    const std::vector<std::string_view> parts = stlutils::SplitView(text, ",");
    if (parts.size() != 2 || text.find(',') == std::string::npos)
        CORVANE_THROW("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"" + text + "\".");
    // Both coordinates are computed before the assignment, so if either expression throws, the
    // shadow keeps its previous offset.
    const int y = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(parts[1]));
    const int x = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(parts[0]));
    shadow.mOffset = {x, y};
}

// Registers four attributes for one shadow. The prefix is put in front of each name as it stands,
// so it must bring its own separator: "text-" gives "text-shadow-color". Each accessor holds its
// own copy of access, which has to stay callable for as long as the description is used.
AttributesDescription& AddShadowAttributes(AttributesDescription& description, const std::string& prefix,
                                           std::function<ShadowEffect&(AttributesHolder&)> access)
{
    // The access function takes a mutable holder, but getters receive a const one. The cast
    // bridges the two; the getters below only read through the result.
    const auto read = [access](const AttributesHolder& holder) -> ShadowEffect& {
        return access(const_cast<AttributesHolder&>(holder));
    };
    AttributesHolder::AddBoolAttribute(
        description, prefix + "shadow", false, [read](const AttributesHolder& h) { return read(h).mEnabled; },
        [access](AttributesHolder& h, bool on) { access(h).mEnabled = on; });

    AttributeDescriptor colour;
    colour.type = AttributeType::kColour;
    // Opaque black, the alpha being the top byte.
    colour.value = AttributeValue(juce::Colour(0xff000000u));
    colour.getter = [read](const AttributesHolder& h) { return AttributeValue(read(h).mColour); };
    colour.setter = [access](AttributesHolder& h, const AttributeValue& v) { access(h).mColour = v.ToColour(); };
    description.Add(prefix + "shadow-color", std::move(colour));

    AttributeDescriptor radius;
    radius.type = AttributeType::kDouble;
    radius.value = AttributeValue(0.0);
    radius.getter = [read](const AttributesHolder& h) { return AttributeValue(static_cast<double>(read(h).mRadius)); };
    radius.setter = [access](AttributesHolder& h, const AttributeValue& v) { access(h).mRadius = v.ToFloat(); };
    description.Add(prefix + "shadow-radius", std::move(radius));

    AttributesHolder::AddStringAttribute(
        description, prefix + "shadow-offset",
        [read](const AttributesHolder& h) {
            const juce::Point<int> offset = read(h).mOffset;
            return std::to_string(offset.x) + "," + std::to_string(offset.y);
        },
        [access](AttributesHolder& h, const std::string& text) { SetShadowOffset(access(h), text); });
    return description;
}

} // namespace SliderAttributes

const AttributesDescription& ISlider::SliderAttributesDescription()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The defaults below repeat the member initialisers of ISliderAttribute; change
    // both together, or the descriptor will report a default that a new slider does not have.
    static const AttributesDescription description = [] {
        using namespace SliderAttributes;
        // Works on a copy, so the slider's name and entries do not leak into the description of
        // the base component.
        AttributesDescription d = SmartComponent::SmartComponentDescription();
        d.name = "slider";
        AddSettingsInt(d, "horizontal", &ISliderAttribute::mHorizontal, 0);
        AddSettingsBool(d, "reverse", &ISliderAttribute::mReverse, false);
        AddSettingsInt(d, "mapping-precision-finetune", &ISliderAttribute::mMappingPrecisionFinetune, -1);
        AddSettingsBool(d, "fine-tune", &ISliderAttribute::mFineTune, true);
        // Despite a name that reads like a switch, this attribute holds text.
        AddSettingsText(d, "show-standard-tooltip", &ISliderAttribute::mTooltipText);
        AddSettingsBool(d, "follow-mouse", &ISliderAttribute::mFollowMouse, false);
        AddSettingsBool(d, "unbounded-drag", &ISliderAttribute::mUnboundedDrag, true);
        // The enum is stored as its number: "middle" becomes 1, which the int setter writes to
        // mDragReleasePos. The holder's name is passed on only for the message about an unknown
        // word.
        AddSettingsInt(d, "drag-release-pos", &ISliderAttribute::mDragReleasePos, 0,
                       [](std::string_view text, std::string_view holder) {
                           return AttributeValue(static_cast<int>(ParseDragReleasePos(text, holder)));
                       });
        AddSettingsBool(d, "value-wrap", &ISliderAttribute::mValueWrap, false);
        AddSettingsInt(d, "discrete-value-offset", &ISliderAttribute::mDiscreteValueOffset, 0);
        AddSettingsBool(d, "use-wheel", &ISliderAttribute::mUseWheel, false);
        AddSettingsInt(d, "wheel-nb-items-offset", &ISliderAttribute::mWheelNbItemsOffset, 1);
        AddSettingsBool(d, "discrete-wheel", &ISliderAttribute::mDiscreteWheel, false);
        AddSettingsFloat(d, "discrete-wheel-step-mapped", &ISliderAttribute::mDiscreteWheelStepMapped, 0.1);
        AddSettingsBool(d, "slider-tooltip", &ISliderAttribute::mShowValueTooltip, true);
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
