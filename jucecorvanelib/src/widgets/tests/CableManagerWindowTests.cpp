// The cable manager on a root placed on a desktop window, where jacks and
// cables are really showing: what hiding a jack writes, what teardown must
// not write, the timer stepping the showing cables and pausing while they
// rest, and a manager taken off the screen putting its cables' work off
// until it shows again.

#include "jucecorvanelib/src/widgets/tests/CableManagerFixture.h"

#include "testsupport/XDisplayForJuce.h"

#include <functional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Writes_t = std::vector<std::pair<int, float>>;

// Fixture for cables that are really on screen: each test gets a built and loaded root on its own
// desktop window, because isShowing() in JUCE holds for a component only when it and its parents
// are visible and a window lies above them. The GUI initialiser outlives the roots of a whole
// suite, so a root must be gone before the suite is torn down.
class ShownCables : public CableFixture
{
protected:
    // A suite of a derived fixture inherits this pair of functions, so JUCE is started and shut
    // down again for that suite.
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts JUCE down here rather than at static destruction, when other statics may already be
    // gone.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        CableFixture::SetUp();
        Build();
        Load();
        // Build() must have made the root before it can get a window; an assertion below stops the
        // test when the jacks still don't show, since the later checks would then mean nothing.
        root->addToDesktop(0);
        root->setVisible(true);
        ASSERT_TRUE(inputs[0]->isShowing()) << "the root needs a window";
    }
    void TearDown() override
    {
        // A test may have destroyed the root itself, as the one that closes the editor does, so
        // null is accepted here.
        if (root != nullptr)
            root->removeFromDesktop();
        root.reset();
    }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(ShownCables, HidingAnOutputDisconnectsEveryInputOnItAndShowingRestoresNothing)
{
    // Choice 0 means disconnected and choice n stands for outputs[n - 1]. Inputs 0 and 1 therefore
    // share outputs[1], while input 2 hangs on outputs[0] and must come through untouched.
    Connect(0, 2);
    Connect(1, 2);
    Connect(2, 1);
    outputs[1]->setVisible(false);
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}, {102, 0.0f}}));
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_TRUE(manager->GetCable(2)->GetStyle().isVisible());

    // Drops the two disconnecting writes, so that whatever is recorded next comes from showing the
    // jack again.
    generator.values.clear();
    outputs[1]->setVisible(true);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(IndexOf(0), 0);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
}

TEST_F(ShownCables, HidingAPanelDisconnectsTheInputsInsideIt)
{
    Connect(2, 3);
    inputsPanel->setVisible(false);
    EXPECT_EQ(IndexOf(2), 0);
    // The write goes to all four inputs in the panel, connected or not: just input 2 had a cable,
    // yet 101, 102 and 104 get their zero too.
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}, {102, 0.0f}, {103, 0.0f}, {104, 0.0f}}));
    EXPECT_FALSE(manager->GetCable(2)->GetStyle().isVisible());
}

TEST_F(ShownCables, NothingIsWrittenWhileLoadingOrWithTheManagerHidden)
{
    Connect(0, 1);
    // While the generator is busy, hiding a jack still takes its cable off the screen but leaves
    // the value alone.
    generator.busy = true;
    inputs[0]->setVisible(false);
    EXPECT_TRUE(Writes().empty());
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());

    generator.busy = false;
    inputs[0]->setVisible(true);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());
    // With the manager hidden first, neither end of the cable going away counts as a
    // disconnection, so input 0 stays on choice 1.
    manager->setVisible(false);
    inputs[0]->setVisible(false);
    outputs[0]->setVisible(false);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(IndexOf(0), 1);
}

