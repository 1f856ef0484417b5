// The "spectrum" element built through the real UI builder over recording
// parameter controllers: its attribute checks, the stream references of its
// data parameters, its slots and the snapshot the drawing reads.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::SlotFunctionCall;

constexpr int kStream = 1;
constexpr int kStream2 = 2;
// Stays without the data flag, which makes it the parameter that a spectrum has to refuse.
constexpr int kPlain = 3;

// Builds a spectrum from a piece of XML and leaves the test to play the host: Point fills a
// parameter's bytes, and UpdateViewFromModel then makes the widget read them.
class SpectrumBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    SpectrumBuildTest()
    {
        for (const int id : {kStream, kStream2})
        {
            generator.params[id].name = "Stream " + std::to_string(id);
            generator.params[id].data = true;
        }
        generator.params[kPlain].name = "P";
        mStream->SetSampleRate(48000.0f);
    }

    // Replaces the widget of the previous call, so a Spectrum reference taken earlier must not be
    // used after it. Returns the builder's result; on false the reason is in GetLastError.
    bool BuildSpectrum(const std::string& attributes, const std::string& children = {})
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        // Maps the names used in the XML to parameter ids, so param="S2" resolves to 2.
        recording->names = {{"S1", kStream}, {"S2", kStream2}, {"P", kPlain}};
        const std::string path = Write(
            "gui_xml/main.xml",
            DeclarativeUI::Test::Gui(R"(<spectrum name="S" title="S" x="0" y="0" w="200" h="100" )" + attributes + ">"
                                     + children + "</spectrum>"));
        return recording->BuildUI(path);
    }
    // Null if the component found under this name is not a Spectrum, so tests check the build
    // before they dereference it.
    Spectrum* Built() { return dynamic_cast<Spectrum*>(recording->FindComponent("S")); }
    // Cuts the error at the first " : " and keeps what follows, so the tables need not repeat what
    // the builder puts in front. An error without that separator comes back whole.
    std::string Message() const
    {
        const std::string& error = recording->GetLastError();
        const auto at = error.find(" : ");
        return at == std::string::npos ? error : error.substr(at + 3);
    }
    // Writes an address into the parameter as the host would. A size below that of a pointer keeps
    // just its first bytes, which imitates a short data value; a larger one is padded with zeros.
    void Point(int id, const void* address, std::size_t size = sizeof(void*))
    {
        auto& bytes = generator.params[id].bytes;
        bytes.assign(size, 0);
        std::memcpy(bytes.data(), &address, std::min(size, sizeof(void*)));
    }

    RecordingGenerator generator;
    // Declared after the generator it is built over, so it is destroyed before it.
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
    WrapperLib::RegisteredFeedbackStream mStream = WrapperLib::MakeRegisteredFeedbackStream();
};

TEST_F(SpectrumBuildTest, AttributesAreCheckedWhereTheyAreRead)
{
    struct Case
    {
        const char* attributes;
        const char* error; // null: accepted
    };
    // One fault per row, so the message shows which check fired. 1000 is no power of two, and 1,
    // although it is one, is refused too. The 4096 row proves that the check lets a good size
    // through.
    const Case cases[] = {
        {R"(param="S1" window-size-samples="1000")", "S: Parameter window-size-samples must be a power of two."},
        {R"(param="S1" window-size-samples="1")", "S: Parameter window-size-samples must be a power of two."},
        {R"(param="S1" window-size-samples="4096")", nullptr},
        {R"(param="S1" frequency-axis="LOG")",
         "S: Parameter frequency-axis has unknown value: LOG. Can only be log or lin"},
        {R"(param="S1" overlap-factor="4" hop-size-ms="10")", "S: hop-size and overlap-factor are exclusive."},
        {R"(param="S1" overlap-factor="0.5")", "S: overlap-factor must be at least 1."},
        {R"(param="P")", "Spectrum : P param must be a stream data."},
        {R"(window-size-samples="4096")", "S: Stream parameter ID is mandatory."},
        {R"(param="S1" alpha-mapping-order="0")", "S: Exponential mapping can't have 0 order (not defined)"},
        {R"(param="S1" min-frequency="5000" max-frequency="100")", "S: min-frequency must be below max-frequency."},
        {R"(param="S1" display-mode="bars")", "S: Parameter display-mode has unknown value: bars."},
        {R"(param="S1" db-lines-interval="0")", "S: Parameter db-lines-interval must be at least 1, not 0."},
    };
    for (const Case& c : cases)
    {
        const bool built = BuildSpectrum(c.attributes);
        // On an accepted row the builder's own error is printed if the build fails after all; on a
        // refused row the text has to match exactly.
        if (c.error == nullptr)
            EXPECT_TRUE(built) << c.attributes << ": " << recording->GetLastError();
        else
        {
            EXPECT_FALSE(built) << c.attributes;
            EXPECT_EQ(Message(), c.error) << c.attributes;
        }
    }
}

