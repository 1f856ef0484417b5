// Named item lists, mapping tables, generated ranges and the items of a
// parameter.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/GeneratedItemLists.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamItemReader.h"

#include <gmock/gmock.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Feeds single elements to the list and table readers and checks what they leave behind.
// ReadTables registers item lists by name in mContext and mapping tables in mDescriptors, while
// Range builds generated lists and carries the next processor value in and out. ParamItemsTest
// goes through whole param elements, whose items can refer to lists that a test registered first
// with ReadTables. All this state lasts for one test, so a name once used stays taken in later
// calls of that test.
class ListsTest : public ContentElementTest
{
protected:
    void ReadTables(const std::string& children)
    {
        const XmlNode& root = Parse("<root>" + children + "</root>");
        ReadItemLists(root, mContext, false);
        ReadMappingTables(root, mContext);
    }
    std::string TablesError(const std::string& children)
    {
        return MessageOf([&] { ReadTables(children); });
    }
    /** The items of a range element, with the caller's next value. */
    ItemList& Range(const std::string& attributes, std::int32_t& nextValue, ItemList* list = nullptr)
    {
        // With no list given, the result is kept in mContext.mItemLists under a name made from the
        // attributes; with one given, the range is appended to it and not cached.
        return GetPrecomputedFromToList(list, Parse("<item " + attributes + "/>"), "Param", mContext, nextValue);
    }
    std::string RangeError(const std::string& attributes)
    {
        std::int32_t next = 0;
        return MessageOf([&] { Range(attributes, next); });
    }
    // Both ends are included: Values(0, 7) gives eight numbers.
    static std::vector<std::int32_t> Values(int first, int last)
    {
        std::vector<std::int32_t> values;
        for (int v = first; v <= last; ++v)
            values.push_back(v);
        return values;
    }
};

TEST_F(ListsTest, MappingTableValuesAreSeparatedByCommasBlanksAndF)
{
    // A comma followed by a blank separates once and leaves no empty value between, and the f
    // suffix is dropped.
    ReadTables(R"(<mapping-table name="Curve" values="0, 0.5f, 1.0f"/>)");
    const auto& table = *mDescriptors.mMappingTables.at("Curve");
    EXPECT_THAT(table.GetValues(), ElementsAre(0.0f, 0.5f, 1.0f, 1.0f)); // the last value repeated
    EXPECT_THAT(ParseMappingTableValues("T", "0 0.25\t0.75 1"), ElementsAre(0.0f, 0.25f, 0.75f, 1.0f));
}

TEST_F(ListsTest, MappingTableFailures)
{
    // The first two failures arrive as std::invalid_argument, hence the explicit type. The values
    // 0 0.5 0.5 1 are refused although a stored table ends with a repeated value, so the order
    // check concerns the declared values, not the added one.
    EXPECT_EQ(
        MessageOf<std::invalid_argument>([&] { ReadTables(R"(<mapping-table name="T" values="0 0.5 0.5 1"/>)"); }),
        "TablePotardMapping: table is not striclty increasing.");
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { ReadTables(R"(<mapping-table name="E" values=""/>)"); }),
              "TablePotardMapping: empty table.");
    // The message quotes the text from the point where reading stopped: 0 was read, "; 1" was
    // left.
    EXPECT_EQ(TablesError(R"(<mapping-table name="Semi" values="0; 1"/>)"),
              "mapping-table 'Semi': Can't convert value to float: ; 1");
    EXPECT_EQ(TablesError(R"(<mapping-table name="A" values="0 1"/><mapping-table name="A" values="0 2"/>)"),
              "Custom mapping 'A' already defined");
    EXPECT_EQ(TablesError(R"(<mapping-table values="0 1"/>)"), "Attribute (name) required not defined");
    EXPECT_EQ(TablesError(R"(<mapping-table name="B"/>)"), "Attribute (values) required not defined");
}

