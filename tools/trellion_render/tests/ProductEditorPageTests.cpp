// The product editor's lists, envelope shapes, error popup, Presets and MIDI
// pages through the built bundle in JUCE's VST3 hosting, used with the
// pointer and the keyboard as a user does: the browser lists the factory
// presets, a search narrows the list and a click loads the preset; the top
// bar's preset toolbar steps through the presets, saves a new one and opens
// its settings menu; a pack whose presets the import refuses, chosen in the
// file dialog, lists them in the error popup and imports nothing; a learned
// controller shows in the MIDI page's list and goes when forgotten; the step
// editor draws, lines and shifts a row and lights the playing step; the page
// shown stays when the editor is reopened.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"
#include "testsupport/XTopLevelWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;


constexpr int kPageSettleMs = 10000;
constexpr int kModulationPage = 1;
// A list's rows at 100 %: the item height of the GUI files' lists, inside
// the menu's border.
constexpr int kRowHeight = 18;
constexpr int kMenuBorder = 2;
// Half the envelope points' size at 100 %.
constexpr int kPointRadius = 4;

// Row heights of the lists at 100 %.
constexpr int kPresetRowHeight = 24;
constexpr int kPresetListHeight = 660;
constexpr int kMidiRowHeight = 28;

/** Rows of a list that show text: the lists draw light text on a dark
    ground, and a selected row's ground is blue, never light. */
int TextRows(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> list, int rowHeight)
{
    int rows = 0;
    for (int top = list.getY(); top + rowHeight <= list.getBottom(); top += rowHeight)
    {
        int light = 0;
        for (int y = top; y < top + rowHeight; ++y)
            for (int x = list.getX(); x < list.getRight(); ++x)
            {
                const juce::Colour c(shown.At(x, y));
                light += c.getRed() >= 0x90 && c.getGreen() >= 0x90 && c.getBlue() >= 0x90 ? 1 : 0;
            }
        rows += light >= 6 ? 1 : 0;
    }
    return rows;
}

/** Where pixels of two pictures differ, as one rectangle (empty when alike). */
juce::Rectangle<int> ChangedArea(const Corvane::Test::CapturedPixels& before,
                                 const Corvane::Test::CapturedPixels& after)
{
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.At(x, y) != after.At(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right + 1, bottom + 1);
}

/** Where pixels below a line of two pictures differ, as one rectangle,
    leaving out areas (a text box whose caret blinks, the message bar's
    hover help). */
juce::Rectangle<int> ChangedAreaBelow(const Corvane::Test::CapturedPixels& before,
                                      const Corvane::Test::CapturedPixels& after, int top,
                                      const std::vector<juce::Rectangle<int>>& ignored = {})
{
    const auto leftOut = [&](int x, int y) {
        return std::any_of(ignored.begin(), ignored.end(), [&](const juce::Rectangle<int>& r) { return r.contains(x, y); });
    };
    int left = after.width, first = after.height, right = -1, bottom = -1;
    for (int y = top; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.At(x, y) != after.At(x, y) && !leftOut(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                first = std::min(first, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return juce::Rectangle<int>::leftTopRightBottom(left, first, right + 1, bottom + 1);
}

/** How many pixels of an area differ between two pictures. */
long PixelsChangedIn(const Corvane::Test::CapturedPixels& before, const Corvane::Test::CapturedPixels& after,
                     juce::Rectangle<int> area)
{
    const juce::Rectangle<int> inside = area.getIntersection({0, 0, after.width, after.height});
    long changed = 0;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
    return changed;
}

/** The band of a menu's rows lit along its left edge against its resting
    picture: empty when none is. */
juce::Range<int> LitBand(const Corvane::Test::CapturedPixels& shown, const Corvane::Test::CapturedPixels& resting,
                         juce::Rectangle<int> menu)
{
    const int x = menu.getX() + 6;
    int top = -1, bottom = -1;
    for (int row = menu.getY(); row < menu.getBottom(); ++row)
        if (shown.At(x, row) != resting.At(x, row))
        {
            if (top < 0)
                top = row;
            bottom = row + 1;
        }
    return top < 0 ? juce::Range<int>() : juce::Range<int>(top, bottom);
}

/** The entries of a shown menu, top to bottom, as the row bands that light
    up under the pointer moved down its left edge (separators light none).
    The menu answers a move on its own timer: a step that shows no band
    under the pointer looks again once the menu holds still. */
std::vector<juce::Range<int>> MenuEntries(EditorSession& session, juce::Rectangle<int> menu)
{
    const int x = menu.getX() + 6;
    const Corvane::Test::CapturedPixels resting = session.Capture();
    std::vector<juce::Range<int>> entries;
    for (int y = menu.getY() + 2; y < menu.getBottom() - 2; y += 3)
    {
        session.Hover(session.ScreenBounds().getPosition() + juce::Point<int>(x, y));
        juce::Range<int> band = LitBand(session.Capture(), resting, menu);
        if (!band.contains(y))
        {
            bool still = false;
            band = LitBand(StillCapture(session, menu, still), resting, menu);
            EXPECT_TRUE(still) << "the menu holds still with the pointer at " << y;
        }
        if (!band.contains(y))
            continue;
        if (entries.empty() || entries.back().getStart() != band.getStart())
            entries.push_back(band);
    }
    return entries;
}

class ProductEditorPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kModulationPage));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor());
    }
    void TearDown() override
    {
        mSession.reset();
        // The instrument's warnings and errors tell a failed case's cause
        // where the screen cannot.
        if (const std::vector<std::string> lines = PluginLogLines(); HasFailure() && !lines.empty())
        {
            std::string tail;
            for (std::size_t i = lines.size() > 60 ? lines.size() - 60 : 0; i < lines.size(); ++i)
                tail += lines[i] + "\n";
            ADD_FAILURE() << "the instrument's log ends:\n" << tail;
        }
    }

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    juce::AudioProcessorParameter& Param(const std::string& name) const
    {
        const ProbedParameter* parameter = sLayout->Parameter(name);
        juce::AudioProcessorParameter* hosted =
            parameter != nullptr ? mSession->Param(parameter->displayName) : nullptr;
        if (hosted == nullptr)
            throw std::runtime_error("no host parameter " + name);
        return *hosted;
    }
    juce::Point<int> At(const ProbedWidget& widget) const { return mSession->ScreenCentre(widget); }
    void ShowModulationPage() { ShowPage("Page Modulation Button"); }
    /** Shows a page other than the one shown and waits until it is drawn. */
    void ShowPage(const std::string& button)
    {
        const auto before = mSession->Capture();
        mSession->Click(At(Widget(button)));
        ASSERT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), before, PageArea()) < 0.98; }, kPageSettleMs))
            << button << " shows its page";
    }
    /** The editor's picture once the area holds still, leaving out areas
        that never do (a focused text box's blinking caret). */
    Corvane::Test::CapturedPixels Settled(juce::Rectangle<int> area,
                                          const std::vector<juce::Rectangle<int>>& ignored = {}) const
    {
        Corvane::Test::CapturedPixels last = mSession->Capture();
        int alike = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                Corvane::Test::CapturedPixels now = mSession->Capture();
                alike = ChangedAreaBelow(last, now, 0, ignored).getIntersection(area).isEmpty() ? alike + 1 : 0;
                last = std::move(now);
                return alike >= 10;
            },
            kPageSettleMs))
            << "the picture holds still in " << area.toString();
        return last;
    }
    /** The undo history takes no change for 3 s after the start-up preset
        cleared it: a user's first edits come later. */
    void LetTheHistorySettle()
    {
        ASSERT_TRUE(WaitForIdleLoader(*mSession, kPageSettleMs)) << "the start-up preset is applied";
        Pump(3200);
    }
    /** Clicks a button and waits until its look shows the click taken. */
    void Switch(const std::string& button)
    {
        const juce::Rectangle<int> area = Widget(button).bounds;
        mSession->Hover(At(Widget(button)));
        const auto hovered = Settled(area);
        mSession->Click(At(Widget(button)));
        ASSERT_TRUE(PumpUntil([&] { return PixelsChangedIn(hovered, mSession->Capture(), area) > 10; }, kPageSettleMs))
            << button << " shows it is on";
    }
    /** Waits for the save popup (opened after `before`), then types the
        name into it and saves. */
    void SaveInPopup(const Corvane::Test::CapturedPixels& before, const std::string& name)
    {
        const juce::Rectangle<int> popup = Widget("PresetSavePopup").bounds;
        ASSERT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), before, popup) < 0.9; }, kPageSettleMs))
            << "the save popup shows";
        TypeAndSave(name);
    }
    /** Types the name into the shown save popup and saves once the popup
        shows it. The popup hands its name box the keys a moment after it
        shows: the box then draws the selected name in white. */
    void TypeAndSave(const std::string& name)
    {
        const juce::Rectangle<int> box = Widget("PresetSavePopup Save Preset Name Editor").bounds;
        Corvane::Test::CapturedPixels editing;
        ASSERT_TRUE(PumpUntil(
            [&] {
                editing = mSession->Capture();
                return ColourShare(editing, box, juce::Colours::white, 0x20) * box.getWidth() * box.getHeight() > 20;
            },
            kPageSettleMs))
            << "the name box takes the keys";
        ASSERT_TRUE(mSession->Type(name));
        ASSERT_TRUE(PumpUntil([&] { return PixelsChangedIn(editing, mSession->Capture(), box) > 20; }, kPageSettleMs))
            << "the popup shows the name typed";
        mSession->Click(At(Widget("PresetSavePopup Save Buttons Ok")));
    }
    /** A menu opened after `closed`, below a line, once it is whole: the
        same area changed over polls in a row. */
    juce::Rectangle<int> OpenedMenu(const Corvane::Test::CapturedPixels& closed, int top,
                                    const std::vector<juce::Rectangle<int>>& ignored)
    {
        juce::Rectangle<int> menu, last;
        int same = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                menu = ChangedAreaBelow(closed, mSession->Capture(), top, ignored);
                same = !menu.isEmpty() && menu == last ? same + 1 : 0;
                last = menu;
                return same >= 5;
            },
            kPageSettleMs))
            << "a menu shows, " << menu.toString();
        return menu;
    }
    /** Moves the pointer onto a menu's entry and waits until it lights up. */
    void HoverEntry(juce::Rectangle<int> menu, juce::Point<int> at)
    {
        const auto before = mSession->Capture();
        const int x = menu.getX() + 6;
        const int y = at.y - mSession->ScreenBounds().getY();
        mSession->Hover(at);
        ASSERT_TRUE(PumpUntil([&] { return mSession->Capture().At(x, y) != before.At(x, y); }, kPageSettleMs))
            << "the entry at " << y << " lights up";
    }
    /** Rows with text in the list under a header: the list itself is only
        as tall as its rows. */
    int Rows(const std::string& header, int rowHeight, int height) const
    {
        const juce::Rectangle<int> above = Widget(header).bounds;
        return TextRows(mSession->Capture(), {above.getX(), above.getBottom(), above.getWidth(), height}, rowHeight);
    }
    int PresetRows() const { return Rows("PRL Header", kPresetRowHeight, kPresetListHeight); }
    int MidiRows() const { return Rows("MIDI Assignment Header", kMidiRowHeight, 650); }

    /** The pages' area, below the top bar. */
    static juce::Rectangle<int> PageArea() { return {0, 40, 1280, 760}; }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductEditorPages::sLayout;

