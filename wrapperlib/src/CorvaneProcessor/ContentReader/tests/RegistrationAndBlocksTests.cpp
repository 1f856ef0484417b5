// Registration of read descriptors, and the containers that produce them:
// sections, blocks, conditions and included parameter files.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterContainers.h"

#include <gmock/gmock.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture that parses small XML sections and registers their parameters in the inherited
// mDescriptors. Repeated ReadSection calls within one test add to the same lists, so ids and
// duplicate checks carry over from one call to the next.
class SectionTest : public ContentElementTest
{
protected:
    /** Counts and reads a section's children as the section reader does. */
    std::size_t ReadSection(const std::string& children, bool vst = true)
    {
        const XmlNode& section =
            Parse(std::string(vst ? "<vst>" : "<internal>") + children + (vst ? "</vst>" : "</internal>"));
        // The helper is shared by all calls in a test, so its section kind has to be set again to
        // match the root tag just parsed.
        mHelper.mIsVstSection = vst;
        // Restarts the "automatable first" rule for this section. Without it, a section ending in
        // a non-automatable parameter would make the first automatable parameter of the next
        // section fail.
        mHelper.mAllAutomatableSoFar = true;
        // The count pass comes first because it reserves room in the descriptor lists before the
        // insert pass fills them. Its result also shows how many parameters the blocks expand to.
        const std::size_t count = CountParameters(section, mHelper, mContext);
        ReadAndInsertParamsTags(section, mContext, mHelper, ParamNamingContext());
        return count;
    }
    // Whatever was registered before the failing element stays in mDescriptors, and tests can
    // check that afterwards.
    std::string SectionError(const std::string& children, bool vst = true)
    {
        return MessageOf([&] { ReadSection(children, vst); });
    }
    // Names come back in list order, which is also id order for VST parameters, so comparing the
    // result checks order and count together.
    std::vector<std::string> VstNames() const
    {
        std::vector<std::string> names;
        for (const ParamDescriptor& d : mDescriptors.mVstParamDescriptors)
            names.push_back(d.mName);
        return names;
    }
    const ParamDescriptor& Named(const std::string& name)
    {
        // An unknown name becomes 0xffffffff, which has bit 31 set and an index far beyond any
        // list filled here, so an empty optional is never dereferenced.
        return mDescriptors.GetDescriptor(mDescriptors.GetParamIdFromName(name).value_or(0xffffffffu));
    }

    // Item lists are looked up while a section is read, so this has to run before a section whose
    // name_list refers to them.
    void ReadTables(const std::string& children)
    {
        ReadItemLists(Parse("<root>" + children + "</root>"), mContext, false);
    }

    void SetUp() override
    {
        ContentElementTest::SetUp();
        mHelper.mMainProcessorName = "Main";
        // With N = 2, nbblock="N" gives two instances and the condition "N-1" evaluates to 1,
        // which is true.
        mContext.mNumericConstants["N"] = 2.0;
        // Two items, to match blocks with nbblock="2": a list whose size differs from the block
        // count is an error.
        ReadTables(R"(<item_list name="Names"><item text="Left"/><item text="Right"/></item_list>)");
    }

    // Built from mDescriptors, which is inherited and therefore constructed before this member.
    ContentLoader::ParametersParsingHelper mHelper{mDescriptors, true, true, false, true};
};

TEST_F(SectionTest, AutomatableParametersComeFirst)
{
    ReadSection(
        R"(<param name="A"/><param name="B"/><param name="C" automatable="0"/><param name="D" vstnoflag="1"/>)");
    // Ids follow document order from 0: id 2 looks up 'A' + 2, which is "C". D may follow the
    // non-automatable C because vstnoflag is set on it.
    for (std::uint32_t id = 0; id < 4; ++id)
        EXPECT_EQ(mDescriptors.GetParamIdFromName(std::string(1, static_cast<char>('A' + id))), id);
    // E is accepted although the previous section ended with non-automatable parameters. F then
    // closes the automatable run, so G is the one that fails.
    EXPECT_EQ(SectionError(R"(<param name="E"/><param name="F" automatable="0"/><param name="G"/>)"),
              "Parameter G can't be automatable because the previous parameter  is non automatable.");
    // The order is checked before registration, so the rejected name leaves no id behind.
    EXPECT_FALSE(mDescriptors.GetParamIdFromName("G").has_value());
}

TEST_F(SectionTest, InternalParametersTakeBit31AndNoOrdering)
{
    ReadSection(R"(<param name="A"/><param name="B" automatable="0"/>)");
    // Internal parameters are numbered on their own: two VST parameters already exist, yet I1 gets
    // index 0 with bit 31 set, and I2 gets index 1.
    ReadSection(R"(<param name="I1"/><param name="I2"/>)", false);
    EXPECT_EQ(mDescriptors.GetParamIdFromName("I1"), 0x80000000u);
    EXPECT_EQ(mDescriptors.GetParamIdFromName("I2"), 0x80000001u);
}

