// The stream tracer built by the UI builder over real feedback streams: the
// history's size, the lock-step pulls, the columns' geometry, the slots,
// visibility, addresses that are not streams, and the declaration's errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/FeedbackDisplayTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds a tracer over two in-memory feedback streams and checks what its pulls and refreshes do
// to the histories, the column points and the published frame. A test binds the streams to
// parameters, builds the tracer from XML, writes values with Push, calls PullStreamData to move
// them into the histories and then Refresh to turn dirty columns into points. Both streams advance
// by the same count, so a test that wants movement has to feed both. Expected numbers follow from
// rate, seconds shown and width: 48000 Hz over 3 s in 400 pixels gives 360 values a column.
class TracerTest : public FeedbackDisplayTest
{
protected:
    /** A tracer of one audio (S0) and one value stream (S1). */
    StreamFeedbackTracer* Tracer(int width, const std::string& attributes = {}, int height = 100)
    {
        // The extra attributes land inside the opening tag, so they must be attribute text and not
        // child elements. A failed build gives null, which the tests check before they use the
        // pointer.
        return Build<StreamFeedbackTracer>(
            R"(<streamfeedbacktracer title="M" x="0" y="0" w=")" + std::to_string(width) + R"(" h=")" +
            std::to_string(height) + R"(" nb-audio-streams="1" nb-val-streams="1" )" + attributes +
            R"(><multiple_params title="AudioStream0" param="S0"/><multiple_params title="ValStream0" param="S1"/>)"
            R"(</streamfeedbacktracer>)");
    }
    /** The last values of a stream's history, oldest first. */
    static std::vector<float> Tail(const StreamFeedbackTracer::Stream& s, std::size_t count)
    {
        std::vector<float> tail;
        // At counts from the oldest value, so the newest sits at size − 1. A count above the
        // history's size would wrap the unsigned subtraction.
        for (std::size_t i = s.history.size() - count; i < s.history.size(); ++i)
            tail.push_back(s.At(i));
        return tail;
    }
    void BindBoth(float rate)
    {
        // Runs before the tracer is built, so the build already finds live streams behind S0 and
        // S1. The fixture keeps both owners, as a stream that is freed gets dropped at the next
        // pull.
        a = MakeStream(rate);
        b = MakeStream(rate);
        Bind(0, a.get());
        Bind(1, b.get());
    }
    void Push(WrapperLib::FeedbackStream& stream, const std::vector<float>& values)
    {
        // A short write fails the test here, so a full stream can't pass for a tracer that pulled
        // too little. The fatal assertion leaves only this helper; the calling test runs on.
        ASSERT_EQ(stream.TryWrite(values.data(), values.size()), values.size());
    }

    WrapperLib::RegisteredFeedbackStream a;
    WrapperLib::RegisteredFeedbackStream b;
};

// Follows the leftovers through three pulls. The shorter queue sets the count, that count is
// rounded down to whole columns of 360, and the rest waits in the streams for the next pull.
TEST_F(TracerTest, HistoriesHoldTheShownSecondsAndPullsMoveWholeColumnsOfEveryStreamAlike)
{
    BindBoth(48000.0f);
    StreamFeedbackTracer* tracer = Tracer(400);
    ASSERT_NE(tracer, nullptr) << Error();
    EXPECT_EQ(tracer->GetStreamRate(), 48000.0f);
    // 48000 values a second for 3 seconds; divided by 400 pixels this gives the 360 values a
    // column.
    ASSERT_EQ(tracer->GetStream(0).history.size(), 144000u);
    EXPECT_EQ(tracer->GetValuesPerPixel(), 360u);
    // Without this frame the columns still dirty from the build would hide the counts checked
    // below.
    tracer->Refresh(); // the first frame takes every column

    // The ramp's value at index n is n × 0.001, so the newest history value tells how many were
    // pulled: 0.359 means 360.
    Push(*a, Ramp(1000, 0.0f, 0.001f));
    Push(*b, Ramp(400, 0.5f, 0.001f));
    tracer->PullStreamData();
    // B's 400 limit both, rounded down to one column.
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(0), 1).front(), 0.359f) << "A advanced 360";
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.5f + 0.359f);
    // Index 143639 is the value just before the 360 new ones; it still holds the initial zero.
    EXPECT_EQ(tracer->GetStream(1).At(144000 - 361), 0.0f) << "only 360 values came in";
    EXPECT_EQ(tracer->GetDirtyColumns(), 1u);

    // B has 40 values left and gets 600, which matches A's 640. One column of 360 leaves 280 in
    // each.
    Push(*b, Ramp(600, 0.9f, 0.0f));
    tracer->PullStreamData();
    // A had 640 left, B 640: one more column.
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(0), 1).front(), 0.719f);
    // Dirty columns add up over pulls until a Refresh takes them: one from the first pull and one
    // from this.
    EXPECT_EQ(tracer->GetDirtyColumns(), 2u);

    Push(*a, Ramp(1000, 0.0f, 0.0f));
    Push(*b, Ramp(1000, 0.0f, 0.0f));
    tracer->PullStreamData();
    // 280 left over plus 1000 is 1280, which holds three whole columns; with the two still dirty
    // that makes five.
    EXPECT_EQ(tracer->GetDirtyColumns(), 5u) << "1280 queued in each: 1080 pulled";
    tracer->Refresh();
    EXPECT_EQ(tracer->GetDirtyColumns(), 0u) << "a frame takes the dirty columns";
}

