// The product's editor at rest through the built bundle in JUCE's VST3
// hosting, its frames counted by the editor's own frame counter: wherever
// the pointer rests it draws nothing once a change has been drawn, also
// while the host processes silence, a host's value draws a frame or two,
// automated knobs draw only their own areas, held notes animate the scope
// and meters, and a page switch, a resize and an exposure each draw and
// then rest. The frames a second each costs are the idle benchmark's. A second editor of the
// process makes no context only to learn the renderer again.
// Each case runs with the context the editor keeps on Mesa's software
// rasteriser (it paints in software) and with the context kept, as a
// hardware driver's is. The idle benchmark refuses to measure an editor
// without a context.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TourPreferences.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
using Corvane::WrapperLib::IEditorStatistics;

// A change is drawn once the editor drew nothing for this long: the frames
// of a hover, of a popup coming up and of the cables settling come closer.
constexpr int kRestQuietMs = 1000;
// The longest wait for the editor to come to rest or to show a change; it
// ends as soon as it does, so it only matters on a loaded machine.
constexpr int kRestLimitMs = 15000;
constexpr int kRestWindowMs = 3000;

/** Runs the loop until the editor drew no frame for kRestQuietMs: what a change
    asks for has been drawn. False when it never rests within kRestLimitMs. */
bool ComesToRest(EditorSession& session)
{
    const double limit = juce::Time::getMillisecondCounterHiRes() + kRestLimitMs;
    std::int64_t frames = session.FramesDrawn();
    double quietSince = juce::Time::getMillisecondCounterHiRes();
    while (juce::Time::getMillisecondCounterHiRes() < limit)
    {
        Pump(50);
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (session.FramesDrawn() != frames)
        {
            frames = session.FramesDrawn();
            quietSince = now;
        }
        else if (now - quietSince >= kRestQuietMs)
            return true;
    }
    return false;
}

/** The frames drawn while the loop runs for the time. */
std::int64_t FramesOver(EditorSession& session, int milliseconds)
{
    const std::int64_t before = session.FramesDrawn();
    Pump(milliseconds);
    return session.FramesDrawn() - before;
}

/** A window of one colour, which the screen shows wherever it lies. */
class RestCover : public juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::magenta); }
};

/** How the editor is asked to draw (TRELLION_EDITOR_RENDERING). */
struct Rendering
{
    const char* name;
    /** Null: the product's own choice. */
    const char* policy;
    IEditorStatistics::Rendering expected;
};

std::ostream& operator<<(std::ostream& out, const Rendering& rendering)
{
    return out << rendering.name;
}

const Rendering kRenderings[] = {
    // Mesa's software rasteriser serves the virtual X server's GLX: the
    // editor learns it from its context and paints in software.
    {"AsOnThisRenderer", nullptr, IEditorStatistics::kSoftwareChosen},
    // As with a hardware driver: every frame through the context.
    {"ThroughTheContext", "opengl", IEditorStatistics::kOpenGL},
};

class ProductEditorRest : public ::testing::TestWithParam<Rendering>
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override { ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors; }

    /** A new instance with its editor open, drawn as the case asks. */
    void Open(Tours tours = Tours::kOffered)
    {
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE, tours);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_NE(mSession->Statistics(), nullptr) << "the instance tells what its editor drew";
        ASSERT_TRUE(mSession->OpenEditor());
        ASSERT_TRUE(PumpUntil([&] { return mSession->Statistics()->GetRendering() == GetParam().expected; }, kRestLimitMs))
            << "the editor's context was made and the editor draws " << GetParam().name << ": "
            << mSession->Statistics()->GetRendering();
        char renderer[256] = {};
        mSession->Statistics()->GetRenderer(renderer, sizeof renderer);
        EXPECT_NE(std::string(renderer), "") << "the context reported its renderer";
    }
    void TearDown() override { mSession.reset(); }

    /** Where the probe put a widget in the editor; empty, the case failing,
        when it has none of that name. */
    juce::Rectangle<int> Area(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << "the probe finds " << name;
        return widget != nullptr ? widget->bounds : juce::Rectangle<int>();
    }
    juce::Point<int> At(const std::string& name) const
    {
        return mSession->ScreenBounds().getPosition() + Area(name).getCentre();
    }
    /** The pointer off the editor, where nothing of it reacts. */
    juce::Point<int> Off() const { return mSession->ScreenBounds().getBottomRight() + juce::Point<int>(60, 60); }

    /** A note played until the editor draws it, released, then silence
        until the editor rests: the scope's line is flat and the meters have
        fallen. */
    void PlayANoteThenSilence()
    {
        {
            const std::int64_t before = mSession->FramesDrawn();
            const HostAudioThread audio(*mSession, 1);
            ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > before; }, kRestLimitMs))
                << "the note draws";
        }
        const HostAudioThread silence(*mSession, 0);
        ASSERT_TRUE(ComesToRest(*mSession)) << "the meters fall in the silence";
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
    const ScopedVariable mPolicy{"TRELLION_EDITOR_RENDERING", GetParam().policy};
};

