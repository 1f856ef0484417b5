// The top bar's output scope and level meters and the panels' displays
// through the built bundle in JUCE's VST3 hosting, as the X server shows
// them: a played note moves the meters and draws the scope; a filter's
// response follows the cutoff the host sets, the formant filter's its vowel
// and its bands' knobs, a follower's trace moves while a note plays and
// comes back to rest after, and the resonator bank's view takes its bands'
// gains. What they cost idle:
// benchmarks/ProductIdleBenchmarks.cpp.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kMeterSettleMs = 20000;
// Above the top bar the preset's name and the meters may differ.
constexpr int kMeterTopBarHeight = 40;
// The meters' bar: the modulation accent of the colour roles.
constexpr std::uint32_t kMeterBar = 0xFF79D36Au;

/** Pixels of the widget's area within a few steps of the colour. */
long PixelsOf(const Corvane::Test::CapturedPixels& shown, const ProbedWidget& widget, std::uint32_t colour)
{
    long count = 0;
    const juce::Rectangle<int> area = widget.bounds.getIntersection({0, 0, shown.width, shown.height});
    const juce::Colour wanted(colour);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            if (std::abs(c.getRed() - wanted.getRed()) <= 24 && std::abs(c.getGreen() - wanted.getGreen()) <= 24 &&
                std::abs(c.getBlue() - wanted.getBlue()) <= 24)
                ++count;
        }
    return count;
}

/** The rows of the widget's area the trace passes through: the line is
    one pixel wide and smoothed, so a pixel counts when it is well on the way
    from the background to the trace's green. Silence is a flat line. */
int TracedRows(const Corvane::Test::CapturedPixels& shown, const ProbedWidget& widget)
{
    int rows = 0;
    const juce::Rectangle<int> area = widget.bounds.getIntersection({0, 0, shown.width, shown.height});
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            if (c.getGreen() - c.getRed() > 60)
            {
                ++rows;
                break;
            }
        }
    return rows;
}

/** Whether the editor's first frames are on the screen: a frame drawn and
    the Patch page below the top bar as its reference picture (within 8 per
    channel for 99 % of the pixels). */
bool MeterEditorShown(EditorSession& session)
{
    if (session.FramesDrawn() <= 0)
        return false;
    static const juce::Image expected = juce::ImageFileFormat::loadFrom(
        juce::File(juce::String(TRELLION_EDITOR_PICTURES) + "/patch-100.png"));
    const Corvane::Test::CapturedPixels shown = session.Capture();
    if (!expected.isValid() || expected.getWidth() != shown.width || expected.getHeight() != shown.height)
        return false;
    long alike = 0;
    for (int y = kMeterTopBarHeight; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
        {
            const juce::Colour p(shown.At(x, y));
            const juce::Colour q = expected.getPixelAt(x, y);
            alike += std::abs(p.getRed() - q.getRed()) <= 8 && std::abs(p.getGreen() - q.getGreen()) <= 8 &&
                             std::abs(p.getBlue() - q.getBlue()) <= 8
                         ? 1
                         : 0;
        }
    return alike >= static_cast<long>(0.99 * shown.width * (shown.height - kMeterTopBarHeight));
}

/** The editor's picture once an area of it holds still. */
Corvane::Test::CapturedPixels MeterStillCapture(EditorSession& session, juce::Rectangle<int> area, int limitMs)
{
    bool held = false;
    Corvane::Test::CapturedPixels last = StillCapture(session, area, held, limitMs);
    EXPECT_TRUE(held) << "the area holds still";
    return last;
}

class ProductMeters : public ::testing::Test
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
        ASSERT_TRUE(mSession->OpenEditor(0));
    }
    void TearDown() override { mSession.reset(); }

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductMeters::sLayout;

