// The discrete parameter swapper: which proxy the selector connects, the
// two-way link of the connected pair, its creation errors, and that a
// failed creation leaves nothing registered.

#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include "wrapperlib/src/actions/DiscreteParamSwapper.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// Builds the XML of a discrete_param_swapper and checks the action it creates in slot 1, where
// Sel3 chooses which of P0, P1 and P2 is tied to Target. The fixture loads a valid swapper before
// each test, so the tests start with P0 connected and all values at 0. Writes go in through Set,
// and the results are read from the parameters, the swapper's current index or a recording
// listener. The error tests load again into the same slot, which takes the fixture's swapper away.
std::string Swapper(const std::string& selector, const std::vector<std::string>& proxies,
                    const std::string& target = "Target")
{
    std::string body = "<discrete_param_swapper selector_param=\"" + selector + "\" target_param=\"" + target + "\">";
    for (const std::string& proxy : proxies)
        body += "<proxy_param title=\"" + proxy + "\"/>";
    return body + "</discrete_param_swapper>";
}

class SwapperTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null mSwapper.
        ASSERT_EQ(LoadPart(Swapper("Sel3", {"P0", "P1", "P2"})), "");
        mSwapper = &dynamic_cast<DiscreteParamSwapper&>(*mController.Live(1).mActions.at(0));
    }
    std::vector<float> Values()
    {
        return {Value("Target"), Value("P0"), Value("P1"), Value("P2")};
    }

    // Not owned: the slot's action list holds the swapper, so the pointer must not be used after
    // another load into slot 1.
    DiscreteParamSwapper* mSwapper = nullptr;
};

TEST_F(SwapperTest, TheSelectorConnectsAProxyThatTakesTheTargetsValue)
{
    EXPECT_EQ(mSwapper->GetCurrentIndex(), 0);
    struct Step
    {
        const char* what;
        float value;
        std::int32_t index;
        std::vector<float> values; // target, P0, P1, P2
    };
    // Selecting copies from Target to the proxy, never back: in the last step P0 gives up its 0.1
    // for Target's 0.4. A proxy that is left keeps its value, and writing it while disconnected,
    // as with P0 at 0.1, changes nothing else.
    const Step steps[] = {
        {"Target", 0.2f, 0, {0.2f, 0.2f, 0.0f, 0.0f}},
        {"Sel3", 0.5f, 1, {0.2f, 0.2f, 0.2f, 0.0f}},
        {"Target", 0.7f, 1, {0.7f, 0.2f, 0.7f, 0.0f}},
        {"P0", 0.1f, 1, {0.7f, 0.1f, 0.7f, 0.0f}},
        {"P1", 0.4f, 1, {0.4f, 0.1f, 0.4f, 0.0f}},
        {"Sel3", 1.0f, 2, {0.4f, 0.1f, 0.4f, 0.4f}},
        {"Sel3", 0.0f, 0, {0.4f, 0.4f, 0.4f, 0.4f}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.what) + " " + std::to_string(step.value));
        Set(step.what, step.value);
        EXPECT_EQ(mSwapper->GetCurrentIndex(), step.index);
        EXPECT_EQ(Values(), step.values);
    }
}

TEST_F(SwapperTest, ItsOwnEchoesDoNothing)
{
    Set("Sel3", 0.5f);
    RecordingListener watcher;
    // Registered after the selection, so the write that connects P1 is not among the recorded
    // calls.
    for (const char* name : {"Target", "P0", "P1", "P2"})
        mController.RegisterController(Slot1(name), &watcher);
    Set("P1", 0.6f);
    // One call is the write to P1 and one the relay to Target. Relaying Target's change back to P1
    // would add a third.
    ASSERT_EQ(watcher.mCalls.size(), 2u);
    EXPECT_EQ(watcher.mCalls[1].mId, Slot1("Target"));
    EXPECT_EQ(watcher.mCalls[1].mOrigin, mSwapper->GetOrigin());

    // A change carrying the swapper's code is not relayed.
    Set("Target", 0.9f, 1, mSwapper->GetOrigin());
    EXPECT_FLOAT_EQ(Value("P1"), 0.6f);
}

TEST_F(SwapperTest, CreationErrorsNameTheProblem)
{
    struct Case
    {
        std::string body;
        std::string message;
    };
    // The last case gives one proxy for the two items of Sel2, yet the missing title is reported,
    // so the attributes are read before the proxies are counted.
    const Case cases[] = {
        {Swapper("Sel2", {"P0", "P1", "P2"}),
         "[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (3) as items number in selector_param (2)"},
        {Swapper("Nope", {"P0", "P1", "P2"}), "[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: Nope"},
        {Swapper("Sel3", {"P0", "P1", "P2"}, "Nope"), "[DISCRETE PARAM SWAPPER] Target: Unknown Param ID: Nope"},
        {Swapper("Sel3", {"P0", "Nope", "P2"}), "[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined"},
        {"<discrete_param_swapper target_param=\"Target\"/>", "Attribute (selector_param) required not defined"},
        {"<discrete_param_swapper selector_param=\"Sel2\"><proxy_param/></discrete_param_swapper>",
         "Attribute (target_param) required not defined"},
        {"<discrete_param_swapper selector_param=\"Sel2\" target_param=\"A\"><proxy_param/></discrete_param_swapper>",
         "Attribute (title) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(LoadPart(c.body), c.message);
    }
}

TEST_F(SwapperTest, AFailedCreationLeavesNoListenerBehind)
{
    // Drops the registrations made by the fixture's swapper, leaving just those of the failing one
    // to count.
    mController.mRegistered.clear();
    // H1 is host-visible and comes second, so creation fails midway, with P0 already registered.
    EXPECT_EQ(LoadPart(Swapper("Sel3", {"P0", "H1", "P2"})),
              "ParamForcer (discrete_param_swapper) : Only one param should be vst (usualy the param used by engine), "
              "others should be internal");
    ASSERT_EQ(mController.mRegistered.size(), 3u) << "selector, target, first proxy";
    // These listeners may be destroyed by now, so the pointers are handed to the notifier for
    // lookup and not dereferenced here.
    for (const auto& [id, listener] : mController.mRegistered)
        EXPECT_FALSE(mController.GetParameterNotifier().IsRegistered(id, listener, false)) << id;

    const std::vector<float> before = Values();
    Set("Sel3", 1.0f);
    Set("Target", 0.8f);
    // A surviving swapper would have connected P2 and copied 0.8 into it. Just Target changes, so
    // the fixture's swapper is gone too.
    EXPECT_EQ(Values(), (std::vector<float>{0.8f, before[1], before[2], before[3]}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
