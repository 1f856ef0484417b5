// Forced values and proxies: reading "val", the group members, snapping back
// and mirroring with the action's own origin, and the origin codes drawn
// from the controller's counter.

#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include "wrapperlib/src/actions/DiscreteParamSwapper.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/actions/ProxyParam.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// Loads param_forcer, proxy_param and discrete_param_swapper elements and checks what they write
// back when a member parameter changes, and under which origin code. Each action has a code of its
// own, by which it tells its own writes from those of others, so the tests compare origins as well
// as values. Watch registers a shared recorder for parameters of slot 1, and Seen picks out the
// calls for one of them in the order they came.
class ForcerProxyTest : public ActionsTest
{
protected:
    // The index follows the order of the elements in the loaded body. A wrong index or type
    // throws, and a reference obtained here must not be used after the slot is loaded again.
    template <typename T>
    T& Action(std::size_t index, std::uint32_t slot = 1)
    {
        return dynamic_cast<T&>(*mController.Live(slot).mActions.at(index));
    }
    /** Records the changes of the parameters of slot 1. */
    RecordingListener& Watch(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            mController.RegisterController(Slot1(name), &mWatcher);
        return mWatcher;
    }
    std::vector<std::pair<float, std::uint32_t>> Seen(const std::string& name) const
    {
        std::vector<std::pair<float, std::uint32_t>> seen;
        for (const auto& call : mWatcher.mCalls)
            if (call.mId == Slot1(name))
                seen.emplace_back(call.mValue, call.mOrigin);
        return seen;
    }

    RecordingListener mWatcher;
};

TEST_F(ForcerProxyTest, ForcedValuesAreReadLikeTheCLibraryDoes)
{
    struct Case
    {
        const char* val;
        const char* message;
        float forced;
    };
    // Leading blanks and a plus sign are accepted, reading stops at the first character that does
    // not fit, and text without a number gives 0, which is a valid value. Both ends of 0..1 are
    // allowed. The nan row guards the form of the range check: every ordered comparison with nan
    // is false, so a test for "below 0 or above 1" would let it through.
    const Case cases[] = {
        {"0.5", "", 0.5f},
        {"1", "", 1.0f},
        {" +0.25xyz", "", 0.25f},
        {"abc", "", 0.0f},
        {"1.0001", "ParamForcer: val attribute's value must be 0 <= x <= 1, but is 1.000100", 0.0f},
        {"-0.5", "ParamForcer: val attribute's value must be 0 <= x <= 1, but is -0.500000", 0.0f},
        {"nan", "ParamForcer: val attribute's value must be 0 <= x <= 1, but is nan", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.val);
        const std::string message =
            LoadPart(std::string("<param_forcer val=\"") + c.val + "\"><multiple_params param=\"A\"/></param_forcer>");
        EXPECT_EQ(message, c.message);
        if (message.empty())
        {
            EXPECT_FLOAT_EQ(Action<ParamForcer>(0).GetForcedValue(), c.forced);
        }
    }
    EXPECT_EQ(LoadPart(R"(<param_forcer><multiple_params param="A"/></param_forcer>)"),
              "ParamForcer: you must specify a val ");
    EXPECT_EQ(LoadPart(R"(<param_forcer val="0.5"><multiple_params param="Nope"/></param_forcer>)"),
              "ParamForcer: unknown param ");
    // The members are read first.
    EXPECT_EQ(LoadPart(R"(<param_forcer><multiple_params param="Nope"/></param_forcer>)"),
              "ParamForcer: unknown param ");
}

TEST_F(ForcerProxyTest, AForcedMemberSnapsBackWithTheForcersOrigin)
{
    ASSERT_EQ(LoadPart(R"(<param_forcer val="0.25">
                            <for src="p" in="A,B,A"><multiple_params param="${p}"/></for>
                          </param_forcer>)"),
              "");
    const ParamForcer& forcer = Action<ParamForcer>(0);
    // The for element expands to one member per name, and the repeated A is kept as a second
    // entry.
    EXPECT_EQ(forcer.GetParamIds(), (std::vector<std::uint32_t>{Slot1("A"), Slot1("B"), Slot1("A")}));
    EXPECT_FLOAT_EQ(Value("A"), 0.0f) << "nothing is forced at creation";
    Watch({"A", "B"});

    // The system's 0.7 reaches the forcer, which writes 0.25 under its own origin. That write is
    // reported to it as well, and it stops there because it recognises the code.
    Set("A", 0.7f);
    EXPECT_FLOAT_EQ(Value("A"), 0.25f);
    EXPECT_EQ(Seen("A"), (std::vector<std::pair<float, std::uint32_t>>{{0.7f, ParamOrigin::kSystem},
                                                                        {0.25f, forcer.GetOrigin()}}))
        << "the forcer's own change comes back to it and stops there";
    // Just the member that changed is put back; B, still at 0, is not pulled to 0.25.
    EXPECT_TRUE(Seen("B").empty());

    // A change carrying the forcer's code is taken for its own.
    Set("B", 0.6f, 1, forcer.GetOrigin());
    EXPECT_FLOAT_EQ(Value("B"), 0.6f);
}