TEST_F(SpectrumBuildTest, AttributesReachTheAnalysisAndTheDrawing)
{
    ASSERT_TRUE(BuildSpectrum(R"(param="S1" min-frequency="0.5" max-frequency="30000" overlap-factor="4" )"
                              R"(frequency-axis="lin" display-mode="plain-curve-outlined" min-db="-90" )"
                              R"(max-db="6" pull-period-ms="20" spectrum-color="FF102030" padding-ratio="0.25")"))
        << recording->GetLastError();
    Spectrum& s = *Built();
    // The asked 0.5 Hz is raised to 1 Hz, and the 30000 Hz below comes down to 22050, half of
    // 44100: no stream has been handed over yet, so the 48000 of the fixture's stream plays no
    // part.
    EXPECT_EQ(s.GetMinFrequency(), 1.0f);
    EXPECT_EQ(s.GetMaxFrequency(), 22050.0f);
    EXPECT_FALSE(s.GetAnalysis().GetSettings().mLogAxis);
    EXPECT_EQ(s.GetAnalysis().GetSettings().mOverlapFactor, 4.0f);
    EXPECT_EQ(s.GetDisplayMode(), Spectrum::kPlainCurveOutlined);
    EXPECT_EQ(s.GetPullPeriodMs(), 20);
    EXPECT_EQ(s.GetSpectrumColour(0), juce::Colour(0xFF102030u));
    EXPECT_EQ(s.GetDrawState().minDb, -90.0f);
    EXPECT_EQ(s.GetDrawState().maxDb, 6.0f);

    s.setSize(400, 100);
    s.UpdateChildrenBounds();
    // A quarter of the 400 pixels goes on either side: 400 - 2 * 100 = 200 points.
    EXPECT_EQ(s.GetAnalysis().GetPointCount(), 200u) << "padding on both sides";

    // With automatic scaling the given min-db is not used as a start. The minimum begins at the
    // top of the float range and the maximum at the bottom, so the first value seen replaces both.
    ASSERT_TRUE(BuildSpectrum(R"(param="S1" db-auto-scale="1" min-db="-10")"));
    EXPECT_GT(Built()->GetMinDb(), 1e38f) << "the trackers start at the largest float";
    EXPECT_LT(Built()->GetMaxDb(), -1e38f);
}

TEST_F(SpectrumBuildTest, ChannelsFollowTheParameterListWithNumberedColours)
{
    ASSERT_TRUE(BuildSpectrum(R"(spectrum-color-1="FF000001" spectrum-color-2="FF000002" )"
                              R"(spectrum-outline-color-2="FF0000AA")",
                              R"(<multiple_params param="S2"/><multiple_params param="S1"/>)"))
        << recording->GetLastError();
    Spectrum& s = *Built();
    // Channels follow the order of the child elements, not the ids: S2 comes first and becomes
    // channel 0.
    EXPECT_EQ(s.GetStreamIds(), (std::vector<int>{kStream2, kStream}));
    EXPECT_EQ(s.GetAnalysis().GetChannelCount(), 2u);
    // The attributes count from 1 and the accessors from 0, so spectrum-color-2 is read back at
    // index 1.
    EXPECT_EQ(s.GetSpectrumColour(1), juce::Colour(0xFF000002u));
    EXPECT_EQ(s.GetOutlineColour(1), juce::Colour(0xFF0000AAu));
    // No outline colour was given for the first channel, so it has the default and does not borrow
    // the channel's own FF000001.
    EXPECT_EQ(s.GetOutlineColour(0), juce::Colour(0xFFFFE4C4u));
}

