// Info modifiers: the entry a source value selects, what it sets on the
// destination and in which order, resets, the host's view of a host-visible
// destination, and the creation checks.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Corvane::WrapperLib::Test
{
namespace
{
// Loads one modifier into the main slot, moves its source and then reads the destination parameter
// and the restart requests that the recording host received. H1 is the host-visible destination, B
// the internal one.
class ParamInfoModifierTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so the controller is usable while the
        // host is attached and detached.
        BehaviourTest::SetUp();
        mController.setComponentHandler(&mHost);
    }
    void TearDown() override
    {
        // The host is a member of this class and is destroyed before the controller of the base
        // class, so the controller must let go of it here.
        mController.setComponentHandler(nullptr);
        BehaviourTest::TearDown();
    }
    std::string LoadModifier(const std::string& source, const std::string& children, const std::string& destination = "H1")
    {
        return LoadMain("<param_info_modifier src=\"" + source + "\" dest=\"" + destination + "\">" + children +
                        "</param_info_modifier>");
    }
    // The cast is to a reference, so a destination that is not host-visible throws instead of
    // giving a null pointer.
    VstParam& Destination() { return dynamic_cast<VstParam&>(*mController.GetParam(Id("H1", 0))); }

    RecordingComponentHandler mHost;
};

constexpr const char* kThreeEntries = R"(
  <child name="Zero" unit="Hz" mapping="linear" mapping-min="0" mapping-max="10" defaultvalnorm="0.1"/>
  <child name="One" unit="ms" defaultvalmapped="50" mapping="linear" mapping-min="0" mapping-max="200"
         reset_on_change="0"/>
  <child name="" reset_on_change="1"/>)";

TEST_F(ParamInfoModifierTest, TheSourceValueSelectsTheEntry)
{
    ASSERT_EQ(LoadModifier("Sel3", kThreeEntries), "");
    VstParam& destination = Destination();
    struct Step
    {
        float source;
        const char* name;
    };
    // Three entries make two steps over 0..1, and a value counts for the step it has fully
    // reached: 0.99 * 2 = 1.98 still selects entry 1, and just 1.0 selects entry 2. That entry has
    // an empty name, and the parameter shows its own name again. The last step returns to "Zero",
    // whose settings are checked next.
    const Step steps[] = {{0.0f, "Zero"}, {0.5f, "One"}, {0.99f, "One"}, {1.0f, "H1"}, {0.2f, "Zero"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.source);
        Put("Sel3", step.source, 0);
        EXPECT_EQ(destination.GetName(), step.name);
    }
    EXPECT_EQ(destination.GetUnit(), "Hz");
    EXPECT_FLOAT_EQ(destination.GetDefaultNorm(), 0.1f);
    // The middle of the linear range 0..10.
    EXPECT_FLOAT_EQ(static_cast<float>(destination.toPlain(0.5)), 5.0f);
    // The description handed to the host must carry the new default as well, not just the
    // parameter object.
    EXPECT_FLOAT_EQ(static_cast<float>(destination.GetInfo().defaultNormalizedValue), 0.1f);
    // An entry without mapping, unit or default keeps what was set before.
    Put("Sel3", 1.0f, 0);
    EXPECT_EQ(destination.GetUnit(), "Hz");
    EXPECT_FLOAT_EQ(static_cast<float>(destination.toPlain(0.5)), 5.0f);

    // A value outside 0..1 selects nothing.
    Action<ParamInfoModifier>(0, 0).OnParamChanged(Id("Sel3", 0), ParamValue(1.5f), ParamOrigin::kSystem);
    // The name is still that of the third entry, selected by the Put above. The value 1.5 goes
    // straight to the modifier, past the source parameter.
    EXPECT_EQ(destination.GetName(), "H1");
    // Changes of the destination itself are not watched.
    Put("H1", 0.7f, 0);
    EXPECT_EQ(destination.GetName(), "H1");
}

TEST_F(ParamInfoModifierTest, TheEntryIsInPlaceBeforeTheResetAndTheHostIsTold)
{
    // Only an initialised instance asks the host to read the titles again.
    mController.mInitialised = true;
    // The load comes after the flag, and the watcher is registered after the load, so it records
    // the changes made by this test alone.
    ASSERT_EQ(LoadModifier("Sel3", kThreeEntries), "");
    VstParam& destination = Destination();
    RecordingListener watcher;
    std::vector<std::string> seen;
    // Reads the destination while the write is being announced. A name, unit, default or range set
    // after the reset would show here with its old value.
    watcher.mReaction = [&](std::uint32_t, const ParamValue& value, std::uint32_t origin) {
        seen.push_back(destination.GetName() + " " + destination.GetUnit() + " " +
                       std::to_string(destination.GetDefaultNorm()) + " " +
                       std::to_string(destination.toPlain(1.0)) + " " + std::to_string(value.GetFloat()) + " " +
                       std::to_string(origin));
    };
    mController.RegisterController(Id("H1", 0), &watcher);
    // Moves the destination away from the coming default so that the reset is a real change. The
    // record of this write is then dropped.
    Put("H1", 0.9f, 0);
    seen.clear();
    // Selects "One": its mapped default 50 in the range 0..200 becomes 0.25, which is both the new
    // default and the value written.
    Put("Sel3", 0.5f, 0);
    // "reset_on_change" counts by its presence: "0" resets too.
    EXPECT_EQ(seen, (std::vector<std::string>{"One ms 0.250000 200.000000 0.250000 2"}));
    EXPECT_FLOAT_EQ(Get("H1", 0), 0.25f);
    using namespace Steinberg::Vst;
    // The order counts too: a titles request comes before the one for the mapping and two come
    // after it.
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{kParamTitlesChanged, kParamValuesChanged,
                                                               kParamTitlesChanged, kParamTitlesChanged}));

    // The same entry again: only the mapping is set again.
    mHost.mRestarts.clear();
    // 0.6 * 2 = 1.2 still falls on entry 1, so name, unit and default are already in place and
    // cause no request.
    Put("Sel3", 0.6f, 0);
    EXPECT_EQ(mHost.mRestarts, (std::vector<Steinberg::int32>{kParamValuesChanged}));

    // Reset flag without a default: nothing is written.
    seen.clear();
    // The third entry carries the flag but gives no default, and the destination keeps the 0.25 of
    // the earlier reset.
    Put("Sel3", 1.0f, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(Get("H1", 0), 0.25f);
}