// With equal queues the rounding alone decides: 1000 / 360 gives two columns, 720 values, and 280
// stay queued.
TEST_F(TracerTest, AOneThousandValueQueueGivesTwoColumns)
{
    BindBoth(48000.0f);
    StreamFeedbackTracer* tracer = Tracer(400);
    ASSERT_NE(tracer, nullptr) << Error();
    tracer->Refresh();
    Push(*a, Ramp(1000, 0.0f, 0.001f));
    Push(*b, Ramp(1000, 0.0f, 0.001f));
    tracer->PullStreamData();
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(0), 1).front(), 0.719f) << "720 pulled";
    EXPECT_EQ(tracer->GetDirtyColumns(), 2u);
}

// An audio stream is drawn as an envelope: its points run left to right along the top and then
// back along the bottom, two for each column. A value stream has one point a column, here the
// largest of its three values.
TEST_F(TracerTest, ColumnsReduceTheirValuesByTypeAndAudioReachesTheZeroLine)
{
    // 3000 Hz over 0.1 s in 100 pixels: three values a column.
    BindBoth(3000.0f);
    StreamFeedbackTracer* tracer =
        Tracer(100, R"(nb-seconds-shown="0.1" ValStream0-value-computing-type="max" AudioStream0-line-thickness="3")");
    ASSERT_NE(tracer, nullptr) << Error();
    ASSERT_EQ(tracer->GetStream(1).history.size(), 300u);
    std::vector<float> values;
    // The 300 values fill the history exactly, so each triple falls into one column. The maximum
    // stands in the middle, where taking a column's first or last value would miss it.
    for (int i = 0; i < 100; ++i)
        values.insert(values.end(), {0.2f, 0.9f, 0.4f});
    Push(*a, values);
    Push(*b, values);
    tracer->PullStreamData();
    tracer->Refresh();
    // 100 pixels less 5 at the top and 5 at the bottom leave 90, so a value of 0.9 lies at 81.
    const float plot = tracer->GetPlotHeight();
    EXPECT_FLOAT_EQ(plot, 90.0f) << "5 % padding each side";
    const StreamFeedbackTracer::Stream& value = tracer->GetStream(1);
    const StreamFeedbackTracer::Stream& audio = tracer->GetStream(0);
    for (std::size_t i : {0u, 50u, 99u})
    {
        EXPECT_FLOAT_EQ(value.points[i].y, 0.9f * plot) << i;
        EXPECT_FLOAT_EQ(audio.points[i].y, 0.9f * plot) << "top " << i;
        // The smallest value in a column is 0.2, yet the envelope's bottom is 0: for values above
        // zero the audio shape is filled down to the zero line.
        EXPECT_FLOAT_EQ(audio.points[199 - i].y, 0.0f) << "bottom on the zero line " << i;
        EXPECT_EQ(audio.points[199 - i].x, static_cast<float>(i));
    }
    // 100 top points, 100 bottom points and one more to close the outline.
    EXPECT_EQ(audio.mainVertices.size(), 201u) << "closed envelope";

    // A silent column keeps the outline's thickness below its top.
    Push(*a, std::vector<float>(300, 0.0f));
    // 300 zeros for each stream replace the whole history, so no column keeps a value from the
    // first part.
    Push(*b, std::vector<float>(300, 0.0f));
    tracer->PullStreamData();
    tracer->Refresh();
    EXPECT_FLOAT_EQ(audio.points[0].y, 0.0f);
    EXPECT_FLOAT_EQ(audio.points[199].y, -3.0f);
}