TEST_F(SectionTest, DuplicateNamesFailAndAddNothing)
{
    // The name alone is the key, so a different display_name doesn't make the second A acceptable.
    // The first one remains registered.
    EXPECT_EQ(SectionError(R"(<param name="A"/><param name="A" display_name="Again"/>)"),
              "A: duplicate parameter name.");
    EXPECT_EQ(mDescriptors.mVstParamDescriptors.size(), 1u);
}

// One parameterized case: the XML of a single internal parameter, and whether it should then be
// listed for the state and for presets.
struct Membership
{
    const char* mCase;
    std::string mXml;
    bool mInState;
    bool mInPresets;
};

class ListMembershipTest : public SectionTest, public ::testing::WithParamInterface<Membership>
{
};

TEST_P(ListMembershipTest, TransmittedInternalDataParameter)
{
    ReadSection(GetParam().mXml, false);
    // Each case's parameter must be filed under this kind alone, so the lists of the other two
    // kinds have to stay empty.
    const auto kind = InstrumentParamDesc::kInternalDataKind;
    EXPECT_EQ(mDescriptors.mStateParams[kind].size(), GetParam().mInState ? 1u : 0u);
    EXPECT_EQ(mDescriptors.mPresetParams[kind].size(), GetParam().mInPresets ? 1u : 0u);
    for (const auto other : {InstrumentParamDesc::kVstKind, InstrumentParamDesc::kInternalFloatKind})
    {
        EXPECT_THAT(mDescriptors.mStateParams[other], IsEmpty());
        EXPECT_THAT(mDescriptors.mPresetParams[other], IsEmpty());
    }
    // The braced list copies both vectors, but the copied refs still hold the addresses of the
    // original descriptors, so the pointer check remains valid. When both lists are empty, as in
    // IgnoredOnLoad, the body doesn't run.
    for (const auto& list : {mDescriptors.mStateParams[kind], mDescriptors.mPresetParams[kind]})
        for (const ParamRef& ref : list)
        {
            EXPECT_EQ(ref.mId, 0u); // without bit 31
            EXPECT_EQ(ref.mDescriptor, &mDescriptors.mInternalParamDescriptors[0]);
        }
}

// savedinstate="0" removes the parameter from the state only, while ignoreonload="1" removes it
// from both lists. is_audio_sample_path="1" wins over all three attributes and puts it in both.
// mCase becomes the test name suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListMembershipTest,
    ::testing::Values(
        Membership{"SavedInPresets", R"(<param name="D" datasize="4" savedinstate="0"/>)", false, true},
        Membership{"IgnoredOnLoad", R"(<param name="D" datasize="4" ignoreonload="1"/>)", false, false},
        Membership{"AudioSamplePath",
                   R"(<param name="D" is_audio_sample_path="1" savedinstate="0" savedinpreset="0" ignoreonload="1"/>)",
                   true, true}),
    [](const auto& info) { return std::string(info.param.mCase); });

// One section sets a different flag on each parameter, and each role list must then hold exactly
// the matching ones. Reset is saved in neither the state nor presets, yet resetonload="1" keeps it
// out of mUnsavedParamIds.
TEST_F(SectionTest, RoleListsFollowTheFlags)
{
    ReadSection(R"(<param name="Pref" savedinpreffile="1"/><param name="Nowhere" savedinstate="0" savedinpreset="0"/>
                   <param name="Reset" savedinstate="0" savedinpreset="0" resetonload="1"/>
                   <param name="StateOnly" savedinpreset="0"/><param name="Quick" optimizeload="1"/>
                   <param name="Listen" enginelistener="1"/><param name="Stream" stream="1"/>
                   <param name="Map" is_mapping_param="1" mappable_param="X"/>)",
                false);
    // Dereferences the optional directly, so it may be used only with names registered by the
    // section above.
    const auto id = [this](const char* name) { return *mDescriptors.GetParamIdFromName(name); };
    // An ASSERT rather than an EXPECT, because the next line indexes element 0 and would read past
    // an empty list.
    ASSERT_EQ(mDescriptors.mPrefFileParams.size(), 1u);
    EXPECT_EQ(mDescriptors.mPrefFileParams[0].mId, id("Pref"));
    EXPECT_THAT(mDescriptors.mUnsavedParamIds, ElementsAre(id("Pref"), id("Nowhere"), id("Stream")));
    EXPECT_THAT(mDescriptors.mStateOnlyParamIds, ElementsAre(id("StateOnly")));
    EXPECT_THAT(mDescriptors.mOptimizeLoadParamIds, ElementsAre(id("Quick")));
    ASSERT_EQ(mDescriptors.mEngineListenerParams.size(), 1u);
    // Compares addresses: the role list has to refer to the registered descriptor itself, not to
    // an equal copy.
    EXPECT_EQ(mDescriptors.mEngineListenerParams[0].mDescriptor, &Named("Listen"));
    EXPECT_THAT(mDescriptors.mStreamParamIds, ElementsAre(id("Stream")));
    ASSERT_EQ(mDescriptors.mMappingRoleParams.size(), 1u);
    EXPECT_EQ(mDescriptors.mMappingRoleParams[0].mId, id("Map"));
}