TEST_F(ProductMeters, APlayedNoteMovesTheMetersAndDrawsTheScope)
{
    const ProbedWidget& scope = Widget("Output Scope");
    const ProbedWidget& left = Widget("Output Meter Left");
    const ProbedWidget& right = Widget("Output Meter Right");
    ASSERT_TRUE(scope.shown && left.shown && right.shown);
    ASSERT_TRUE(PumpUntil([&] { return MeterEditorShown(*mSession); }, kMeterSettleMs)) << "the editor is drawn";
    const Corvane::Test::CapturedPixels idle = mSession->Capture();
    EXPECT_EQ(PixelsOf(idle, left, kMeterBar), 0) << "silence shows no level";
    EXPECT_EQ(PixelsOf(idle, right, kMeterBar), 0);
    EXPECT_LE(TracedRows(idle, scope), 2) << "and the scope a flat line";

    // A host playing in time: about 27 ms of audio, then the editor's turn.
    bool first = true;
    const bool shown = PumpUntil(
        [&] {
            mSession->Render(20, first);
            first = false;
            const Corvane::Test::CapturedPixels playing = mSession->Capture();
            return PixelsOf(playing, left, kMeterBar) > 0 && PixelsOf(playing, right, kMeterBar) > 0 &&
                   TracedRows(playing, scope) > 4;
        },
        kMeterSettleMs);
    const Corvane::Test::CapturedPixels last = mSession->Capture();
    EXPECT_TRUE(shown) << "the meters move and the scope draws a wave: left "
                       << PixelsOf(last, left, kMeterBar) << ", right " << PixelsOf(last, right, kMeterBar)
                       << " pixels, scope " << TracedRows(last, scope) << " rows";
}

constexpr int kDisplaySettleMs = 20000;
// The accents the displays draw in (the GUI's colour roles).
const juce::Colour kFilterAccent(0xFF4DB2ECu);
const juce::Colour kEffectsAccent(0xFFD86EC8u);

bool NearAccent(juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

/** The column of an area where pixels of the colour reach highest (the
    curve's peak), or none. */
std::optional<int> PeakColumn(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area, juce::Colour colour)
{
    std::optional<int> column;
    int top = area.getBottom();
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < top; ++y)
            if (NearAccent(juce::Colour(shown.At(x, y)), colour, 40))
            {
                top = y;
                column = x;
                break;
            }
    return column;
}

/** The lowest row of an area holding the colour, or none. */
std::optional<int> LowestRow(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getBottom() - 1; y >= area.getY(); --y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (NearAccent(juce::Colour(shown.At(x, y)), colour, 48))
                return y;
    return std::nullopt;
}

/** The meters' session with the host's values and notes to drive the
    panels' displays. */
class ProductDisplays : public ProductMeters
{
protected:
    void SetUp() override
    {
        ProductMeters::SetUp();
        // The editor's first frames drawn before the host changes anything.
        ASSERT_TRUE(PumpUntil([&] { return MeterEditorShown(*mSession); }, kMeterSettleMs)) << "the editor is drawn";
    }
    juce::AudioProcessorParameter& Param(const std::string& name) const { return HostParam(*sLayout, *mSession, name); }
    /** A list parameter set to one of its values, by its text. */
    void Choose(const std::string& name, const std::string& item)
    {
        const ProbedParameter* parameter = sLayout->Parameter(name);
        ASSERT_NE(parameter, nullptr) << name;
        const auto found = std::find(parameter->items.begin(), parameter->items.end(), item);
        ASSERT_NE(found, parameter->items.end()) << name << ": " << item;
        const auto index = static_cast<float>(found - parameter->items.begin());
        Param(name).setValueNotifyingHost(index / static_cast<float>(parameter->items.size() - 1));
    }
    /** The host sets a value; the editor draws it (the screens redraw
        asynchronously), so the area is taken once it changed and holds
        still. */
    Corvane::Test::CapturedPixels SetAndCapture(const std::string& name, float value, juce::Rectangle<int> area)
    {
        const Corvane::Test::CapturedPixels before = mSession->Capture();
        juce::AudioProcessorParameter& parameter = Param(name);
        if (parameter.getValue() == value)
            return before;
        parameter.setValueNotifyingHost(value);
        Corvane::Test::CapturedPixels after = before;
        EXPECT_TRUE(PumpUntil(
            [&] {
                after = mSession->Capture();
                return AreaAlike(before, after, area) < 1.0;
            },
            kDisplaySettleMs))
            << name << " redraws";
        return MeterStillCapture(*mSession, area, kDisplaySettleMs);
    }
    /** Plays on for about `audioMs` of audio, a host's block at a time, the
        editor given its turns in between; true as soon as the condition
        holds on a capture. */
    bool PlayUntil(const std::function<bool(const Corvane::Test::CapturedPixels&)>& condition, int audioMs)
    {
        // 20 blocks of 64 samples at 48 kHz: about 27 ms.
        for (int played = 0; played < audioMs; played += 27)
        {
            mSession->Render(20, false);
            Pump(10);
            if (condition(mSession->Capture()))
                return true;
        }
        return false;
    }
};



