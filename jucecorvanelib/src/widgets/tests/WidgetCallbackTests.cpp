// The pieces the stream, band and undo widgets hand over: undo rows, the
// stream tracer's and envelope view's slots, the disc fill recorded as the
// call it makes, the stream fill closures, and the flex attribute accessors.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/widgets/FlexAttributeAccessors.h"
#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SignalConnector;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::Slots;

// Looks a slot up by name and calls it with the given signature, which must be the one it was
// registered with. A missing slot ends only this helper, not the calling test, because ASSERT_TRUE
// returns from the function it stands in.
template <typename Signature, typename... Args>
void Call(Slots& slots, const std::string& name, Args... args)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(slots.GetSlot(name, entry)) << name;
    SignalConnector::SlotFunction<Signature>(entry)(args...);
}

// Fills the inherited rows directly and ignores the change notification, so that only the row and
// cell lookup is tested.
class UndoRows : public UndoSystemDisplayRows
{
public:
    explicit UndoRows(std::vector<std::string> texts)
    {
        for (std::string& text : texts)
            mRows.push_back({std::move(text)});
    }
    void OnRowsChanged() override {}
};

TEST(UndoRowsTest, RowsOutsideTheListAreEmptyWhateverTheColumn)
{
    const UndoRows rows({"Move", "Patch"});
    EXPECT_EQ(rows.GetNbRows(), 2);
    EXPECT_EQ(rows.GetCellText(1, 0), "Patch");
    // Every column of an existing row gives the same text, so column 7 is no error.
    EXPECT_EQ(rows.GetCellText(1, 7), "Patch") << "one column";
    // Rows -1 and 2 lie just outside the two rows, and neither column may turn them into an access
    // to the list.
    for (const int column : {0, 3})
    {
        EXPECT_EQ(rows.GetCellText(-1, column), "");
        EXPECT_EQ(rows.GetCellText(2, column), "");
    }
}

TEST(StreamSlotsTest, ThresholdFlagFollowsTheSignAndAsksForARepaint)
{
    Slots slots;
    // Starts at 1, so the first case, which expects 0, proves that the slot writes the flag.
    std::uint8_t shown = 1;
    int repaints = 0;
    RegisterEnvFollowerThresholdSlot(slots, shown, [&] { ++repaints; });
    // Only values above zero set the flag, and they set it to 1: 5 is not stored as it is, and -1
    // counts as off.
    for (const auto& [v, expected] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {-1, 0}, {5, 1}})
    {
        Call<void(int)>(slots, "DisplayEnvFollowerThreshold", v);
        EXPECT_EQ(shown, expected) << v;
    }
    EXPECT_EQ(repaints, 4);
}

/** The tracer's fields as plain vectors, and the changes it was told of. */
class FakeStreamDisplay : public IStreamDisplay
{
public:
    // The count comes from the buffers and not from the flags, so a test about flags still has to
    // size the buffers.
    std::size_t GetDisplayStreamCount() const override { return buffers.size(); }
    // The accessors use at(), so a slot passing on an unknown stream would throw instead of
    // writing out of range.
    void SetStreamShown(std::size_t stream, std::uint8_t shown) override { flags.at(stream) = shown; }
    std::vector<float>& GetDisplayBuffer(std::size_t stream) override { return buffers.at(stream); }
    float GetClearValue(std::size_t stream) const override { return clearValues.at(stream); }
    int GetDisplayWidth() const override { return width; }
    void SetScrollPosition(std::int64_t pixels) override { scroll = pixels; }
    void DisplayChanged() override { ++changes; }

    std::vector<std::uint8_t> flags;
    std::vector<std::vector<float>> buffers;
    std::vector<float> clearValues;
    int width = 0;
    // Starts at -1, so that a scroll position that was set can be told from one that was never
    // touched.
    std::int64_t scroll = -1;
    int changes = 0;
};