TEST_F(ProductEditorPages, ChoosingFromAListSetsTheParameterToTheEnginesItem)
{
    ShowModulationPage();
    const ProbedWidget* box = sLayout->BoundTo("Filter1_Mode", "Combobox");
    ASSERT_NE(box, nullptr) << "Filter 1's mode is a list";
    const ProbedParameter* mode = sLayout->Parameter("Filter1_Mode");
    ASSERT_NE(mode, nullptr);
    const auto wanted = std::find(mode->items.begin(), mode->items.end(), "LowPass 24dB");
    ASSERT_NE(wanted, mode->items.end());
    juce::AudioProcessorParameter& parameter = Param("Filter1_Mode");
    ASSERT_NE(parameter.getCurrentValueAsText(), "LowPass 24dB");

    // The list opens under the box, one row of the box's item height for
    // each of the engine's items, inside the menu's border.
    const auto index = static_cast<int>(wanted - mode->items.begin());
    const juce::Rectangle<int> boxOnScreen = box->bounds + mSession->ScreenBounds().getPosition();
    const juce::Rectangle<int> rows(boxOnScreen.getX(), boxOnScreen.getBottom() + kMenuBorder, boxOnScreen.getWidth(),
                                    kRowHeight * static_cast<int>(mode->items.size()));
    const auto before = mSession->Capture();
    const auto changedRows = [&] {
        const auto now = mSession->Capture();
        const juce::Rectangle<int> area = rows - mSession->ScreenBounds().getPosition();
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += now.At(x, y) != before.At(x, y) ? 1 : 0;
        return changed;
    };
    mSession->Click(At(*box));
    ASSERT_TRUE(PumpUntil([&] { return changedRows() > rows.getWidth() * rows.getHeight() / 2; }, kPageSettleMs))
        << "the list opens over " << rows.toString();
    Pump(200);

    ParameterRecorder recorder(parameter);
    mSession->Click({rows.getCentreX(), rows.getY() + kRowHeight * index + kRowHeight / 2});
    EXPECT_TRUE(PumpUntil([&] { return parameter.getCurrentValueAsText() == "LowPass 24dB"; }, kPageSettleMs))
        << parameter.getCurrentValueAsText();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    EXPECT_TRUE(PumpUntil([&] { return changedRows() < rows.getWidth() * rows.getHeight() / 4; }, kPageSettleMs))
        << "the list closes";
}

