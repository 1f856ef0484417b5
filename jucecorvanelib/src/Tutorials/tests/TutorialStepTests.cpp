// The tutorial action built from GUI files: its binding and preferences at
// creation, the host name, and a step's actions (preset, parameter values,
// pre-signals sent to typed slots).

#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** A slot whose signature has no internal signal. */
class TextDoubleReceiver : public ISmartComponentListener, public Slots
{
public:
    // Unlike the slots of the recorder R, this one pairs text with a double, which SendPreSignal
    // has no signal for.
    explicit TextDoubleReceiver(const std::string& name) : ISmartComponentListener(name)
    {
        // The handler drops both arguments and only counts, so a test can tell whether the slot
        // was reached at all.
        RegisterSlot<void(const std::string&, double)>(
            "TextDouble", std::function<void(const std::string&, double)>([this](const std::string&, double) { ++calls; }));
    }
    int calls = 0;
};

// Registered before any build, as the factory requires.
[[maybe_unused]] const bool kReceiverRegistered = [] {
    // The enclosing lambda runs while the program's globals are initialised; the bool exists to
    // give this call a place to run.
    UIBuilder::GetActionFactory().Register("text_double_receiver", [](XmlNode&, const std::string& name, UIBuilder&) {
        return std::make_unique<TextDoubleReceiver>(name);
    });
    return true;
}();

class TutorialSteps : public TutorialTest
{
protected:
    void SetUp() override
    {
        // The base puts the recording preset manager in place, so that every later build in the
        // test uses it.
        TutorialTest::SetUp();
        // These ids come back in the assertions, for example 5 for Drive in GetParam(2).paramId.
        // An id outside this list, such as 42, serves as the unbound one.
        names = {{"Host", 1}, {"Mode", 3}, {"Single", 4}, {"Drive", 5}};
        generator.params[1] = DiscreteParam("Host", {"Ableton Live 11 Suite", "Bitwig Studio"});
        generator.params[3] = DiscreteParam("Mode", {"a", "b", "c", "d", "e"});
        // The 0.7 differs from the 0.0 that the step test expects, so a step that left the
        // parameter alone would be noticed.
        generator.params[4] = DiscreteParam("Single", {"only"}, 0.7f);
        generator.params[5].name = "Drive";
    }

    /** Builds the action with a receiver R beside it. */
    TutorialAction& Build(const std::string& attributes = "param=\"Host\"")
    {
        const bool built = BuildActions("<recorder title=\"R\"/><text_double_receiver title=\"TD\"/>"
                                        "<tuto_action title=\"Tutorial\" " +
                                        attributes + "/>");
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a
        // failed build the message is reported and the lookup below still runs.
        EXPECT_TRUE(built) << recording->GetLastError();
        return Action<TutorialAction>("Tutorial");
    }
    // Looked up by title at each call, so no reference is kept across two builds.
    Recorder& Receiver() { return Action<Recorder>("R"); }
};

// One row of the table: what is sent to R, and the result, slot calls and log text expected from
// it.
struct PreSignalCase
{
    std::string slot;
    std::string value;
    // Expected result of SendPreSignal, which isn't the same as a delivered call: the IntIntInt
    // row expects true with no calls.
    bool sent;
    std::vector<std::string> calls;
    // Empty means the log isn't checked for this row, not that it has to stay empty.
    std::string logLine;
};