TEST_F(ForcerProxyTest, AProxyWritesTheOtherMembersThatDiffer)
{
    // H1 and C get 0.3 before the proxy exists, so that B is the one member that differs when A
    // changes.
    mController.SetParamValue(ParamOrigin::kSystem, IdOf("H1", 0), ParamValue(0.3f));
    mController.SetParamValue(ParamOrigin::kSystem, IdOf("C", 0), ParamValue(0.3f));
    ASSERT_EQ(LoadMain(R"(<proxy_param><multiple_params param="A"/><multiple_params param="H1"/>
                                       <multiple_params param="B"/><multiple_params param="C"/></proxy_param>)"),
              "");
    const ProxyParam& proxy = Action<ProxyParam>(0, 0);
    RecordingListener watcher;
    for (const char* name : {"A", "B", "C", "H1"})
        mController.RegisterController(IdOf(name, 0), &watcher);

    mController.SetParamValue(ParamOrigin::kSystem, IdOf("A", 0), ParamValue(0.3f));
    for (const char* name : {"A", "B", "C", "H1"})
        EXPECT_FLOAT_EQ(Value(name, 0), 0.3f) << name;
    std::vector<std::tuple<std::uint32_t, float, std::uint32_t>> calls;
    for (const auto& call : watcher.mCalls)
        calls.emplace_back(call.mId, call.mValue, call.mOrigin);
    // The complete list is compared, so a needless write to H1 or C, or an answer to the proxy's
    // own write, would show up as an extra call.
    EXPECT_EQ(calls, (std::vector<std::tuple<std::uint32_t, float, std::uint32_t>>{
                         {IdOf("A", 0), 0.3f, ParamOrigin::kSystem}, {IdOf("B", 0), 0.3f, proxy.GetOrigin()}}))
        << "H1 and C already held 0.3; B's echo is the proxy's own";

    // One host-visible member is accepted, as H1 was above; H1 and H2 together are refused.
    EXPECT_EQ(LoadPart(R"(<proxy_param><multiple_params param="H1"/><multiple_params param="A"/>
                                       <multiple_params param="H2"/></proxy_param>)"),
              "ParamForcer: Only one param should be vst(usualy the param used by engine) , others should be internal ");
    EXPECT_EQ(LoadPart(R"(<proxy_param><multiple_params param="Nope"/></proxy_param>)"), "ParamForcer: unknown param ");
}

TEST_F(ForcerProxyTest, OriginCodesComeFromTheControllersCounter)
{
    RecordingListener nobody;
    // Each registration draws the next number, so numbers are used up until 19 has been handed out
    // and the first action gets 20. This needs a counter that has not passed 19 before the loop.
    while (mController.RegisterListener(kNoParamId, &nobody) < 19)
    {
    }
    const char* const body = R"(<param_forcer val="0"><multiple_params param="A"/></param_forcer>
                                <proxy_param><multiple_params param="B"/><multiple_params param="C"/></proxy_param>
                                <discrete_param_swapper selector_param="Sel3" target_param="Target">
                                  <proxy_param title="P0"/><proxy_param title="P1"/><proxy_param title="P2"/>
                                </discrete_param_swapper>)";
    ASSERT_EQ(LoadPart(body), "");
    EXPECT_EQ(Action<ParamForcer>(0).GetOrigin(), 20u);
    EXPECT_EQ(Action<ProxyParam>(1).GetOrigin(), 21u);
    EXPECT_EQ(Action<DiscreteParamSwapper>(2).GetOrigin(), 22u);

    ASSERT_EQ(LoadPart(body), "");
    EXPECT_EQ(Action<ParamForcer>(0).GetOrigin(), 23u) << "a reload takes new numbers";
    // The three actions of the reload took 23 to 25, so the next number is 26. Codes of the
    // replaced actions are not handed out again.
    EXPECT_EQ(mController.RegisterListener(kNoParamId, &nobody), 26u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