TEST_F(ShownCables, JacksHiddenOutsideAUsersEditDisconnectNothing)
{
    // The host's value, a load or a restore hides a module: the patch stays
    // as it is with the editor closed; its cables are only not drawn.
    Connect(0, 1);
    Connect(1, 2);
    generator.editTold = false;
    // Covers the three ways to lose a jack: cable 0 by its input, cable 1 by its output (choice 2
    // is outputs[1]), then both by the panel around the inputs.
    inputs[0]->setVisible(false);
    outputs[1]->setVisible(false);
    inputsPanel->setVisible(false);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(IndexOf(0), 1);
    EXPECT_EQ(IndexOf(1), 2);
    EXPECT_FALSE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible());

    // Shown again, they are drawn as the values stand.
    inputsPanel->setVisible(true);
    inputs[0]->setVisible(true);
    outputs[1]->setVisible(true);
    EXPECT_TRUE(manager->GetCable(0)->GetStyle().isVisible());
    EXPECT_TRUE(manager->GetCable(1)->GetStyle().isVisible());
}

TEST_F(ShownCables, ClosingTheEditorKeepsThePatch)
{
    Connect(0, 1);
    Connect(1, 2);
    Connect(3, 3);
    // Hiding the root makes every jack stop showing at once, and destroying it takes the jacks
    // down one after another; neither may be mistaken for a user unplugging cables.
    root->setVisible(false);
    root->removeFromDesktop();
    root.reset();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ShownCables, HidingTheManagerMidDragEndsTheGesture)
{
    Connect(0, 2);
    generator.values.clear();
    Drag(*inputs[0], {200, 200});
    manager->setVisible(false);
    EXPECT_EQ(manager->GetDragState(), CableManager::kIdle);
    // The undo gesture opened by the drag has to be closed even though no mouse release arrives,
    // and input 0 ends up disconnected.
    EXPECT_EQ(generator.undo.calls, (std::vector<std::string>{"Begin(,true)", "End(false)"}));
    EXPECT_EQ(Writes(), (Writes_t{{101, 0.0f}}));
}

TEST_F(ShownCables, ATickStepsShowingCablesLikeALoneRopeAndLeavesHiddenOnes)
{
    Connect(0, 2);
    // A copy, to compare with later; the shown cable's points are taken by reference instead, so
    // they follow the ticks.
    const std::vector<CableRopePoint> hidden = manager->GetCable(1)->GetPoints();
    const std::vector<CableRopePoint>& shown = manager->GetCable(0)->GetPoints();
    // Built before the first tick from the same end points and settings, so both ropes start
    // alike. Stepped at the same times they must agree exactly, which is why no tolerance is used.
    CableRope lone("lone", shown.front().mPosition.x, shown.front().mPosition.y, shown.back().mPosition.x,
                   shown.back().mPosition.y, manager->GetSettings());
    for (const std::uint32_t t : {1000u, 1025u})
    {
        pointer.now = t;
        manager->Tick();
        lone.Step(t);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i].mPosition, lone.GetPoints()[i].mPosition) << i;
    const std::vector<CableRopePoint>& still = manager->GetCable(1)->GetPoints();
    for (std::size_t i = 0; i < still.size(); ++i)
        ASSERT_EQ(still[i].mPosition, hidden[i].mPosition) << i;
}

// Ticks until the timer pauses; the number of ticks it took, -1 when it kept going.
int TickUntilPaused(CableManager& manager, FakePointer& pointer, int most = 4000)
{
    for (int i = 1; i <= most; ++i)
    {
        // Time comes from the fake pointer's clock and Tick() is called by hand, so the result
        // doesn't depend on real timers. The count starts at 1, which lets callers test for a
        // pause with "greater than 0".
        pointer.now += CableManager::kTimerPeriodMs;
        manager.Tick();
        if (!manager.IsSimulating())
            return i;
    }
    return -1;
}

