// The preset drop target built from GUI files, with a drag source made by
// the test and the toolkit's drop callbacks called directly: interest,
// enter and drop, drag-only targets, disabling, the invitation fade with
// its timer called directly, and the enclosing drop groups.

#include "PresetListTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"
#include "jucecorvanelib/src/PresetBrowser/DropPresetComponent.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Both a component and a drag source, since the drag details carry only a component pointer and
// the target has to find the preset interface through it. Tests set the path and the count
// separately.
class TestSource : public juce::Component, public IPresetDragSource
{
public:
    std::string GetFirstDraggedPresetPath() override { return first; }
    // Stays empty even when count is 1, so what the target does with this source rests on the path
    // and the count.
    std::vector<DraggedPreset> GetDraggedPresets() override { return {}; }
    int GetNbDraggedPresets() override { return count; }
    std::string first = "/presets/A";
    int count = 1;
};

/** Records "SlotToLoad:<path>,<slot>". */
class SlotRecorder : public DeclarativeUI::Slots
{
public:
    // The slot keeps a reference to the log, which therefore has to outlive the recorder.
    SlotRecorder(DeclarativeUI::SmartComponent& target, std::vector<std::string>& log)
    {
        // Path and slot are joined into one entry, so "/presets/A" with slot 3 is logged as
        // "SlotToLoad:/presets/A,3" and can be compared in order with the other signals.
        RegisterSlot<void(const std::string&, int)>("Record", [&log](const std::string& path, int slot) {
            log.push_back("SlotToLoad:" + path + "," + std::to_string(slot));
        });
        // A constructor cannot return a failure, so a connection that fails throws and the test
        // fails there instead of later on a missing entry.
        if (!DeclarativeUI::SignalConnector(&target, this).Connect("SlotToLoad", "Record"))
            throw std::runtime_error("cannot listen to SlotToLoad");
    }
};

class DropPresetTargetTest : public PresetListTest
{
protected:
    /** The target "D" (100 × 50 at (50, 50)) inside groups "Outer" and "Inner". */
    DropPresetComponent* BuildTarget(const std::string& attributes = "slot=\"3\" fg_drag_color=\"ff112233\"")
    {
        // Each position is relative to the parent: D lies at (50, 50) in Inner and at (70, 70) in
        // Outer. The exit test depends on these numbers.
        if (!Build("<dropcomponentmousegroup title=\"Outer\" x=\"0\" y=\"0\" w=\"300\" h=\"300\">"
                   "<dropcomponentmousegroup title=\"Inner\" x=\"20\" y=\"20\" w=\"200\" h=\"200\">"
                   "<droppresetcomponent title=\"D\" x=\"50\" y=\"50\" w=\"100\" h=\"50\" " + attributes +
                   "/></dropcomponentmousegroup></dropcomponentmousegroup>"))
            return nullptr;
        // Null when the build fails or "D" has another type, so callers assert on the result
        // before they use the target.
        target = dynamic_cast<DropPresetComponent*>(Find("D"));
        if (target == nullptr)
            return nullptr;
        for (const char* signal : {"DragEnter", "DragExit", "DragIsOver", "DragEnteredOnDragOnly"})
            log.Listen(*target, signal);
        // Signals and drops go to the same list, so one comparison covers their order too.
        slots = std::make_unique<SlotRecorder>(*target, log.entries);
        return target;
    }
    juce::DragAndDropTarget::SourceDetails At(juce::Point<int> position)
    {
        // The position is in the target's own coordinates, as the toolkit passes it to a drop
        // target.
        return {juce::var("ROW_PRESET_DRAG"), &source, position};
    }

    TestSource source;
    DropPresetComponent* target = nullptr;
    SignalLog log;
    // Declared after the log it writes to, so it is destroyed first.
    std::unique_ptr<SlotRecorder> slots;
};