TEST_F(ProductEditorPages, DraggingTheAttackPointIsOneGestureOnTheAttackAndUndoes)
{
    ShowModulationPage();
    const ProbedWidget& shape = Widget("EnvVCA1 Shape");
    ASSERT_FALSE(shape.bounds.isEmpty());
    juce::AudioProcessorParameter& attack = Param("EnvVCA1_Attack");
    juce::AudioProcessorParameter& decay = Param("EnvVCA1_Decay");
    // A known shape: the sustain's plateau takes a third of the width, each
    // time its value's share of a third of the rest; the attack's point
    // sits at the top.
    attack.setValueNotifyingHost(0.15f);
    decay.setValueNotifyingHost(0.3f);
    Param("EnvVCA1_Sustain").setValueNotifyingHost(0.5f);
    const float before = attack.getValue();
    const float decayBefore = decay.getValue();
    const juce::Point<int> point =
        mSession->ScreenBounds().getPosition() + shape.bounds.getPosition() +
        juce::Point<int>(static_cast<int>(0.15f / 3.0f * static_cast<float>(shape.bounds.getWidth()) * 2.0f / 3.0f),
                         kPointRadius);
    LetTheHistorySettle();
    {
        ParameterRecorder recorder(attack);
        mSession->Drag(point, point + juce::Point<int>(30, 0));
        ASSERT_TRUE(PumpUntil([&] { return !recorder.events.empty() && recorder.events.back() == "end"; },
                              kPageSettleMs))
            << "the drag's gesture ends";
        ASSERT_GE(recorder.events.size(), 3u);
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "end");
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    }
    EXPECT_GT(attack.getValue(), before + 0.01f) << "a drag right lengthens the attack";
    EXPECT_EQ(decay.getValue(), decayBefore) << "only the attack moves";

    Pump(1200);
    mSession->Click(At(Widget("Undo Button")));
    EXPECT_TRUE(PumpUntil([&] { return std::abs(attack.getValue() - before) < 1e-4f; }, kPageSettleMs))
        << "undo gives back " << before << ", the value is " << attack.getValue();
}

/** The step editor's bar of a step in a row ("SeqStep<step>_Value<row>"). */
std::string StepBar(int step, int row)
{
    return "SeqStep" + std::to_string(step) + "_Value" + std::to_string(row);
}

/** A point of a step bar, a share of its height down from its top; the bar
    takes the value (height - y) / height there. */
juce::Point<int> OnBar(const EditorSession& session, const ProbedWidget& bar, float fromTop)
{
    return session.ScreenBounds().getPosition() +
           juce::Point<int>(bar.bounds.getCentreX(),
                            bar.bounds.getY() + juce::roundToInt(static_cast<float>(bar.bounds.getHeight()) * fromTop));
}

TEST_F(ProductEditorPages, DrawingAcrossTheStepEditorIsOneGesturePerStepAndOneUndo)
{
    ShowModulationPage();
    ASSERT_TRUE(Widget(StepBar(1, 1)).shown) << "the editor shows row 1 first";
    EXPECT_FALSE(Widget(StepBar(1, 2)).shown);
    std::vector<juce::AudioProcessorParameter*> steps;
    for (int step = 1; step <= 4; ++step)
        steps.push_back(&Param(StepBar(step, 1)));
    for (juce::AudioProcessorParameter* step : steps)
        ASSERT_FLOAT_EQ(step->getValue(), 0.5f) << "every step starts at 0";
    LetTheHistorySettle();
    {
        // A right-click on a bar offers MIDI learn like any control; the
        // menu dismissed, the bar is as it was and the editor draws again.
        ParameterRecorder rightClicked(*steps[3]);
        const juce::Point<int> pointer = OnBar(*mSession, Widget(StepBar(4, 1)), 0.5f);
        mSession->Hover(pointer);
        const auto capture = [&] { return Corvane::Test::CaptureScreenArea(pointer.x, pointer.y, 400, 240); };
        const auto shown = capture();
        mSession->RightClick(pointer);
        EXPECT_TRUE(PumpUntil([&] { return ChangedArea(shown, capture()).getWidth() > 60; }, kPageSettleMs))
            << "the learn menu opens";
        // The toolkit's menu ignores a release in its first 250 ms.
        Pump(300);
        mSession->Click(At(Widget("Sequencer Mod Panel Title")));
        // Gone, the menu has handled the click that could have set the bar.
        EXPECT_TRUE(PumpUntil([&] { return ChangedArea(shown, capture()).getWidth() <= 60; }, kPageSettleMs))
            << "the learn menu closes";
        EXPECT_EQ(steps[3]->getValue(), 0.5f);
        EXPECT_EQ(std::count(rightClicked.events.begin(), rightClicked.events.end(), "begin"),
                  std::count(rightClicked.events.begin(), rightClicked.events.end(), "end"))
            << "no gesture is left open";
    }
    {
        std::vector<std::unique_ptr<ParameterRecorder>> recorders;
        for (juce::AudioProcessorParameter* step : steps)
            recorders.push_back(std::make_unique<ParameterRecorder>(*step));
        // From step 1 to step 3 a quarter down: each takes 0.75 (+0.5).
        mSession->Drag(OnBar(*mSession, Widget(StepBar(1, 1)), 0.25f), OnBar(*mSession, Widget(StepBar(3, 1)), 0.25f));
        // The release ends the last step's gesture after the others'.
        ASSERT_TRUE(PumpUntil([&] { return !recorders[2]->events.empty() && recorders[2]->events.back() == "end"; },
                              kPageSettleMs))
            << "the stroke ends on step 3";
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(steps[i]->getValue(), 0.75f, 0.02f) << "step " << i + 1;
            const auto& events = recorders[i]->events;
            EXPECT_EQ(std::count(events.begin(), events.end(), "begin"), 1) << "step " << i + 1;
            EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << "step " << i + 1;
            EXPECT_EQ(events.empty() ? "" : events.back(), "end") << "step " << i + 1;
        }
        EXPECT_TRUE(recorders[3]->events.empty()) << "step 4 was not reached";
    }
    Pump(1200);
    mSession->Click(At(Widget("Undo Button")));
    EXPECT_TRUE(PumpUntil(
        [&] {
            return std::all_of(steps.begin(), steps.end(), [](auto* step) { return step->getValue() == 0.5f; });
        },
        kPageSettleMs))
        << "one undo takes the stroke back: " << steps[0]->getValue() << " " << steps[1]->getValue() << " "
        << steps[2]->getValue();
}

