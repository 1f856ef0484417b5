/*
 * Checks how the parameter objects behave: the record a VstParam shows its host, its conversions
 * between normalized, plain and text values, what it shares with a ParamDescriptor, and how
 * SetValue stores and announces. The VstParam tests run with a null notifier and look at the
 * parameter alone. The announcement test joins an InternalParam, a ParameterNotifier and a
 * RecordingListener, which are tied together by the parameter's id, and its steps build on each
 * other because the value and the pending flag carry over.
 */
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "basictools/mapping/PotardMappingVariant.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;

namespace
{
// The argument decays to a pointer, so comparing two records' texts directly would compare
// addresses. The copy stops at the first zero unit, which the array must therefore contain.
std::u16string Text(const String128 text)
{
    return std::u16string(text);
}

// The buffer starts uninitialised, so toString has to write the terminator itself for every value
// passed here.
std::u16string ToString(const VstParam& param, double normalized)
{
    String128 text;
    param.toString(normalized, text);
    return Text(text);
}

// Records every change it is told of.
class RecordingListener : public IParamListener
{
public:
    // Calls stay in order of arrival, so calls.size() counts the announcements and an index picks
    // out one of them.
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t mode) override
    {
        calls.push_back({id, value, mode});
    }

    struct Call
    {
        std::uint32_t id;
        ParamValue value;
        std::uint32_t mode;
    };
    std::vector<Call> calls;
};

// Five items make four steps, so item i sits at i / 4: Saw at 0.25, Pulse at 0.75, Noise at 1.0.
const std::vector<std::string> kFiveItems = {"Sine", "Saw", "Square", "Pulse", "Noise"};

VstParam MakeList(const std::vector<std::string>* items, ParameterNotifier* notifier = nullptr)
{
    return VstParam(4, true, "Wave", "", 0.0f, Steinberg::Vst::ParameterInfo::kCanAutomate, items, 0,
                    ParamValueMapping(), notifier);
}

} // namespace

TEST(VstParam, InfoTheHostSees)
{
    const std::vector<std::string> items = {"Off", "On"};
    // The escapes are UTF-8 and must arrive as single UTF-16 units. The default of 1.5 lies
    // outside 0..1 on purpose: the record keeps it as given, while the current value is clamped to
    // 1.0.
    const VstParam param(7, true, "Filter \xC3\xA9t\xC3\xA9", "ms-s (auto)", 1.5f, 5, &items, 3, ParamValueMapping(),
                         nullptr);
    const auto& info = param.GetInfo();
    EXPECT_EQ(info.id, 7u);
    EXPECT_EQ(Text(info.title), u"Filter \u00e9t\u00e9");
    EXPECT_EQ(Text(info.shortTitle), u"Filter \u00e9t\u00e9");
    // The shown unit ends at the hyphen: "ms-s (auto)" gives "ms" and "s-ms" gives "s", while
    // "dB", which has none, stays whole.
    EXPECT_EQ(Text(info.units), u"ms");
    // Steps are the gaps between items, so two items give 1; a null list gives 0, which marks the
    // parameter as continuous.
    EXPECT_EQ(info.stepCount, 1);
    EXPECT_EQ(info.defaultNormalizedValue, 1.5);
    EXPECT_EQ(info.unitId, 3);
    EXPECT_EQ(info.flags, 5);
    EXPECT_EQ(param.getNormalized(), 1.0) << "the default goes through the clamp";
    EXPECT_EQ(param.GetValue(), ParamValue(1.0f));

    const VstParam seconds(8, false, "Time", "s-ms", 0.5f, 1, nullptr, 0, ParamValueMapping(), nullptr);
    EXPECT_EQ(Text(seconds.GetInfo().units), u"s");
    EXPECT_EQ(seconds.GetInfo().stepCount, 0);

    // One item leaves zero steps, so dividing a plain value by the step count is not possible.
    // Whatever the plain value, the result has to be 0.
    const std::vector<std::string> one = {"Only"};
    const VstParam single(9, true, "Single", "dB", 0.0f, 1, &one, 0, ParamValueMapping(), nullptr);
    EXPECT_EQ(single.GetInfo().stepCount, 0);
    EXPECT_EQ(Text(single.GetInfo().units), u"dB");
    for (double plain : {0.0, 1.0, 3.0})
        EXPECT_EQ(single.toNormalized(plain), 0.0);
}

