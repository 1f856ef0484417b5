// The data dispatcher built from GUI files: blocks cut from a data source,
// the single form's discrete and continuous copies, the rebuild of the
// source from its targets and the build errors.

#include "jucecorvanelib/src/actions/DataDispatcher.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Lays the floats end to end in the machine's own byte order, four bytes each, which is the form
// in which a default-sized block is read.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<std::uint8_t> bytes;
    for (const float value : values)
    {
        std::uint8_t raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    }
    return bytes;
}

class DataDispatchers : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        Param(1, "Src");
        Param(2, "A");
        Param(3, "B");
        Param(4, "Blob");
        // Five items put index i at i / 4, so 0.75 stands for index 3 in the expected writes.
        Param(5, "Steps", 0.0f, {"0", "1", "2", "3", "4"});
        Param(6, "Choice", 0.0f, {"0", "1", "2", "3", "4"});
    }
    // Throws when the build fails, so a test cannot go on with an action that does not exist.
    // Writes made while building are discarded, leaving only those the test causes. The tests use
    // the returned reference only until their next Build.
    DataDispatcher& Build(const std::string& attributes, const std::string& blocks = {})
    {
        const std::string element = "<data_dispatcher title=\"D\" param=\"Src\" " + attributes +
                                    (blocks.empty() ? "/>" : ">" + blocks + "</data_dispatcher>");
        if (!BuildActions(element))
            throw std::runtime_error(recording->GetLastError());
        TakeWrites();
        return Action<DataDispatcher>("D");
    }
};

TEST_F(DataDispatchers, BlocksCutTheSourceIntoTheirTargets)
{
    struct Case
    {
        const char* what;
        std::string blocks;
        std::vector<std::uint8_t> source;
        float aBefore;
        Writes writes;
        bool blockError;
    };
    // Byte 7 comes out as 7/255, about 0.027451, and pushes the float to offset 1, where it is not
    // aligned.
    std::vector<std::uint8_t> byteThenFloat{7};
    const auto floatBytes = FloatBytes({0.6f});
    byteThenFloat.insert(byteThenFloat.end(), floatBytes.begin(), floatBytes.end());
    // A block without block_size takes four bytes. In the first row A reads bytes 0 to 3 and the
    // skip passes 4 to 7, so B would start at 8, the end of the data; it gets no write and the
    // error is logged. One-byte blocks divide by 255, so 255 becomes 1.
    const Case cases[] = {
        {"a block past the data is not written",
         "<data_block forward_to=\"A\"/><data_block skip=\"4\"/><data_block forward_to=\"B\"/>",
         FloatBytes({0.25f, 0.75f}), 0.0f, {"2=0.25"}, true},
        {"bytes scale to 0..1", "<data_block forward_to=\"A\" block_size=\"1\"/><data_block forward_to=\"B\" block_size=\"1\"/>",
         {255, 0}, 0.5f, {"2=1", "3=0"}, false},
        {"an equal float is left alone", "<data_block forward_to=\"A\"/>", FloatBytes({0.25f}), 0.25f, {}, false},
        {"check_value 0 writes it anyway", "<data_block forward_to=\"A\" check_value=\"0\"/>", FloatBytes({0.25f}),
         0.25f, {"2=0.25"}, false},
        {"a float after a byte is read at offset 1",
         "<data_block forward_to=\"A\" block_size=\"1\"/><data_block forward_to=\"B\"/>", byteThenFloat, 0.0f,
         {"2=0.027451", "3=0.6"}, false},
    };
    for (const Case& c : cases)
    {
        DataDispatcher& dispatcher = Build("", c.blocks);
        reporting.bytes[1] = c.source;
        reporting.params[2].value = c.aBefore;
        // A fresh sink for each case keeps an earlier case's error message from counting for a
        // later one.
        Corvane::Test::CapturingLogSink log;
        dispatcher.UpdateViewFromModel(1);
        EXPECT_EQ(TakeWrites(), c.writes) << c.what;
        EXPECT_EQ(log.Contains("Data Dispatcher : there is more target blocks than available data !"), c.blockError)
            << c.what;
    }
    // The write texts are rounded, so the value left by the last case is compared exactly to show
    // that the float's bits came through unchanged.
    EXPECT_EQ(Value(3), 0.6f) << "exactly the stored float";
}

