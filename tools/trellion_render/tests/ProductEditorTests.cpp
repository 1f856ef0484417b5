// The product's editor through the built bundle in JUCE's VST3 hosting under
// a virtual X server, used as a user uses it: every parameter and jack has
// its widget, a knob drag is one host gesture, cables patch and unpatch,
// the buttons undo and switch pages, the patch sounds, a saved project comes
// back whole with its cables, each factory preset draws its own cables, and
// each page looks as its reference picture.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;
using Corvane::WrapperLib::IEditorStatistics;

// How long a check waits for the editor or the host to show a change: the
// waits end as soon as it shows, so the limit only matters on a loaded
// machine, where the host's timers and the plug-in's message thread fall
// behind.
constexpr int kSettleMs = 10000;

bool IsProblem(const std::string& line)
{
    return line.find("| error |") != std::string::npos || line.find("| warning |") != std::string::npos;
}

float Rms(const std::vector<float>& samples, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return samples.size() > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() - from))) : 0.0f;
}

/** The share of the signal's energy in its sample-to-sample differences:
    higher for a brighter sound. */
float Brightness(const std::vector<float>& samples, std::size_t from)
{
    double energy = 0.0;
    double difference = 0.0;
    for (std::size_t i = from + 1; i < samples.size(); ++i)
    {
        energy += static_cast<double>(samples[i]) * samples[i];
        const double d = samples[i] - samples[i - 1];
        difference += d * d;
    }
    return energy > 0.0 ? static_cast<float>(difference / energy) : 0.0f;
}