TEST_F(ShownCables, TheTimerPausesWhileTheCablesHangStillAndWakesOnAChange)
{
    Connect(0, 2);
    ASSERT_TRUE(manager->IsSimulating());
    const int ticks = TickUntilPaused(*manager, pointer);
    ASSERT_GT(ticks, CableManager::kRestTicksBeforePause) << "a freshly hung cable swings first";

    // Paused means nothing left to see: a second more of steps moves no
    // point by a visible fraction of a pixel.
    const std::vector<CableRopePoint> before = manager->GetCable(0)->GetPoints();
    for (int i = 0; i < 40; ++i)
    {
        pointer.now += CableManager::kTimerPeriodMs;
        manager->Tick();
    }
    const std::vector<CableRopePoint>& after = manager->GetCable(0)->GetPoints();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(after[i].mPosition.getDistanceFrom(before[i].mPosition), 0.05) << i;

    // A new connection has to wake the timer by itself; the explicit wake is tried separately,
    // after the cables have come to rest again.
    Connect(1, 3);
    EXPECT_TRUE(manager->IsSimulating());
    EXPECT_GT(TickUntilPaused(*manager, pointer), 0);
    manager->WakeSimulation();
    EXPECT_TRUE(manager->IsSimulating());
}

TEST_F(ShownCables, AMovingPointerAHeldButtonOrADragKeepTheTimerGoing)
{
    Connect(0, 2);
    // Lets the cable come to rest first, so that its own swinging can't be what keeps the timer
    // going below.
    ASSERT_GT(TickUntilPaused(*manager, pointer), 0);

    manager->WakeSimulation();
    for (int i = 0; i < 200; ++i)
    {
        // One pixel per tick means no two ticks in a row see the pointer in the same place.
        pointer.position.x += 1.0f;
        pointer.now += CableManager::kTimerPeriodMs;
        manager->Tick();
    }
    EXPECT_TRUE(manager->IsSimulating()) << "the pointer moved every tick";

    // The pointer now stands still, leaving the held button as the reason to go on.
    pointer.buttonDown = true;
    for (int i = 0; i < 200; ++i)
    {
        pointer.now += CableManager::kTimerPeriodMs;
        manager->Tick();
    }
    EXPECT_TRUE(manager->IsSimulating()) << "a button is held";
}

class ShownFadingCables : public ShownCables
{
protected:
    void SetUp() override
    {
        // Must precede the base SetUp(), since Build() runs in there.
        settings.mFingerActive = false;
        ShownCables::SetUp();
    }
};

TEST_F(ShownFadingCables, APointerComingOverACableAfterAPauseFadesItOnlyAfterTheRestingTime)
{
    Connect(0, 2);
    ASSERT_GT(TickUntilPaused(*manager, pointer), 0);
    const CableRope& cable = *manager->GetCable(0);
    ASSERT_FLOAT_EQ(cable.GetStyle().getAlpha(), 0.8f);

    // Long after the pause the pointer comes to rest over the cable's middle.
    pointer.now += 60000;
    const CableRopePoint& middle = cable.GetPoints()[CableRope::kPointCount / 2];
    // Rope points are relative to the manager while the pointer is in screen coordinates, hence
    // the added offset.
    pointer.position = (middle.mPosition + manager->getScreenPosition().toDouble()).toFloat();
    manager->WakeSimulation();
    for (int elapsed = 0; elapsed < 250; elapsed += CableManager::kTimerPeriodMs)
    {
        pointer.now += CableManager::kTimerPeriodMs;
        manager->Tick();
    }
    EXPECT_FLOAT_EQ(cable.GetStyle().getAlpha(), 0.8f) << "the pause counted as time near the cable";
    // The pause has to wait for the fade as well as for the rope: stopping once the points rest
    // would leave the alpha somewhere between 0.8 and 0.2.
    EXPECT_GT(TickUntilPaused(*manager, pointer), 0);
    EXPECT_FLOAT_EQ(cable.GetStyle().getAlpha(), 0.2f) << "paused before the fade ended";
}

// -- Hidden after showing ----------------------------------------------------------------

juce::Colour ShadeOf(juce::Colour colour)
{
    // Sends the colour through a fresh style, so expected and actual shades pass through the same
    // calculation and the tests need not know its formula.
    CableStyle style("probe");
    style.SetColour(colour);
    return style.GetShade(200);
}