TEST_F(SpectrumBuildTest, AStreamReferenceSetsUpTheAnalysisAndStartsTheTimer)
{
    // Half a pointer: four bytes cannot hold the address, so the update below must not take a
    // stream from them.
    Point(kStream, mStream.get(), 4);
    ASSERT_TRUE(BuildSpectrum(R"(param="S1" window-size-samples="4096")")) << recording->GetLastError();
    Spectrum& s = *Built();
    EXPECT_TRUE(s.isTimerRunning()) << "started once the whole GUI is built; it pulls nothing without a stream";
    s.UpdateViewFromModel(kStream);
    EXPECT_FALSE(s.isTimerRunning()) << "a data value under 8 bytes keeps the timer stopped";
    EXPECT_EQ(s.GetAnalysis().GetChannel(0).mReader.GetStream(), nullptr);

    // The complete address now. One update attaches the reader, takes over the stream's rate,
    // sizes the FFT from the attribute and starts the timer.
    Point(kStream, mStream.get());
    s.UpdateViewFromModel(kStream);
    EXPECT_TRUE(s.isTimerRunning());
    EXPECT_EQ(s.GetAnalysis().GetChannel(0).mReader.GetStream(), mStream.get());
    EXPECT_EQ(s.GetAnalysis().GetSampleRate(), 48000.0f);
    EXPECT_EQ(s.GetAnalysis().GetFFTSize(), 4096u);

    // A short value after a good one stops the timer but leaves the reader attached to the stream
    // it had.
    Point(kStream, mStream.get(), 2);
    s.UpdateViewFromModel(kStream);
    EXPECT_FALSE(s.isTimerRunning());
    EXPECT_EQ(s.GetAnalysis().GetChannel(0).mReader.GetStream(), mStream.get()) << "the stream stays";

    // An address no stream registered is kept but never read.
    float garbage[64] = {};
    // The array is real memory but no stream. The lookup in the registry has to fail before
    // anything behind the address is read, so the rate stays at the 48000 of the earlier stream.
    Point(kStream, garbage);
    s.UpdateViewFromModel(kStream);
    EXPECT_FALSE(s.GetAnalysis().GetChannel(0).mReader.IsLive());
    EXPECT_EQ(s.GetAnalysis().GetSampleRate(), 48000.0f);
    s.UpdateViewFromModel(kPlain); // not a stream id
}

TEST_F(SpectrumBuildTest, SlotsChangeColoursChannelsAndRangeInTheSnapshot)
{
    ASSERT_TRUE(BuildSpectrum("", R"(<multiple_params param="S1"/><multiple_params param="S2"/>)"))
        << recording->GetLastError();
    Spectrum& s = *Built();
    // The generation has to grow when a slot changes what is drawn; it is compared after the calls
    // below.
    const std::uint64_t before = s.GetDrawState().generation;

    // Without an index the first channel is coloured; the second gets its colour from the indexed
    // call that follows.
    SlotFunctionCall<void(const std::string&)>(s, "SetSpectrumColor", std::string("FF00FF00"));
    SlotFunctionCall<void(const std::string&, int)>(s, "SetSpectrumColorForIndex", std::string("zz"), 2);
    // Channel numbers in the slots count from 1, so 3 is one past the two channels here and must
    // change nothing.
    SlotFunctionCall<void(const std::string&, int)>(s, "SetSpectrumColorForIndex", std::string("FF123456"), 3);
    SlotFunctionCall<void(const std::string&, int)>(s, "SetSpectrumOutlineColorForIndex",
                                                    std::string("80FFFFFF"), 1);
    SlotFunctionCall<void(int, int)>(s, "SetdBScale", -60, 12);
    const Spectrum::DrawState state = s.GetDrawState();
    EXPECT_GT(state.generation, before);
    EXPECT_EQ(state.colours, (std::vector<juce::Colour>{juce::Colour(0xFF00FF00u), juce::Colour(0x00FFFFFFu)}))
        << "a text that is no hexadecimal number is transparent white; channel 3 of 2 is ignored";
    EXPECT_EQ(state.outlineColours[0], juce::Colour(0x80FFFFFFu));
    EXPECT_EQ(state.minDb, -60.0f);
    EXPECT_EQ(state.maxDb, 12.0f);

    s.setSize(100, 50);
    s.UpdateChildrenBounds();
    // Stands in for smoothing left from earlier frames; 100 values, one for each pixel of the
    // width.
    s.GetAnalysis().GetChannel(1).mSmoothed.assign(100, 1.0f);
    // Hides channel 2, which is index 1. Hiding leaves the smoothing alone in this test; the reset
    // is checked after the channel is shown again.
    SlotFunctionCall<void(int, int)>(s, "DisplaySpectrum", 2, 0);
    EXPECT_FALSE(s.GetAnalysis().GetChannel(1).mDisplay);
    SlotFunctionCall<void(int, int)>(s, "DisplaySpectrum", 2, 1);
    EXPECT_TRUE(s.GetAnalysis().GetChannel(1).mDisplay);
    EXPECT_EQ(s.GetAnalysis().GetChannel(1).mSmoothed, std::vector<float>(100, 0.0f))
        << "showing a hidden channel forgets its smoothing";
    // A channel that does not exist is passed over, and the snapshot still holds two lists of 100
    // values.
    SlotFunctionCall<void(int, int)>(s, "DisplaySpectrum", 5, 0);
    EXPECT_EQ(s.GetDrawState().db.size(), 2u);
    EXPECT_EQ(s.GetDrawState().db[0].size(), 100u);
}