TEST_F(DropPresetTargetTest, ANormalTargetTakesOnePresetAndADragOnlyOneAnyNumber)
{
    ASSERT_NE(BuildTarget(), nullptr) << Error();
    EXPECT_EQ(target->GetSlot(), 3);
    EXPECT_FALSE(target->IsDragOnly());
    source.count = 2;
    EXPECT_FALSE(target->isInterestedInDragSource(At({5, 5})));
    juce::Component stranger;
    // The description is the same as for a real preset drag; the component is refused because it
    // is not a preset source.
    EXPECT_FALSE(target->isInterestedInDragSource({juce::var("ROW_PRESET_DRAG"), &stranger, {5, 5}}));
    source.usePrepared = true;
    // The count is still 2, so acceptance shows that the single prepared preset is what gets
    // counted.
    source.prepared.resize(1);
    EXPECT_TRUE(target->isInterestedInDragSource(At({5, 5}))) << "the prepared list counts";

    // Both values must give a drag-only target: "0" does not switch the mode off.
    for (const std::string value : {"1", "0"})
    {
        ASSERT_NE(BuildTarget("slot=\"3\" drag_only=\"" + value + "\" fg_drag_color=\"ff112233\""), nullptr);
        EXPECT_TRUE(target->IsDragOnly()) << value;
        source.usePrepared = false;
        source.count = 2;
        // Two presets, which the normal target above refused.
        EXPECT_TRUE(target->isInterestedInDragSource(At({5, 5})));
        target->itemDragEnter(At({5, 5}));
        EXPECT_EQ(log.Take(), (std::vector<std::string>{"DragEnter", "DragIsOver:1", "DragEnteredOnDragOnly:1"}));
        EXPECT_EQ(target->GetCurrentColour().getARGB(), DropPresetComponent::kTransparentWhite) << "no highlight";
        target->itemDropped(At({5, 5}));
        EXPECT_TRUE(log.Take().empty()) << "a drag-only target takes no drop";
    }
}

TEST_F(DropPresetTargetTest, ADroppedPresetIsSentWithTheSlot)
{
    ASSERT_NE(BuildTarget(), nullptr) << Error();
    target->itemDragEnter(At({5, 5}));
    EXPECT_EQ(target->GetCurrentColour().getARGB(), 0xff112233u);
    target->itemDropped(At({5, 5}));
    // The list holds the entries of both calls, so it also shows that the drop sends none of the
    // other watched signals.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"DragEnter", "DragIsOver:1", "SlotToLoad:/presets/A,3"}));
    EXPECT_EQ(target->GetCurrentColour(), target->GetNormalColour());
    EXPECT_TRUE(mSink.Contains("drop on slot 3 preset /presets/A"));

    // With no path to load, the drop is still written to the log sink but no SlotToLoad is sent.
    source.first.clear();
    target->itemDropped(At({5, 5}));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(mSink.Contains("drop on slot 3 preset "));
}

TEST_F(DropPresetTargetTest, ADisabledTargetIgnoresDragsAndPaintsNoOverlay)
{
    ASSERT_NE(BuildTarget(), nullptr) << Error();
    // The argument says whether to disable: 1 turns drops off and 0 turns them on again.
    CallSlot(*target, "DisableDropPreset", 1);
    EXPECT_FALSE(target->IsDropEnabled());
    target->itemDragEnter(At({5, 5}));
    target->itemDropped(At({5, 5}));
    // The invitation is held back as well: no timer starts while drops are disabled.
    CallSlot(*target, "StartDraggingPreset");
    EXPECT_FALSE(target->isTimerRunning());
    EXPECT_TRUE(log.Take().empty());
    CallSlot(*target, "DisableDropPreset", 0);
    target->itemDragEnter(At({5, 5}));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"DragEnter", "DragIsOver:1"}));
}