TEST_F(ListsTest, TablesWithoutDescriptorSetAreOnlyChecked)
{
    // Without a descriptor set no table is built, so the falling values 1 0 pass. The text is
    // still converted, and x fails as usual.
    mContext.mDescriptors = nullptr;
    ReadTables(R"(<mapping-table name="T" values="1 0"/>)");
    EXPECT_TRUE(mDescriptors.mMappingTables.empty());
    EXPECT_EQ(TablesError(R"(<mapping-table name="T" values="x"/>)"),
              "mapping-table 'T': Can't convert value to float: x");
}

TEST_F(ListsTest, NamedItemListsAndAppend)
{
    ReadTables(R"(<item_list name="Five"><item text="a"/><item text="b"/><item text="c"/><item text="d"/>
                  <item text="e"/></item_list>
                  <item_list name="Three"><item text="x"/><item text="y"/><item text="z"/></item_list>)");
    // A reference into the context, so Append changes the registered list itself.
    ItemList& five = *mContext.mItemLists.at("Five");
    five.Append(*mContext.mItemLists.at("Three"));
    // The three appended items are renumbered: their own 0 to 2 become 5 to 7, after the existing
    // 0 to 4.
    EXPECT_THAT(five.mProcessorValues, ElementsAreArray(Values(0, 7)));
    EXPECT_EQ(five.mItems.back(), "z");
    EXPECT_TRUE(five.mAutomaticValues);

    EXPECT_EQ(TablesError(R"(<item_list name="Three"><item text="again"/></item_list>)"),
              "Duplicated Item List name Three");
    // An explicit processor value makes the list's values non-automatic, and such a list can't be
    // renumbered behind another.
    ReadTables(R"(<item_list name="Valued"><item text="a" processorvalue="4"/></item_list>)");
    EXPECT_EQ(MessageOf([&] { five.Append(*mContext.mItemLists.at("Valued")); }),
              "Can't use item_list with processor_value attributes when it's not the only node.");
}

TEST_F(ListsTest, FromToRangeIsGeneratedOnceAndShared)
{
    // Sixteen items starting at 5 take the values 5 to 20, which leaves 21 as the next free one.
    std::int32_t next = 5;
    ItemList& channels = Range(R"(from="1" to="16" text="Ch")", next);
    EXPECT_EQ(channels.mItems.front(), "Ch1");
    EXPECT_EQ(channels.mItems.back(), "Ch16");
    EXPECT_THAT(channels.mProcessorValues, ElementsAreArray(Values(5, 20)));
    EXPECT_EQ(next, 21);
    // The cache name is made of from, to and the text.
    EXPECT_EQ(mContext.mItemLists.at("__From1_To16_Ch"), &channels);

    std::int32_t other = 0;
    // first-processor-value is not part of the cache name, so this call gets the list built above
    // with its values 5 to 20. The next value follows from the list's last one, hence 21 and not
    // 26.
    EXPECT_EQ(&Range(R"(from="1" to="16" text="Ch" first-processor-value="10")", other), &channels);
    EXPECT_EQ(other, 21);

    std::int32_t down = 0;
    // A range whose end lies below its start counts down.
    EXPECT_THAT(Range(R"(from="3" to="1")", down).mItems, ElementsAre("3", "2", "1"));
}

