/*
 * Checks how attribute values convert and compare, and how attributes are copied from one holder
 * to another. Conversions run through Outcome, which turns a result or an exception into one
 * string, so a single table can expect both. The copy test builds its descriptions from
 * MapHolder::Stored, whose getters and setters work on a map inside the holder. Because setters
 * also log the name written, the test can tell a skipped attribute from one rewritten with an
 * equal value.
 */
#include "jucecorvanelib/src/graphics/AttributesHolder.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <iomanip>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::MessageOf;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/** The conversion's result written out, or what it threw with its kind. */
template <typename Convert>
std::string Outcome(Convert convert)
{
    std::string result;
    try
    {
        const auto value = convert();
        // The decay is needed because value is const: without it decltype gives a const type, and
        // the comparisons with std::string and juce::Colour would never match.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            result = value;
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, juce::Colour>)
            result = value.toDisplayString(true).toStdString();
        else
        {
            // Fixed notation keeps large numbers free of exponents, so 2^64 is written in full.
            // Whole floating-point values get no decimals and others get two, as in 2.50. A bool
            // is not floating point and comes out as 1 or 0.
            std::ostringstream written;
            if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>)
                written << std::fixed << std::setprecision(std::floor(value) == value ? 0 : 2);
            written << value;
            result = written.str();
        }
    }
    catch (const std::invalid_argument& e)
    {
        // The prefix records which exception type was thrown, which the message alone would not
        // show. Exceptions of other types pass through and fail the test.
        result = std::string("invalid: ") + e.what();
    }
    catch (const std::out_of_range& e)
    {
        result = std::string("range: ") + e.what();
    }
    return result;
}
} // namespace