TEST_F(TutorialSteps, PreSignalsCallTypedSlotsWithArgumentsParsedFromTheValue)
{
    TutorialAction& action = Build();
    // The slot's signature decides how the value is cut at the bars. Int takes 1 from "1|2" and
    // ignores the rest, while Text keeps "a|b|c" whole. A leading blank is accepted (" 2"),
    // trailing characters are not ("0.25x"). Too few arguments, as in "3|" for two ints or "||"
    // for a double, give the "Couldn't send" message instead of a parse message.
    const std::vector<PreSignalCase> cases{
        {"Int", "1|2", true, {"Int(1)"}, ""},
        {"Text", "a|b|c", true, {"Text(a|b|c)"}, ""},
        {"Void", "ignored", true, {"Void()"}, ""},
        {"IntInt", "4|5", true, {"IntInt(4,5)"}, ""},
        {"IntFloat", " 2|0.25", true, {"IntFloat(2,0.25)"}, ""},
        {"TextInt", "x|9", true, {"TextInt(x,9)"}, ""},
        {"Double", "1.5", true, {"Double(1.5)"}, ""},
        {"DoubleInt", "0.5|3", true, {"DoubleInt(0.5,3)"}, ""},
        {"DoubleDouble", "0.5|2", true, {"DoubleDouble(0.5,2)"}, ""},
        {"IntInt", "3|", false, {}, "Tutorials - [SendPreSignal] Couldn't send signal toR"},
        {"Int", "x", false, {}, "Tutorials - [SendPreSignal] Slot destination doesn't exist pre-signal value is not a "
                                "whole number from -2147483648 to 2147483647: \"x\""},
        {"IntFloat", "2|0.25x", false, {}, "Tutorials - [SendPreSignal] Slot destination doesn't exist pre-signal "
                                           "value is not a number"},
        {"Int", "", false, {}, "Tutorials - [SendPreSignal] Couldn't send signal toR"},
        {"Double", "||", false, {}, "Tutorials - [SendPreSignal] Couldn't send signal toR"},
        {"IntIntInt", "1|2|3", true, {}, ""},
        {"Nope", "1", false, {}, "Tutorials - [SendPreSignal] slot doesn't exist : Nope"},
    };
    for (const PreSignalCase& c : cases)
    {
        SCOPED_TRACE(c.slot + " <- '" + c.value + "'");
        // Three rows expect the same "Couldn't send" text, so a line left from an earlier row
        // could satisfy a later one. The recorded calls are compared as a whole and need the same
        // fresh start.
        log.Clear();
        Receiver().calls.clear();
        EXPECT_EQ(action.SendPreSignal({"R", c.slot, c.value}), c.sent);
        EXPECT_EQ(Receiver().calls, c.calls);
        if (!c.logLine.empty())
        {
            EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
        }
    }
    EXPECT_TRUE(Receiver().sendInt.empty()) << "nothing stays connected";
}

// A connection surviving the first send would deliver the second value twice, giving 1, 2, 2
// instead of 1, 2.
TEST_F(TutorialSteps, ConnectionLastsOnlyForTheCallAndRepeats)
{
    TutorialAction& action = Build();
    ASSERT_TRUE(action.SendPreSignal({"R", "Int", "1"}));
    ASSERT_TRUE(action.SendPreSignal({"R", "Int", "2"}));
    EXPECT_EQ(Receiver().ints, (std::vector<int>{1, 2}));
    EXPECT_TRUE(action.GetConnections().empty());
}

// The two cases differ in their result: a signature without a matching signal counts as success,
// so a step would go on past it, while an unknown destination returns false, which ends a step.
TEST_F(TutorialSteps, UnsupportedSignatureIsSkippedAndUnknownDestinationFails)
{
    TutorialAction& action = Build();
    EXPECT_TRUE(action.SendPreSignal({"TD", "TextDouble", "a|1.5"}));
    // Zero calls show that the true above came from skipping the slot, not from reaching it.
    EXPECT_EQ(Action<TextDoubleReceiver>("TD").calls, 0);
    EXPECT_FALSE(action.SendPreSignal({"X", "Int", "1"}));
    EXPECT_TRUE(log.Contains("Tutorials - [SendPreSignal] Slot destination doesn't exist 'X' not found in components "
                             "and actions."));
}

TEST_F(TutorialSteps, StepLoadsItsPresetSetsParametersThenSendsSignals)
{
    // Two ways of writing a value: "SetToMapped:2" gives an index into the parameter's values,
    // "n:0.25" a normalised value that needs no conversion.
    WriteTutorial("t.xml", "<set><multiple_params param=\"Mode\" title=\"SetToMapped:2\"/>"
                           "<multiple_params param=\"Single\" title=\"SetToMapped:2\"/>"
                           "<multiple_params param=\"Drive\" title=\"n:0.25\"/></set>" +
                               Screen());
    TutorialAction& action = Build();
    ASSERT_EQ(action.GetTutorials().size(), 1u);
    // A copy, so the signal and preset added below don't alter the tutorial held by the action.
    TutoStep step = action.GetTutorials()[0].steps[0];
    step.preSignals = {{"R", "Int", "7"}};
    const std::string preset = mFolder.Path() + "/p.preset";
    Write("p.preset", "x");
    step.preset = preset;

    ASSERT_TRUE(action.ExecuteAction(step));
    EXPECT_EQ(tutorialPresets.browser->loads, (std::vector<std::string>{preset}));
    // The browser starts with true, -1 and -1 in these three fields, so the values expected here
    // can only come from the load call.
    EXPECT_FALSE(tutorialPresets.browser->lastAsynchronous);
    EXPECT_EQ(tutorialPresets.browser->lastMarker, 0);
    EXPECT_EQ(tutorialPresets.browser->lastFlags, 3);
    // Index 2 of five values becomes 2 / (5 - 1) = 0.5. With one value that divisor would be 0,
    // hence the fixed 0.0 expected for Single.
    EXPECT_FLOAT_EQ(generator.params[3].value, 0.5f) << "2 of 5 values";
    EXPECT_FLOAT_EQ(generator.params[4].value, 0.0f) << "a single value";
    EXPECT_FLOAT_EQ(generator.params[5].value, 0.25f) << "normalised as written";
    EXPECT_EQ(Receiver().ints, (std::vector<int>{7}));
}