TEST_F(ProductEditorPages, TheStepEditorsRowToolAndShiftReachTheirRowAndThePlayingStepIsLit)
{
    ShowModulationPage();
    Switch("Seq Row 2 Button");
    Switch("Seq Line Button");
    ParameterRecorder otherRow(Param(StepBar(2, 1)));
    // A line from step 1 three quarters down (0.25) to step 5 a quarter
    // down (0.75) sets the steps between on it.
    mSession->Drag(OnBar(*mSession, Widget(StepBar(1, 2)), 0.75f), OnBar(*mSession, Widget(StepBar(5, 2)), 0.25f));
    const std::vector<float> line{0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (int step = 1; step <= 8; ++step)
                if (std::abs(Param(StepBar(step, 2)).getValue() - line[static_cast<std::size_t>(step - 1)]) > 0.02f)
                    return false;
            return true;
        },
        kPageSettleMs))
        << "the line is set";
    for (int step = 1; step <= 8; ++step)
        EXPECT_NEAR(Param(StepBar(step, 2)).getValue(), line[static_cast<std::size_t>(step - 1)], 0.02f) << step;
    EXPECT_TRUE(otherRow.events.empty()) << "row 1 stays as it was";

    mSession->Click(At(Widget("Seq Row 2 Shift Left Button")));
    ASSERT_TRUE(PumpUntil([&] { return std::abs(Param(StepBar(8, 2)).getValue() - 0.25f) < 0.02f; }, kPageSettleMs))
        << "the first value moves to the end";
    for (int step = 1; step <= 7; ++step)
        EXPECT_NEAR(Param(StepBar(step, 2)).getValue(), line[static_cast<std::size_t>(step)], 0.02f) << step;

    // The engine's playing step lights its bar in the text's grey, the
    // others are green: step 4 (+0.5 now, up to a quarter down) against
    // step 3 (+0.25, up to three eighths down), both sampled where their
    // bars overlap.
    const auto barColour = [&](int step) {
        const juce::Point<int> at =
            OnBar(*mSession, Widget(StepBar(step, 2)), 0.42f) - mSession->ScreenBounds().getPosition();
        return juce::Colour(mSession->Capture().At(at.x, at.y));
    };
    const auto lit = [&](int step) {
        const juce::Colour c = barColour(step);
        return c.getRed() >= 0x90 && c.getBlue() >= 0x90 && std::abs(c.getGreen() - c.getRed()) < 0x20;
    };
    const auto green = [&](int step) {
        const juce::Colour c = barColour(step);
        return c.getGreen() >= 0x90 && c.getGreen() - c.getRed() >= 0x30;
    };
    const auto jump = [&](int step) {
        for (int other = 1; other <= 8; ++other)
            Param("SeqStep" + std::to_string(other) + "_Jump").setValueNotifyingHost(other == step ? 1.0f : 0.0f);
        mSession->Render(2, false);
    };
    EXPECT_TRUE(PumpUntil([&] { return green(4); }, kPageSettleMs)) << "the shifted bar is drawn green";
    jump(4);
    EXPECT_TRUE(PumpUntil([&] { return lit(4); }, kPageSettleMs)) << "the playing step's bar is lit";
    EXPECT_TRUE(PumpUntil([&] { return green(3); }, kPageSettleMs)) << "the others stay green";
    jump(1);
    EXPECT_TRUE(PumpUntil([&] { return green(4); }, kPageSettleMs)) << "and turns green again when the step moves on";
}

TEST_F(ProductEditorPages, TheBrowserListsTheFactoryPresetsFindsOneByNameAndLoadsItOnAClick)
{
    ShowPage("Page Presets Button");
    // The library is indexed on a worker at the first start.
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs))
        << PresetRows() << " rows";

    mSession->Click(At(Widget("searchbar")));
    ASSERT_TRUE(mSession->Type("Bass"));
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kPageSettleMs))
        << PresetRows() << " rows for \"Bass\"";

    EditorSession reference(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(reference.LoadPresetFile(FactoryPreset(TRELLION_FACTORY_PRESETS, "Warm Bass")));
    const std::map<std::string, float> warmBass = InstrumentValues(*sLayout, reference);
    ASSERT_NE(InstrumentValues(*sLayout, *mSession), warmBass);

    const juce::Rectangle<int> list = Widget("PRL Body").bounds;
    mSession->Click(mSession->ScreenBounds().getPosition() +
                    juce::Point<int>(list.getX() + list.getWidth() / 4, list.getY() + kPresetRowHeight / 2));
    EXPECT_TRUE(PumpUntil([&] { return DifferingValues(InstrumentValues(*sLayout, *mSession), warmBass).empty(); },
                          kPageSettleMs))
        << "the host parameters are Warm Bass's:" << DifferingValues(InstrumentValues(*sLayout, *mSession), warmBass);

    // Its cables are drawn as in an editor opened on it (one editor open
    // at a time).
    ShowPage("Page Patch Button");
    const juce::Rectangle<int> page(0, 40, mSession->ScreenBounds().getWidth(), 760);
    const auto loaded = Settled(page);
    mSession->CloseEditor();
    ASSERT_TRUE(reference.OpenEditor());
    EXPECT_TRUE(PumpUntil([&] { return AreaAlike(reference.Capture(), loaded, page) >= 0.99; }, kPageSettleMs))
        << "the reference editor draws the same cables";
    EXPECT_GE(AreaAlike(reference.Capture(), loaded, page), 0.99);
}

TEST_F(ProductEditorPages, CtrlFShowsThePresetsPageWithTheKeysInItsSearchField)
{
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
    ShowPage("Page Patch Button");
    ASSERT_NE(PresetRows(), 13);
    // The editor takes the keyboard where a click does nothing else: the
    // keyboard strip's bare left edge.
    mSession->Click(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
    ASSERT_TRUE(Corvane::Test::XTestKeyboard().PressKey("f", "Control_L"));
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, kPageSettleMs)) << "the Presets page is shown";
    ASSERT_TRUE(mSession->Type("Bass"));
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kPageSettleMs))
        << PresetRows() << " rows: the search field has the keys";
}

/** The user preset files of that name under the test's data folder. */
std::vector<fs::path> UserPresetFiles(const std::string& name)
{
    std::vector<fs::path> found;
    const char* data = std::getenv("XDG_DATA_HOME");
    std::error_code error;
    if (data == nullptr || !fs::is_directory(data, error))
        return found;
    for (fs::recursive_directory_iterator it(data, error), end; it != end && !error; it.increment(error))
        if (it->is_regular_file(error) && it->path().stem() == name)
            found.push_back(it->path());
    return found;
}