class ProductEditor : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    const ProbedLayout& Layout() const { return *sLayout; }
    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = Layout().Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    const ProbedWidget& Knob(const std::string& param) const
    {
        const ProbedWidget* widget = Layout().BoundTo(param, "SoftKnob");
        EXPECT_NE(widget, nullptr) << param;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    const ProbedWidget& Jack(const std::string& param) const
    {
        const ProbedWidget* widget = Layout().BoundTo(param, "CableInput");
        EXPECT_NE(widget, nullptr) << param;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    const ProbedWidget& Output(const std::string& source) const
    {
        const ProbedWidget* widget = Layout().OutputOf(source);
        EXPECT_NE(widget, nullptr) << source;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    /** The host parameter of a content name. */
    juce::AudioProcessorParameter& Param(const std::string& name) const
    {
        const ProbedParameter* parameter = Layout().Parameter(name);
        juce::AudioProcessorParameter* hosted =
            parameter != nullptr ? mSession->Param(parameter->displayName) : nullptr;
        if (hosted == nullptr)
            throw std::runtime_error("no host parameter " + name);
        return *hosted;
    }
    /** The undo history takes no change for 3 s after it was cleared (the
        instrument's start loads its default preset); a user's first edits
        come later. */
    void LetTheHistorySettle()
    {
        ASSERT_TRUE(WaitForIdleLoader(*mSession, kSettleMs)) << "the start-up preset is applied";
        Pump(3200);
    }
    /** Waits until the recorder saw a gesture end last: the drag that made
        it is over. */
    static bool GestureEnded(const ParameterRecorder& recorder)
    {
        return PumpUntil([&] { return !recorder.events.empty() && recorder.events.back() == "end"; }, kSettleMs);
    }
    std::string Text(const std::string& name) const { return Param(name).getCurrentValueAsText().toStdString(); }
    juce::Point<int> At(const ProbedWidget& widget) const { return mSession->ScreenCentre(widget); }

    std::map<std::string, float> CableValues() const
    {
        std::map<std::string, float> values;
        for (const std::string& input : Layout().CableInputs())
            values[input] = Param(input).getValue();
        return values;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductEditor::sLayout;

TEST_F(ProductEditor, BuildsCleanlyAndBindsEveryParameterEveryCableInputAndEverySource)
{
    const std::size_t before = PluginLogLines().size();
    ASSERT_TRUE(mSession->OpenEditor());
    // Built and drawn, with the start-up preset applied: what the build
    // could log is logged.
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kSettleMs)) << "the editor draws";
    ASSERT_TRUE(WaitForIdleLoader(*mSession, kSettleMs)) << "the start-up preset is applied";
    EXPECT_EQ(mSession->Editor()->getWidth(), 1280);
    EXPECT_EQ(mSession->Editor()->getHeight(), 880);
    const std::vector<std::string> lines = PluginLogLines();
    for (std::size_t i = before; i < lines.size(); ++i)
        EXPECT_FALSE(IsProblem(lines[i])) << lines[i];

    // Every control of the instrument, as the content describes it and the
    // host sees it, has a widget bound to it.
    std::map<std::string, int> bound;
    for (const ProbedWidget& widget : Layout().widgets)
        for (const std::string& param : widget.params)
            ++bound[param];
    int instrument = 0;
    std::set<std::string> displayNames;
    for (const ProbedParameter& parameter : Layout().parameters)
    {
        if (!parameter.instrument)
            continue;
        ++instrument;
        EXPECT_GT(bound[parameter.name], 0) << parameter.name << " has no widget";
        EXPECT_TRUE(displayNames.insert(parameter.displayName).second) << "two parameters named " << parameter.displayName;
        // A named macro shows the host its name instead (below).
        if (parameter.name.rfind("__Macro", 0) != 0)
        {
            EXPECT_NE(mSession->Param(parameter.displayName), nullptr) << parameter.displayName;
        }
    }
    EXPECT_GT(instrument, 700);
    // The default preset's four macros, by the names the factory gives them.
    for (const char* macro : {"Brightness", "Timbre", "Time", "Movement"})
        EXPECT_NE(mSession->Param(macro), nullptr) << macro;

    // Every module of a rack can be placed: each slot offers the rack's own
    // modules and "Empty", and every module panel in a rack is offered.
    int racks = 0;
    for (const ProbedWidget& widget : Layout().widgets)
        if (widget.IsA("ModuleManager"))
        {
            ++racks;
            std::set<std::string> offered;
            for (const std::string& slot : widget.params)
            {
                const ProbedParameter* parameter = Layout().Parameter(slot);
                ASSERT_NE(parameter, nullptr) << slot;
                ASSERT_FALSE(parameter->items.empty()) << slot;
                EXPECT_EQ(parameter->items.back(), "Empty") << slot;
                for (std::size_t i = 0; i + 1 < parameter->items.size(); ++i)
                {
                    const ProbedWidget* panel = Layout().Find(parameter->items[i] + " Panel");
                    EXPECT_NE(panel, nullptr) << slot << " offers " << parameter->items[i];
                    if (panel != nullptr)
                    {
                        EXPECT_TRUE(widget.bounds.contains(panel->bounds)) << slot << " offers " << panel->name;
                    }
                    offered.insert(parameter->items[i] + " Panel");
                }
            }
            for (const ProbedWidget& panel : Layout().widgets)
                if (panel.shown && panel.name.size() > 6 &&
                    panel.name.compare(panel.name.size() - 6, 6, " Panel") == 0 && widget.bounds.contains(panel.bounds))
                {
                    EXPECT_EQ(offered.count(panel.name), 1u) << widget.name << " holds " << panel.name;
                }
        }
    // Filters, oscillators in three rows, LFOs, envelopes in four rows,
    // followers, sample-and-holds, amplifiers.
    EXPECT_EQ(racks, 12);

    // One jack per cable input, one per cable source, all on the Patch page.
    const std::vector<std::string> inputs = Layout().CableInputs();
    EXPECT_EQ(inputs.size(), 192u);
    for (const std::string& input : inputs)
    {
        int jacks = 0;
        for (const ProbedWidget& widget : Layout().widgets)
            if (widget.IsA("CableInput") && widget.params == std::vector<std::string>{input})
                ++jacks;
        EXPECT_EQ(jacks, 1) << input;
    }
    const std::vector<std::string> sources = Layout().CableSources();
    EXPECT_EQ(sources.size(), 134u);
    for (const std::string& source : sources)
    {
        int jacks = 0;
        for (const ProbedWidget& widget : Layout().widgets)
            jacks += widget.IsA("CableOutput") && widget.cableSource == source ? 1 : 0;
        EXPECT_EQ(jacks, 1) << source;
    }
    for (const ProbedWidget& widget : Layout().widgets)
    {
        const bool jack = widget.IsA("CableInput") || widget.IsA("CableOutput");
        EXPECT_TRUE(!jack || widget.shown) << widget.name << " is on the Patch page";
    }
}

TEST_F(ProductEditor, ADragCutOffByClosingTheEditorEndsItsGestureOnce)
{
    ASSERT_TRUE(mSession->OpenEditor());
    juce::AudioProcessorParameter& cutoff = Param("Filter1_Cutoff");
    const auto count = [](const ParameterRecorder& recorder, const char* event) {
        return std::count(recorder.events.begin(), recorder.events.end(), event);
    };
    {
        ParameterRecorder recorder(cutoff);
        const juce::Point<int> from = At(Knob("Filter1_Cutoff"));
        mSession->Press(from);
        for (int step = 1; step <= 6; ++step)
            mSession->Hover(from + juce::Point<int>(0, 10 * step));
        ASSERT_TRUE(PumpUntil([&] { return count(recorder, "begin") == 1; }, kSettleMs)) << "the drag began";
        mSession->CloseEditor();
        mSession->Release();
        EXPECT_TRUE(PumpUntil([&] { return count(recorder, "end") >= 1; }, kSettleMs)) << "the close ends the gesture";
        EXPECT_EQ(count(recorder, "begin"), 1);
        EXPECT_EQ(count(recorder, "end"), 1) << "the host holds the parameter touched no longer";
        EXPECT_EQ(recorder.events.back(), "end");
    }
    // Open again, the knob's next drag is a whole gesture of its own.
    ASSERT_TRUE(mSession->OpenEditor());
    ParameterRecorder recorder(cutoff);
    const juce::Point<int> from = At(Knob("Filter1_Cutoff"));
    mSession->Drag(from, from + juce::Point<int>(0, -60));
    EXPECT_TRUE(GestureEnded(recorder)) << "the drag ends its gesture";
    EXPECT_EQ(count(recorder, "begin"), 1);
    EXPECT_EQ(count(recorder, "end"), 1);
}

TEST_F(ProductEditor, AKnobDragIsOneGestureShowsItsTextAndUndoesAndResets)
{
    ASSERT_TRUE(mSession->OpenEditor());
    LetTheHistorySettle();
    juce::AudioProcessorParameter& cutoff = Param("Filter1_Cutoff");
    const float before = cutoff.getValue();
    const ProbedWidget& knob = Knob("Filter1_Cutoff");
    const ProbedWidget& bar = Widget("Message Bar");

    // Hovering shows the parameter in the message bar.
    const auto barArea = bar.bounds;
    const auto quiet = mSession->Capture();
    mSession->Hover(At(knob));
    EXPECT_TRUE(PumpUntil(
        [&] {
            const auto shown = mSession->Capture();
            for (int y = barArea.getY(); y < barArea.getBottom(); ++y)
                for (int x = barArea.getX(); x < barArea.getRight(); ++x)
                    if (shown.At(x, y) != quiet.At(x, y))
                        return true;
            return false;
        },
        kSettleMs))
        << "the message bar shows the hovered knob";

    {
        ParameterRecorder recorder(cutoff);
        mSession->Drag(At(knob), At(knob) + juce::Point<int>(0, 60));
        ASSERT_TRUE(GestureEnded(recorder)) << "the drag ends its gesture";
        ASSERT_GE(recorder.events.size(), 3u);
        EXPECT_EQ(recorder.events.front(), "begin");
        EXPECT_EQ(recorder.events.back(), "end");
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "begin"), 1);
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "end"), 1);
    }
    const float dragged = cutoff.getValue();
    EXPECT_LT(dragged, before - 0.05f) << "a drag down lowers the cutoff";

    Pump(1200);
    mSession->Click(At(Widget("Undo Button")));
    EXPECT_TRUE(PumpUntil([&] { return std::abs(cutoff.getValue() - before) < 1e-4f; }, kSettleMs))
        << "undo gives back " << before << ", the value is " << cutoff.getValue();

    Pump(1200);
    mSession->Click(At(Widget("Redo Button")));
    EXPECT_TRUE(PumpUntil([&] { return std::abs(cutoff.getValue() - dragged) < 1e-4f; }, kSettleMs)) << "redo";

    mSession->DoubleClick(At(knob));
    EXPECT_TRUE(PumpUntil([&] { return std::abs(cutoff.getValue() - cutoff.getDefaultValue()) < 1e-4f; }, kSettleMs))
        << "double-click resets to the default";
}