TEST(VstParam, LongTitlesAreCutTo127Units)
{
    // A String128 has 128 units and the last one used must be the terminator, so 127 of the 200
    // letters fit.
    VstParam param(1, false, std::string(200, 'x'), "", 0.0f, 1, nullptr, 0, ParamValueMapping(), nullptr);
    EXPECT_EQ(Text(param.GetInfo().title).size(), 127u);
    // An empty name is replaced, and the replacement must reach the stored name and both titles of
    // the record alike.
    param.SetName("");
    EXPECT_EQ(param.GetName(), "Undefined");
    EXPECT_EQ(Text(param.GetInfo().title), u"Undefined");
    EXPECT_EQ(Text(param.GetInfo().shortTitle), u"Undefined");
}

TEST(VstParam, DiscreteConversions)
{
    const VstParam param = MakeList(&kFiveItems);
    // The range is split into five equal bands, not rounded to the nearest step: 0.74 * 5 = 3.7
    // gives item 3, and 0.19 * 5 = 0.95 gives item 0, where rounding 0.19 * 4 would give 1. At 1.0
    // the product is 5 and has to be held at item 4.
    EXPECT_EQ(ToString(param, 0.74), u"Pulse");
    EXPECT_EQ(ToString(param, 1.0), u"Noise");
    EXPECT_EQ(param.toPlain(0.74), 3.0);
    EXPECT_EQ(param.toPlain(0.19), 0.0);
    EXPECT_EQ(param.toNormalized(3.0), 0.75);
    // A fractional plain value is cut, not rounded: 3.9 becomes 3, and 3 / 4 = 0.75.
    EXPECT_EQ(param.toNormalized(3.9), 0.75);

    struct Case
    {
        const char16_t* text;
        bool ok;
        double normalized;
    };
    // A text is either an item's exact name, with case and spaces counting, or a whole index from
    // 0 to 4, which may have spaces around it. The last entry is too large for a 64-bit integer
    // and must be refused, not wrapped into a valid index.
    const Case cases[] = {
        {u"Pulse", true, 0.75}, {u"Sine", true, 0.0},   {u"3", true, 0.75},      {u" 4 ", true, 1.0},
        {u"7", false, 0.0},     {u"3abc", false, 0.0},  {u"", false, 0.0},       {u"-1", false, 0.0},
        {u"pulse", false, 0.0}, {u"Pulse ", false, 0.0}, {u"99999999999999999999", false, 0.0},
    };
    for (const Case& c : cases)
    {
        // No conversion yields -1, so it shows whether a refused text wrote to the output.
        double normalized = -1.0;
        EXPECT_EQ(param.fromString(c.text, normalized), c.ok) << "case " << (&c - cases);
        if (c.ok)
            EXPECT_EQ(normalized, c.normalized);
        else
            EXPECT_EQ(normalized, -1.0) << "a refused text leaves the value untouched";
    }
    double normalized = -1.0;
    EXPECT_FALSE(param.fromString(nullptr, normalized));
}

TEST(VstParam, ContinuousConversions)
{
    const VstParam param(2, false, "Cutoff", "Hz", 0.5f, 1, nullptr, 0,
                         ParamValueMapping(MappingTools::LinearPotardMapping(), 0.0f, 1000.0f), nullptr);
    EXPECT_DOUBLE_EQ(param.toPlain(0.25), 250.0);
    EXPECT_DOUBLE_EQ(param.toNormalized(750.0), 0.75);
    // The decimals shrink as the number grows, keeping three significant digits: 250, 12.5, 5.00.
    // Below 1 there are three decimals.
    EXPECT_EQ(ToString(param, 0.25), u"250");
    EXPECT_EQ(ToString(param, 0.0125), u"12.5");
    EXPECT_EQ(ToString(param, 0.005), u"5.00");
    EXPECT_EQ(ToString(param, 0.0005), u"0.500");
    // Rounding into the next size takes that size's decimals, as the text
    // typed back shows.
    EXPECT_EQ(ToString(param, 0.0099996), u"10.0");
    // 99.96 belongs to the one-decimal size, but rounds to 100.0 and so moves up to the size
    // without decimals. In the same way 0.99996 becomes 1.00, not 1.000.
    EXPECT_EQ(ToString(param, 0.09996), u"100");
    EXPECT_EQ(ToString(param, 0.00099996), u"1.00");

    // A zero shows no sign: "-0.000" would read back as the centre.
    const VstParam bipolar(3, false, "Amount", "", 0.5f, 1, nullptr, 0,
                           ParamValueMapping(MappingTools::LinearPotardMapping(), -1.0f, 1.0f), nullptr);
    // On -1..1, 0.4998 maps to -0.0004, which rounds to zero at three decimals and must lose its
    // minus; 0.499 maps to -0.002 and keeps it.
    EXPECT_EQ(ToString(bipolar, 0.4998), u"0.000");
    EXPECT_EQ(ToString(bipolar, 0.5), u"0.000");
    EXPECT_EQ(ToString(bipolar, 0.499), u"-0.002");
    EXPECT_EQ(ToString(bipolar, 0.0), u"-1.00");

    double normalized = 0.0;
    // Unlike a list, a continuous parameter accepts text after the number, such as the unit.
    // Numbers beyond the mapping are clamped: 2000 on 0..1000 gives 1.0. A text without a number
    // is refused.
    EXPECT_TRUE(param.fromString(u"  500 Hz", normalized));
    EXPECT_DOUBLE_EQ(normalized, 0.5);
    EXPECT_TRUE(param.fromString(u"+2000", normalized));
    EXPECT_DOUBLE_EQ(normalized, 1.0);
    EXPECT_FALSE(param.fromString(u"loud", normalized));
}