TEST_F(ProductEditorPages, TheTopBarsPresetToolbarStepsThroughThePresetsSavesANewUserPresetAndOpensItsSettingsMenu)
{
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
    const juce::Rectangle<int> name = Widget("Toolbar_Preset_Preset").bounds;

    // Each step shows its preset's name and loads it once the steps pause.
    std::map<std::string, float> values = InstrumentValues(*sLayout, *mSession);
    std::vector<std::map<std::string, float>> loaded;
    std::vector<Corvane::Test::CapturedPixels> names;
    for (const char* button : {"Toolbar_Preset_Next", "Toolbar_Preset_Next", "Toolbar_Preset_Previous"})
    {
        const std::map<std::string, float> before = values;
        mSession->Click(At(Widget(button)));
        ASSERT_TRUE(PumpUntil(
            [&] {
                values = InstrumentValues(*sLayout, *mSession);
                return values != before;
            },
            kPageSettleMs))
            << button << " loads a preset";
        ASSERT_TRUE(WaitForIdleLoader(*mSession, kPageSettleMs)) << button << "'s load ends";
        loaded.push_back(InstrumentValues(*sLayout, *mSession));
        names.push_back(Settled(name));
    }
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_EQ(loaded[2], loaded[0]) << "previous comes back to the first step's preset";
    EXPECT_LT(AreaAlike(names[0], names[1], name), 0.99) << "the name changes with the preset";
    EXPECT_GE(AreaAlike(names[0], names[2], name), 0.99) << "and comes back with it";

    // Save As: the popup opens with the name selected; typing replaces it.
    ASSERT_TRUE(UserPresetFiles("My Bass").empty());
    const auto beforeSave = mSession->Capture();
    mSession->Click(At(Widget("Toolbar_SaveAs_Button")));
    SaveInPopup(beforeSave, "My Bass");
    EXPECT_TRUE(PumpUntil([&] { return UserPresetFiles("My Bass").size() == 1; }, kPageSettleMs))
        << "the preset's file is written";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 14; }, kPageSettleMs)) << PresetRows() << " rows with My Bass";

    // The settings button opens the settings menu below the top bar. The
    // preset shown is now the user's "My Bass", so every entry lights up:
    // "Save Preset", "Save Preset As...", "Save as Opening Preset",
    // "Import...", "Export", "Resize Window", "Tutorials", "Help" and "About"
    // (the data folder has no new-preset file).
    const Corvane::Test::CapturedPixels closed = Settled(PageArea(), {Widget("searchbar").bounds});
    mSession->Click(At(Widget("Toolbar_Settings_Button")));
    // The search box has the focus after the save: its caret blinks.
    const juce::Rectangle<int> menu =
        OpenedMenu(closed, 40, {Widget("searchbar").bounds, Widget("Message Bar").bounds});
    ASSERT_FALSE(menu.isEmpty()) << "a menu shows below the top bar";
    EXPECT_LE(std::abs(menu.getX() - Widget("Toolbar_Settings_Button").bounds.getX()), 40) << "under its button";
    const std::vector<juce::Range<int>> entries = MenuEntries(*mSession, menu);
    ASSERT_EQ(entries.size(), 9u);

    // Choosing an entry closes the menu and switches the button off again;
    // "Save Preset As..." opens the save popup on the screen.
    const juce::Range<int> saveAs = entries[1];
    const juce::Point<int> saveAsAt = mSession->ScreenBounds().getPosition() +
                                      juce::Point<int>(menu.getX() + 20, saveAs.getStart() + saveAs.getLength() / 2);
    // The menu follows the pointer on its own timer: the entry lights up before the click.
    HoverEntry(menu, saveAsAt);
    mSession->Click(saveAsAt);
    // The menu's place above the popup is as before.
    const juce::Rectangle<int> abovePopup =
        menu.getIntersection(juce::Rectangle<int>(0, 0, 1280, Widget("PresetSavePopup").bounds.getY()));
    ASSERT_FALSE(abovePopup.isEmpty());
    Corvane::Test::CapturedPixels chosen;
    const auto answered = [&] {
        chosen = mSession->Capture();
        return AreaAlike(closed, chosen, Widget("Toolbar_Settings_Button").bounds) >= 0.99 &&
               AreaAlike(closed, chosen, Widget("PresetSavePopup").bounds) < 0.9 &&
               AreaAlike(closed, chosen, abovePopup) >= 0.99;
    };
    EXPECT_TRUE(PumpUntil(answered, kPageSettleMs)) << "the menu closes and the save popup shows";
    EXPECT_GE(AreaAlike(closed, chosen, Widget("Toolbar_Settings_Button").bounds), 0.99) << "the button is off";
    EXPECT_LT(AreaAlike(closed, chosen, Widget("PresetSavePopup").bounds), 0.9) << "the save popup shows";
    EXPECT_GE(AreaAlike(closed, chosen, abovePopup), 0.99) << "the menu is gone";
    // Typed at once, the name goes into the popup's field, as after the
    // toolbar's own button.
    TypeAndSave("Menu Bass");
    EXPECT_TRUE(PumpUntil([&] { return UserPresetFiles("Menu Bass").size() == 1; }, kPageSettleMs))
        << "the name typed after the menu's entry names the file";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 15; }, kPageSettleMs)) << PresetRows() << " rows with Menu Bass";

    // A new instance's browser lists the saved preset (one editor open at a time).
    mSession->CloseEditor();
    EditorSession other(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(other.OpenEditor());
    other.Click(other.ScreenCentre(Widget("Page Presets Button")));
    const juce::Rectangle<int> header = Widget("PRL Header").bounds;
    EXPECT_TRUE(PumpUntil(
        [&] {
            return TextRows(other.Capture(), {header.getX(), header.getBottom(), header.getWidth(), kPresetListHeight},
                            kPresetRowHeight) == 15;
        },
        3 * kPageSettleMs))
        << "the new instance lists both saved presets";
}

TEST_F(ProductEditorPages, ALearnedControllerShowsInTheMidiListAndGoesWhenForgotten)
{
    ShowPage("Page MIDI Button");
    Settled(PageArea(), {Widget("searchbar").bounds});
    const int before = MidiRows();

    // Learn from the knob's menu, then a controller from the host.
    ShowPage("Page Patch Button");
    const ProbedWidget* knob = sLayout->BoundTo("Filter2_Cutoff", "SoftKnob");
    ASSERT_NE(knob, nullptr);
    // The menu opens at the pointer, right of and below it: it is found as
    // what changed there (the knob's own hover look is smaller).
    const auto menuItem = [&](int item, int items) {
        const juce::Point<int> pointer = At(*knob);
        mSession->Hover(pointer);
        const auto capture = [&] { return Corvane::Test::CaptureScreenArea(pointer.x, pointer.y, 400, 240); };
        const auto shown = capture();
        mSession->RightClick(pointer);
        juce::Rectangle<int> menu;
        ASSERT_TRUE(PumpUntil(
            [&] {
                menu = ChangedArea(shown, capture());
                return menu.getWidth() > 60 && menu.getHeight() > 14 * items;
            },
            kPageSettleMs))
            << "the menu opens";
        // The toolkit's menu ignores a release in its first 250 ms.
        Pump(300);
        const int step = menu.getHeight() / items;
        mSession->Click(pointer + juce::Point<int>(menu.getX() + 30, menu.getY() + step * item + step / 2));
    };
    // Learning shows on every assignable control and ends once the
    // controller is learned: the page's picture is the latch, since the
    // host's controller is applied later on the plug-in's message thread.
    const juce::Rectangle<int> page = PageArea();
    const auto rest = [&] { mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8)); };
    rest();
    const auto idle = Settled(page);
    menuItem(0, 1);
    rest();
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), idle, page) < 0.98; }, kPageSettleMs))
        << "learning shows on the controls";
    juce::MidiBuffer controller;
    controller.addEvent(juce::MidiMessage::controllerEvent(1, 20, 64), 0);
    mSession->Render(2, controller);
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), idle, page) >= 0.99; }, kPageSettleMs))
        << "learning ends with the controller";

    ShowPage("Page MIDI Button");
    EXPECT_TRUE(PumpUntil([&] { return MidiRows() == before + 1; }, kPageSettleMs))
        << MidiRows() << " rows, " << before << " before";

    // The learned controller turns the knob: it picks the parameter up where
    // it stands (the full turn), as a learned assignment takes over, then
    // turns it down step by step and back.
    ShowPage("Page Patch Button");
    rest();
    const auto open = Settled(page);
    const auto turn = [&](int value, bool back) {
        juce::MidiBuffer move;
        move.addEvent(juce::MidiMessage::controllerEvent(1, 20, value), 0);
        mSession->Render(1, move);
        return PumpUntil(
            [&] {
                mSession->Render(1, false);
                const double alike = AreaAlike(mSession->Capture(), open, knob->bounds);
                return back ? alike >= 0.99 : alike < 0.95;
            },
            kPageSettleMs);
    };
    EXPECT_TRUE(turn(127, true)) << "CC 20 at 127 picks it up";
    for (int cc = 111; cc > 60; cc -= 16)
        EXPECT_TRUE(turn(cc, false)) << "CC 20 at " << cc << " turns the knob";
    EXPECT_TRUE(turn(127, true)) << "CC 20 at 127 turns it back";

    // The assignment is part of the host's project: a new instance given
    // the saved state lists it again.
    juce::MemoryBlock state;
    mSession->Plugin().getStateInformation(state);
    mSession.reset();
    mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(mSession->IsReady());
    mSession->Plugin().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_TRUE(mSession->OpenEditor());
    ShowPage("Page MIDI Button");
    EXPECT_TRUE(PumpUntil([&] { return MidiRows() == before + 1; }, kPageSettleMs))
        << MidiRows() << " rows after restoring, " << before << " before";

    // "Forget CC 20 (channel 1)" is the menu's second item now.
    ShowPage("Page Patch Button");
    menuItem(1, 2);
    ShowPage("Page MIDI Button");
    EXPECT_TRUE(PumpUntil([&] { return MidiRows() == before; }, kPageSettleMs))
        << MidiRows() << " rows, " << before << " before";
}