TEST_F(ListsTest, CountedRanges)
{
    std::int32_t next = 0;
    // A fractional step also changes the cache name: from and step are written with six decimals,
    // while the whole step below gives plain integers.
    const ItemList& quarters = Range(R"(from="0" nb="5" step="0.25")", next);
    EXPECT_THAT(quarters.mItems, ElementsAre("0", "0.25", "0.5", "0.75", "1"));
    EXPECT_EQ(mContext.mItemLists.count("__From0.000000_Step0.250000_Nb5"), 1u);

    EXPECT_THAT(Range(R"(from="0" nb="3" step="2")", next).mItems, ElementsAre("0", "2", "4"));
    EXPECT_EQ(mContext.mItemLists.count("__From0_Step2_Nb3"), 1u);

    // The explicit first value wins over the 7 passed in: the items get 10 and 11, and 12 is
    // handed back.
    next = 7;
    const ItemList& numbered = Range(R"(from="1" nb="2" first-processor-value="10")", next);
    EXPECT_THAT(numbered.mProcessorValues, ElementsAre(10, 11));
    EXPECT_EQ(next, 12);

    // The whole attribute must be a number; the leading 10 is not accepted on its own.
    EXPECT_EQ(RangeError(R"(from="5" nb="2" first-processor-value="10x")"),
              "Param: attribute first-processor-value is not a whole number from -2147483648 to 2147483647: \"10x\"");

    // An empty range leaves the next value alone, when built and when cached.
    next = 4;
    EXPECT_TRUE(Range(R"(from="0" nb="0")", next).mItems.empty());
    EXPECT_TRUE(Range(R"(from="0" nb="0")", next).mItems.empty());
    EXPECT_EQ(next, 4);
}