TEST_F(ParamInfoModifierTest, InternalDestinationsTakeNameUnitAndDefault)
{
    ASSERT_EQ(LoadModifier("Src2", R"(<child name="First"/><child name="Second" unit="dB" defaultvalnorm="0.6"/>)", "B"),
              "");
    Put("Src2", 1.0f, 0);
    // Read through the base class, since B is not host-visible and the helper's cast to VstParam
    // is meant for H1.
    const BaseParameter& destination = *mController.GetParam(Id("B", 0));
    EXPECT_EQ(destination.GetName(), "Second");
    EXPECT_EQ(destination.GetUnit(), "dB");
    EXPECT_FLOAT_EQ(destination.GetDefaultNorm(), 0.6f);
    EXPECT_TRUE(mHost.mRestarts.empty()) << "not host-visible";
}

TEST_F(ParamInfoModifierTest, CreationChecks)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    // The order of the checks is part of what is tested: with an unknown source or destination and
    // no child at all, the unknown name is reported and not the missing entries. Sources without
    // discrete values are refused even with one entry, although extra entries are otherwise
    // allowed.
    const Case cases[] = {
        {R"(<param_info_modifier dest="H1"><child name="x"/></param_info_modifier>)",
         "Attribute (src) required not defined"},
        {R"(<param_info_modifier src="Src2"><child name="x"/></param_info_modifier>)",
         "Attribute (dest) required not defined"},
        {R"(<param_info_modifier src="Nope" dest="H1"/>)", "[DISCRETE PARAM CONVERTER] Unknown param Nope"},
        {R"(<param_info_modifier src="Src2" dest="Nope"/>)", "[DISCRETE PARAM CONVERTER] Unknown param Nope"},
        {R"(<param_info_modifier src="Src2" dest="H1"><child name="x"/><other/></param_info_modifier>)",
         "[DISCRETE PARAM CONVERTER] Unknown node other"},
        {R"(<param_info_modifier src="Src2" dest="H1"><child/></param_info_modifier>)",
         "Attribute (name) required not defined"},
        {R"(<param_info_modifier src="Src2" dest="H1"><child name="X" defaultvalmapped="1"/></param_info_modifier>)",
         "Param X: can't defaultvalmapped without a mapping."},
        {R"(<param_info_modifier src="Src2" dest="H1">
              <child name="X" mapping="linear" mapping-min="0" mapping-max="1" defaultvalmapped="1" defaultvalnorm="0"/>
            </param_info_modifier>)",
         "Param X: can't have both defaultvalnorm and defaultvalmapped."},
        {R"(<param_info_modifier src="Src2" dest="H1"><child name="X" mapping-table="Nope"/></param_info_modifier>)",
         "mapping-table 'Nope' not found."},
        // Every value of the source needs its entry.
        {R"(<param_info_modifier src="Sel3" dest="H1"><child name="a"/><child name="b"/></param_info_modifier>)",
         "[DISCRETE PARAM CONVERTER] Param Sel3: 2 child nodes for 3 values"},
        {R"(<param_info_modifier src="Empty" dest="H1"><child name="a"/></param_info_modifier>)",
         "[DISCRETE PARAM CONVERTER] Param Empty: 1 child nodes for 0 values"},
        {R"(<param_info_modifier src="A" dest="H1"><child name="a"/></param_info_modifier>)",
         "[DISCRETE PARAM CONVERTER] Param A: 1 child nodes for 0 values"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(LoadMain(c.element), c.message);
    }
    // No case above may leave a half-built modifier in the main slot.
    EXPECT_TRUE(mController.Live(0).mActions.empty());
    // Extra entries are never selected, but allowed; constants reach the mappings.
    EXPECT_EQ(LoadMain(R"(<constants><double name="TOP" value="40"/></constants>
                          <param_info_modifier src="Src2" dest="H1">
                            <child name="a"/><child name="b" mapping-min="0" mapping-max="TOP/2"/><child name="c"/>
                          </param_info_modifier>)"),
              "");
    // Selects "b", the last value of a two-valued source. Its upper limit TOP/2 is 40 / 2 = 20,
    // and giving just the two limits is enough to set a range.
    Put("Src2", 1.0f, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(Destination().toPlain(1.0)), 20.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