TEST_F(ShownCables, AHiddenManagerDrawsNoCableUntilShownAgainAndThenShowsTheCurrentPatchOnce)
{
    const struct
    {
        const char* label;
        std::function<void()> hide;
        std::function<void()> show;
    } ways[] = {
        // As the view does when the host closes and opens the editor again.
        {"editor closed",
         [this] {
             root->setVisible(false);
             root->removeFromDesktop();
         },
         [this] {
             root->addToDesktop(0);
             root->setVisible(true);
         }},
        {"another page shown", [this] { manager->setVisible(false); }, [this] { manager->setVisible(true); }},
    };
    for (const auto& way : ways)
    {
        // Sets both inputs anew, because the second round starts with the patch the first one
        // left: input 0 on choice 3 and input 1 on choice 2.
        Connect(0, 1);
        Connect(1, 0);
        way.hide();
        ASSERT_FALSE(manager->isShowing()) << way.label;
        generator.values.clear();
        // The counters run on across rounds, so each round compares with its own starting values.
        const int updates = manager->GetCableUpdateCount();
        const int refreshes = manager->GetRefreshCount();

        // What host values do meanwhile: the patch changes, and expressions
        // show and hide panels of jacks again and again.
        generator.params[101].value = 0.75f; // "LFO": "CM Out 3"
        manager->UpdateViewFromModel(101);
        generator.params[102].value = 0.5f; // "Noise": "CM Out 2"
        manager->UpdateViewFromModel(102);
        for (int i = 0; i < 3; ++i)
        {
            // On a showing manager this would disconnect the inputs patched to these outputs; here
            // it must neither write nor update a cable.
            outputsPanel->setVisible(false);
            outputsPanel->setVisible(true);
            inputs[3]->setVisible(true);
        }
        EXPECT_EQ(manager->GetCableUpdateCount(), updates) << way.label;
        // The cable still has the colour of outputs[0], its old end, which proves that the new
        // value hasn't been applied yet.
        EXPECT_EQ(manager->GetCable(0)->GetStyle().GetShade(200), ShadeOf(kOutputColours[0])) << way.label;
        EXPECT_FALSE(manager->GetCable(1)->GetStyle().isVisible()) << way.label;
        EXPECT_TRUE(Writes().empty()) << way.label;

        way.show();
        ASSERT_TRUE(manager->isShowing()) << way.label;
        // Two changed values and three rounds of toggling are settled by a single refresh.
        EXPECT_EQ(manager->GetRefreshCount(), refreshes + 1) << way.label;
        const CableRope& first = *manager->GetCable(0);
        const CableRope& second = *manager->GetCable(1);
        ASSERT_TRUE(first.GetStyle().isVisible()) << way.label;
        ASSERT_TRUE(second.GetStyle().isVisible()) << way.label;
        EXPECT_EQ(first.GetStyle().GetShade(200), ShadeOf(kOutputColours[2])) << way.label;
        // A rope runs from its input at the front to its output at the back; its points are
        // fractional, so they are rounded before being compared with the jack's centre.
        EXPECT_EQ(first.GetPoints().back().mPosition.roundToInt(), Centre(*outputs[2])) << way.label;
        EXPECT_EQ(second.GetStyle().GetShade(200), ShadeOf(kOutputColours[1])) << way.label;
        EXPECT_EQ(second.GetPoints().front().mPosition.roundToInt(), Centre(*inputs[1])) << way.label;
        EXPECT_EQ(second.GetPoints().back().mPosition.roundToInt(), Centre(*outputs[1])) << way.label;
        EXPECT_FALSE(manager->GetCable(2)->GetStyle().isVisible()) << way.label;
        EXPECT_TRUE(manager->IsSimulating()) << way.label;
        EXPECT_TRUE(Writes().empty()) << way.label;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