TEST_F(ProductEditor, CablesPatchUnpatchUndoAndSurviveEveryPage)
{
    ASSERT_TRUE(mSession->OpenEditor());
    LetTheHistorySettle();
    const ProbedWidget& ramp = Output("Oscillator 1 Ramp");
    const ProbedWidget& filterInput = Jack("Filter1_AudioIn");

    mSession->Drag(At(ramp), At(filterInput));
    EXPECT_TRUE(PumpUntil([&] { return Text("Filter1_AudioIn") == "Oscillator 1 Ramp"; }, kSettleMs))
        << Text("Filter1_AudioIn");

    // Lifted from the input and dropped where no jack is, a while later:
    // the history joins the changes of one moment into one step.
    Pump(1200);
    const ProbedWidget& empty = Widget("Patch Page");
    const juce::Point<int> nowhere = mSession->ScreenBounds().getPosition() + empty.bounds.getBottomLeft() +
                                     juce::Point<int>(40, -20);
    mSession->Drag(At(filterInput), nowhere);
    EXPECT_TRUE(PumpUntil([&] { return Text("Filter1_AudioIn") == "None"; }, kSettleMs)) << Text("Filter1_AudioIn");

    Pump(1200);
    mSession->Click(At(Widget("Undo Button")));
    EXPECT_TRUE(PumpUntil([&] { return Text("Filter1_AudioIn") == "Oscillator 1 Ramp"; }, kSettleMs))
        << Text("Filter1_AudioIn");

    const std::map<std::string, float> cables = CableValues();
    const auto patchPicture = mSession->Capture();
    const juce::Image patchImage = ToImage(patchPicture);
    const long mostPixels = long(patchPicture.width) * patchPicture.height * 9 / 10;
    for (const char* page : {"Page Modulation Button", "Page Effects Button", "Page Patch Button"})
    {
        // Each page shows before the next click: the Patch page, back, is
        // the last switch done.
        const bool patch = std::string(page) == "Page Patch Button";
        const auto before = ToImage(mSession->Capture());
        mSession->Click(At(Widget(page)));
        EXPECT_TRUE(PumpUntil(
            [&] {
                const auto shown = mSession->Capture();
                return patch ? MatchingPixels(shown, patchImage, 8) >= mostPixels
                             : MatchingPixels(shown, before, 8) < mostPixels;
            },
            kSettleMs))
            << page << " shows its page";
        if (std::string(page) == "Page Modulation Button")
        {
            const auto shown = mSession->Capture();
            EXPECT_LT(MatchingPixels(shown, patchImage, 8), mostPixels) << "another page shows";
        }
    }
    EXPECT_EQ(CableValues(), cables) << "switching pages changes no cable";
}