TEST(VstParam, CopiesKeepEverything)
{
    const VstParam original(2, false, "Cutoff", "Hz", 0.25f, 1, nullptr, 0,
                            ParamValueMapping(MappingTools::LinearPotardMapping(), 0.0f, 1000.0f), nullptr);
    const VstParam copy(original);
    EXPECT_EQ(Text(copy.GetInfo().title), u"Cutoff");
    EXPECT_EQ(copy.getNormalized(), 0.25);
    EXPECT_EQ(copy.GetId(), 2u);
    EXPECT_DOUBLE_EQ(copy.toPlain(0.5), 500.0);
    // Compared by address, because a curve reference still leading to the original would give the
    // same numbers while the original lives.
    EXPECT_EQ(&copy.GetMapping().GetCurve(), &copy.GetMapping().GetCurveHolder().Get());
}

TEST(VstParam, AContentParameterAnswersFromItsSharedDescriptorUntilThisInstanceChangesIt)
{
    // Both parameters answer with references into this object, as the address checks below show,
    // so it has to outlive them.
    ParamDescriptor descriptor;
    descriptor.mName = "Flt1_Cut";
    descriptor.mDisplayName = "Filter 1 Cutoff";
    descriptor.mUnit = "s-ms";
    descriptor.mVstFlags = 5;
    descriptor.mDefaultValue = ParamValue(0.25f);
    descriptor.mMapping = ParamValueMapping(MappingTools::LinearPotardMapping(), 0.0f, 1000.0f);
    VstParam first(3, descriptor, nullptr);
    VstParam second(3, descriptor, nullptr);
    // The same record as a parameter given those texts and numbers of its own.
    const VstParam own(3, false, "Filter 1 Cutoff", "s-ms", 0.25f, 5, nullptr, 0, descriptor.mMapping, nullptr);
    // Compares the whole record, including the units behind each terminator, so leftovers of a
    // longer text would show up as a difference.
    const auto bytes = [](const Steinberg::Vst::ParameterInfo& info) {
        return std::string(reinterpret_cast<const char*>(&info), sizeof info);
    };
    EXPECT_EQ(bytes(first.GetInfo()), bytes(own.GetInfo()));
    EXPECT_EQ(&first.GetName(), &descriptor.mDisplayName) << "the title is the descriptor's";
    EXPECT_EQ(&first.GetUnit(), &descriptor.mUnit);
    EXPECT_EQ(&first.GetMapping(), &descriptor.mMapping);
    EXPECT_DOUBLE_EQ(first.toPlain(0.5), 500.0);

    // A renamed parameter (a macro) is this instance's alone.
    first.SetName("Brightness");
    EXPECT_EQ(Text(first.GetInfo().title), u"Brightness");
    EXPECT_EQ(Text(first.GetInfo().shortTitle), u"Brightness");
    EXPECT_EQ(bytes(second.GetInfo()), bytes(own.GetInfo()));
    EXPECT_EQ(descriptor.mDisplayName, "Filter 1 Cutoff");
    // Setting the descriptor's own text again ends the override: the address, not just the text,
    // must be the shared one.
    first.SetName("Filter 1 Cutoff");
    EXPECT_EQ(&first.GetName(), &descriptor.mDisplayName) << "its own text goes with the content's name back";

    first.SetMapping(ParamValueMapping(MappingTools::LinearPotardMapping(), 0.0f, 10.0f));
    EXPECT_DOUBLE_EQ(first.toPlain(0.5), 5.0);
    EXPECT_DOUBLE_EQ(second.toPlain(0.5), 500.0);
    // A mapping equal to the descriptor's ends the override in the same way as the name does.
    first.SetMapping(descriptor.mMapping);
    EXPECT_EQ(&first.GetMapping(), &descriptor.mMapping);
    first.SetUnitId(4);
    EXPECT_EQ(first.GetInfo().unitId, 4);
    EXPECT_EQ(second.GetInfo().unitId, 0);
    const VstParam copy(first);
    EXPECT_EQ(bytes(copy.GetInfo()), bytes(first.GetInfo()));
}