TEST_F(ProductDisplays, AFiltersResponseRedrawsWithTheCutoffItsPeakMovingRightForAHigherCutoff)
{
    const ProbedWidget& screen = Widget("Filter 1 Response");
    ASSERT_TRUE(screen.shown);
    // A resonant low-pass (quality 18): its peak sits at the cutoff.
    SetAndCapture("Filter1_Resonance", 0.5f, screen.bounds);
    const Corvane::Test::CapturedPixels low = SetAndCapture("Filter1_Cutoff", 0.3f, screen.bounds);
    const Corvane::Test::CapturedPixels high = SetAndCapture("Filter1_Cutoff", 0.6f, screen.bounds);
    EXPECT_LT(AreaAlike(low, high, screen.bounds), 0.97) << "another curve for 1 kHz and 10 kHz";
    const std::optional<int> lowPeak = PeakColumn(low, screen.bounds, kFilterAccent);
    const std::optional<int> highPeak = PeakColumn(high, screen.bounds, kFilterAccent);
    ASSERT_TRUE(lowPeak.has_value() && highPeak.has_value()) << "the curve is drawn";
    // 1 kHz and 10 kHz lie a third of the axis apart.
    EXPECT_GT(*highPeak - *lowPeak, screen.bounds.getWidth() / 4) << *lowPeak << " then " << *highPeak;
    EXPECT_GE(AreaAlike(high, mSession->Capture(), Widget("Filter 2 Response").bounds), 0.99)
        << "filter 2's screen stays as it was";
}

TEST_F(ProductDisplays, TheFormantFiltersResponseFollowsItsVowel)
{
    // A new sound's vowel 0 loads no vowel; moved, the vowel loads its formants.
    const ProbedWidget& screen = Widget("Formant Response");
    ASSERT_TRUE(screen.shown);
    const Corvane::Test::CapturedPixels a = SetAndCapture("Formant_Vowel", 0.1f, screen.bounds);
    const Corvane::Test::CapturedPixels i = SetAndCapture("Formant_Vowel", 0.5f, screen.bounds);
    EXPECT_LT(AreaAlike(a, i, screen.bounds), 0.97) << "\"a\" and \"i\" have other formants";
    const Corvane::Test::CapturedPixels again = SetAndCapture("Formant_Vowel", 0.1f, screen.bounds);
    EXPECT_GE(AreaAlike(a, again, screen.bounds), 0.99) << "the same vowel, the same curve";
}