TEST_F(DropPresetTargetTest, AStartedDragFlashesTheOverlayAndFadesItInTenSteps)
{
    ASSERT_NE(BuildTarget("slot=\"1\" fg_drag_color=\"ff112233\""), nullptr) << Error();
    CallSlot(*target, "StartDraggingPreset");
    EXPECT_EQ(target->getTimerInterval(), DropPresetComponent::kFirstTickMs);
    std::vector<int> alphas;
    // Eleven ticks: the first lights the overlay fully and the next ten take a tenth off each
    // time.
    for (int tick = 0; tick < 11; ++tick)
    {
        target->timerCallback();
        alphas.push_back(target->GetCurrentColour().getAlpha());
        EXPECT_EQ(target->getTimerInterval(), DropPresetComponent::kFadeTickMs);
    }
    // Each value is 255 times the remaining tenths, rounded: 0.9 gives 229.5 and so 230, 0.5 gives
    // 127.5 and so 128.
    EXPECT_EQ(alphas, (std::vector<int>{255, 230, 204, 179, 153, 128, 102, 77, 51, 26, 0}));
    // Alpha is already 0 after the eleventh tick; it takes one more to stop the timer.
    target->timerCallback();
    EXPECT_FALSE(target->isTimerRunning()) << "the fade ends";

    CallSlot(*target, "StartDraggingPreset");
    target->timerCallback();
    // A drop in the middle of the fade ends it at once and brings the normal colour back.
    target->itemDropped(At({5, 5}));
    EXPECT_FALSE(target->isTimerRunning());
    EXPECT_EQ(target->GetCurrentColour(), target->GetNormalColour());
    // Nothing was taken from the log since the build, so this also shows that neither the two
    // started drags nor their ticks send a watched signal.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SlotToLoad:/presets/A,1"}));
}

TEST_F(DropPresetTargetTest, TheGroupsAreLeftWhenTheDragLeavesThem)
{
    ASSERT_NE(BuildTarget(), nullptr) << Error();
    auto* outer = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(Find("Outer"));
    auto* inner = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(Find("Inner"));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    SignalLog groups;
    for (auto* group : {outer, inner})
    {
        groups.Listen(*group, "ItemDragExitVoid");
        groups.Listen(*group, "ItemDragIsOverGroup");
    }
    target->itemDragEnter(At({5, 5}));
    EXPECT_TRUE(outer->IsDragOver());
    EXPECT_TRUE(inner->IsDragOver());
    // Empties the list, so that the next comparison holds the exit reports alone.
    groups.Take();

    // (150, 5) in the target is (220, 75) in the outer group, outside the inner one.
    target->itemDragExit(At({150, 5}));
    EXPECT_TRUE(outer->IsDragOver());
    EXPECT_FALSE(inner->IsDragOver());
    EXPECT_EQ(groups.Take(), (std::vector<std::string>{"ItemDragExitVoid", "ItemDragIsOverGroup:0"}));

    target->itemDragEnter(At({5, 5}));
    groups.Take();
    // This is (450, 55) in the inner group and (470, 75) in the outer one, beyond the right edge
    // of both.
    target->itemDragExit(At({400, 5}));
    EXPECT_FALSE(outer->IsDragOver());
    EXPECT_FALSE(inner->IsDragOver());
    // Two groups with two reports each.
    EXPECT_EQ(groups.Take().size(), 4u);

    target->itemDragEnter(At({5, 5}));
    // (0, 0) lies inside both groups, yet both are left: an exit at this position is taken as the
    // end of the drag, not as a move within the group.
    target->itemDragExit(At({0, 0}));
    EXPECT_FALSE(outer->IsDragOver()) << "the end of a drag leaves every group";
    EXPECT_FALSE(inner->IsDragOver());
}

TEST_F(DropPresetTargetTest, TheOverlayFillsTheShapeOnlyWhileLit)
{
    ASSERT_NE(BuildTarget(), nullptr) << Error();
    // (50, 25) is the middle of the 100 × 50 target.
    EXPECT_EQ(DeclarativeUI::Test::PaintOf(*target).getPixelAt(50, 25).getAlpha(), 0);
    target->itemDragEnter(At({5, 5}));
    EXPECT_EQ(DeclarativeUI::Test::PaintOf(*target).getPixelAt(50, 25).getARGB(), 0xff112233u);
    // Disabled while still lit, so the overlay has to vanish without a drag exit.
    CallSlot(*target, "DisableDropPreset", 1);
    EXPECT_EQ(DeclarativeUI::Test::PaintOf(*target).getPixelAt(50, 25).getAlpha(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