// Role lists store descriptor pointers, and a growing vector moves its elements. AddParameter
// therefore has to keep the earlier pointers current, otherwise they would refer to released
// storage.
TEST_F(SectionTest, RoleListsFollowDescriptorsWhenAListGrows)
{
    // No count pass reserved room here: the lists grow under the role lists.
    ParamDescriptor listening;
    listening.mEngineListener = true;
    // Forty additions make the list reallocate several times. The one local descriptor is reused
    // with a new name each time, and its display name is never set.
    for (int i = 0; i < 40; ++i)
    {
        listening.mName = "P" + std::to_string(i);
        mHelper.AddParameter(listening);
    }
    ASSERT_EQ(mDescriptors.mEngineListenerParams.size(), 40u);
    EXPECT_EQ(mDescriptors.mVstParamDescriptors[7].mDisplayName, "P7"); // the name stands in
    // Looking each id up again gives the descriptor's present address, so a pointer left over from
    // before a reallocation fails the comparison.
    for (const ParamRef& ref : mDescriptors.mEngineListenerParams)
        EXPECT_EQ(ref.mDescriptor, &mDescriptors.GetDescriptor(ref.mId));
    for (const ParamRef& ref : mDescriptors.mPresetParams[InstrumentParamDesc::kVstKind])
        EXPECT_EQ(ref.mDescriptor, &mDescriptors.GetDescriptor(ref.mId));
}

TEST_F(SectionTest, BlocksNameTheirInstances)
{
    // One parameter in three instances counts as 3. The name joins instance and parameter with an
    // underscore, the display name with a space, and the instance name serves as the parent group.
    EXPECT_EQ(ReadSection(R"(<block name="Osc" nbblock="3"><param name="Freq"/></block>)"), 3u);
    EXPECT_THAT(VstNames(), ElementsAre("Osc1_Freq", "Osc2_Freq", "Osc3_Freq"));
    EXPECT_EQ(Named("Osc2_Freq").mDisplayName, "Osc2 Freq");
    EXPECT_EQ(Named("Osc2_Freq").mParentGroupName, "Osc2");
}

// A block's XML and the full parameter names it should produce, in registration order.
struct BlockCase
{
    const char* mCase;
    std::string mXml;
    std::vector<std::string> mNames;
};

class BlockNamingTest : public SectionTest, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(BlockNamingTest, GivesTheNames)
{
    ReadSection(GetParam().mXml);
    EXPECT_EQ(VstNames(), GetParam().mNames);
}

// Numbering starts at firstblock, or at 1 without it. block1_name and name_list replace the whole
// instance name, number included, and a single instance gets no number. In nested blocks the outer
// index changes slowest: Osc1_Env1, Osc1_Env2, Osc2_Env1, Osc2_Env2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockNamingTest,
    ::testing::Values(
        BlockCase{"FirstBlockZero",
                  R"(<block name="Osc" nbblock="3" firstblock="0"><param name="F"/></block>)",
                  {"Osc0_F", "Osc1_F", "Osc2_F"}},
        BlockCase{"ExplicitFirstName",
                  R"(<block name="Osc" nbblock="2" block1_name="Main"><param name="F"/></block>)",
                  {"Main_F", "Osc2_F"}},
        BlockCase{"SingleInstanceHasNoNumber", R"(<block name="Osc" nbblock="1"><param name="F"/></block>)", {"Osc_F"}},
        BlockCase{"NoInstances", R"(<block name="Osc" nbblock="0"><param name="F"/></block>)", {}},
        BlockCase{"Nested",
                  R"(<block name="Osc" nbblock="2"><block name="Env" nbblock="2"><param name="A"/></block></block>)",
                  {"Osc1_Env1_A", "Osc1_Env2_A", "Osc2_Env1_A", "Osc2_Env2_A"}},
        BlockCase{"WithoutUnderscore",
                  R"(<block name="Osc" nbblock="2" underscore="0"><param name="F"/></block>)",
                  {"Osc1F", "Osc2F"}},
        BlockCase{"ConditionsAndConstants",
                  R"(<block name="Lfo" nbblock="N"><if constant="N-1"><param name="Rate"/></if></block>)",
                  {"Lfo1_Rate", "Lfo2_Rate"}},
        BlockCase{"NameList",
                  R"(<block name="Osc" nbblock="2" name_list="Names"><param name="F"/></block>)",
                  {"Left_F", "Right_F"}}),
    [](const auto& info) { return std::string(info.param.mCase); });