// Four steps, each failing at a different point, run on one action. The receiver's ints are not
// cleared in between, so each check for emptiness also covers the steps before it.
TEST_F(TutorialSteps, FailingPresetOrParameterEndsTheStep)
{
    TutorialAction& action = Build();
    TutoStep step;
    step.preset = "/nowhere/p";
    step.preSignals = {{"R", "Int", "1"}};
    // A refused path makes the load call itself return false, and the completion callback is then
    // not run.
    tutorialPresets.browser->refused.insert("/nowhere/p");
    EXPECT_FALSE(action.ExecuteAction(step));
    EXPECT_TRUE(log.Contains("Tutorials - [ExecuteAction] Couldn't load preset /nowhere/p"));
    EXPECT_TRUE(Receiver().ints.empty()) << "later pre-signals are not sent";

    // Submitted but not applied: nothing of the step goes onto the preset before.
    TutoStep unapplied;
    // No such file is written; the test browser only records the path, and its outcome field
    // decides how the load ends.
    unapplied.preset = mFolder.Path() + "/damaged.preset";
    unapplied.preSignals = {{"R", "Int", "3"}};
    // Here the load call returns true and the failure arrives through the callback, so the step
    // has to look at both.
    tutorialPresets.browser->outcome = PresetLoadOutcome::kFailed;
    EXPECT_FALSE(action.ExecuteAction(unapplied));
    EXPECT_TRUE(Receiver().ints.empty()) << "the step's values and signals wait for its preset";
    EXPECT_TRUE(log.Contains("Tutorials - [ExecuteAction] The step's preset did not load: " + unapplied.preset));
    // Back to the default, so that the remaining steps can fail only for their own reason.
    tutorialPresets.browser->outcome = PresetLoadOutcome::kApplied;

    TutoStep unbound;
    unbound.paramSets = {{42, 0.5f, false}};
    unbound.preSignals = {{"R", "Int", "1"}};
    EXPECT_FALSE(action.ExecuteAction(unbound));
    EXPECT_TRUE(log.Contains("Tutorials - [ExecuteAction] Parameter not bound: 42"));
    EXPECT_TRUE(Receiver().ints.empty());

    TutoStep failingSignal;
    // The second signal is valid; a loop that went on after "x" would leave a 2 in the receiver.
    failingSignal.preSignals = {{"R", "Int", "x"}, {"R", "Int", "2"}};
    EXPECT_FALSE(action.ExecuteAction(failingSignal));
    EXPECT_TRUE(Receiver().ints.empty()) << "the first failure stops the rest";
}