std::unique_ptr<ProbedLayout> ProductEditorRest::sLayout;

TEST_P(ProductEditorRest, WhereverThePointerRestsNoFrameIsDrawn)
{
    Open();
    PlayANoteThenSilence();
    mSession->Hover(Off());
    ASSERT_TRUE(ComesToRest(*mSession)) << "the silent editor comes to rest";
    EXPECT_EQ(FramesOver(*mSession, kRestWindowMs), 0) << "the pointer off the editor";

    // A knob, a combo box, top-bar buttons, page tabs, a jack's TRIG input
    // and the bare background.
    for (const char* name : {"Osc1_FineTune", "Filter1_Type", "Toolbar_Preset_Next", "Help Button",
                             "Page Patch Button", "Page Modulation Button", "Patch In 150", "Backdrop"})
    {
        const std::int64_t before = mSession->FramesDrawn();
        mSession->Hover(At(name));
        ASSERT_TRUE(ComesToRest(*mSession)) << "the pointer on " << name << ": the editor never rests";
        if (std::string(name) != "Backdrop")
        {
            EXPECT_GT(mSession->FramesDrawn(), before) << name << " shows the pointer on it";
        }
        EXPECT_EQ(FramesOver(*mSession, kRestWindowMs), 0) << "the pointer resting on " << name;
    }
}

TEST_P(ProductEditorRest, WhileTheHostProcessesSilenceNoFrameIsDrawnAtRest)
{
    Open();
    PlayANoteThenSilence();
    // Silent blocks in real time: the streams of the scope, the meters and
    // the follower displays get values that change nothing they show.
    const HostAudioThread silence(*mSession, 0);
    for (const char* name : {"", "Osc1_FineTune", "Output Scope", "Backdrop"})
    {
        mSession->Hover(std::string(name).empty() ? Off() : At(name));
        ASSERT_TRUE(ComesToRest(*mSession)) << "the pointer on '" << name << "': the editor never rests";
        EXPECT_EQ(FramesOver(*mSession, kRestWindowMs), 0) << "the pointer resting on '" << name << "'";
    }
}

/** Host automation on the message thread: every 10 ms each parameter gets
    a new value, as a host's lane sends 100 values a second. */
class Automation : private juce::Timer
{
public:
    explicit Automation(std::vector<juce::AudioProcessorParameter*> parameters) : mParameters(std::move(parameters))
    {
        startTimer(10);
    }
    ~Automation() override { stopTimer(); }
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;
    int Steps() const { return mSteps; }

private:
    void timerCallback() override
    {
        const float phase = static_cast<float>(++mSteps % 100) / 100.0f;
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            mParameters[i]->setValue(i % 2 == 0 ? 0.25f + 0.5f * phase : 0.75f - 0.5f * phase);
    }

    std::vector<juce::AudioProcessorParameter*> mParameters;
    int mSteps = 0;
};

