// The Perform page's macros through the built bundle in JUCE's VST3 hosting
// under a virtual X server, used with the pointer and the keyboard: "+ ADD"
// and a click on a control of the patch add it to the edited macro and a
// macro is refused, Delete takes the selected destination away and the top
// bar's undo brings it back, a drag of a curve point is one host gesture on
// the destination, and the renamed macro comes back with its destinations,
// ranges and curve in a new instance restored from the host's state.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kSettleMs = 10000;
constexpr int kPerformPage = 5;
constexpr int kRows = 8;

/** What the Perform page shows of the edited macro, as the probe reports it. */
struct MacroView
{
    std::string name;
    std::vector<std::string> destinations;
    /** The first point of the first destination's curve. */
    juce::Rectangle<int> firstPoint;
    std::string preset;

    bool operator==(const MacroView& other) const
    {
        return name == other.name && destinations == other.destinations && firstPoint == other.firstPoint &&
               preset == other.preset;
    }
};

std::ostream& operator<<(std::ostream& out, const MacroView& view)
{
    out << "'" << view.name << "' [";
    for (const std::string& destination : view.destinations)
        out << " '" << destination << "'";
    return out << " ] point " << view.firstPoint.toString() << " preset '" << view.preset << "'";
}

/** A point of the named curve editor: every row's editor has its points at
    the same place, and only the selected row's editor shows. */
juce::Rectangle<int> CurvePoint(const ProbedLayout& layout, const std::string& editor, int index)
{
    const ProbedWidget* area = layout.Find(editor);
    if (area == nullptr)
        return {};
    for (const ProbedWidget& widget : layout.widgets)
        if (widget.shown && widget.name == "Point " + std::to_string(index) &&
            area->bounds.expanded(1).contains(widget.bounds.getCentre()))
            return widget.bounds;
    return {};
}

MacroView ViewOf(const ProbedLayout& layout)
{
    MacroView view;
    if (const ProbedWidget* name = layout.Find("Macro 1 Name"))
        view.name = name->text;
    for (int row = 1; row <= kRows; ++row)
        if (const ProbedWidget* button = layout.Find("Macro Container " + std::to_string(row)); button && button->shown)
            view.destinations.push_back(button->text);
    view.firstPoint = CurvePoint(layout, "Macro Envelope 1 Editor", 0);
    if (const ProbedWidget* preset = layout.Find("Toolbar_Preset_Preset"))
        view.preset = preset->text;
    return view;
}

class ProductMacros : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        // Shown, as an opened editor is: the list holds the default macro's
        // destinations only then.
        sPerform = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPerformPage, {}, true));
        sPatch = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite()
    {
        sPerform.reset();
        sPatch.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sPerform->ok && sPatch->ok)
            << "the probe built the bundle's editor: " << sPerform->errors << sPatch->errors;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    static const ProbedWidget& Widget(const ProbedLayout& layout, const std::string& name)
    {
        const ProbedWidget* widget = layout.Find(name);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    static const ProbedWidget& Perform(const std::string& name) { return Widget(*sPerform, name); }
    static const ProbedWidget& Knob(const std::string& param)
    {
        const ProbedWidget* widget = sPatch->BoundTo(param, "SoftKnob");
        if (widget == nullptr)
            throw std::runtime_error("no knob of " + param);
        return *widget;
    }
    static juce::AudioProcessorParameter& Param(const EditorSession& session, const std::string& displayName)
    {
        juce::AudioProcessorParameter* parameter = session.Param(displayName);
        if (parameter == nullptr)
            throw std::runtime_error("no host parameter " + displayName);
        return *parameter;
    }
    static juce::Point<int> At(const EditorSession& session, const ProbedWidget& widget)
    {
        return session.ScreenCentre(widget);
    }
    static bool Looks(const Corvane::Test::CapturedPixels& shown, const Corvane::Test::CapturedPixels& before,
                      const ProbedWidget& widget)
    {
        return AreaAlike(shown, before, widget.bounds) >= 0.99;
    }

    /** The rows that show on the screen: a hidden row leaves the panel's
        flat ground, which the last row always shows. */
    static std::vector<int> ShownRows(const Corvane::Test::CapturedPixels& shown)
    {
        const juce::Point<int> ground = Perform("Macro Container " + std::to_string(kRows)).bounds.getCentre();
        const juce::Colour colour(shown.At(ground.x, ground.y));
        std::vector<int> rows;
        for (int row = 1; row <= kRows; ++row)
            if (ColourShare(shown, Perform("Macro Container " + std::to_string(row)).bounds, colour, 2) < 0.5)
                rows.push_back(row);
        return rows;
    }
    bool RowsShow(const std::vector<int>& rows) const
    {
        return PumpUntil([&] { return ShownRows(mSession->Capture()) == rows; }, kSettleMs);
    }

    /** The host state a host saves once the instance has run what its last
        edit left queued on the host's loop: no preset load or host state
        under way, and two saves a pass of the loop apart the same. */
    static juce::MemoryBlock SettledState(EditorSession& session)
    {
        EXPECT_TRUE(WaitForIdleLoader(session, kSettleMs)) << "no load is under way";
        juce::AudioPluginInstance& plugin = session.Plugin();
        juce::MemoryBlock last;
        plugin.getStateInformation(last);
        for (int waited = 0; waited < kSettleMs; waited += 50)
        {
            Pump(50);
            juce::MemoryBlock now;
            plugin.getStateInformation(now);
            if (now == last)
                break;
            last = std::move(now);
        }
        return last;
    }
    /** The Perform page an editor shows over the instance's host state. */
    MacroView ProbeState(EditorSession& session) const
    {
        const std::string file = mFolder.WriteFile("project.state", ComponentState(SettledState(session)));
        return ViewOf(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPerformPage, file, true));
    }

    static std::unique_ptr<ProbedLayout> sPerform;
    static std::unique_ptr<ProbedLayout> sPatch;
    std::unique_ptr<EditorSession> mSession;
    const Corvane::Test::TempFolder mFolder;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductMacros::sPerform;