TEST(BaseParameter, SetValueAnnouncesByRule)
{
    ParameterNotifier notifier;
    RecordingListener listener;
    InternalParam param(0x80000003u, "Mode", false, nullptr, "", 0.0f, &notifier);
    // The notifier finds listeners by parameter id, so the listener is registered under the id the
    // parameter reports.
    notifier.AddListener(param.GetId(), &listener, false);

    param.SetValue(ParamValue(0.0f), 3, 2);
    EXPECT_TRUE(listener.calls.empty()) << "an equal float with announce 2";

    // Announce 0 stores the value silently but leaves the change pending. The next call brings an
    // equal value with announce 2 and still notifies, passing on its own source, 4; the call after
    // that finds nothing pending.
    param.SetValue(ParamValue(0.5f), 3, 0);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(param.IsChangePending());
    param.SetValue(ParamValue(0.5f), 4, 2);
    ASSERT_EQ(listener.calls.size(), 1u) << "the pending change is announced";
    EXPECT_EQ(listener.calls[0].value, ParamValue(0.5f));
    EXPECT_EQ(listener.calls[0].mode, 4u);
    param.SetValue(ParamValue(0.5f), 4, 2);
    EXPECT_EQ(listener.calls.size(), 1u);

    param.SetValue(ParamValue(0.5f), 4, 1);
    EXPECT_EQ(listener.calls.size(), 2u) << "announce 1 always announces";

    // Both calls pass the same data, yet each one announces, taking the count from 2 to 4.
    ParamValue data;
    data.SetData("abc", 3);
    param.SetValue(data, 3, 2);
    param.SetValue(data, 3, 2);
    EXPECT_EQ(listener.calls.size(), 4u) << "data always counts as changed";
    EXPECT_EQ(param.GetValue(), data);

    param.SetValue(ParamValue(0.7f), 3, 7);
    EXPECT_EQ(listener.calls.size(), 4u) << "other announce values never announce";
}

TEST(VstParam, ApplyValueBySource)
{
    VstParam param(5, false, "Level", "", 0.0f, 1, nullptr, 0, ParamValueMapping(), nullptr);
    param.SetValue(ParamValue(0.25f), 1, 0);
    EXPECT_EQ(param.getNormalized(), 0.25);
    // 4.0 is stored unclamped here, so for these sources the value may lie outside 0..1.
    param.SetValue(ParamValue(4.0f), 1, 0);
    EXPECT_EQ(param.getNormalized(), 4.0) << "sources 0 and 1 overwrite as they are";

    param.SetValue(ParamValue(0.5f), 2, 0);
    EXPECT_EQ(param.getNormalized(), 0.5);
    EXPECT_FALSE(param.setNormalized(0.5)) << "no change";
    param.SetValue(ParamValue(4.0f), 3, 0);
    EXPECT_EQ(param.getNormalized(), 1.0) << "other sources go through the clamp";

    // The sink has to exist before the data is set, or the message would not be captured. The
    // value was 1.0 before, so the 0.0 comes from this call.
    Corvane::Test::CapturingLogSink sink;
    ParamValue data;
    data.SetData(nullptr, 2);
    param.SetValue(data, 3, 0);
    EXPECT_EQ(param.getNormalized(), 0.0) << "data reads as 0";
    EXPECT_TRUE(sink.Contains("GetFloat called on a ParamValue containing data."));

    // NaN compares unequal even to itself, so neither a plain change test nor a clamp made of
    // comparisons reliably stops it. It must be refused and the old value kept.
    EXPECT_FALSE(param.setNormalized(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(param.getNormalized(), 0.0);
}