TEST(AttributeValue, ConvertsStrictlyWithFixedTexts)
{
    const juce::Colour colour(0xFF112233u);
    // The conversion is stored beside its input because the same value behaves differently per
    // target: 2^64 - 1 converts to double but is out of range for int64.
    struct Case
    {
        AttributeValue value;
        std::function<std::string(const AttributeValue&)> convert;
        std::string expected;
    };
    const auto toInt = [](const AttributeValue& v) { return Outcome([&] { return v.ToInt(); }); };
    const auto toUnsigned = [](const AttributeValue& v) { return Outcome([&] { return v.ToUnsigned(); }); };
    const auto toInt64 = [](const AttributeValue& v) { return Outcome([&] { return v.ToInt64(); }); };
    const auto toDouble = [](const AttributeValue& v) { return Outcome([&] { return v.ToDouble(); }); };
    const auto toFloat = [](const AttributeValue& v) { return Outcome([&] { return v.ToFloat(); }); };
    const auto toBool = [](const AttributeValue& v) { return Outcome([&] { return v.ToBool(); }); };
    const auto toString = [](const AttributeValue& v) { return Outcome([&] { return v.ToString(); }); };
    const auto toColour = [](const AttributeValue& v) { return Outcome([&] { return v.ToColour(); }); };
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits are tested just
    // outside: 4294967296 is one more than the largest 32-bit unsigned, and 3.5e38 is above the
    // largest float, about 3.4e38. The largest uint64 has no exact double and rounds up to
    // 18446744073709551616. NaN is out of range for int64 but false as a bool, while 0.5 is true.
    // Text is not parsed here, even when it reads as a number such as '12'.
    const Case cases[] = {
        {2.9, toInt, "2"},
        {-2.9, toInt, "-2"},
        {4294967296.0, toUnsigned, "range: Attribute value '4294967296.000000' doesn't fit in an unsigned."},
        {-1, toUnsigned, "range: Attribute value '-1' doesn't fit in an uint64."},
        {3000000000.0, toInt, "range: Attribute value '3000000000.000000' doesn't fit in an int."},
        {std::numeric_limits<std::uint64_t>::max(), toInt64,
         "range: Attribute value '18446744073709551615' doesn't fit in an int64."},
        {kNaN, toInt64, "range: Attribute value 'nan' doesn't fit in an int64."},
        {std::numeric_limits<std::uint64_t>::max(), toDouble, "18446744073709551616"},
        {std::numeric_limits<double>::infinity(), toFloat, "range: Attribute value 'inf' doesn't fit in a float."},
        {3.5e38, toFloat, "range: Attribute value '350000000000000001565567347835409530880.000000' doesn't fit in a float."},
        {true, toDouble, "1"},
        {0.5, toBool, "1"},
        {kNaN, toBool, "0"},
        {"12", toInt, "invalid: std::string attribute '12' can't implicitly convert to int. Use ToInt()"},
        {"12", toUnsigned,
         "invalid: std::string attribute '12' can't implicitly convert to unsigned. Use ToUnsigned()"},
        {"12", toDouble, "invalid: std::string attribute '12' can't implicitly convert to double. Use ToDouble()"},
        {"on", toBool, "invalid: std::string attribute 'on' can't convert to bool."},
        {"red", toColour, "invalid: std::string attribute 'red' can't implicitly convert to Colour. Use ToColour()"},
        {12, toString, "invalid: Number attribute '12' can't implicitly convert to string. Use ToString()."},
        {1.5, toColour, "invalid: Number attribute '1.500000' can't convert to juce::Colour."},
        {colour, toInt, "invalid: Colour attribute 'FF112233' can't convert to int"},
        {colour, toBool, "invalid: Colour attribute 'FF112233' can't convert to bool"},
        {colour, toString,
         "invalid: Colour attribute 'FF112233' can't implicitly convert to string. Use ToString()."},
        {colour, toColour, "FF112233"},
        {"text", toString, "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.value), c.expected) << c.value.Describe();

    // A const char* converts to bool more readily than to std::string under the language's
    // overload rules, so this makes sure that a literal is kept as text.
    EXPECT_EQ(AttributeValue("x").GetType(), AttributeType::kString);
    EXPECT_EQ(AttributeValue(7u).GetType(), AttributeType::kUnsigned);
}

TEST(AttributeValue, EqualityConvertsTheOtherSideAndNaNEqualsAnyNumber)
{
    // The right side is converted to the left side's type before comparing. With NaN on the left,
    // 5.0 and the int 7 both count as equal, which the copy test below relies on.
    EXPECT_TRUE(AttributeValue(kNaN) == AttributeValue(5.0));
    EXPECT_TRUE(AttributeValue(kNaN) == AttributeValue(7));
    EXPECT_TRUE(AttributeValue(1) == AttributeValue(true));
    EXPECT_FALSE(AttributeValue(2.5) == AttributeValue(2));
    // The explicit length 3 keeps the null and the b; built from the bare literal, the string
    // would end after the a.
    EXPECT_TRUE(AttributeValue(std::string("a\0b", 3)) == AttributeValue(std::string("a\0b", 3)));
    EXPECT_FALSE(AttributeValue("ab") == AttributeValue("abc"));
    // The left side is an int, so the text on the right goes through ToInt, and the comparison
    // throws instead of returning false.
    EXPECT_EQ(MessageOf<std::invalid_argument>([] { (void)(AttributeValue(1) == AttributeValue("1")); }),
              "std::string attribute '1' can't implicitly convert to int. Use ToInt()");
}

namespace
{
/** A holder whose attributes live in a map; its description says which. */
class MapHolder : public AttributesHolder
{
public:
    explicit MapHolder(const AttributesDescription& description) : mDescription(description) {}
    const AttributesDescription& GetAttributesDescription() const override { return mDescription; }

    std::map<std::string, AttributeValue> values;
    // Names in the order the setters ran, repeats included. Assigning to values directly leaves no
    // entry, so a test can prepare a holder without disturbing the log.
    std::vector<std::string> writes;

    /** A plain stored attribute of that type and flags. */
    static AttributeDescriptor Stored(const std::string& name, AttributeValue initial, int flags = 0)
    {
        // The type is taken from the initial value, so the literal passed in matters: 10.0
        // declares a double, 0 an int and "text" a string.
        AttributeDescriptor descriptor;
        descriptor.type = initial.GetType();
        descriptor.value = initial;
        descriptor.flags = flags;
        // Until something is stored under the name, the getter answers with the initial value. The
        // static_cast is valid only for a MapHolder, so these descriptors must not be used with
        // another kind of holder.
        descriptor.getter = [name, initial](const AttributesHolder& h) {
            const auto& stored = static_cast<const MapHolder&>(h).values;
            const auto found = stored.find(name);
            return found == stored.end() ? initial : found->second;
        };
        descriptor.setter = [name](AttributesHolder& h, const AttributeValue& v) {
            auto& holder = static_cast<MapHolder&>(h);
            holder.values[name] = v;
            holder.writes.push_back(name);
        };
        return descriptor;
    }

private:
    // Held by reference: the description must outlive the holder.
    const AttributesDescription& mDescription;
};
} // namespace

TEST(AttributesHolder, CopyTakesOnlyCopyableAttributesOfTheSameNameAndType)
{
    // Each attribute of the target stands for one rule. Width is an ordinary copy, title is
    // flagged as not copied, and locked shows that kNotWritableByName does not stop a copy. Level
    // holds NaN, which equals any number, so the source's 3.0 counts as no change. Mode is an int
    // here and a string in the source.
    AttributesDescription button{"button", {}};
    button.Add("width", MapHolder::Stored("width", 10.0));
    button.Add("title", MapHolder::Stored("title", "", AttributeFlags::kNotCopied));
    button.Add("locked", MapHolder::Stored("locked", 1.0, AttributeFlags::kNotWritableByName));
    button.Add("level", MapHolder::Stored("level", kNaN));
    button.Add("mode", MapHolder::Stored("mode", 0));
    AttributesHolder::AddConstantAttribute(button, "kind", "button");

    AttributesDescription label{"label", {}};
    label.Add("width", MapHolder::Stored("width", 20.0));
    label.Add("title", MapHolder::Stored("title", "Label"));
    label.Add("locked", MapHolder::Stored("locked", 2.0, AttributeFlags::kNotWritableByName));
    label.Add("level", MapHolder::Stored("level", 3.0));
    label.Add("mode", MapHolder::Stored("mode", "text"));
    label.Add("extra", MapHolder::Stored("extra", 5));
    AttributesHolder::AddConstantAttribute(label, "kind", "label");

    MapHolder target(button);
    MapHolder source(label);
    target.CopyAttributes(source);
    // Sorted because the order of the writes is not part of what is checked.
    std::sort(target.writes.begin(), target.writes.end());
    EXPECT_EQ(target.writes, (std::vector<std::string>{"locked", "width"}));
    EXPECT_EQ(target.values.at("width").ToDouble(), 20.0);
    EXPECT_EQ(button.Find("kind")->getter(target).ToString(), "button");
    EXPECT_EQ(button.Find("kind")->flags, AttributeFlags::kConstant);

    // Same description: only values that differ are written.
    MapHolder twin(button);
    // Width and locked already equal what target received from the first copy. Mode was not
    // written there and still reads as its initial 0, so it alone differs from the 3 set here.
    twin.values["width"] = 20.0;
    twin.values["locked"] = 2.0;
    twin.values["mode"] = 3;
    twin.CopyAttributes(target);
    EXPECT_EQ(twin.writes, std::vector<std::string>{"mode"});

    // A setter that throws stops the copy and reaches the caller.
    AttributesDescription strict{"strict", {}};
    strict.Add("width", MapHolder::Stored("width", 1.0));
    // The width here is 1.0 against the source's 20.0, so the values differ and the throwing
    // setter is reached.
    strict.attributes.at("width").setter = [](AttributesHolder&, const AttributeValue&) {
        throw std::out_of_range("refused");
    };
    MapHolder refusing(strict);
    EXPECT_EQ(MessageOf<std::out_of_range>([&] { refusing.CopyAttributes(source); }), "refused");
}