TEST_F(ProductDisplays, AFormantBandsKnobsMovedByTheHostRedrawTheCurveItsPeakFollowingTheBandsFrequency)
{
    // The new sound's formants pass flat; band 2 raised to +24 dB with a
    // quality of 20 draws one peak at its frequency.
    const ProbedWidget& screen = Widget("Formant Response");
    ASSERT_TRUE(screen.shown);
    const Corvane::Test::CapturedPixels flat = mSession->Capture();
    const Corvane::Test::CapturedPixels raised = SetAndCapture("Formant2_Gain", 1.0f, screen.bounds);
    EXPECT_LT(AreaAlike(flat, raised, screen.bounds), 0.99) << "the band's gain shows";
    SetAndCapture("Formant2_Resonance", 1.0f, screen.bounds);
    const Corvane::Test::CapturedPixels low = SetAndCapture("Formant2_Frequency", 0.2f, screen.bounds);
    const Corvane::Test::CapturedPixels high = SetAndCapture("Formant2_Frequency", 0.4f, screen.bounds);
    EXPECT_LT(AreaAlike(low, high, screen.bounds), 0.97) << "another curve for 200 Hz and 4 kHz";
    const std::optional<int> lowPeak = PeakColumn(low, screen.bounds, kFilterAccent);
    const std::optional<int> highPeak = PeakColumn(high, screen.bounds, kFilterAccent);
    ASSERT_TRUE(lowPeak.has_value() && highPeak.has_value()) << "the curve is drawn";
    // 200 Hz and 4 kHz lie 0.43 of the 20 Hz to 20 kHz axis apart.
    EXPECT_GT(*highPeak - *lowPeak, screen.bounds.getWidth() / 3) << *lowPeak << " then " << *highPeak;
}

TEST_F(ProductDisplays, AFollowersTraceMovesWhileANotePlaysAndComesBackToRestAfter)
{
    const ProbedWidget& trace = Widget("Follower 1 Activity");
    ASSERT_TRUE(trace.shown);
    // Follower 1 reads oscillator 1's sine; LFO 2 reads the follower, so it runs.
    Choose("Follower1_AudioIn", "Oscillator 1 Sine");
    Choose("Lfo2_FMIn", "Follower 1");
    const Corvane::Test::CapturedPixels rest = MeterStillCapture(*mSession, trace.bounds, kDisplaySettleMs);

    mSession->Render(1, true);
    Corvane::Test::CapturedPixels playing = rest;
    ASSERT_TRUE(PlayUntil(
        [&](const Corvane::Test::CapturedPixels& shown) {
            playing = shown;
            return AreaAlike(rest, shown, trace.bounds) < 0.9;
        },
        3000))
        << "the held note shows in the trace";
    EXPECT_TRUE(PlayUntil([&](const Corvane::Test::CapturedPixels& shown) {
        return AreaAlike(playing, shown, trace.bounds) < 0.99;
    }, 2000)) << "and scrolls on";

    // Released: once four seconds of silence went through, the trace is flat
    // again and stays so.
    juce::MidiBuffer off;
    off.addEvent(juce::MidiMessage::noteOff(1, 48), 0);
    mSession->Render(1, off);
    EXPECT_TRUE(PlayUntil([&](const Corvane::Test::CapturedPixels& shown) {
        return AreaAlike(rest, shown, trace.bounds) >= 0.999;
    }, 12000)) << "at rest after the note";
    PlayUntil([](const Corvane::Test::CapturedPixels&) { return false; }, 1000);
    EXPECT_GE(AreaAlike(rest, mSession->Capture(), trace.bounds), 0.999) << "and stays at rest";
}

TEST_F(ProductDisplays, TheResonatorBanksViewShowsItsBandsGains)
{
    const ProbedWidget& view = Widget("Resonator Bands");
    mSession->Click(mSession->ScreenCentre(Widget("Page Effects Button")));
    std::optional<int> before;
    ASSERT_TRUE(PumpUntil(
        [&] {
            before = LowestRow(mSession->Capture(), view.bounds, kEffectsAccent);
            return before.has_value();
        },
        kDisplaySettleMs))
        << "the bands at 0 dB draw a ring";
    // The first band points down: its gain up, the outline reaches lower.
    const Corvane::Test::CapturedPixels raised = SetAndCapture("ResBand1_Gain", 1.0f, view.bounds);
    const std::optional<int> after = LowestRow(raised, view.bounds, kEffectsAccent);
    ASSERT_TRUE(after.has_value());
    EXPECT_GT(*after, *before + 5) << "band 1 at full gain";
}

} // namespace
} // namespace Corvane::Tools::Test