// One block of each kind: the single byte 51 becomes the value 51/255 = 0.2 and is written with
// notification, while the three-byte block goes out as raw data without it. Rebuilding is switched
// on, so a write coming back to the dispatcher would add a second data entry, this one for the
// source.
TEST_F(DataDispatchers, OtherBlockSizesTravelAsDataAndTheirWritesNeverComeBack)
{
    DataDispatcher& dispatcher = Build("build_data_when_children_changed=\"1\"",
                                       "<data_block forward_to=\"A\" block_size=\"1\"/>"
                                       "<data_block forward_to=\"Blob\" block_size=\"3\"/>");
    reporting.bytes[1] = {51, 1, 2, 3};
    dispatcher.UpdateViewFromModel(1);
    ASSERT_EQ(reporting.data.size(), 1u) << "the notified byte write came back and rebuilt nothing";
    EXPECT_EQ(reporting.data[0].paramId, 4);
    EXPECT_EQ(reporting.data[0].bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(reporting.data[0].notify);
    ASSERT_EQ(reporting.values.size(), 1u);
    EXPECT_FLOAT_EQ(reporting.values[0].value, 0.2f);
    EXPECT_TRUE(reporting.values[0].notify);
}

TEST_F(DataDispatchers, TheSingleFormCopiesIndexesWithinTheTargetAndValues)
{
    struct Case
    {
        std::string attributes;
        float source;
        float target;
        Writes writes;
    };
    // On Steps the copy works in indexes: 0.5 is index 2, and offset 1 makes it 3, written as
    // 0.75. A target at 0.65 already counts as index 3, so nothing is written. Results are held
    // within 0 to 4: 0.7 is index 3, plus 3 gives 6, which ends at 4 and is written as 1, and a
    // negative result ends at 0. On B the plain values are copied and compared.
    const Case cases[] = {
        {"forward_to=\"Steps\" dest_offset=\"1\"", 0.5f, 0.0f, {"5=0.75"}},
        {"forward_to=\"Steps\" dest_offset=\"1\"", 0.5f, 0.65f, {}},
        {"forward_to=\"Steps\" dest_offset=\"3\"", 0.7f, 0.0f, {"5=1"}},
        {"forward_to=\"Steps\" dest_offset=\"-1.9\"", 0.1f, 0.5f, {"5=0"}},
        {"forward_to=\"Steps\" if_dest_equals=\"0\"", 0.5f, 0.25f, {}},
        {"forward_to=\"Steps\" if_dest_equals=\"0\"", 0.5f, 0.1f, {"5=0.5"}},
        {"forward_to=\"B\"", 0.4f, 0.2f, {"3=0.4"}},
        {"forward_to=\"B\"", 0.4f, 0.4f, {}},
        {"forward_to=\"B\" if_dest_equals=\"0.5\"", 0.4f, 0.3f, {}},
        {"forward_to=\"B\" if_dest_equals=\"0.5\"", 0.4f, 0.5f, {"3=0.4"}},
    };
    for (const Case& c : cases)
    {
        DataDispatcher& dispatcher = Build(c.attributes);
        const int target = c.attributes.find("Steps") != std::string::npos ? 5 : 3;
        // Makes the source the same kind as its target: a copy of the five-item Choice for Steps,
        // or of A for B. The whole entry is replaced, value included, so the source value has to
        // be set after this.
        reporting.params[1] = reporting.params[target == 5 ? 6 : 2];
        reporting.params[1].value = c.source;
        reporting.params[target].value = c.target;
        dispatcher.UpdateViewFromModel(1);
        EXPECT_EQ(TakeWrites(), c.writes) << c.attributes << " from " << c.source << " onto " << c.target;
    }
}

// Over the twelve source bytes A covers 0 to 3, the skip covers 4 to 7, and no block reaches 8 to
// 11. A rebuild may therefore change only the first four and must carry the other eight over from
// the current source.
TEST_F(DataDispatchers, ATargetChangeRebuildsTheSourceKeepingTheBytesNoBlockWrites)
{
    const std::string blocks = "<data_block forward_to=\"A\"/><data_block skip=\"4\"/>";
    const std::vector<std::uint8_t> before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    DataDispatcher& off = Build("", blocks);
    reporting.bytes[1] = before;
    Edit(off, 2, 0.5f);
    EXPECT_TRUE(reporting.data.empty()) << "rebuilding is off by default";

    DataDispatcher& on = Build("build_data_when_children_changed=\"true\"", blocks);
    reporting.bytes[1] = before;
    Edit(on, 2, 0.5f);
    ASSERT_EQ(reporting.data.size(), 1u);
    std::vector<std::uint8_t> expected = FloatBytes({0.5f});
    expected.insert(expected.end(), before.begin() + 4, before.end());
    EXPECT_EQ(reporting.data[0].paramId, 1);
    EXPECT_EQ(reporting.data[0].bytes, expected);
    EXPECT_TRUE(reporting.values.empty()) << "the rebuild dispatches nothing back";

    // Editing A rebuilds the blocks from all the targets: A gives 255 at byte 0, and B's current
    // 0.25 fills bytes 1 to 4. Blob would need bytes 5 to 8, but the source ends at 7, so its
    // three remaining bytes stay 9.
    DataDispatcher& bytes = Build("build_data_when_children_changed=\"1\"",
                                  "<data_block forward_to=\"A\" block_size=\"1\"/><data_block forward_to=\"B\"/>"
                                  "<data_block forward_to=\"Blob\" block_size=\"4\"/>");
    reporting.bytes[1] = {0, 0, 0, 0, 0, 9, 9, 9};
    reporting.params[3].value = 0.25f;
    Edit(bytes, 2, 1.0f);
    ASSERT_EQ(reporting.data.size(), 1u);
    expected = {255};
    const auto quarter = FloatBytes({0.25f});
    expected.insert(expected.end(), quarter.begin(), quarter.end());
    expected.insert(expected.end(), {9, 9, 9});
    EXPECT_EQ(reporting.data[0].bytes, expected) << "the block past the data keeps the source's bytes";
}

TEST_F(DataDispatchers, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string element;
        std::string message;
    };
    // A check_value must fit in a byte, so 300 is refused. A dispatcher needs either forward_to or
    // blocks, and a block needs either forward_to or skip. The rebuild switch accepts 1 and true,
    // as used in the tests above, but not yes.
    const Case cases[] = {
        {"<data_dispatcher title=\"D\" param=\"Src\"><data_block forward_to=\"A\" check_value=\"300\"/>"
         "</data_dispatcher>",
         "attribute check_value too big: 300 (max 255)"},
        {"<data_dispatcher title=\"D\" param=\"Src\"><foo/></data_dispatcher>", "[DATA DISPATCHER] Unknown node foo"},
        {"<data_dispatcher title=\"D\" param=\"Src\"/>", "No parameter attribute for node data_dispatcher"},
        {"<data_dispatcher title=\"D\" param=\"Src\"><data_block/></data_dispatcher>",
         "No parameter attribute for node data_block"},
        {"<data_dispatcher title=\"D\" param=\"Src\" forward_to=\"B\" build_data_when_children_changed=\"yes\"/>",
         "Invalid argument for attribute build_data_when_children_changed"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildActions(c.element)) << c.element;
        EXPECT_TRUE(FailedWith(c.message)) << c.element;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
