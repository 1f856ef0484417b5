// The "modulation-drag-target" elements built from GUI XML: the delayed
// signal while a modulation source is held over them, other drags ignored,
// and the view choice.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/modulation/ModulationDragTarget.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class DragTargetTest : public ModulationBuildTest
{
protected:
    // View has to be the class that the "view" attribute selects. Otherwise the cast in BuildOne
    // gives null, which the callers check.
    template <class View = DeclarativeUI::SmartComponent>
    ModulationDragTargetT<View>* BuildTarget(const std::string& attributes)
    {
        return BuildOne<ModulationDragTargetT<View>>(
            R"(<modulation-drag-target title="T" x="0" y="0" w="50" h="20" )" + attributes + "/>", "T");
    }

    FakeDragSource source{1};
};

TEST_F(DragTargetTest, TheSignalFollowsTheDelayOncePerEntry)
{
    struct Case
    {
        std::string delay;
        bool signalAtEntry;
    };
    // Zero and negative delays signal within itemDragEnter and start no timer; a positive one
    // starts the timer and stays silent until its tick.
    for (const Case& c : std::vector<Case>{{"300", false}, {"0", true}, {"-5", true}})
    {
        auto* target = BuildTarget(R"(view="smartcomponent" timer-delay=")" + c.delay + R"(")");
        ASSERT_NE(target, nullptr) << c.delay;
        Recorder<> signal(*target, "IsDraggedOverByASource");
        EXPECT_TRUE(target->isInterestedInDragSource(DetailsOf(source)));
        target->itemDragEnter(DetailsOf(source));
        // Take also empties the recorder, so the check after the exit sees new signals alone.
        EXPECT_EQ(signal.Take().size(), c.signalAtEntry ? 1u : 0u) << c.delay;
        EXPECT_EQ(target->isTimerRunning(), !c.signalAtEntry) << c.delay;
        target->itemDragExit(DetailsOf(source));
        EXPECT_FALSE(target->isTimerRunning()) << "leaving before the tick cancels";
        EXPECT_TRUE(signal.Take().empty()) << c.delay;
    }

    // No timer-delay is given, which leaves the default of 300 in force. Building again also
    // deletes the last target of the loop.
    auto* target = BuildTarget<DeclarativeUI::SmartComponentMouseGroup>("view=\"smartcomponentmousegroup\"");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetDelay(), 300) << "the default delay";
    Recorder<> signal(*target, "IsDraggedOverByASource");
    target->itemDragEnter(DetailsOf(source));
    EXPECT_EQ(target->getTimerInterval(), 300);
    // Unlike an exit, a drop leaves the timer running, so the signal still comes with the tick.
    target->itemDropped(DetailsOf(source));
    EXPECT_TRUE(signal.Take().empty());
    target->timerCallback();
    EXPECT_EQ(signal.Take().size(), 1u) << "a drop while waiting still signals at the tick";
    EXPECT_FALSE(target->isTimerRunning()) << "once";
}

TEST_F(DragTargetTest, OtherDragsPassBy)
{
    // Without a "view" attribute the target is a Button. With a delay of 0 an accepted drag would
    // signal at once, so silence here means that the drag was ignored.
    auto* target = BuildTarget<Button>("timer-delay=\"0\"");
    ASSERT_NE(target, nullptr);
    Recorder<> signal(*target, "IsDraggedOverByASource");
    juce::Component plain;
    EXPECT_FALSE(target->isInterestedInDragSource(DetailsOf(plain)));
    // Calls the enter although the target has declined interest, to show that itemDragEnter checks
    // the source itself.
    target->itemDragEnter(DetailsOf(plain));
    EXPECT_FALSE(target->isTimerRunning());
    EXPECT_TRUE(signal.Take().empty());
}

TEST_F(DragTargetTest, TheButtonViewIsMonostableWithTheNodesToggleSettingsAndOtherViewsFail)
{
    auto* button = BuildTarget<Button>(R"(view="button" monostable="0" text-color-hover="FF112233")");
    ASSERT_NE(button, nullptr) << recording->GetLastError();
    // The node's monostable="0" does not make the button toggleable.
    EXPECT_FALSE(button->IsToggleable());
    EXPECT_EQ(button->GetHoverTextColour(), juce::Colour(0xFF112233u));

    // View names are case sensitive: "button" above is accepted, "Button" is not.
    EXPECT_FALSE(BuildComponents(R"(<modulation-drag-target title="T" x="0" y="0" w="5" h="5" view="Button"/>)"));
    EXPECT_NE(BuildError().find("[ModulationDragTarget] Unsupported view: Button. You might need to implement it "
                                "in ModulationDragTarget file first."),
              std::string::npos)
        << BuildError();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