// Covers a negative count, a missing block name, a list with 2 items for 3 instances, an unknown
// list, and an element that isn't allowed under vst.
TEST_F(SectionTest, BlockFailures)
{
    ReadTables(R"(<item_list name="Two"><item text="a"/><item text="b"/></item_list>)");
    EXPECT_EQ(SectionError(R"(<block name="Osc" nbblock="-1"><param name="F"/></block>)"),
              "Bad nbblock in block Osc: -1");
    EXPECT_EQ(SectionError(R"(<block nbblock="2"><param name="F"/></block>)"), "Attribute (name) required not defined");
    EXPECT_EQ(SectionError(R"(<block name="Osc" nbblock="3" name_list="Two"><param name="F"/></block>)"),
              "item_list Two has 2 values but block Osc expects 3");
    EXPECT_EQ(SectionError(R"(<block name="Osc" name_list="None"><param name="F"/></block>)"),
              "can't find item_list None for block Osc");
    EXPECT_EQ(SectionError(R"(<group name="G"/>)"), "Node not enabled group under parent vst");
}

TEST_F(SectionTest, DisplayGroupAndEngineNamesOfBlocks)
{
    // The trailing space in "Oscillator " matters: the index is appended directly, giving
    // "Oscillator 2". block_procname gets the same suffix and becomes FREQ_OSC2.
    ReadSection(R"(<block name="Osc" nbblock="2" display_name="Oscillator " block_procname="FREQ_OSC"
                          parent_group_name="Sources">
                     <param name="Freq" processor_paramname=""/>
                     <block name="Env" group_name="Env IDX_Osc" block2_displayname="Second"><param name="A"/></block>
                   </block>)");
    const ParamDescriptor& freq = Named("Osc2_Freq");
    EXPECT_EQ(freq.mDisplayName, "Oscillator 2 Freq");
    EXPECT_EQ(freq.mProcessorParamName, "FREQ_OSC2");
    // An explicit parent_group_name replaces the instance name that would otherwise be the parent
    // group, and the nested block inherits it.
    EXPECT_EQ(freq.mParentGroupName, "Sources");
    EXPECT_EQ(freq.mGroupName, "Oscillator 2");
    // Env has no nbblock, so it makes one unnumbered instance and block2_displayname has nothing
    // to apply to. Its group name takes the index of the enclosing Osc2, so "Env IDX_Osc" becomes
    // "Env 2".
    const ParamDescriptor& envelope = Named("Osc2_Env_A");
    EXPECT_EQ(envelope.mDisplayName, "Oscillator 2 Env A");
    EXPECT_EQ(envelope.mParentGroupName, "Sources");
    EXPECT_EQ(envelope.mGroupName, "Env 2");
}

TEST(BlockIndices, ResolveAgainstTheInstanceName)
{
    EXPECT_EQ(ResolveBlockIndices("IDX_Osc", "Osc2_Env1", 0), "2");
    // A block name ends at a space or an underscore, so "IDX_Osc_x" looks up Osc and leaves "_x"
    // after the number.
    EXPECT_EQ(ResolveBlockIndices("Env IDX_Env of IDX_Osc_x", "Osc2_Env1", 0), "Env 1 of 2_x");
    // The last argument is an offset added to the index found: 12 + (-1) gives 11.
    EXPECT_EQ(ResolveBlockIndices("IDX_Osc", "Osc12", -1), "11");
    EXPECT_EQ(ResolveBlockIndices("IDX_Env", "EnvA_Env3", 0), "3"); // the first match followed by a digit
    EXPECT_EQ(MessageOf([] { ResolveBlockIndices("IDX_Lfo", "Osc2_Env1", 0); }),
              "Couldn't find idx in block Lfo for parameter Osc2_Env1");
    EXPECT_EQ(MessageOf([] { ResolveBlockIndices("a IDX_ b", "Osc2", 0); }),
              "Empty block name in 'a IDX_ b' for parameter Osc2");
    // Twenty nines exceed what a 64-bit integer can hold, so the index is reported as bad instead
    // of wrapping around.
    EXPECT_EQ(MessageOf([] { ResolveBlockIndices("IDX_Osc", "Osc99999999999999999999", 0); }),
              "Bad block index for parameter Osc99999999999999999999: 99999999999999999999");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