// PullStreamData returns whether the picture changed, not whether values arrived. Pulling equal
// values over a flat history of the same value returns false although the history advances.
TEST_F(TracerTest, AFlatTraceThatStaysFlatAsksForNoFrameUntilAValueMovesIt)
{
    // 300 values of history, three a column: the timer refreshes (and asks
    // for a frame) only after a pull that changes the picture.
    BindBoth(3000.0f);
    StreamFeedbackTracer* tracer = Tracer(100, R"(nb-seconds-shown="0.1")");
    ASSERT_NE(tracer, nullptr) << Error();
    // Feeds both streams the same count, always a multiple of three, so that each call is pulled
    // completely and leaves nothing queued for the next.
    const auto pull = [&](float audio, float value, std::size_t count) {
        Push(*a, std::vector<float>(count, audio));
        Push(*b, std::vector<float>(count, value));
        return tracer->PullStreamData();
    };
    EXPECT_FALSE(pull(0.0f, 0.0f, 150)) << "silence over a silent history";
    EXPECT_FALSE(tracer->PullStreamData()) << "nothing queued";
    EXPECT_TRUE(pull(0.0f, 0.4f, 3)) << "the envelope moves";
    EXPECT_TRUE(pull(0.0f, 0.4f, 150)) << "still scrolling in";
    // 3 + 150 + 150 is 303, more than the 300 the history holds, so the last zeros leave during
    // this pull and it still counts as a change.
    EXPECT_TRUE(pull(0.0f, 0.4f, 150)) << "the last zeros scroll out";
    EXPECT_FALSE(pull(0.0f, 0.4f, 3)) << "flat at 0.4 stays flat";
    EXPECT_TRUE(pull(0.2f, 0.4f, 3)) << "one stream moving is enough";
    // 297 zeros are three short of a full history: one column of old values remains at the left
    // edge, and it takes the next pull to push it out.
    EXPECT_TRUE(pull(0.0f, 0.0f, 297)) << "back to silence";
    EXPECT_TRUE(pull(0.0f, 0.0f, 3)) << "the last values scroll out";
    EXPECT_FALSE(pull(0.0f, 0.0f, 3)) << "and at rest again";

    // The display slots rewrite the histories: the next pull draws again.
    DeclarativeUI::Test::SlotFunctionCall<void()>(*tracer, "ClearDisplayBuffers");
    // The values equal those of the pull at rest above, so the true result comes from the slot
    // call alone.
    EXPECT_TRUE(pull(0.0f, 0.0f, 3));
}

// Six new values in columns of three make two dirty columns. The other 98 keep their heights and
// shift left by two, while their x stays the column number.
TEST_F(TracerTest, OnlyTheScrolledColumnsAreRecomputedAndTheRestMoveLeft)
{
    BindBoth(3000.0f);
    StreamFeedbackTracer* tracer = Tracer(100, R"(nb-seconds-shown="0.1" bipolar="1")");
    ASSERT_NE(tracer, nullptr) << Error();
    Push(*a, Ramp(300, 0.0f, 1.0f / 300.0f));
    Push(*b, Ramp(300, 0.0f, 1.0f / 300.0f));
    tracer->PullStreamData();
    tracer->Refresh();
    // A copy, because the next Refresh rewrites the points in place and a reference would compare
    // them with themselves.
    const std::vector<juce::Point<float>> before = tracer->GetStream(1).points;
    Push(*a, std::vector<float>(6, -1.0f));
    Push(*b, std::vector<float>(6, -1.0f));
    tracer->PullStreamData();
    EXPECT_EQ(tracer->GetDirtyColumns(), 2u);
    tracer->Refresh();
    const auto& after = tracer->GetStream(1).points;
    for (std::size_t i = 0; i < 98; ++i)
    {
        // Compared exactly, not within a tolerance: the heights are carried over unchanged.
        EXPECT_EQ(after[i].y, before[i + 2].y) << i;
        EXPECT_EQ(after[i].x, static_cast<float>(i));
    }
    // Bipolar: −1 sits at the bottom of the plot, h/2 − plotHeight/2.
    EXPECT_FLOAT_EQ(after[99].y, 50.0f - 45.0f);
}