TEST_F(ProductEditorPages, ThePresetMenuDeletesTheUserPresetShownAndTheListDropsIt)
{
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
    const auto beforeSave = mSession->Capture();
    mSession->Click(At(Widget("Toolbar_SaveAs_Button")));
    SaveInPopup(beforeSave, "Short Lived");
    ASSERT_TRUE(PumpUntil([&] { return UserPresetFiles("Short Lived").size() == 1; }, kPageSettleMs));
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 14; }, kPageSettleMs)) << PresetRows() << " rows";
    // The user preset is the one shown and selected: the search finds it alone.
    mSession->Click(At(Widget("searchbar")));
    ASSERT_TRUE(mSession->Type("Short"));
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kPageSettleMs)) << PresetRows() << " rows";
    const juce::Rectangle<int> list = Widget("PRL Body").bounds;
    mSession->Click(mSession->ScreenBounds().getPosition() +
                    juce::Point<int>(list.getX() + list.getWidth() / 4, list.getY() + kPresetRowHeight / 2));
    ASSERT_TRUE(WaitForIdleLoader(*mSession, kPageSettleMs)) << "the clicked preset is loaded";

    // The preset's menu opens at the pointer: "Save Preset", "Save Preset
    // As..." and "Delete Preset" (all three light up for a user preset),
    // then the tags. The button's own look under the pointer is left out,
    // so only the menu changes the picture.
    const juce::Rectangle<int> info = Widget("Toolbar_Preset_Info").bounds;
    mSession->Hover(At(Widget("Toolbar_Preset_Info")));
    const Corvane::Test::CapturedPixels closed = Settled(PageArea(), {Widget("searchbar").bounds});
    mSession->Click(At(Widget("Toolbar_Preset_Info")));
    const juce::Rectangle<int> menu =
        OpenedMenu(closed, 0, {Widget("searchbar").bounds, Widget("Message Bar").bounds, info});
    ASSERT_FALSE(menu.isEmpty()) << "a menu shows";
    // Opened at the pointer, whose entry could light up: the pointer leaves
    // it, and the menu holds still.
    mSession->Hover(mSession->ScreenBounds().getPosition() + juce::Point<int>(menu.getRight() + 40, menu.getY() + 4));
    Settled(menu);
    const std::vector<juce::Range<int>> entries = MenuEntries(*mSession, menu);
    ASSERT_GE(entries.size(), 3u);
    const juce::Point<int> deleteAt =
        mSession->ScreenBounds().getPosition() +
        juce::Point<int>(menu.getX() + 20, entries[2].getStart() + entries[2].getLength() / 2);
    HoverEntry(menu, deleteAt);
    mSession->Click(deleteAt);
    // The question fits its message and opens in the editor's middle: its
    // bottom edge is found down the popup's left margin, and "Ok" keeps its
    // distance from it (its top 40 above it, 26 high).
    const ProbedWidget& popup = Widget("MessagePopup");
    const int left = popup.bounds.getX() + 8;
    int middle = 0, bottom = 0, height = 0;
    const auto asked = [&] {
        const Corvane::Test::CapturedPixels asking = mSession->Capture();
        height = asking.height;
        middle = asking.height / 2;
        const juce::Colour inside(asking.At(left, middle));
        bottom = middle;
        while (bottom < asking.height &&
               std::abs(juce::Colour(asking.At(left, bottom)).getBrightness() - inside.getBrightness()) < 0.03f)
            ++bottom;
        return bottom > middle + 40 && bottom < asking.height;
    };
    ASSERT_TRUE(PumpUntil(asked, kPageSettleMs)) << "the question shows in the middle, bottom at " << bottom;
    Settled(PageArea(), {Widget("searchbar").bounds});
    ASSERT_TRUE(asked()) << "the question stays, bottom at " << bottom;
    ASSERT_GT(bottom, middle + 40) << "the question shows in the middle";
    ASSERT_LT(bottom, height);
    // Asked first: nothing goes before the answer.
    EXPECT_EQ(UserPresetFiles("Short Lived").size(), 1u);
    mSession->Click(mSession->ScreenBounds().getPosition() +
                    juce::Point<int>(Widget("MessagePopup Buttons 1").bounds.getCentreX(), bottom - 27));
    EXPECT_TRUE(PumpUntil([&] { return UserPresetFiles("Short Lived").empty(); }, kPageSettleMs)) << "the file goes";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 0; }, kPageSettleMs)) << PresetRows() << " rows for \"Short\"";
}

/** The entries of the active-filter strip, left to right: the runs of
    pixels off the panel's ground along the strip's middle. */
std::vector<juce::Range<int>> StripEntries(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> strip)
{
    const juce::Colour ground(0xFF252932u);
    const int y = strip.getCentreY();
    std::vector<juce::Range<int>> entries;
    int start = -1;
    for (int x = strip.getX(); x <= strip.getRight(); ++x)
    {
        const juce::Colour c(x < strip.getRight() ? shown.At(x, y) : ground.getARGB());
        const bool off = std::abs(c.getRed() - ground.getRed()) > 8 || std::abs(c.getGreen() - ground.getGreen()) > 8 ||
                         std::abs(c.getBlue() - ground.getBlue()) > 8;
        if (off && start < 0)
            start = x;
        else if (!off && start >= 0)
        {
            // The gap between two words of an entry is narrower than the
            // one between entries.
            if (!entries.empty() && start - entries.back().getEnd() < 4)
                entries.back().setEnd(x);
            else
                entries.push_back({start, x});
            start = -1;
        }
    }
    return entries;
}