// File b is written before a, and a names Drive (5) before Mode (3), so the expected orders come
// from sorting, not from creation or reading order. Mode occurs in both files but is bound once,
// which gives three parameters with the host.
TEST_F(TutorialSteps, CreationBindsHostThenSortedTutorialParameters)
{
    WriteTutorial("b.xml", "<set><multiple_params param=\"Mode\" title=\"SetToMapped:1\"/></set>" + Screen());
    WriteTutorial("a.xml", "<set><multiple_params param=\"Drive\" title=\"Drive\"/>"
                           "<multiple_params param=\"Mode\" title=\"Mode\"/></set>" +
                               Screen());
    TutorialAction& action = Build();
    ASSERT_EQ(action.GetParamCount(), 3u);
    EXPECT_EQ(action.GetParam(0).paramId, 1);
    EXPECT_EQ(action.GetParam(1).paramId, 3);
    EXPECT_EQ(action.GetParam(2).paramId, 5);
    EXPECT_EQ(action.GetTutoNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(action.GetFolder(), mFolder.Path() + "/gui_xml/tutorials");
    EXPECT_EQ(action.GetTourTitle(), "Explore The Instrument");

    // Without a param attribute, index 0 still exists with id -1, so the tutorial parameters start
    // at index 1 either way.
    TutorialAction& without = Build("");
    EXPECT_EQ(without.GetParam(0).paramId, -1) << "no host parameter keeps the place";
    EXPECT_EQ(without.GetHostName(), "");
}

TEST_F(TutorialSteps, LaunchFirstTimeIsStoredOnlyWhenNoValueExists)
{
    // A state restored by the host keeps the welcome away, so the stored value stays visible.
    PresetDataId restored;
    restored.restoredFromHostState = true;
    tutorialPresets.SetCurrentPreset(PresetData(restored));
    Build("launch-first-time=\"1\"");
    const std::pair<std::string, std::uint32_t> key{"StartTutoOnLaunch", 0};
    // Checked with count, because operator[] on the next line would create a missing entry.
    ASSERT_EQ(tutorialPresets.preferences.count(key), 1u);
    EXPECT_FLOAT_EQ(tutorialPresets.preferences[key], 1.0f);
    EXPECT_EQ(tutorialPresets.saves, 0) << "not saved at creation";
    // The attribute "1" can't produce a 3, so finding it after the next build shows that the
    // stored value was kept.
    tutorialPresets.preferences[key] = 3.0f;
    Build("launch-first-time=\"1\"");
    EXPECT_FLOAT_EQ(tutorialPresets.preferences[key], 3.0f);
    // A value already present would win over the attribute, so the entry has to go before 257 can
    // be tried: 257 - 256 = 1.
    tutorialPresets.preferences.clear();
    Build("launch-first-time=\"257\"");
    EXPECT_FLOAT_EQ(tutorialPresets.preferences[key], 1.0f) << "the low 8 bits";
}

TEST_F(TutorialSteps, HostNameFollowsTheHostParameter)
{
    TutorialAction& action = Build();
    // With two host values, 0.0 selects the first and 0.9 the second. The first is reported
    // without its version and edition.
    Outside(action, 1, 0.0f);
    EXPECT_EQ(action.GetHostName(), "Ableton Live");
    Outside(action, 1, 0.9f);
    EXPECT_EQ(action.GetHostName(), "Bitwig Studio") << "other names stay";
    // The short name needn't be the start of the long one: "Cakewalk" is the end of its host's
    // name. A name with nothing to shorten comes back unchanged.
    for (const auto& [name, normalised] : std::vector<std::pair<std::string, std::string>>{
             {"SONAR by Cakewalk", "Cakewalk"}, {"Steinberg Cubase 13", "Steinberg Cubase"}, {"Reaper", "Reaper"}})
        EXPECT_EQ(TutorialAction::NormaliseHostName(name), normalised);
}

TEST_F(TutorialSteps, TutorialFileAttributeErrorEndsTheBuildWithItsMessage)
{
    // The signal lacks its dest attribute. One bad tutorial file fails the whole GUI build instead
    // of being left out of the list.
    WriteTutorial("t.xml", "<set><signal slot=\"Int\"/></set>" + Screen());
    EXPECT_FALSE(BuildActions("<tuto_action title=\"Tutorial\"/>"));
    EXPECT_TRUE(FailedWith("set: Attribute (dest) required not defined")) << BuildMessage();
}

TEST_F(TutorialSteps, LookupByNameLogsAMiss)
{
    WriteTutorial("01_Intro.xml", Screen());
    TutorialAction& action = Build();
    // The id is the position in the tutorial list, and the name is the file name without its
    // extension, numeric prefix included.
    EXPECT_EQ(action.GetTutoIdFromName("01_Intro"), 0);
    EXPECT_EQ(action.GetTutoIdFromName("Nope"), -1);
    EXPECT_TRUE(log.Contains("Tutorials - [GetTutoIdFromName] Couldn't load Tutorial Nope"));
    WriteTutorial("02_More.xml", Screen());
    // The folder isn't watched: a file added after the build gets an id only once the list is read
    // again.
    action.ReloadTutorials(recording->GetContext());
    EXPECT_EQ(action.GetTutoIdFromName("02_More"), 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