// Goes through the calls that alter histories outside a normal pull: inversion, clearing, showing
// and hiding one stream, and hiding the whole component. The steps build on each other, so their
// order matters.
TEST_F(TracerTest, InvertClearShowAndVisibilityChangeTheHistoriesAsTheSlotsSay)
{
    BindBoth(48000.0f);
    StreamFeedbackTracer* tracer = Tracer(400, R"(ValStream0-invert="1" ValStream0-default="0.25")");
    ASSERT_NE(tracer, nullptr) << Error();
    // The default goes in as written: inversion applies to pulled values only, otherwise this
    // would read 0.75.
    EXPECT_EQ(tracer->GetStream(1).At(0), 0.25f) << "filled with the default";
    Push(*a, std::vector<float>(360, 0.2f));
    Push(*b, std::vector<float>(360, 0.2f));
    tracer->PullStreamData();
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.8f) << "1 − v";
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(0), 1).front(), 0.2f);

    DeclarativeUI::Test::SlotFunctionCall<void()>(*tracer, "ClearDisplayBuffers");
    for (const std::size_t i : {std::size_t{0}, std::size_t{143999}})
    {
        EXPECT_EQ(tracer->GetStream(0).At(i), 0.0f);
        EXPECT_EQ(tracer->GetStream(1).At(i), 0.25f);
    }
    // Every column was recomputed from the cleared history.
    const float defaultY = 0.25f * tracer->GetPlotHeight();
    // No Refresh is called between the slot and this check, so the slot itself has brought the
    // points up to date.
    for (const auto& point : tracer->GetStream(1).points)
        ASSERT_FLOAT_EQ(point.y, defaultY);

    // 256 hides the stream although it is not zero; its low eight bits are all zero.
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*tracer, "ShowStream", 1, 256);
    // Index 7 is beyond the two streams: the call is ignored and changes neither.
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*tracer, "ShowStream", 7, 1);
    EXPECT_FALSE(tracer->GetStream(1).visible);
    EXPECT_TRUE(tracer->GetStream(0).visible);
    // The published frame shows the change at once, without a Refresh.
    EXPECT_FALSE(tracer->GetPublishedFrame().streams[1].visible);
    Push(*a, std::vector<float>(360, 0.5f));
    Push(*b, std::vector<float>(360, 0.5f));
    tracer->PullStreamData();
    EXPECT_FLOAT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.5f) << "a hidden stream keeps advancing";
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(*tracer, "ShowStream", 1, 1);
    EXPECT_TRUE(tracer->GetStream(1).visible);
    // Index 143639 lies just before the 360 values pulled while the stream was hidden, and holds
    // the default from the clearing. The hidden time left no hole in the history.
    EXPECT_FLOAT_EQ(tracer->GetStream(1).At(143999 - 360), 0.25f) << "no gap";

    // Values that queued while hidden are dropped, and the history restarts.
    tracer->NotifyVisibilityChanged(true);
    // The component has to be shown first for this to count as hiding; the values below are then
    // written while it is hidden.
    tracer->NotifyVisibilityChanged(false);
    Push(*a, std::vector<float>(720, 0.9f));
    Push(*b, std::vector<float>(720, 0.9f));
    tracer->NotifyVisibilityChanged(true);
    // Becoming visible refills the history with defaults at once, but the queued values remain
    // until the next pull, which throws them away instead of showing them.
    EXPECT_TRUE(tracer->IsDrainPending());
    EXPECT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.25f);
    tracer->PullStreamData();
    EXPECT_FALSE(tracer->IsDrainPending());
    EXPECT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.25f) << "the queue was discarded";
    EXPECT_EQ(tracer->GetStream(0).history.size(), 144000u);
}

