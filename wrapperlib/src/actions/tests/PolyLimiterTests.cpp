// The poly limiter: voice counts of labels, the allowed polyphony with and
// without unison, the display, the resend after a binding, its own echoes,
// the element's single and multi values, fixed and reserved values, and the
// errors of reading and binding.

#include "wrapperlib/src/actions/tests/EngineActionsTestSupport.h"

#include "wrapperlib/src/actions/PolyLimiter.h"

#include <optional>

namespace Corvane::WrapperLib::Test
{
namespace
{

class PolyLimiterTest : public EngineActionsTest
{
protected:
    /** Loads a limiter of the fixture instrument from a part file (slot 1
        unless "slot_id" says otherwise); the failure's message, or "". */
    std::string TryLimiter(const std::string& instrumentAttributes, const std::string& children = {},
                           const std::string& limiterAttributes = R"(poly_display_param="Display")",
                           const std::string& name = InstrumentName())
    {
        // Drops the limiters of earlier calls first, so that a failed load leaves null in the slot
        // and cannot be mistaken for a success.
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            mController.Live(slot).mPolyLimiter.reset();
        return LoadPart("<poly_limiter " + limiterAttributes + "><instrument name=\"" + name + "\" " +
                        instrumentAttributes + ">" + children + "</instrument></poly_limiter>");
    }
    // The returned limiter belongs to its slot and is destroyed by the next Limiter or TryLimiter
    // call, so a reference must not be used after that. The slot argument has to agree with any
    // "slot_id" in the limiter's attributes, since it only selects where the result is looked up.
    PolyLimiter& Limiter(const std::string& instrumentAttributes, const std::string& children = {},
                         const std::string& limiterAttributes = R"(poly_display_param="Display")",
                         std::uint32_t slot = 1)
    {
        EXPECT_EQ(TryLimiter(instrumentAttributes, children, limiterAttributes), "");
        return *mController.Live(slot).mPolyLimiter;
    }
    // Entry 0 is the polyphony, 1 the unison and 2 the unison switch; an entry is empty when
    // nothing is bound there. The parameter's id is checked along with the value, but only for a
    // bound entry.
    static std::optional<float> ValueOf(const PolyLimiter::BoundValues& values, std::size_t index,
                                        const std::string& name)
    {
        if (!values[index])
            return std::nullopt;
        EXPECT_EQ(values[index]->first, Id(name)) << name;
        return values[index]->second;
    }
};

TEST_F(PolyLimiterTest, LabelsGiveVoiceCounts)
{
    const auto counts = [this](const std::string& name) {
        return PolyLimiter::VoiceCounts(mController.GetParameterDescriptor(Id(name)));
    };
    // The first two items both count as one voice, so a count does not identify an item: the
    // limiter may send item 1 while the display shows item 0.
    EXPECT_EQ(counts("Poly"), (std::vector<std::int32_t>{1, 1, 4, 8, 16}));
    EXPECT_EQ(counts("UniZero"), (std::vector<std::int32_t>{1, 2})) << "0 voices count as 1";
    EXPECT_EQ(counts("Choice"), (std::vector<std::int32_t>{1, 2, 3})) << "no digit: the item's value + 1";
}

TEST_F(PolyLimiterTest, BindingComputesWhatTheEngineReceivesAndTheDisplay)
{
    const std::string unison = R"(poly_param="Poly" unison_param="Unison" unison_on_param="UnisonOn" )";
    const std::string unisonAlone = R"(poly_param="Poly" unison_param="Unison" )";
    struct Case
    {
        const char* mName;
        std::string mAttributes;
        std::vector<std::pair<const char*, float>> mValues;
        // The value bound for the engine, which may differ from what the parameter holds.
        float mPolyTarget;
        float mDisplay;
        // Empty when the row configures no such parameter and the limiter therefore binds none.
        std::optional<float> mUnison;
        std::optional<float> mUnisonOn;
    };
    // The maximum is shared between the notes' unison voices. In the first row 8 voices without
    // unison allow the label 8, which is item 3 of 5, or 0.75. In the second, 8 / 4 leaves 2
    // notes; the label 4 is too many, so the target falls to item 1 with its count of 1, and the
    // display takes the first item with that count.
    const Case cases[] = {
        {"16 requested, unison off: the highest label within 8", unison + R"(max_voices="8")",
         {{"Poly", 1.0f}, {"Unison", 1.0f}, {"UnisonOn", 0.0f}}, Item(3, 5), Item(3, 5), 1.0f, 0.0f},
        {"a unison of 4 allows 2: Legato, shown as 1", unison + R"(max_voices="8")",
         {{"Poly", 1.0f}, {"Unison", 0.5f}, {"UnisonOn", 1.0f}}, Item(1, 5), 0.0f, 0.5f, 1.0f},
        {"even the first unison is too many: unison off", unison + R"(max_voices="1")",
         {{"Poly", 0.0f}, {"Unison", 1.0f}, {"UnisonOn", 1.0f}}, 0.0f, 0.0f, 1.0f, 0.0f},
        {"without unison-on: the highest unison within", unisonAlone + R"(max_voices="8")",
         {{"Poly", 0.0f}, {"Unison", 1.0f}}, 0.0f, 0.0f, 0.5f, std::nullopt},
        {"without unison-on: the first unison when none is within", unisonAlone + R"(max_voices="1")",
         {{"Poly", 0.0f}, {"Unison", 1.0f}}, 0.0f, 0.0f, 0.0f, std::nullopt},
        {"polyphony off shows 1 voice", R"(poly_param="Poly" poly_on_param="PolyOn")",
         {{"Poly", 0.75f}, {"PolyOn", 0.2f}}, 0.75f, 0.0f, std::nullopt, std::nullopt},
        {"an off parameter at 0.5 turns polyphony off", R"(poly_param="Poly" poly_off_param="PolyOn")",
         {{"Poly", 0.75f}, {"PolyOn", 0.5f}}, 0.75f, 0.0f, std::nullopt, std::nullopt},
        {"an off parameter below 0.5 leaves it on", R"(poly_param="Poly" poly_off_param="PolyOn")",
         {{"Poly", 0.75f}, {"PolyOn", 0.2f}}, 0.75f, 0.75f, std::nullopt, std::nullopt},
        {"no maximum leaves the request", R"(poly_param="Poly" max_voices="0")", {{"Poly", 1.0f}}, 1.0f, 1.0f,
         std::nullopt, std::nullopt},
        {"a unison label of 0 voices plays 1 per note", R"(poly_param="Poly" unison_param="UniZero" max_voices="8")",
         {{"Poly", 1.0f}, {"UniZero", 0.0f}}, Item(3, 5), Item(3, 5), 0.0f, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // No row expects 0.5 on the display, so a binding that fails to write it cannot pass on a
        // leftover from the row before.
        Preset("Display", 0.5f, 0);
        // The values are in place before the limiter exists, so the binding itself has to read
        // them; no edit notification helps it.
        for (const auto& [name, value] : c.mValues)
            Preset(name, value);
        PolyLimiter& limiter = Limiter(c.mAttributes);
        limiter.BindInstrument(kEngineActionsInstrument, false);
        const PolyLimiter::BoundValues bound = limiter.GetBoundValues();
        EXPECT_EQ(ValueOf(bound, 0, "Poly"), c.mPolyTarget);
        EXPECT_FLOAT_EQ(Get("Display", 0), c.mDisplay);
        // ValueOf compares ids, so the row that uses UniZero as its unison must be looked up under
        // that name.
        const bool uniZero = c.mAttributes.find("UniZero") != std::string::npos;
        EXPECT_EQ(ValueOf(bound, 1, uniZero ? "UniZero" : "Unison"), c.mUnison);
        EXPECT_EQ(ValueOf(bound, 2, "UnisonOn"), c.mUnisonOn);
    }
}

TEST_F(PolyLimiterTest, TheLimiterFollowsEditsResendsOnceAndIgnoresItsOwnEchoes)
{
    ChangeSpy spy;
    mController.RegisterController(Id("Poly"), &spy);
    Preset("Poly", 1.0f);
    PolyLimiter& limiter = Limiter(R"(poly_param="Poly" max_voices="8")");
    limiter.BindInstrument(kEngineActionsInstrument, false);
    // -1 lies outside the normalised range, so the first computed target always counts as a change
    // and is sent.
    EXPECT_EQ(spy.Count(Id("Poly"), limiter.GetOrigin()), 1u) << "the target starts at -1";
    EXPECT_FLOAT_EQ(Get("Poly"), 1.0f) << "the parameter keeps the request";
    limiter.BindInstrument(kEngineActionsInstrument, false);
    // The target is still 0.75, yet a binding sends it again, so that whatever has just been bound
    // receives it.
    EXPECT_EQ(spy.Count(Id("Poly"), limiter.GetOrigin()), 2u);

    // 0.5 is item 2, 4 voices, which is within 8: the request passes through unchanged and is sent
    // once more.
    Edit("Poly", 0.5f);
    EXPECT_EQ(ValueOf(limiter.GetBoundValues(), 0, "Poly"), 0.5f);
    EXPECT_FLOAT_EQ(Get("Display", 0), Item(2, 5));
    EXPECT_EQ(spy.Count(Id("Poly"), limiter.GetOrigin()), 3u);
    // 0.55 still falls on item 2, but the comparison is made on the value and not on the item, so
    // it counts as a new target. It is also passed on as it is, without snapping to 0.5.
    Edit("Poly", 0.55f);
    EXPECT_EQ(spy.Count(Id("Poly"), limiter.GetOrigin()), 4u) << "another value within the limit";

    // Preset changes the stored value without the limiter recomputing, which leaves the two direct
    // calls below as the only triggers. They differ in origin alone: under its own origin the
    // limiter keeps 0.55, under the host's it limits 16 voices to 8 and arrives at 0.75.
    Preset("Poly", 1.0f);
    limiter.OnParamChanged(Id("Poly"), ParamValue(1.0f), limiter.GetOrigin());
    EXPECT_EQ(ValueOf(limiter.GetBoundValues(), 0, "Poly"), 0.55f) << "its own echo";
    limiter.OnParamChanged(Id("Poly"), ParamValue(1.0f), ParamOrigin::kHost);
    EXPECT_EQ(ValueOf(limiter.GetBoundValues(), 0, "Poly"), Item(3, 5));

    // Instrument type 0 unbinds, and a later edit must not bring the bound values back.
    limiter.BindInstrument(0, false);
    Edit("Poly", 0.0f);
    EXPECT_EQ(ValueOf(limiter.GetBoundValues(), 0, "Poly"), std::nullopt) << "unbound";
}

TEST_F(PolyLimiterTest, TheEnginesReportedPolyphonyDrivesTheDisplay)
{
    PolyLimiter& limiter = Limiter(R"(poly_param="Poly" output_poly_param="OutPoly")");
    Preset("Poly", 1.0f);
    // 0.1 is not the position of any of the five items, so it can only survive if the binding
    // leaves the display alone.
    Preset("Display", 0.1f, 0);
    limiter.BindInstrument(kEngineActionsInstrument, false);
    EXPECT_FLOAT_EQ(Get("Display", 0), 0.1f) << "the requested count is not shown";
    Edit("OutPoly", Item(2, 5));
    EXPECT_FLOAT_EQ(Get("Display", 0), Item(2, 5));
}

TEST_F(PolyLimiterTest, ModesFixedValuesAndReservedLimits)
{
    PolyLimiter& both = Limiter(R"(max_voices="6")");
    // Index 0 is the single mode and index 1 the multi mode; a plain max_voices fills both. This
    // reference points into the limiter of this call and must not be used once the next one is
    // created.
    const auto& configs = both.GetConfigs().at(kEngineActionsInstrument);
    EXPECT_EQ(std::make_pair(configs[0].mMaxVoices, configs[1].mMaxVoices), std::make_pair(6, 6));

    // The unknown parameter "Missing" is no error: the element loads and its other values are
    // applied.
    PolyLimiter& limiter =
        Limiter(R"(max_voices_single="8" max_voices_multi="2" budget="250" max_allowed_cpu="150")",
                R"(<param name="Fixed" scaled_value="50"/><param name="Missing" scaled_value="1"/>
                   <param name="Choice" scaled_value_single="1.7" scaled_value_multi="2"/>)");
    // The second argument picks the mode; false takes the single values, here a maximum of 8.
    limiter.BindInstrument(kEngineActionsInstrument, false);
    EXPECT_FLOAT_EQ(Get("Fixed"), 0.5f);
    // 1.7 becomes index 1 of the items 0 to 2, which is 0.5. Rounding would give index 2 and 1.0.
    EXPECT_FLOAT_EQ(Get("Choice"), 0.5f) << "the index is truncated";
    // The reserved parameters are normalised on the way: the maximum is divided by 512, and the
    // budget of 250 becomes 0.25. The CPU limit of 150 ends at the top of the range.
    EXPECT_FLOAT_EQ(Get("PolyLimiter"), 8.0f / 512.0f);
    EXPECT_FLOAT_EQ(Get("PolyBudget"), 0.25f);
    EXPECT_FLOAT_EQ(Get("PolyMaxAllowedCPU"), 1.0f);
    EXPECT_FLOAT_EQ(Get("Display", 0), Item(3, 5)) << "no polyphony parameter: the maximum is shown";
    EXPECT_EQ(ValueOf(limiter.GetBoundValues(), 0, "Poly"), std::nullopt);

    // Binding the same instrument in multi mode replaces the single values: the maximum drops to 2
    // and Choice takes index 2, the last item.
    limiter.BindInstrument(kEngineActionsInstrument, true);
    EXPECT_EQ(limiter.GetMaxVoices(), 2);
    EXPECT_FLOAT_EQ(Get("Choice"), 1.0f);
    EXPECT_FLOAT_EQ(Get("PolyLimiter"), 2.0f / 512.0f);

    // A budget or CPU limit of 0 means that nothing is written, so the 0.3 set before the binding
    // has to survive it.
    PolyLimiter& none = Limiter(R"(max_voices="4" budget="0" max_allowed_cpu="0")");
    Preset("PolyBudget", 0.3f);
    Preset("PolyMaxAllowedCPU", 0.3f);
    none.BindInstrument(kEngineActionsInstrument, false);
    EXPECT_FLOAT_EQ(Get("PolyBudget"), 0.3f);
    EXPECT_FLOAT_EQ(Get("PolyMaxAllowedCPU"), 0.3f);
    // Clears the value left by the previous binding, so that the 4 / 512 below must have been
    // written by the next one.
    Preset("PolyLimiter", 0.0f);
    none.BindInstrument(kEngineActionsInstrument + 1, false);
    EXPECT_FLOAT_EQ(Get("PolyLimiter"), 4.0f / 512.0f) << "a type without configuration keeps the last maximum";
}

TEST_F(PolyLimiterTest, ReadingErrors)
{
    const std::string name = InstrumentName();
    // The loads run while this array is being built, in the order of the rows; the loop below only
    // compares the messages. The first two rows show that a value given for one mode needs its
    // counterpart for the other, and slot_id 3 is one past the last slot.
    const std::pair<std::string, std::string> cases[] = {
        {TryLimiter(R"(max_voices_single="4")"),
         "PolyLimiter: " + name + ": max_voices_multi required if you have max_voices_single"},
        {TryLimiter(R"(budget_multi="4")"), "PolyLimiter: " + name + ": budget_single required if you have budget_multi"},
        {TryLimiter("", R"(<param name="Fixed"/>)"), "Attribute (scaled_value) required not defined"},
        {TryLimiter("", {}, "", "X"), "poly_limiter: Unknown instrument \"X\"."},
        {TryLimiter("", {}, R"(slot_id="3")"), "PolyLimiter: slot_id 3 out of range"},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(message, expected);
    // Each TryLimiter call empties the slots before loading, so this sees what the last row left
    // behind.
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(mController.Live(slot).mPolyLimiter, nullptr);
}

TEST_F(PolyLimiterTest, ParametersThatCannotBeBound)
{
    // A continuous parameter and one without labels are turned down alike: the binding logs the
    // reason, does not throw and leaves the polyphony entry empty.
    for (const char* name : {"Cont", "NoLabels"})
    {
        mLog.Clear();
        PolyLimiter& limiter = Limiter(std::string(R"(poly_param=")") + name + R"(" max_voices="8")");
        limiter.BindInstrument(kEngineActionsInstrument, false);
        EXPECT_TRUE(Logged("parameters", std::string("PolyLimiter : parameter ") + name + " in slot 1 should be discrete"));
        EXPECT_EQ(limiter.GetBoundValues()[0], std::nullopt);
    }

    // Slot 0's polyphony must be internal; the slot set-up logs the refusal.
    PolyLimiter& main = Limiter(R"(poly_param="PolyHost")", {}, R"(slot_id="0")", 0);
    EXPECT_EQ(Corvane::Test::MessageOf([&] { main.BindInstrument(kEngineActionsInstrument, false); }),
              "PolyLimiter must be used with internal parameters only param:PolyHost");
    // The direct call above throws to its caller, whereas the rebinding must catch the error and
    // log it. Clearing the log ties the message found below to the rebinding.
    mLog.Clear();
    mController.RebindSlotEngines(0, {});
    EXPECT_TRUE(mLog.Contains("PolyLimiter must be used with internal parameters only param:PolyHost"));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