TEST_F(ProductEditor, APatchMadeWithTheMouseSoundsThroughTheFilter)
{
    ASSERT_TRUE(mSession->OpenEditor());
    mSession->Drag(At(Output("Oscillator 1 Ramp")), At(Jack("Filter1_AudioIn")));
    mSession->Drag(At(Output("Filter 1")), At(Jack("Amp1_AudioIn")));
    ASSERT_TRUE(PumpUntil([&] { return Text("Amp1_AudioIn") == "Filter 1"; }, kSettleMs)) << Text("Amp1_AudioIn");
    ASSERT_EQ(Text("Filter1_AudioIn"), "Oscillator 1 Ramp");

    constexpr std::size_t kSettled = 64 * 200;
    const std::vector<float> open = mSession->Render(600, true);
    const float openLevel = Rms(open, kSettled);
    const float openBrightness = Brightness(open, kSettled);
    ASSERT_GT(openLevel, 1e-3f) << "the held note sounds through the filter";

    const ProbedWidget& cutoff = Knob("Filter1_Cutoff");
    mSession->Drag(At(cutoff), At(cutoff) + juce::Point<int>(0, 220), 20);
    ASSERT_TRUE(PumpUntil([&] { return Param("Filter1_Cutoff").getValue() < 0.3f; }, kSettleMs))
        << Text("Filter1_Cutoff");
    const std::vector<float> closed = mSession->Render(600, false);
    const float closedLevel = Rms(closed, kSettled);
    const float closedBrightness = Brightness(closed, kSettled);
    EXPECT_LT(closedBrightness, openBrightness * 0.5f) << "a lower cutoff takes the highs away";
    EXPECT_NE(closedLevel, openLevel);
    EXPECT_GT(closedLevel, 0.0f);
}