TEST(StreamSlotsTest, ShowStreamKeepsTheLowByteAndIgnoresUnknownStreams)
{
    Slots slots;
    FakeStreamDisplay display;
    display.flags = {1, 1};
    display.buffers.resize(2);
    RegisterStreamTracerSlots(slots, display);
    // 256 is 0x100, whose low byte is 0, so the stream is hidden although the argument is not
    // zero.
    Call<void(int, int)>(slots, "ShowStream", 1, 256);
    EXPECT_EQ(display.flags, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(display.changes, 1);
    // 2 is one past the last stream and -1 lies below the first; both must be dropped before they
    // reach the display.
    Call<void(int, int)>(slots, "ShowStream", 2, 1);
    Call<void(int, int)>(slots, "ShowStream", -1, 0);
    EXPECT_EQ(display.flags, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(display.changes, 1) << "an unknown stream changes nothing";
}

TEST(StreamSlotsTest, ClearingFillsEachBufferWithItsValueAndScrollsToTheWidth)
{
    Slots slots;
    FakeStreamDisplay display;
    display.buffers = {{1.0f, 2.0f, 3.0f}, {}, {4.0f}};
    // The three values differ, so a buffer filled with its neighbour's value would show.
    display.clearValues = {-1.0f, 7.0f, 0.5f};
    display.width = 320;
    RegisterStreamTracerSlots(slots, display);
    Call<void()>(slots, "ClearDisplayBuffers");
    EXPECT_EQ(display.buffers[0], (std::vector<float>{-1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(display.buffers[1].empty()) << "an empty buffer is left alone";
    EXPECT_EQ(display.buffers[2], std::vector<float>{0.5f});
    EXPECT_EQ(display.scroll, 320);
    // One notification covers the whole clear, not one for each buffer.
    EXPECT_EQ(display.changes, 1);
}

// Holds the arguments of one disc fill. The callback receives radius and colour in pairs, while
// the fields keep both radii together and then both colours, so the recording lambda reorders
// them.
struct FillCall
{
    int segments = 0;
    juce::Point<float> centre;
    float radius1 = 0, radius2 = 0;
    juce::Colour colour1, colour2;
    float start = 0, end = 0;
};

TEST(BandDiscTest, TheRimAndCentreAlphasFollowTheLevel)
{
    const juce::Colour band(0xff336699u);
    struct Case
    {
        float level;
        int rim;
        int centre;
    };
    // The figures fit a rim alpha of 0.8 × level and a centre alpha of 0.1 × level. At 0.5 that is
    // 0.4 × 255 = 102 and 0.05 × 255 = 12.75, rounded to 13; at 1.25 the rim reaches the full 255.
    for (const Case& c : {Case{0.0f, 0, 0}, Case{1.25f, 255, 32}, Case{0.5f, 102, 13}})
    {
        SCOPED_TRACE(c.level);
        std::vector<FillCall> calls;
        FillBandDisc(band, 120.0f, 80.0f, c.level,
                     [&](int segments, juce::Point<float> centre, float r1, juce::Colour c1, float r2, juce::Colour c2,
                         float start, float end) { calls.push_back({segments, centre, r1, r2, c1, c2, start, end}); });
        // Has to stop the test when it fails, since the next line reads the first call.
        ASSERT_EQ(calls.size(), 1u);
        const FillCall& call = calls[0];
        EXPECT_EQ(call.segments, 40);
        // The centre is half of 120 × 80, and the radius of 40 is half the height, here the
        // shorter side.
        EXPECT_EQ(call.centre, juce::Point<float>(60.0f, 40.0f));
        EXPECT_FLOAT_EQ(call.radius1, 40.0f);
        EXPECT_FLOAT_EQ(call.radius2, 0.0f);
        EXPECT_EQ(call.colour1.getAlpha(), c.rim);
        EXPECT_EQ(call.colour2.getAlpha(), c.centre);
        // Setting the alpha back to full leaves only red, green and blue to compare with the band
        // colour.
        EXPECT_EQ(call.colour1.withAlpha(1.0f), band);
        EXPECT_FLOAT_EQ(call.start, 0.0f);
        EXPECT_FLOAT_EQ(call.end, 6.2831855f);
    }
}

// Writes each fill as one line of text, so kind, arguments and order are compared together. The
// drawing methods are const, which is why the list is mutable.
class RecordingFills : public IStreamFillDrawer
{
public:
    void DrawAudioStreamFill(int stream, juce::Colour colour, float x, float y) const override
    {
        calls.push_back("audio " + std::to_string(stream) + " " + colour.toString().toStdString() + " " +
                        std::to_string(x) + " " + std::to_string(y));
    }
    void DrawValueStreamFill(int stream, juce::Colour colour, float x, float y) const override
    {
        calls.push_back("value " + std::to_string(stream) + " " + colour.toString().toStdString() + " " +
                        std::to_string(x) + " " + std::to_string(y));
    }
    mutable std::vector<std::string> calls;
};

TEST(StreamFillTest, EachCallbackDrawsItsFillWithWhatItCaptured)
{
    RecordingFills drawer;
    // The colour is a temporary that is gone when the callbacks run, so they must have kept its
    // value.
    auto [audio, value] = MakeStreamFillCallbacks(drawer, 2, juce::Colour(0xff102030u), 0.5f, 2.0f);
    // Called in the reverse of the order returned, which shows that neither callback depends on
    // the other having run.
    value();
    audio();
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"value 2 ff102030 0.500000 2.000000",
                                                      "audio 2 ff102030 0.500000 2.000000"}));
}

TEST(FlexAccessorsTest, GettersAndSettersGoThroughTheContainersMembers)
{
    Flex flex("F");
    // The accessors are given the base type and have to find the Flex behind it before they can
    // call the member.
    AttributesHolder& holder = flex;
    FlexAttributeAccessors::SetInt(holder, AttributeValue(3), &Flex::SetVerticalAlign);
    EXPECT_EQ(flex.GetVerticalAlign(), 3);
    // A string holding a whole number is accepted as an int.
    FlexAttributeAccessors::SetInt(holder, AttributeValue("2"), &Flex::SetAlignItems);
    EXPECT_EQ(FlexAttributeAccessors::GetInt(holder, &Flex::GetAlignItems).ToInt(), 2);
    FlexAttributeAccessors::SetBool(holder, AttributeValue(true), &Flex::SetStretchToWidth);
    EXPECT_TRUE(FlexAttributeAccessors::GetBool(holder, &Flex::GetStretchToWidth).ToBool());

    // No number at all, 2 to the power of 32, which is beyond a 32-bit int, and a fraction must
    // all be refused with the same error, not cut down to something that fits.
    for (const AttributeValue& bad : {AttributeValue("x"), AttributeValue(4294967296.0), AttributeValue("1.5")})
    {
        try
        {
            FlexAttributeAccessors::SetInt(holder, bad, &Flex::SetHorizontalAlign);
            ADD_FAILURE() << "no error for " << bad.Describe();
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_NE(std::string(e.what()).find("doesn't fit in an int."), std::string::npos) << e.what();
        }
    }
    try
    {
        FlexAttributeAccessors::SetInt(holder, AttributeValue("x"), &Flex::SetHorizontalAlign);
        ADD_FAILURE();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "Attribute value 'x' doesn't fit in an int.");
    }
    SmartComponent plain("P");
    // A component that is not a Flex fails with a different exception, although the value itself
    // is a good int.
    EXPECT_THROW(FlexAttributeAccessors::SetInt(plain, AttributeValue(1), &Flex::SetHorizontalAlign), CException);
    // Still at its initial 0 after all the refused calls, so the value is checked before the
    // setter runs.
    EXPECT_EQ(flex.GetHorizontalAlign(), 0) << "nothing written";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