// A knob automated at 100 values a second over the host's silent blocks
// draws; two knobs far apart, each frame repaints the two knobs, not the
// editor between them. The frames a second they cost are measured by the
// idle benchmark (its automated window), not on a loaded test machine.
TEST_P(ProductEditorRest, AutomatedKnobsDrawOnlyTheirOwnAreas)
{
    Open();
    const ProbedWidget* first = sLayout->Find("Osc1_FineTune");
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->params.empty());
    const ProbedWidget* far = nullptr;
    for (const ProbedWidget& widget : sLayout->widgets)
        if (widget.shown && widget.type == first->type && widget.params.size() == 1 &&
            widget.bounds.getCentre().getDistanceFrom(first->bounds.getCentre()) >
                (far != nullptr ? far->bounds.getCentre().getDistanceFrom(first->bounds.getCentre()) : 0))
            far = &widget;
    ASSERT_NE(far, nullptr);
    juce::AudioProcessorParameter& a = HostParam(*sLayout, *mSession, first->params.front());
    juce::AudioProcessorParameter& b = HostParam(*sLayout, *mSession, far->params.front());
    mSession->Hover(Off());
    const HostAudioThread silence(*mSession, 0);
    ASSERT_TRUE(ComesToRest(*mSession));

    {
        const Automation automation({&a});
        const std::int64_t before = mSession->FramesDrawn();
        EXPECT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > before && automation.Steps() > 1; }, kRestLimitMs))
            << "the knob follows the automation";
    }
    ASSERT_TRUE(ComesToRest(*mSession));

    ASSERT_NE(mSession->RepaintStatistics(), nullptr) << "the instance tells what its editor repainted";
    const Automation automation({&a, &b});
    // Counted from the first frame the automation drew, over as many frames
    // as a second at the cap holds.
    const std::int64_t rested = mSession->FramesDrawn();
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > rested; }, kRestLimitMs)) << "the knobs follow the automation";
    const std::int64_t framesBefore = mSession->FramesDrawn();
    const std::int64_t pixelsBefore = mSession->RepaintStatistics()->GetRepaintedPixels();
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() - framesBefore >= 30; }, kRestLimitMs))
        << "30 frames of the automation";
    const std::int64_t frames = mSession->FramesDrawn() - framesBefore;
    const std::int64_t pixels = mSession->RepaintStatistics()->GetRepaintedPixels() - pixelsBefore;
    const auto area = [](juce::Rectangle<int> r) { return static_cast<std::int64_t>(r.getWidth()) * r.getHeight(); };
    const std::int64_t own = area(first->bounds) + area(far->bounds);
    const std::int64_t between = area(first->bounds.getUnion(far->bounds));
    // Through a context a renderer woken between the two repaints of a tick
    // draws a second frame of it now and then (the tick after it is held);
    // the pixels are the tick's.
    EXPECT_LE(pixels, 4 * own * frames) << "the frames repaint the two knobs (" << own << " pixels each time, "
                                         << frames << " frames)";
    EXPECT_LT(pixels / frames, between / 2) << "not the " << between << " pixels between them";
}

TEST_P(ProductEditorRest, AfterTheWelcomeIsAnsweredNoFrameIsDrawnUnderThePointer)
{
    // A new user's home: the welcome popup comes up.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::remove(Corvane::Test::PreferencesFile(data != nullptr ? data : "", "trellion_plugin"));
    const ProbedLayout welcome = ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", 0, {}, false, "none");
    ASSERT_TRUE(welcome.ok) << welcome.errors;
    const ProbedWidget* no = welcome.Find("First Start MessagePopup Buttons 2");
    ASSERT_NE(no, nullptr);
    ASSERT_EQ(no->text, "No");
    Open(Tours::kAsInTheHome);
    ASSERT_TRUE(ComesToRest(*mSession)) << "the popup comes up and rests";

    // The pointer stays where the button was, over the control beneath it.
    mSession->Click(mSession->ScreenCentre(*no));
    ASSERT_TRUE(ComesToRest(*mSession));
    EXPECT_EQ(FramesOver(*mSession, kRestWindowMs), 0) << "the popup answered, the pointer where its button was";
}

TEST_P(ProductEditorRest, AHostValueDrawsAFrameOrTwoThenTheEditorRests)
{
    Open();
    juce::AudioProcessorParameter* fine = mSession->Param("Oscillator 1 Fine Tune");
    ASSERT_NE(fine, nullptr);
    const juce::Rectangle<int> knob = Area("Osc1_FineTune");
    mSession->Hover(Off());
    ASSERT_TRUE(ComesToRest(*mSession));
    const Corvane::Test::CapturedPixels before = mSession->Capture();

    const float old = fine->getValue();
    const std::int64_t framesBefore = mSession->FramesDrawn();
    fine->setValueNotifyingHost(old < 0.5f ? 0.9f : 0.1f);
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > framesBefore; }, kRestLimitMs)) << "the value draws";
    ASSERT_TRUE(ComesToRest(*mSession));
    const std::int64_t drawn = mSession->FramesDrawn() - framesBefore;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3) << "one value, a frame or two";
    EXPECT_EQ(FramesOver(*mSession, kRestWindowMs), 0) << "then the editor rests";
    EXPECT_LT(AreaAlike(before, mSession->Capture(), knob), 0.9) << "the knob shows the new value";

    fine->setValueNotifyingHost(old);
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(before, mSession->Capture(), knob) > 0.99; }, kRestLimitMs))
        << "and the old one again";
}

// The frames a second held notes cost are measured by the idle benchmark
// (its held-notes window), not on a loaded test machine.
TEST_P(ProductEditorRest, HeldNotesAnimateTheScopeAndMeters)
{
    Open();
    PlayANoteThenSilence();
    mSession->Hover(Off());
    ASSERT_TRUE(ComesToRest(*mSession));
    const Corvane::Test::CapturedPixels silent = mSession->Capture();

    const std::int64_t rested = mSession->FramesDrawn();
    const HostAudioThread audio(*mSession, 16);
    EXPECT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > rested; }, kRestLimitMs))
        << "the notes animate the editor";
    for (const char* name : {"Output Scope", "Output Meter Left", "Output Meter Right"})
        EXPECT_TRUE(PumpUntil([&] { return AreaAlike(silent, mSession->Capture(), Area(name)) < 0.95; }, kRestLimitMs))
            << name << " moves";
}