/** Lines for a failure message. */
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

/** The cables as "input <- source" lines. */
std::vector<std::string> Listed(const NamedCables& cables)
{
    std::vector<std::string> lines;
    for (const auto& [input, source] : cables)
        lines.push_back(input + " <- " + source);
    return lines;
}

TEST_F(ProductEditor, ASavedProjectComesBackWholeInANewInstanceAndEditor)
{
    ASSERT_TRUE(mSession->OpenEditor());
    // Twenty knobs moved and ten cables patched with the mouse.
    int moved = 0;
    for (const ProbedWidget& widget : Layout().widgets)
    {
        if (moved == 20 || !widget.IsA("SoftKnob") || !widget.shown || widget.bounds.getY() < 60 ||
            widget.params.empty())
            continue;
        const int dy = moved % 2 == 0 ? 40 : -40;
        // The knob puts the pointer back where it was pressed when it sees
        // the release, then ends its host gesture: the next gesture waits
        // for that end, or a late put-back would move its press or drop.
        ParameterRecorder gesture(Param(widget.params.at(0)));
        mSession->Drag(At(widget), At(widget) + juce::Point<int>(0, dy), 6);
        EXPECT_TRUE(PumpUntil(
            [&] { return std::find(gesture.events.begin(), gesture.events.end(), "end") != gesture.events.end(); },
            kSettleMs))
            << widget.name << " ends its gesture";
        ++moved;
    }
    const std::vector<std::string> sources = Layout().CableSources();
    const std::vector<std::string> inputs = Layout().CableInputs();
    NamedCables patched;
    for (std::size_t k = 0; k < 10; ++k)
    {
        const std::string& source = sources[(k * 13 + 5) % sources.size()];
        const std::string& input = inputs[(k * 19 + 3) % inputs.size()];
        mSession->Drag(At(Output(source)), At(Jack(input)));
        EXPECT_TRUE(PumpUntil([&] { return Text(input) == source; }, kSettleMs)) << input << " <- " << source;
        patched[input] = source;
    }
    const std::map<std::string, float> values = InstrumentValues(Layout(), *mSession);
    const NamedCables named = CablesNamed(Layout(), *mSession);
    for (const auto& [input, source] : patched)
    {
        ASSERT_EQ(named.count(input), 1u) << input;
        EXPECT_EQ(named.at(input), source) << input;
    }
    juce::MemoryBlock state;
    mSession->Plugin().getStateInformation(state);
    mSession.reset();

    EditorSession restored(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(restored.IsReady());
    restored.Plugin().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(InstrumentValues(Layout(), restored), values);
    EXPECT_EQ(CablesNamed(Layout(), restored), named);
    ASSERT_TRUE(restored.OpenEditor());

    // An editor built over the project draws those cables and no other, each
    // from its output to its input.
    const Corvane::Test::TempFolder folder;
    const std::string saved = folder.WriteFile("project.state", ComponentState(state));
    const std::vector<std::string> differences =
        CableDifferences(named, ProbeCables(TRELLION_PLUGIN_BUNDLE, saved, false));
    EXPECT_TRUE(differences.empty()) << Joined(differences);

    // The comparison sees one cable gone.
    const std::string& input = patched.begin()->first;
    const ProbedParameter* parameter = Layout().Parameter(input);
    ASSERT_NE(parameter, nullptr);
    const auto none = std::find(parameter->items.begin(), parameter->items.end(), "None");
    ASSERT_NE(none, parameter->items.end()) << input;
    const float noneValue =
        static_cast<float>(none - parameter->items.begin()) / static_cast<float>(parameter->items.size() - 1);
    juce::AudioProcessorParameter* cable = restored.Param(parameter->displayName);
    ASSERT_NE(cable, nullptr) << input;
    cable->setValueNotifyingHost(noneValue);
    ASSERT_TRUE(PumpUntil([&] { return cable->getCurrentValueAsText() == "None"; }, kSettleMs))
        << cable->getCurrentValueAsText();
    juce::MemoryBlock unpatched;
    restored.Plugin().getStateInformation(unpatched);
    const std::string lesser = folder.WriteFile("unpatched.state", ComponentState(unpatched));
    EXPECT_EQ(CableDifferences(named, ProbeCables(TRELLION_PLUGIN_BUNDLE, lesser, false)),
              std::vector<std::string>{input + " <- " + patched.begin()->second + " is not drawn"});
}

TEST_F(ProductEditor, EachFactoryPresetDrawsItsOwnCables)
{
    // A preset loaded under an open editor draws the cables its parameters
    // name, each from its output to its input, and no other.
    const fs::path bank = fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3/Factory/Essentials";
    int presets = 0;
    for (const auto& entry : fs::directory_iterator(bank))
    {
        SCOPED_TRACE(entry.path().filename().string());
        ++presets;
        const std::size_t logged = PluginLogLines().size();
        ASSERT_TRUE(mSession->LoadPresetFile(entry.path().string()));
        const NamedCables atOnce = CablesNamed(Layout(), *mSession);
        const DrawnCables drawn = ProbeCables(TRELLION_PLUGIN_BUNDLE, entry.path().string(), true);
        EXPECT_FALSE(drawn.cables.empty()) << "every factory preset patches";
        // The host sees the preset once the instance has taken it.
        const bool agree = PumpUntil(
            [&] { return CableDifferences(CablesNamed(Layout(), *mSession), drawn).empty(); }, kSettleMs);
        EXPECT_TRUE(agree) << Joined(CableDifferences(CablesNamed(Layout(), *mSession), drawn));
        if (!agree)
        {
            // What each side showed, for a failure that only a loaded
            // machine gives.
            const std::vector<std::string> lines = PluginLogLines();
            ADD_FAILURE() << "the host named at once:" << Joined(Listed(atOnce)) << "\nthe host names now:"
                          << Joined(Listed(CablesNamed(Layout(), *mSession))) << "\nthe probe drew:"
                          << Joined(Listed(drawn.cables)) << "\nthe probe wrote: " << drawn.errors
                          << "\nthe instance logged:"
                          << Joined(std::vector<std::string>(lines.begin() + static_cast<long>(std::min(logged, lines.size())),
                                                             lines.end()));
        }
    }
    EXPECT_EQ(presets, 13);
}

/** Compares the editor with its reference picture (data/product/<name>.png),
    which TRELLION_WRITE_EDITOR_REFERENCE=1 writes instead. */
void ExpectPicture(EditorSession& session, const std::string& name, juce::Rectangle<int> size)
{
    // The pointer rests where nothing reacts to it (the Patch page's empty
    // bottom left).
    session.Hover(session.ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
    EXPECT_EQ(session.ScreenBounds().getWidth(), size.getWidth()) << name;
    EXPECT_EQ(session.ScreenBounds().getHeight(), size.getHeight()) << name;
    const juce::File reference(juce::String(TRELLION_EDITOR_PICTURES) + "/" + name + ".png");
    if (std::getenv("TRELLION_WRITE_EDITOR_REFERENCE") != nullptr)
    {
        // Moving cables come to rest before the picture is taken.
        bool still = false;
        const auto settled = StillCapture(session, {0, 0, size.getWidth(), size.getHeight()}, still, kSettleMs);
        ASSERT_TRUE(still) << name << " holds still";
        reference.getParentDirectory().createDirectory();
        reference.deleteFile();
        juce::FileOutputStream out(reference);
        juce::PNGImageFormat().writeImageToStream(ToImage(settled), out);
    }
    const juce::Image expected = juce::ImageFileFormat::loadFrom(reference);
    ASSERT_TRUE(expected.isValid()) << reference.getFullPathName();
    // The page is drawn, and its moving cables come to rest, at no fixed time.
    Corvane::Test::CapturedPixels shown;
    long matching = 0;
    PumpUntil(
        [&] {
            shown = session.Capture();
            matching = MatchingPixels(shown, expected, 8);
            return matching * 100 >= 99L * shown.width * shown.height;
        },
        kSettleMs);
    EXPECT_GE(matching * 100, 99L * shown.width * shown.height) << name << ": " << matching << " pixels alike";
}

/** How the editor is asked to draw (TRELLION_EDITOR_RENDERING; null: the
    product's own choice, software painting on this renderer). */
struct PictureRendering
{
    const char* name;
    const char* policy;
};

std::ostream& operator<<(std::ostream& out, const PictureRendering& rendering)
{
    return out << rendering.name;
}

class ProductEditorPictures : public ProductEditor, public ::testing::WithParamInterface<PictureRendering>
{
};

// Users with a hardware driver see the pages through the OpenGL context,
// the others painted in software: both draw the reference pictures.
TEST_P(ProductEditorPictures, EachPageAndSizeLooksAsItsReferencePicture)
{
    const ScopedVariable policy("TRELLION_EDITOR_RENDERING", GetParam().policy);
    ASSERT_TRUE(mSession->OpenEditor());
    const IEditorStatistics::Rendering expected =
        GetParam().policy != nullptr ? IEditorStatistics::kOpenGL : IEditorStatistics::kSoftwareChosen;
    ASSERT_TRUE(PumpUntil([&] { return mSession->Statistics()->GetRendering() == expected; }, kSettleMs))
        << GetParam().name << ": " << mSession->Statistics()->GetRendering();
    ExpectPicture(*mSession, "patch-100", {1280, 880});
    mSession->Click(At(Widget("Page Modulation Button")));
    ExpectPicture(*mSession, "modulation-100", {1280, 880});
    mSession->Click(At(Widget("Page Effects Button")));
    ExpectPicture(*mSession, "effects-100", {1280, 880});
    // The Presets page's list fills from the database on a worker, at no
    // fixed time: its rows are checked by the browser's own test.
    mSession->Click(At(Widget("Page MIDI Button")));
    ExpectPicture(*mSession, "midi-100", {1280, 880});
    mSession->Click(At(Widget("Page Perform Button")));
    ExpectPicture(*mSession, "perform-100", {1280, 880});
    mSession->Click(At(Widget("Page Patch Button")));

    // The size buttons step through the resolutions of "GUI Size".
    const struct
    {
        const char* name;
        const char* button;
        int clicks;
        juce::Rectangle<int> bounds;
    } sizes[] = {{"patch-75", "Zoom Out Button", 1, {960, 660}}, {"patch-150", "Zoom In Button", 3, {1920, 1320}}};
    for (const auto& step : sizes)
    {
        for (int i = 0; i < step.clicks; ++i)
        {
            // Each click waits for the editor of the size before it.
            const int width = mSession->ScreenBounds().getWidth();
            const float scale = static_cast<float>(width) / 1280.0f;
            mSession->Click(mSession->ScreenBounds().getPosition() +
                            (Widget(step.button).bounds.getCentre().toFloat() * scale).roundToInt());
            EXPECT_TRUE(PumpUntil([&] { return mSession->ScreenBounds().getWidth() != width; }, kSettleMs))
                << step.name << " click " << i;
            // The window grows first; the editor lays its widgets out at the
            // new size after it, so the next click waits for that too: a
            // frame drawn at the new size, and its picture holding still.
            const std::int64_t frames = mSession->FramesDrawn();
            EXPECT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > frames; }, kSettleMs))
                << step.name << " click " << i << " draws the new size";
            bool still = false;
            StillCapture(*mSession, mSession->ScreenBounds().withZeroOrigin(), still, kSettleMs);
            EXPECT_TRUE(still) << step.name << " click " << i << " lays the editor out";
        }
        EXPECT_TRUE(PumpUntil([&] { return mSession->ScreenBounds().getWidth() == step.bounds.getWidth(); }, kSettleMs))
            << step.name << ": " << mSession->ScreenBounds().toString();
        ExpectPicture(*mSession, step.name, step.bounds);
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, ProductEditorPictures,
                         ::testing::Values(PictureRendering{"InSoftware", nullptr},
                                           PictureRendering{"ThroughTheContext", "opengl"}),
                         [](const ::testing::TestParamInfo<PictureRendering>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Corvane::Tools::Test