// 100 Hz over 3 s gives 300 values for 400 pixels. The integer division yields 0 values a column,
// so a pull takes whatever is queued and the columns are interpolated between values.
TEST_F(TracerTest, AHistoryNarrowerThanTheWidthIsInterpolatedWithoutBatching)
{
    BindBoth(100.0f);
    StreamFeedbackTracer* tracer = Tracer(400);
    ASSERT_NE(tracer, nullptr) << Error();
    ASSERT_EQ(tracer->GetStream(0).history.size(), 300u);
    EXPECT_EQ(tracer->GetValuesPerPixel(), 0u);
    Push(*a, std::vector<float>(7, 0.5f));
    Push(*b, std::vector<float>(7, 0.5f));
    tracer->PullStreamData();
    EXPECT_EQ(Tail(tracer->GetStream(1), 7), std::vector<float>(7, 0.5f)) << "not rounded to columns";
    // With less than one value a column there is no whole number of columns to shift by, so even
    // seven values make all of them dirty.
    EXPECT_EQ(tracer->GetDirtyColumns(), 400u) << "every column";
    tracer->Refresh();
    // Guards the interpolation against a division by the zero column size.
    for (const auto& point : tracer->GetStream(1).points)
        ASSERT_TRUE(std::isfinite(point.y));
    // Column 396 falls on history value 297, one of the seven new ones.
    EXPECT_FLOAT_EQ(tracer->GetStream(1).points[396].y, 0.5f * tracer->GetPlotHeight());
    // Column 0 falls on the oldest value, which is still zero, while column 396 falls on 396 × 300
    // / 400 = 297, within the new range 293 to 299.
    EXPECT_FLOAT_EQ(tracer->GetStream(1).points[0].y, 0.0f);
}

// An address taken from a parameter is used only if it belongs to a registered stream. This is
// checked both when the parameter is read and again at each pull, as a stream may be freed in
// between.
TEST_F(TracerTest, AddressesThatAreNoLiveStreamAreNeverRead)
{
    // Installed before the build, so that warnings given while the tracer is created are captured
    // too.
    Corvane::Test::CapturingLogSink log;
    a = MakeStream(48000.0f);
    // An address nobody registered: reading it would fault.
    generator.params[kFirstStream].bytes = AddressBytes(std::uint64_t{0x10});
    Bind(1, a.get());
    StreamFeedbackTracer* tracer = Tracer(400);
    ASSERT_NE(tracer, nullptr) << Error();
    EXPECT_EQ(tracer->GetStream(0).reader.GetStream(), nullptr);
    EXPECT_NE(tracer->GetStream(1).reader.GetStream(), nullptr);
    tracer->PullStreamData();
    std::size_t warnings = 0;
    // The comparison adds 0 or 1 a line. The build and a pull have both met the bad address by
    // now, and still only one warning is expected.
    for (const std::string& line : log.Lines())
        warnings += line.find("not a registered stream") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << "warned once";

    // A stream the engine frees before its parameter reports another one.
    WrapperLib::RegisteredFeedbackStream second = MakeStream(48000.0f);
    Bind(0, second.get());
    // Makes the tracer take up the address its parameter now reports.
    tracer->UpdateViewFromModel(kFirstStream);
    ASSERT_NE(tracer->GetStream(0).reader.GetStream(), nullptr);
    // The parameter still holds the old address at this point, so only the check in the pull can
    // notice that the stream is gone.
    second.reset();
    // Two columns' worth for the stream that is still alive; they must stay queued, since streams
    // advance together or not at all.
    Push(*a, std::vector<float>(720, 0.5f));
    tracer->PullStreamData();
    EXPECT_EQ(tracer->GetStream(0).reader.GetStream(), nullptr) << "dropped at the pull";
    EXPECT_EQ(tracer->GetStream(1).At(143999), 0.0f) << "nothing pulled without every stream";
    tracer->Refresh();
}

// Draws into an image and looks for the grid colour at computed positions, then checks that the
// timer's tick stops while the component is not on screen.
TEST_F(TracerTest, TheGridIsPaintedAtItsSecondsAndValuesAndNothingIsPulledWhileHidden)
{
    BindBoth(48000.0f);
    StreamFeedbackTracer* tracer =
        Tracer(400, R"(x-grid-lines="1.5" y-grid-lines="0.5" grid-lines-color="FF00FF00")");
    ASSERT_NE(tracer, nullptr) << Error();
    // Cleared to transparent, so any green found below was drawn by the tracer.
    juce::Image image(juce::Image::ARGB, 400, 100, true);
    {
        // The inner scope ends the graphics context before the pixels are read.
        juce::Graphics g(image);
        tracer->Draw(g);
    }
    const auto green = [&](int x, int y) { return image.getPixelAt(x, y).getGreen() > 200; };
    // 1.5 / 3 × 400 is column 200. The probe two pixels further right shows that the line is thin.
    EXPECT_TRUE(green(200, 80)) << "1.5 s of 3 s: the middle column";
    EXPECT_FALSE(green(202, 80));
    EXPECT_TRUE(green(10, 50)) << "0.5 between the paddings: row 5 + 45";
    EXPECT_FALSE(green(10, 52));

    // Not showing (no desktop window here): nothing is pulled, and the
    // pulls stop until it is shown.
    Push(*a, std::vector<float>(720, 0.5f));
    Push(*b, std::vector<float>(720, 0.5f));
    // PullTick looks at whether the component is showing; PullStreamData, which the other tests
    // call directly, pulls without that condition.
    tracer->PullTick();
    EXPECT_FALSE(tracer->IsPulling());
    EXPECT_EQ(Tail(tracer->GetStream(1), 1).front(), 0.0f);
}