TEST_P(ProductEditorRest, APageSwitchAResizeAndAnExposureEachDrawThenTheEditorRests)
{
    Open();
    mSession->Hover(Off());
    ASSERT_TRUE(ComesToRest(*mSession));
    const struct Change
    {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a page switch", [&] { mSession->Click(At("Page Modulation Button")); }},
        {"a resize",
         [&] {
             const int width = mSession->ScreenBounds().getWidth();
             mSession->Click(At("Zoom In Button"));
             EXPECT_TRUE(PumpUntil([&] { return mSession->ScreenBounds().getWidth() > width; }, kRestLimitMs));
         }},
        {"an exposure",
         [&] {
             // A window over the editor, then gone: the X server asks the
             // editor's window to draw what it uncovers.
             RestCover cover;
             cover.setOpaque(true);
             cover.setBounds(mSession->ScreenBounds().withSizeKeepingCentre(400, 300));
             const Corvane::Test::CapturedPixels uncovered = mSession->Capture();
             cover.addToDesktop(0);
             cover.setVisible(true);
             const juce::Rectangle<int> under =
                 cover.getBounds().translated(-mSession->ScreenBounds().getX(), -mSession->ScreenBounds().getY());
             EXPECT_TRUE(PumpUntil([&] { return AreaAlike(uncovered, mSession->Capture(), under) < 0.5; }, kRestLimitMs))
                 << "the window covers the editor";
             cover.removeFromDesktop();
         }},
    };
    for (const Change& change : changes)
    {
        const std::int64_t before = mSession->FramesDrawn();
        change.make();
        mSession->Hover(Off());
        EXPECT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > before; }, kRestLimitMs)) << change.what << " draws";
        ASSERT_TRUE(ComesToRest(*mSession)) << "after " << change.what;
        EXPECT_EQ(FramesOver(*mSession, 2000), 0) << "after " << change.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawn, ProductEditorRest, ::testing::ValuesIn(kRenderings),
                         [](const ::testing::TestParamInfo<Rendering>& info) { return std::string(info.param.name); });

// The first editor of the process made a context to learn the renderer (or
// an earlier case did); a second instance's editor chooses by it at once.
TEST(ProductEditorRenderer, ASecondEditorOfTheProcessMakesNoContextToLearnTheRenderer)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI library;
    const ScopedVariable policy("TRELLION_EDITOR_RENDERING", nullptr);
    std::int32_t probes = 0;
    {
        EditorSession first(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(first.IsReady());
        ASSERT_NE(first.ProcessStatistics(), nullptr) << "the instance tells what the process's editors learned";
        ASSERT_TRUE(first.OpenEditor(0));
        ASSERT_TRUE(PumpUntil([&] { return first.Statistics()->GetRendering() == IEditorStatistics::kSoftwareChosen; },
                              kRestLimitMs));
        probes = first.ProcessStatistics()->GetRendererProbes();
        EXPECT_GE(probes, 1);
    }
    EditorSession second(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(second.IsReady());
    ASSERT_TRUE(second.OpenEditor(0));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return second.Statistics()->GetRendering() == IEditorStatistics::kSoftwareChosen &&
                   second.FramesDrawn() > 0;
        },
        kRestLimitMs));
    EXPECT_EQ(second.ProcessStatistics()->GetRendererProbes(), probes) << "no context made to learn it again";
    char renderer[256] = {};
    second.Statistics()->GetRenderer(renderer, sizeof renderer);
    EXPECT_NE(std::string(renderer), "") << "the renderer the first editor learned";
}

#ifdef TRELLION_IDLE_BENCHMARK
TEST(ProductIdleBenchmark, WithoutAnOpenGLContextItReportsAnErrorNotAFigure)
{
    // The editor refuses to make a context, as the build without OpenGL.
    const std::string command = std::string("TRELLION_EDITOR_RENDERING=none TRELLION_IDLE_WINDOW_MS=200 '") +
                                TRELLION_IDLE_BENCHMARK + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    ::pclose(pipe);
    EXPECT_NE(output.find("made no OpenGL context"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR OCCURRED"), std::string::npos) << output;
    EXPECT_EQ(output.find("_percent="), std::string::npos) << "no figure: " << output;
    EXPECT_EQ(output.find("_fps="), std::string::npos) << output;
}
#endif

} // namespace
} // namespace Corvane::Tools::Test