// The drawing's lists: dB values set by hand, the snapshot published through
// a slot that changes nothing else.
class SpectrumDrawingTest : public SpectrumBuildTest
{
protected:
    // Builds the widget, then sizes it and updates its bounds, because the number of points
    // follows from the width. At the default width of 100 the dB lists in these tests have 100
    // values.
    Spectrum& Make(const std::string& attributes, int width = 100, int height = 100)
    {
        EXPECT_TRUE(BuildSpectrum(R"(param="S1" )" + attributes)) << recording->GetLastError();
        Spectrum& s = *Built();
        s.setSize(width, height);
        s.UpdateChildrenBounds();
        return s;
    }
    // Writes the values past the analysis and marks the channel as having data. The drawing does
    // not see them until Publish is called.
    static void SetDb(Spectrum& s, const std::vector<float>& db)
    {
        auto& channel = s.GetAnalysis().GetChannel(0);
        channel.mDb = db;
        channel.mHasData = true;
    }
    // Shows channel 1, which is shown already, so the call has no effect but a fresh snapshot, and
    // returns a copy of that.
    static Spectrum::DrawState Publish(Spectrum& s)
    {
        SlotFunctionCall<void(int, int)>(s, "DisplaySpectrum", 1, 1);
        return s.GetDrawState();
    }
};

TEST_F(SpectrumDrawingTest, TheAutomaticRangeStopsAtItsBoundsAndAClickRestartsIt)
{
    Spectrum& s = Make(R"(db-auto-scale="1" db-lines-interval="12")");
    // One value lies beyond either bound: -300 is held at -280 and 50 at 36.
    std::vector<float> db(100, -300.0f);
    db[10] = 50.0f;
    SetDb(s, db);
    Spectrum::DrawState state = Publish(s);
    EXPECT_EQ(state.minDb, -280.0f);
    EXPECT_EQ(state.maxDb, 36.0f);
    ASSERT_TRUE(state.drawn[0]);

    // The click throws the tracked range away. Until another curve is published the grid falls
    // back to -220 to -180.
    s.mouseDown(MouseOn(s));
    float bottom = 0.0f;
    float top = 0.0f;
    s.GetGridRange(bottom, top);
    EXPECT_EQ(bottom, -220.0f);
    EXPECT_EQ(top, -180.0f);
    // Labels sit on multiples of 12 and run downwards. -180 is such a multiple, but it is the top,
    // so the first label is -192; -228 would be below the bottom.
    std::vector<int> values;
    for (const Spectrum::DbLabel& label : s.GetDbLabels())
        values.push_back(label.value);
    EXPECT_EQ(values, (std::vector<int>{-192, -204, -216})) << "the top itself is not labelled";

    // The values set earlier are still in the channel, so publishing again is enough to bring the
    // old range back.
    state = Publish(s);
    EXPECT_EQ(state.minDb, -280.0f) << "the next curve widens the range again";
}

TEST_F(SpectrumDrawingTest, ATransparentColourHidesTheChannelButNotTheOutline)
{
    for (const char* mode : {"curve", "gradient", "plain-curve", "curve-gradient", "plain-curve-outlined"})
    {
        Spectrum& s = Make(std::string("display-mode=\"") + mode + "\" min-db=\"-100\" max-db=\"0\"");
        SetDb(s, std::vector<float>(100, -50.0f));
        // No hexadecimal number, so the colour becomes white with an alpha of 0. The outline
        // colour is left as it was.
        SlotFunctionCall<void(const std::string&)>(s, "SetSpectrumColor", std::string("zz"));
        const Spectrum::DrawState state = Publish(s);
        const bool outlined = std::string(mode) == "plain-curve-outlined";
        // In the four modes without an outline the alpha of 0 means that nothing is built. The
        // outlined mode still has its outline to show, so its channel counts as drawn.
        EXPECT_EQ(state.drawn[0], outlined) << mode;
        if (outlined)
        {
            EXPECT_FALSE(state.curves[0].strip.empty());
            // Two vertices for each of the 100 points and four more: 204.
            EXPECT_EQ(state.curves[0].fill.size(), 2u * 100u + 4u);
        }
    }
}