TEST_F(ProductEditorPages, TheFiltersInForceShowAboveTheListWhereAClickOrClearAllSwitchesThemOff)
{
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
    const juce::Rectangle<int> strip = Widget("Active Filters").bounds;
    const auto entries = [&] { return StripEntries(mSession->Capture(), strip).size(); };
    EXPECT_EQ(entries(), 0u) << "no filter, no strip";

    // The first item of the types ("Bass") and of the banks ("Essentials").
    const auto clickFirst = [&](const std::string& list) {
        const juce::Rectangle<int> bounds = Widget(list).bounds;
        mSession->Click(mSession->ScreenBounds().getPosition() + juce::Point<int>(bounds.getX() + 12, bounds.getY() + 10));
    };
    clickFirst("List Types Filter");
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kPageSettleMs)) << PresetRows() << " rows of type Bass";
    EXPECT_TRUE(PumpUntil([&] { return entries() == 2; }, kPageSettleMs)) << entries() << " entries: Bass, CLEAR ALL";

    // A click on an entry of so many: every filter is off afterwards.
    const auto clickEntryOf = [&](std::size_t index, std::size_t count) {
        const std::vector<juce::Range<int>> shown = StripEntries(mSession->Capture(), strip);
        ASSERT_EQ(shown.size(), count);
        mSession->Click(mSession->ScreenBounds().getPosition() +
                        juce::Point<int>(shown[index].getStart() + shown[index].getLength() / 2, strip.getCentreY()));
        EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, kPageSettleMs)) << PresetRows() << " rows";
        EXPECT_TRUE(PumpUntil([&] { return entries() == 0; }, kPageSettleMs)) << entries() << " entries";
    };
    // The entry switches its own filter off.
    clickEntryOf(0, 2);

    // Two filters, a type's and a bank's: "CLEAR ALL" switches both off.
    clickFirst("List Types Filter");
    ASSERT_TRUE(PumpUntil([&] { return entries() == 2; }, kPageSettleMs)) << entries() << " entries";
    clickFirst("List Packs Filter");
    ASSERT_TRUE(PumpUntil([&] { return entries() == 3; }, kPageSettleMs)) << entries() << " entries";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kPageSettleMs)) << PresetRows() << " rows of both";
    clickEntryOf(2, 3);
}

TEST_F(ProductEditorPages, ThePageShownStaysWhenTheEditorIsReopened)
{
    const juce::Rectangle<int> page = PageArea();
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kPageSettleMs)) << "the editor draws";
    const auto patch = Settled(page);
    for (const std::string button : {"Page Presets Button", "Page Modulation Button", "Page MIDI Button"})
    {
        ShowPage(button);
        // The presets are indexed on a worker at the first start.
        if (button == "Page Presets Button")
        {
            ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
        }
        const auto shown = Settled(page);
        EXPECT_LT(AreaAlike(shown, patch, page), 0.98) << button << " shows a page of its own";
        mSession->CloseEditor();
        ASSERT_TRUE(mSession->OpenEditor());
        EXPECT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), shown, page) >= 0.99; }, kPageSettleMs))
            << button << " shows again";
        EXPECT_GE(AreaAlike(mSession->Capture(), shown, page), 0.99) << button;
    }
}

/** A line of text in a picture: the run of rows holding light pixels (the
    GUI's text on its dark grounds), and how far it reaches left and right. */
struct TextLine
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

