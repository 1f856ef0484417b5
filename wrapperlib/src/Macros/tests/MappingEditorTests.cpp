// The message thread's propagation through the controller's edit road, and
// making, moving and removing mappings with undo.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include <algorithm>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Records the changes of some parameters with their origins. */
class OriginsTest : public LiveMappingTest
{
protected:
    void Listen(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            mController->GetParameterNotifier().AddListener(Id(name), &mListener, false);
    }
    /** The origins the parameter was written with, in order. */
    std::vector<std::uint32_t> Origins(const std::string& name)
    {
        std::vector<std::uint32_t> origins;
        for (const RecordingListener::Call& call : mListener.mCalls)
            if (call.mId == Id(name))
                origins.push_back(call.mOrigin);
        return origins;
    }
    float Base(const std::string& name)
    {
        for (const auto& [id, base] : Manager().GetBaseValues())
            if (id == Id(name))
                return base;
        ADD_FAILURE() << "no base for " << name;
        return -100.0f;
    }
    RecordingListener mListener;
};

TEST_F(OriginsTest, AMacroTurnedInTheEditorMovesItsDestinationSilentlyWithOneUndoEntry)
{
    Set("Cutoff", 0.2f);
    Set("__Macro1", 0.0f);
    Map("__Macro1", "Cutoff");
    ASSERT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    const std::size_t before = UndoCount();
    Listen({"__Macro1", "Cutoff"});

    Edit("__Macro1", 0.5f);

    // The fit moved the macro to 0.2 over base 0 (identity curve, full amount).
    EXPECT_FLOAT_EQ(Base("Cutoff"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.5f);
    EXPECT_EQ(Origins("__Macro1"), (std::vector<std::uint32_t>{kEditorOrigin, 8}));
    const std::vector<std::uint32_t> cutoff = Origins("Cutoff");
    ASSERT_FALSE(cutoff.empty());
    EXPECT_TRUE(std::all_of(cutoff.begin(), cutoff.end(), [](std::uint32_t o) { return o == 8; }));
    ASSERT_EQ(UndoCount(), before + 1);
    mController->GetUndoHistory().Undo();
    EXPECT_FLOAT_EQ(Value("__Macro1"), 0.2f) << "the entry is the macro's";
}

TEST_F(OriginsTest, HostAutomationOfAModulatedDestinationMovesItsBaseUnclampedAndItsDirectSourceClamped)
{
    Set("Cutoff", 0.6f);
    Set("__Macro1", 0.3f);
    Map("__Macro1", "Cutoff");
    Map("Knob", "Cutoff");
    Edit("__Macro1", 0.9f);
    const float contribution = Value("Cutoff") - Base("Cutoff");
    ASSERT_GT(contribution, 0.3f);

    mController->SetParamValue(0, Id("Cutoff"), ParamValue(0.1f));

    EXPECT_NEAR(Base("Cutoff"), 0.1f - contribution, 1e-6f);
    EXPECT_NEAR(Value("Macro1_Min1"), 0.1f - contribution, 1e-6f) << "unclamped";
    EXPECT_FLOAT_EQ(Value("Knob"), 0.0f) << "the direct source takes the base clamped";
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.1f);
}

TEST_F(OriginsTest, SilentAndTakeoverWritesNeverStartAPropagation)
{
    Set("Cutoff", 0.4f);
    Map("__Macro1", "Cutoff");
    const float base = Base("Cutoff");
    Listen({"Cutoff", "Knob"});
    Map("Knob", "Drive");
    mListener.mCalls.clear();

    for (const std::uint32_t origin : {6u, 8u, 9u})
    {
        mController->SetParamValue(origin, Id("__Macro1"), ParamValue(0.9f));
        mController->SetParamValue(origin, Id("Cutoff"), ParamValue(0.95f));
    }
    EXPECT_FLOAT_EQ(Base("Cutoff"), base) << "the destination's base is not re-derived";
    EXPECT_EQ(std::count_if(mListener.mCalls.begin(), mListener.mCalls.end(),
                            [this](const RecordingListener::Call& c) { return c.mId != Id("Cutoff"); }),
              0);
}

TEST_F(OriginsTest, AMinimumEditWritesTheBaseAndTheAmountOfItsRange)
{
    Set("Cutoff", 0.5f);
    Map("__Macro1", "Cutoff");
    Set("Macro1_Max1", 0.9f);
    Edit("Macro1_Min1", 0.3f);
    EXPECT_FLOAT_EQ(Value("Macro1_Base1"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Macro1_Amount1"), (0.9f - 0.3f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(Base("Cutoff"), 0.3f);
}

TEST_F(OriginsTest, AForwardingChainCarriesTheValueToItsEnd)
{
    Map("Knob", "Relay");
    Map("Relay", "Drive");
    Edit("Knob", 0.7f);
    EXPECT_FLOAT_EQ(Value("Relay"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Drive"), 0.7f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