TEST_F(SpectrumDrawingTest, DbLinesNearTheTopAreNeitherDrawnNorLabelled)
{
    // Range -48..0 over 60 px, 12 dB apart: -12 dB lies 15 px below the top,
    // within 1.1 x 14 px.
    Spectrum& plain = Make(R"(min-db="-48" max-db="0")", 100, 60);
    Spectrum::DrawState state = Publish(plain);
    std::vector<float> ys;
    for (const auto& line : state.dbLines)
        ys.push_back(line.getY());
    // At 60 / 48 = 1.25 px per dB, -24 dB lies 24 * 1.25 = 30 px above the bottom and -36 dB 15
    // px. -12 dB would be at 45, which leaves 15 px to the top, less than the 15.4 needed.
    EXPECT_EQ(ys, (std::vector<float>{30.0f, 15.0f})) << "-24 and -36 dB, measured from the bottom";
    const std::vector<Spectrum::DbLabel> labels = plain.GetDbLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].value, -24);
    // The box is 14 px high and centred on its line: 30 - 7 = 23.
    EXPECT_EQ(labels[0].box, juce::Rectangle<int>(0, 23, 42, 14));
    // Copied here because the next Make replaces the widget.
    const auto freqLines = state.freqLines;

    Spectrum& flipped = Make(R"(min-db="-48" max-db="0" flip-curve="1")", 100, 60);
    state = Publish(flipped);
    ys.clear();
    for (const auto& line : state.dbLines)
        ys.push_back(line.getY());
    // A line at y goes to 60 - y - 1, the 1 being its own thickness: 30 becomes 29 and 15 becomes
    // 44.
    EXPECT_EQ(ys, (std::vector<float>{29.0f, 44.0f})) << "mirrored, one scale thick";
    EXPECT_EQ(state.freqLines, freqLines) << "frequency lines are not mirrored";
    EXPECT_EQ(flipped.GetDbLabels()[0].box.getY(), 23) << "60 - (30 - 7) - 14";
    EXPECT_TRUE(state.flip);
}

TEST_F(SpectrumDrawingTest, CurvesFollowTheRangeClipAndAlphaRules)
{
    Spectrum& clipped = Make(R"(display-mode="curve-gradient" min-db="-100" max-db="0")");
    std::vector<float> db(100, -50.0f);
    // The first value is 20 dB above the top of the range and the others sit in its middle, so one
    // curve shows both the clipped and the plain case.
    db[0] = 20.0f;
    SetDb(clipped, db);
    Spectrum::DrawState state = Publish(clipped);
    // 20 dB would map to (20 + 100) / 100 * 100 = 120 px and is held at the height of 100; -50 dB
    // gives 50 px and an alpha of 0.5.
    EXPECT_EQ(state.curves[0].curve[0].y, 100.0f);
    EXPECT_EQ(state.curves[0].curve[1].y, 50.0f);
    EXPECT_EQ(state.curves[0].gradient[0].y, 1.0f);
    EXPECT_EQ(state.curves[0].gradient[1].y, 0.5f);

    // The same values without clipping: the curve may now leave the widget, but its alphas still
    // have to stay within 0 to 1.
    Spectrum& loose = Make(R"(display-mode="curve-gradient" min-db="-100" max-db="0" clip-curve-in-bounds="0")");
    SetDb(loose, db);
    state = Publish(loose);
    EXPECT_FLOAT_EQ(state.curves[0].curve[0].y, 120.0f) << "above the top";
    EXPECT_EQ(state.curves[0].gradient[0].y, 1.0f) << "alphas stay clamped";

    // With equal ends there is no span to divide by. The slot publishes by itself, so the snapshot
    // is read without another Publish.
    SlotFunctionCall<void(int, int)>(loose, "SetdBScale", 0, 0);
    state = loose.GetDrawState();
    EXPECT_FALSE(state.drawn[0]) << "an empty range builds no curve";
    EXPECT_TRUE(state.curves[0].curve.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