TEST_F(TracerTest, TheDeclarationsErrorsNameTheirAttribute)
{
    struct Case
    {
        std::string attributes;
        std::string message;
    };
    // A padding of 0.5 on both sides would leave no height for the plot, so the upper bound is
    // excluded; 0.49 is accepted further down.
    for (const Case& c : std::vector<Case>{
             {R"(y-relative-padding="0.5")",
              "StreamFeedbackTracer: y-relative-padding attribute's value must be 0 <= x < 0.5, but is 0.5"},
             {R"(ValStream0-value-computing-type="avg")",
              "StreamFeedbackTracer: Attribute ValStream0-value-computing-type - value 'avg' not expected."},
             {R"(x-grid-lines="1,q")", "Cannot convert q to float in attribute x-grid-lines"},
         })
    {
        // A bad attribute stops the build altogether instead of falling back to a default.
        EXPECT_EQ(Tracer(400, c.attributes), nullptr) << c.attributes;
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }

    StreamFeedbackTracer* tracer = Tracer(400, R"(y-relative-padding="0.49" x-grid-lines="0.5, 1+1" )"
                                               R"(y-grid-lines="0.25" grid-lines-color="FF102030" bipolar="1")");
    ASSERT_NE(tracer, nullptr) << Error();
    EXPECT_FLOAT_EQ(tracer->GetYRelativePadding(), 0.49f);
    // List entries are evaluated as expressions, so "1+1" becomes 2, and the space after the comma
    // is accepted.
    EXPECT_EQ(tracer->GetXGridLines(), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(tracer->GetYGridLines(), std::vector<float>{0.25f});
    EXPECT_EQ(tracer->GetGridColour(), juce::Colour(0xFF102030u));
    EXPECT_TRUE(tracer->IsBipolar());
    // No colour is declared for either stream, so these are the defaults, which differ between
    // audio and value streams.
    EXPECT_EQ(tracer->GetStream(0).colour, juce::Colour(0xFFFFE4C4u));
    EXPECT_EQ(tracer->GetStream(1).colour, juce::Colour(0xFFFF0000u));

    EXPECT_EQ(Build<StreamFeedbackTracer>(R"(<streamfeedbacktracer title="T" x="0" y="0" w="10" h="10"/>)"), nullptr);
    EXPECT_NE(Error().find("T: You must specify at least one stream"), std::string::npos) << Error();

    // The parameter exists but carries no stream data, which is a different error from a missing
    // parameter.
    EXPECT_EQ(Build<StreamFeedbackTracer>(
                  R"(<streamfeedbacktracer title="M" x="0" y="0" w="10" h="10" nb-val-streams="1">)"
                  R"(<multiple_params title="ValStream0" param="PLAIN"/></streamfeedbacktracer>)"),
              nullptr);
    EXPECT_NE(Error().find("StreamFeedbackTracer : Plain param must be a stream data."), std::string::npos) << Error();

    // One stream of each type is declared but only the value stream gets a parameter, so the audio
    // stream's is missing.
    EXPECT_EQ(Build<StreamFeedbackTracer>(
                  R"(<streamfeedbacktracer title="M" x="0" y="0" w="10" h="10" nb-audio-streams="1" )"
                  R"(nb-val-streams="1"><multiple_params title="ValStream0" param="S1"/></streamfeedbacktracer>)"),
              nullptr);
    EXPECT_NE(Error().find("M: Missing required parameter ."), std::string::npos) << Error();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