TEST_F(ListsTest, RangeAppendedToAListContinuesItsValues)
{
    ItemList& list = mDescriptors.AppendEntry();
    list.mItems = {"Off"};
    list.mProcessorValues = {0};
    // One past the value of Off, so the appended items carry on with 1, 2 and 3.
    std::int32_t next = 1;
    Range(R"(from="1" to="3")", next, &list);
    EXPECT_THAT(list.mItems, ElementsAre("Off", "1", "2", "3"));
    EXPECT_THAT(list.mProcessorValues, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(mContext.mItemLists.count("__From1_To3"), 0u); // appended, not cached
}

TEST_F(ListsTest, RangeFailures)
{
    // The end of a range may be given in one way only: to fixes the last number, nb the count, and
    // step goes with nb alone.
    EXPECT_EQ(RangeError(R"(from="0" to="3" nb="4")"), "Param: 'to' and 'nb' are mutually exclusive.");
    EXPECT_EQ(RangeError(R"(from="0" to="3" step="1")"),
              "Param: 'to' and 'step' can't be used together. Use 'step' and 'nb' instead.");
    EXPECT_EQ(RangeError(R"(from="0")"), "Param: 'from' requires 'to' or 'nb'.");
    // An element without from is no range, so calling the function for one is treated as a
    // caller's error, not as bad content.
    EXPECT_EQ(RangeError(R"(to="3")"), "Internal error in GetPrecomputedFromToList.");
    // One value below the range, one that is no whole count and one just above the limit.
    for (const char* count : {"-1", "1/0", "100001"})
        EXPECT_EQ(RangeError(std::string(R"(from="0" nb=")") + count + "\""),
                  "Param: 'nb' must be a whole count from 0 to 100000.")
            << count;
}

TEST_F(ListsTest, ProgramChangeDescriptor)
{
    ContentLoader::ParametersParsingHelper helper(mDescriptors, true, true, false, true);
    ParamDescriptor descriptor;
    MakeProgramChangeDescriptor(descriptor, helper, 3);
    EXPECT_EQ(descriptor.mName, "VST_ProgramChange_3");
    EXPECT_EQ(descriptor.mDisplayName, "VST_ProgramChange_3");
    EXPECT_EQ(descriptor.mVstFlags, VstFlags::kProgramChange);
    EXPECT_EQ(descriptor.mTransmission, Transmission::kNotTransmitted);
    // Compared as a whole, so this must be the only flag set.
    EXPECT_EQ(descriptor.mFlags, ParamFlags::kIgnoreOnLoad);
    EXPECT_EQ(descriptor.GetItemCount(), 128u);
    // Item texts count from 0, so the last of the 128 is 127.
    EXPECT_EQ(descriptor.GetItemList().mItems[127], "127");
    EXPECT_EQ(descriptor.mDefaultValue, ParamValue(0.0f));
}

// Reads items through the complete param element, so the checks that ReadParamNode makes apply
// too. The name P is the prefix seen in the expected messages.
class ParamItemsTest : public ListsTest
{
protected:
    ParamDescriptor Items(const std::string& attributes, const std::string& children)
    {
        return ReadParam("<param name=\"P\" " + attributes + ">" + children + "</param>");
    }
    std::string ItemsError(const std::string& attributes, const std::string& children)
    {
        return ParamError("<param name=\"P\" " + attributes + ">" + children + "</param>");
    }
};

TEST_F(ParamItemsTest, PlainItemsGetTheirPositions)
{
    const ParamDescriptor d = Items("", R"(<item text="a"/><item text="b"/><item text="c"/>)");
    EXPECT_TRUE(d.mIsList);
    EXPECT_THAT(d.GetItemList().mProcessorValues, ElementsAre(0, 1, 2));
    EXPECT_EQ(d.mDefaultValue, ParamValue(0.0f));
    EXPECT_FALSE(mLog.Contains("uses item without specifying"));
}

TEST_F(ParamItemsTest, ProcessorValuesMustBeWhole)
{
    // A value written with a decimal point is accepted if it is whole: 3.0 becomes 3, while 2.5 is
    // both logged and thrown.
    EXPECT_THAT(Items("", R"(<item text="a" processorvalue="3.0"/>)").GetItemList().mProcessorValues, ElementsAre(3));
    EXPECT_EQ(ItemsError("", R"(<item text="a" processorvalue="2.5"/>)"),
              "P uses a non int discrete value, the items should be mapped to int values for the processor");
    EXPECT_TRUE(mLog.Contains("Node item in P uses a non int discrete value"));
}

TEST_F(ParamItemsTest, AutomaticItemAfterAnExplicitValue)
{
    const std::string children =
        R"(<item text="a" processorvalue="10"/><item text="b" processorvalue="20"/><item text="c"/>)";
    // Once an item has an explicit value, a later one without is an error, because the parameter
    // is sent to the processor.
    EXPECT_EQ(ItemsError("", children), "Attribute (processorvalue) required not defined");
    EXPECT_TRUE(mLog.Contains("Node item in P uses item without specifying the value for the processor\nIf you"));
    const ParamDescriptor untransmitted = Items(R"(transmittedtoprocessor="0")", children);
    // A parameter that is not transmitted may mix them. The third item then gets its position, 2,
    // and does not continue from 20.
    EXPECT_THAT(untransmitted.GetItemList().mProcessorValues, ElementsAre(10, 20, 2));
    // Before the first explicit value an automatic item is no fault.
    mLog.Clear();
    EXPECT_THAT(Items("", R"(<item text="a"/><item text="b" processorvalue="7"/>)").GetItemList().mProcessorValues,
                ElementsAre(0, 7));
    EXPECT_FALSE(mLog.Contains("uses item without specifying"));
}

TEST_F(ParamItemsTest, ItemTextLength)
{
    // 256 characters is the longest text accepted; one more fails.
    EXPECT_EQ(Items("", "<item text=\"" + std::string(256, 'x') + "\"/>").GetItemList().mItems[0].size(), 256u);
    EXPECT_EQ(ItemsError("", "<item text=\"" + std::string(257, 'x') + "\"/>"),
              "Item too long " + std::string(257, 'x'));
    EXPECT_EQ(ItemsError("", "<item/>"), "Attribute (text) required not defined");
}

TEST_F(ParamItemsTest, DefaultItem)
{
    const std::string four = R"(<item text="a"/><item text="b"/><item text="c"/><item text="d"/>)";
    const ParamDescriptor d = Items(R"(default_item="2")", four);
    // The default is stored normalized, as index divided by count minus one: item 2 of 4 gives
    // 2/3. Valid indexes run from 0 to 3.
    EXPECT_EQ(d.mDefaultValue, ParamValue(2.0f / 3.0f));
    EXPECT_EQ(d.mResetValueNorm, 2.0f / 3.0f);
    EXPECT_EQ(ItemsError(R"(default_item="4")", four), "P: default_item 4 invalid. Parameter has 4 discrete values.");
    EXPECT_EQ(ItemsError(R"(default_item="-1")", four), "P: default_item -1 invalid. Parameter has 4 discrete values.");
    // With a single item, count minus one is 0; the default must still come out as 0.
    EXPECT_EQ(Items(R"(default_item="0")", R"(<item text="only"/>)").mDefaultValue, ParamValue(0.0f));
}

TEST_F(ParamItemsTest, NamedListsAreSharedOrCopiedIn)
{
    ReadTables(R"(<item_list name="Shapes"><item text="Sine"/><item text="Saw"/></item_list>
                  <item_list name="Eight"><item text="0"/><item text="1"/><item text="2"/><item text="3"/>
                  <item text="4"/><item text="5"/><item text="6"/><item text="7"/></item_list>)");
    const ParamDescriptor shared = Items("", R"(<item_list name="Shapes"/>)");
    // A named list that is the only child is used directly, so parameter and context point to the
    // same object.
    EXPECT_EQ(shared.mItemList, mContext.mItemLists.at("Shapes"));

    // With a further item the parameter needs a list of its own, or the addition would show up
    // wherever Eight is used. The values 0 to 7 are copied in and the new item gets 8.
    const ParamDescriptor own = Items("", R"(<item_list name="Eight"/><item text="next"/>)");
    EXPECT_NE(own.mItemList, mContext.mItemLists.at("Eight"));
    EXPECT_EQ(own.GetItemList().mProcessorValues.back(), 8);

    EXPECT_EQ(ItemsError("", R"(<item_list name="None"/>)"), "Item List None not existing");
    EXPECT_EQ(ItemsError("", R"(<item text="a"/><item_list name="Shapes" version="1.0.0"/>)"),
              "P: can't have versionned item_list and normal items in the same param.");
}

TEST_F(ParamItemsTest, ConditionsAndRangesInsideItems)
{
    // Filled directly, so no constants element has to be parsed first.
    mContext.mNumericConstants = {{"ON", 1.0}, {"OFF", 0.0}};
    const ParamDescriptor d = Items("", R"(<item text="None"/><if constant="ON"><item from="1" to="2"/></if>
                                         <if constant="OFF"><item text="hidden"/></if>)");
    // Items from a condition that holds are numbered along with their neighbours: None is 0 and
    // the range continues with 1 and 2. The false condition adds nothing and uses no value.
    EXPECT_THAT(d.GetItemList().mItems, ElementsAre("None", "1", "2"));
    EXPECT_THAT(d.GetItemList().mProcessorValues, ElementsAre(0, 1, 2));
}

TEST_F(ParamItemsTest, VersionedListsKeepTheHighestVersionCurrent)
{
    ReadTables(R"(<item_list name="Old"><item text="a"/><item text="b"/></item_list>
                  <item_list name="New"><item text="a"/><item text="b"/><item text="c"/></item_list>)");
    // The default index refers to the current list: item 2 of the three in New is 2/2, or 1. In
    // Old, with two items, that index would be out of range.
    const ParamDescriptor d = Items(
        R"(default_item="2")", R"(<item_list name="Old" version="1.0.0"/><item_list name="New" version="2.0.0"/>)");
    ASSERT_EQ(d.mVersionedMappings.size(), 2u);
    EXPECT_EQ(d.mItemList, mContext.mItemLists.at("New"));
    EXPECT_EQ(d.mDefaultValue, ParamValue(1.0f));
    // The reader does not sort; versions must already rise in document order.
    EXPECT_EQ(ItemsError("", R"(<item_list name="New" version="2.0.0"/><item_list name="Old" version="1.0.0"/>)"),
              "Versionned item lists must be ordered by version number");
    // A versioned mapping beside a versioned list is refused as well, with the same message as for
    // plain items.
    EXPECT_EQ(ItemsError("", R"(<item_list name="New" version="2.0.0"/><mapping version="3.0.0" mapping-min="0"
                                mapping-max="1"/>)"),
              "P: can't have versionned item_list and normal items in the same param.");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