std::vector<TextLine> TextLines(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area)
{
    std::vector<TextLine> lines;
    bool inLine = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        int light = 0, left = area.getRight(), right = area.getX();
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            if (c.getRed() >= 0x90 && c.getGreen() >= 0x90 && c.getBlue() >= 0x90)
            {
                ++light;
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        if (light == 0)
        {
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.push_back({y, y, left, right});
        inLine = true;
        TextLine& line = lines.back();
        line.bottom = y + 1;
        line.left = std::min(line.left, left);
        line.right = std::max(line.right, right);
    }
    return lines;
}

/** A window on the root that was not there before, at least that large. */
std::optional<Corvane::Test::TopLevelWindow> NewWindow(const std::vector<Corvane::Test::TopLevelWindow>& before,
                                                       int minimumSize)
{
    for (const Corvane::Test::TopLevelWindow& window : Corvane::Test::MappedTopLevelWindows())
        if (window.width >= minimumSize && window.height >= minimumSize &&
            std::none_of(before.begin(), before.end(), [&](const auto& old) { return old.id == window.id; }))
            return window;
    return std::nullopt;
}

bool HasProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(ProductEditorPages, AnImportThatRefusesItsPresetsListsThemInItsErrorPopupAndImportsNothing)
{
    // Without a desktop's dialog helper the toolkit shows its own file
    // dialog, which this test types into.
    if (HasProgram("zenity") || HasProgram("kdialog"))
        GTEST_SKIP() << "a desktop file dialog helper is installed; this test drives the toolkit's own dialog";

    // A pack whose two presets cannot be read: the importer refuses each by name.
    const std::vector<std::string> refused{"Broken Lead", "Damaged Arpeggiator Pad"};
    const fs::path pack = fs::path(Corvane::Test::IsolatedEnvironment::HomePath()) / "refused-presets.zip";
    {
        juce::ZipFile::Builder builder;
        for (const std::string& name : refused)
            builder.addEntry(new juce::MemoryInputStream(juce::MemoryBlock("not a preset", 12), true), 9,
                             "Presets/Trellion 3/Imported/" + name, juce::Time::getCurrentTime());
        juce::FileOutputStream out{juce::File(pack.string())};
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(builder.writeToStream(out, nullptr));
    }

    // The user's own preset, which the failed import must leave as it is;
    // shown, it lights every entry of the settings menu.
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 13; }, 3 * kPageSettleMs)) << PresetRows() << " rows";
    const auto beforeSave = mSession->Capture();
    mSession->Click(At(Widget("Toolbar_SaveAs_Button")));
    SaveInPopup(beforeSave, "My Bass");
    ASSERT_TRUE(PumpUntil([&] { return UserPresetFiles("My Bass").size() == 1; }, kPageSettleMs));
    ASSERT_TRUE(PumpUntil([&] { return PresetRows() == 14; }, kPageSettleMs)) << PresetRows() << " rows";
    const fs::path mine = UserPresetFiles("My Bass").front();
    const std::string mineBytes = Corvane::Test::TempFolder::ReadFile(mine.string());

    // "Import..." is the settings menu's fourth entry. The pointer rests on
    // the button first, so only the menu changes the picture there.
    mSession->Hover(At(Widget("Toolbar_Settings_Button")));
    const Corvane::Test::CapturedPixels closed = Settled({0, 0, 1280, 800}, {Widget("searchbar").bounds});
    mSession->Click(At(Widget("Toolbar_Settings_Button")));
    // Looked for under its button only: opening it also lists the new
    // user bank on the page.
    const juce::Rectangle<int> settings = Widget("Toolbar_Settings_Button").bounds;
    const juce::Rectangle<int> menu =
        OpenedMenu(closed, 40,
                   {juce::Rectangle<int>(0, 0, settings.getX() - 40, closed.height), Widget("Message Bar").bounds});
    ASSERT_FALSE(menu.isEmpty()) << "the settings menu shows";
    const std::vector<juce::Range<int>> entries = MenuEntries(*mSession, menu);
    ASSERT_EQ(entries.size(), 9u);
    const juce::Point<int> importAt =
        mSession->ScreenBounds().getPosition() +
        juce::Point<int>(menu.getX() + 20, entries[3].getStart() + entries[3].getLength() / 2);
    const std::vector<Corvane::Test::TopLevelWindow> windows = Corvane::Test::MappedTopLevelWindows();
    HoverEntry(menu, importAt);
    mSession->Click(importAt);

    // The file dialog opens in a window of its own; the user clicks into
    // its file name box (above the buttons, across the dialog), types the
    // pack's path and confirms: Return takes the path, Return again opens.
    std::optional<Corvane::Test::TopLevelWindow> dialog;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = NewWindow(windows, 300)).has_value(); }, kPageSettleMs))
        << "the file dialog opens";
    // Its folder is listed on a worker: the dialog is drawn once it holds still.
    const auto dialogPicture = [&] {
        return Corvane::Test::CaptureScreenArea(dialog->x, dialog->y, dialog->width, dialog->height);
    };
    {
        Corvane::Test::CapturedPixels last = dialogPicture();
        int alike = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                Corvane::Test::CapturedPixels now = dialogPicture();
                alike = now.argb == last.argb && !now.argb.empty() ? alike + 1 : 0;
                last = std::move(now);
                return alike >= 10;
            },
            kPageSettleMs))
            << "the file dialog holds still";
    }
    // The server hands the click and the keys over in order.
    mSession->Click({dialog->x + dialog->width / 2, dialog->y + dialog->height - 60});
    ASSERT_TRUE(mSession->Type(pack.string()));
    // The box takes the typed path on the first key, at once.
    Corvane::Test::XTestKeyboard keys;
    ASSERT_TRUE(keys.PressKey("Return"));
    ASSERT_TRUE(keys.PressKey("Return"));
    EXPECT_TRUE(PumpUntil([&] { return !NewWindow(windows, 300).has_value(); }, kPageSettleMs))
        << "the dialog closes on the typed file";

    // The error popup fits its message and the list, inside the editor:
    // from its edges found along its left margin, the list's box ends as
    // far above the bottom as the message does in a popup without a list,
    // the button stands where it stands in every popup, and the popup is
    // taller by at least the box.
    const ProbedWidget& popup = Widget("MessagePopup");
    const int popupHeightWithoutList = popup.bounds.getHeight();
    const int listBottomFromPopupBottom = popup.bounds.getBottom() - Widget("MessagePopup Message").bounds.getBottom();
    const juce::Rectangle<int> box = Widget("MessagePopup_Message_Details").bounds;
    const int listHeight = box.getHeight();
    const juce::Rectangle<int> ok = Widget("MessagePopup Buttons 1").bounds;
    const int okFromPopupBottom = popup.bounds.getBottom() - ok.getY();
    const int titleHeight = Widget("MessagePopup Separator").bounds.getBottom() - popup.bounds.getY();
    constexpr int kPopupBorder = 2;
    const int margin = popup.bounds.getX() + 8;
    int top = 0, bottom = 0;
    const auto measure = [&](const Corvane::Test::CapturedPixels& shown) {
        const int middle = shown.height / 2;
        const float inside = juce::Colour(shown.At(margin, middle)).getBrightness();
        const auto alike = [&](int y) {
            return std::abs(juce::Colour(shown.At(margin, y)).getBrightness() - inside) < 0.03f;
        };
        for (bottom = middle; bottom < shown.height && alike(bottom);)
            ++bottom;
        for (top = middle; top > 0 && alike(top - 1);)
            --top;
        bottom += kPopupBorder;
        top -= titleHeight;
        return bottom - top >= popupHeightWithoutList + listHeight && bottom < shown.height;
    };
    Corvane::Test::CapturedPixels shown;
    ASSERT_TRUE(PumpUntil(
        [&] {
            shown = mSession->Capture();
            return measure(shown);
        },
        kPageSettleMs))
        << "a popup with the list shows, " << bottom - top << " high";
    shown = Settled({0, 0, shown.width, shown.height}, {Widget("searchbar").bounds});
    ASSERT_TRUE(measure(shown));
    EXPECT_GE(top, 0) << "inside the editor";

    // Every line of text in the popup's column stands in its place: the
    // message's lines under the title, the two names inside the list's box
    // (neither cut by its edges, in the pack's order: the second is the
    // longer), the button's text in the button, nothing between them.
    const juce::Rectangle<int> list(box.getX(), bottom - listBottomFromPopupBottom - listHeight, box.getWidth(),
                                    listHeight);
    const juce::Rectangle<int> button(ok.getX(), bottom - okFromPopupBottom, ok.getWidth(), ok.getHeight());
    const juce::Rectangle<int> column(popup.bounds.getX() + 12, top + titleHeight, popup.bounds.getWidth() - 24,
                                      bottom - kPopupBorder - top - titleHeight);
    std::vector<TextLine> message, names, buttonText;
    for (const TextLine& line : TextLines(shown, column))
    {
        const auto at = juce::Rectangle<int>::leftTopRightBottom(line.left, line.top, line.right, line.bottom);
        if (line.bottom <= list.getY())
            message.push_back(line);
        else if (list.reduced(0, 1).contains(at))
            names.push_back(line);
        else if (button.contains(at))
            buttonText.push_back(line);
        else
            ADD_FAILURE() << "text out of place at " << at.toString() << ": list " << list.toString() << ", button "
                          << button.toString();
    }
    EXPECT_GE(message.size(), 1u) << "the message shows above the list";
    ASSERT_EQ(names.size(), refused.size()) << "each refused preset has its line in the list";
    EXPECT_GT(names[1].right - names[1].left, names[0].right - names[0].left + 40);
    EXPECT_EQ(buttonText.size(), 1u) << "the button shows its text";

    // The button closes the popup: the editor shows as before the import,
    // the list as it was, the user's preset as it was, nothing imported.
    mSession->Click(mSession->ScreenBounds().getPosition() + button.getCentre());
    const juce::Rectangle<int> editor(0, 0, shown.width, shown.height);
    EXPECT_TRUE(PumpUntil([&] { return AreaAlike(mSession->Capture(), closed, editor) >= 0.99; }, kPageSettleMs))
        << "the popup closes";
    EXPECT_EQ(PresetRows(), 14);
    ASSERT_EQ(UserPresetFiles("My Bass").size(), 1u);
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mine.string()), mineBytes) << "the user's preset is kept";
    for (const std::string& name : refused)
        EXPECT_TRUE(UserPresetFiles(name).empty()) << name << " was not imported";
}

} // namespace
} // namespace Corvane::Tools::Test