std::unique_ptr<ProbedLayout> ProductMacros::sPatch;

TEST_F(ProductMacros, DestinationsAddedDeletedAndBentOnThePerformPageComeBackWithTheRenamedMacroInANewInstance)
{
    EditorSession& session = *mSession;
    Corvane::Test::XTestKeyboard keys;
    ASSERT_TRUE(session.OpenEditor());
    const auto patchAtOpen = session.Capture();
    const ProbedWidget& drift = Knob("Global_Drift");
    const std::vector<std::string> withRate{"Filter 1 Cutoff", "Filter 2 Cutoff", "LFO 1 Rate"};
    session.Click(At(session, Perform("Page Perform Button")));
    ASSERT_TRUE(RowsShow({1, 2})) << "the default macro's two destinations";

    // "+ ADD" shows the patch with its controls marked for assigning; the
    // one clicked next joins the macro and the marks go.
    session.Click(At(session, Perform("Panel Macro Add Destination")));
    EXPECT_TRUE(PumpUntil(
        [&] {
            const auto shown = session.Capture();
            return Looks(shown, patchAtOpen, Perform("Page Patch Button")) && !Looks(shown, patchAtOpen, drift);
        },
        kSettleMs))
        << "the Patch page shows in assign mode";
    session.Click(At(session, Knob("Lfo1_Rate")));
    EXPECT_TRUE(PumpUntil([&] { return Looks(session.Capture(), patchAtOpen, drift); }, kSettleMs))
        << "the assign mode ends";
    EXPECT_EQ(ProbeState(session).destinations, withRate);
    session.Click(At(session, Perform("Page Perform Button")));
    EXPECT_TRUE(RowsShow({1, 2, 3}));

    // A macro cannot join another: the click leaves the list and the assign
    // mode as they were; "+ ADD" again ends it.
    session.Click(At(session, Perform("Panel Macro Add Destination")));
    session.Click(At(session, Perform("Page Perform Button")));
    session.Click(At(session, Perform("Macro 2 Knob")));
    EXPECT_TRUE(PumpUntil([&] { return !Looks(session.Capture(), patchAtOpen, drift); }, kSettleMs))
        << "still in assign mode";
    session.Click(At(session, Perform("Panel Macro Add Destination")));
    EXPECT_TRUE(PumpUntil([&] { return Looks(session.Capture(), patchAtOpen, drift); }, kSettleMs))
        << "the assign mode ends";
    // Ended by the click after it, the assign mode has taken the macro's click.
    EXPECT_EQ(ProbeState(session).destinations, withRate);
    EXPECT_EQ(ShownRows(session.Capture()), (std::vector<int>{1, 2, 3}));

    // Delete takes the selected row's destination away and the preset shows
    // it was changed; the top bar's undo brings it back with its range. The
    // history takes no change for 3 s after the start-up preset cleared it:
    // the steps above take longer than that.
    const juce::Rectangle<int> second = Perform("Macro Container 2").bounds;
    const auto beforeDelete = session.Capture();
    session.Click(session.ScreenBounds().getPosition() + juce::Point<int>(second.getX() + 100, second.getCentreY()));
    ASSERT_TRUE(keys.PressKey("Delete"));
    EXPECT_TRUE(RowsShow({1, 3}));
    const MacroView deleted = ProbeState(session);
    EXPECT_EQ(deleted.destinations, (std::vector<std::string>{"Filter 1 Cutoff", "LFO 1 Rate"}));
    EXPECT_EQ(deleted.preset, "Init*");
    EXPECT_FALSE(Looks(session.Capture(), patchAtOpen, Perform("Toolbar_Preset_Preset")));
    session.Click(At(session, Perform("Undo Button")));
    EXPECT_TRUE(RowsShow({1, 2, 3}));
    EXPECT_EQ(ProbeState(session).destinations, withRate);
    for (const char* range : {"Macro Min 2 Knob", "Macro Max 2 Knob"})
        EXPECT_TRUE(Looks(session.Capture(), beforeDelete, Perform(range))) << range << " as before the deletion";

    // Halfway along the macro, the first point of the first row's curve
    // raised: one gesture on its destination, which rises with it, and on
    // no other.
    const auto atTheEnd = session.Capture();
    Param(session, "Brightness").setValueNotifyingHost(0.5f);
    ASSERT_TRUE(PumpUntil([&] { return !Looks(session.Capture(), atTheEnd, Perform("Macro 1 Knob")); }, kSettleMs))
        << "the knob shows the macro halfway";
    const juce::Rectangle<int> point = CurvePoint(*sPerform, "Macro Envelope 1 Editor", 0);
    ASSERT_FALSE(point.isEmpty());
    {
        ParameterRecorder first(Param(session, "Filter 1 Cutoff"));
        ParameterRecorder other(Param(session, "Filter 2 Cutoff"));
        // Inside the editor: the point's centre is on its left edge.
        const juce::Point<int> from = session.ScreenBounds().getPosition() + point.getCentre() + juce::Point<int>(4, 0);
        session.Drag(from, from + juce::Point<int>(0, -100));
        ASSERT_TRUE(PumpUntil([&] { return !first.events.empty() && first.events.back() == "end"; }, kSettleMs));
        EXPECT_EQ(first.events.front(), "begin");
        EXPECT_EQ(std::count(first.events.begin(), first.events.end(), "begin"), 1);
        EXPECT_EQ(std::count(first.events.begin(), first.events.end(), "end"), 1);
        ASSERT_GE(first.values.size(), 2u);
        EXPECT_TRUE(std::is_sorted(first.values.begin(), first.values.end()));
        EXPECT_GT(first.values.back(), first.values.front() + 0.05f) << "the destination follows the curve";
        EXPECT_TRUE(other.events.empty());
    }

    // Renamed in its box: the host shows the macro under its new name.
    session.DoubleClick(At(session, Perform("Macro 1 Name")));
    ASSERT_TRUE(session.Type("Bright"));
    ASSERT_TRUE(keys.PressKey("Return"));
    EXPECT_TRUE(PumpUntil([&] { return session.Param("Bright") != nullptr; }, kSettleMs));

    // The project saved: its Perform page holds all of it. The pointer
    // rests where nothing reacts to it (a row left empty).
    session.Hover(At(session, Perform("Macro Container 7")));
    const auto edited = session.Capture();
    const MacroView saved = ProbeState(session);
    EXPECT_EQ(saved.name, "Bright");
    EXPECT_EQ(saved.destinations, withRate);
    EXPECT_EQ(saved.firstPoint, point - juce::Point<int>(0, 100)) << "the point stays where it was dropped";
    const float bent = Param(session, "Filter 1 Cutoff").getValue();
    const juce::MemoryBlock project = SettledState(session);
    mSession.reset();

    // A new instance restored from it shows the same macro, rows, ranges and
    // curve.
    EditorSession restored(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(restored.IsReady());
    restored.Plugin().setStateInformation(project.getData(), static_cast<int>(project.getSize()));
    ASSERT_TRUE(PumpUntil([&] { return restored.Param("Bright") != nullptr; }, kSettleMs));
    EXPECT_EQ(Param(restored, "Bright").getValue(), 0.5f);
    EXPECT_FLOAT_EQ(Param(restored, "Filter 1 Cutoff").getValue(), bent);
    EXPECT_EQ(ProbeState(restored), saved);
    ASSERT_TRUE(restored.OpenEditor());
    restored.Click(At(restored, Perform("Page Perform Button")));
    restored.Hover(At(restored, Perform("Macro Container 7")));
    std::vector<std::string> shown{"Macro 1 Title", "Macro 1 Knob", "Macro 1 Name", "Macro Envelope 1 Editor"};
    for (int row = 1; row <= 3; ++row)
        for (const char* part : {"Macro Container %d", "Macro Min %d Knob", "Macro Max %d Knob"})
            shown.push_back(juce::String::formatted(part, row).toStdString());
    std::vector<std::string> unlike;
    EXPECT_TRUE(PumpUntil(
        [&] {
            const auto now = restored.Capture();
            unlike.clear();
            for (const std::string& name : shown)
                if (!Looks(now, edited, Perform(name)))
                    unlike.push_back(name);
            return unlike.empty();
        },
        kSettleMs))
        << "shown otherwise than before the save: " << ::testing::PrintToString(unlike);
}

} // namespace
} // namespace Corvane::Tools::Test
