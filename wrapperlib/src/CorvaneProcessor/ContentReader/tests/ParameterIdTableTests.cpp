// Host ids pinned by the content's id table: listed names keep their ids
// whatever the content order, new parameters take new ids, a name gone from
// the content leaves its id behind, and a broken table refuses the content.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/Params/ParamIds.h"

#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Each test writes an id table next to a small content description, reads that content through the
// fixture, and then checks the resulting descriptors or the logged refusal. A read gives 1 when
// the content is accepted and 2 when it is refused. The two counts here are the framework's own
// parameters, which are appended to the declared ones and so enter the expected list size.
constexpr std::size_t kReservedVst = 94;
constexpr std::size_t kMidiCcHelpers = 2080;
// Must name the same file that ReadWithTable writes, or the read would not find the table.
const std::string kWithTable = R"(parameter_ids="ids.txt")";

class ParameterIdTableTest : public ContentReadTest
{
protected:
    int ReadWithTable(const std::string& table, const std::string& vst)
    {
        // The table has to be on disk before the read, because the content refers to it by name.
        mFolder.WriteFile("ids.txt", table);
        return Read(Document(vst, "", "", kWithTable));
    }
    std::uint32_t Id(const std::string& name) const
    {
        // An unknown name becomes kNoParamId, so a failed lookup shows up as a mismatch in the
        // comparison.
        return Descriptors().GetParamIdFromName(name).value_or(kNoParamId);
    }
};

TEST_F(ParameterIdTableTest, ListedNamesKeepTheirIdsInAnyContentOrder)
{
    ASSERT_EQ(ReadWithTable("# pinned\n0\tCutoff\n1\tResonance\n2\tDrive\n",
                            R"(<param name="Drive"/><param name="Added"/><param name="Cutoff"/><param name="Resonance"/>)"),
              1);
    EXPECT_EQ(Id("Cutoff"), 0u);
    EXPECT_EQ(Id("Resonance"), 1u);
    EXPECT_EQ(Id("Drive"), 2u);
    EXPECT_EQ(Id("Added"), 3u) << "a new parameter takes the first id past the table";
    const auto& list = Descriptors().mVstParamDescriptors;
    // Four declared parameters, then 94 reserved and 2080 helpers: 2178 in all, with the helpers
    // starting at 98.
    ASSERT_EQ(list.size(), 4 + kReservedVst + kMidiCcHelpers);
    // This also catches duplicate names, since a name resolves to one id only.
    for (std::uint32_t id = 0; id < list.size(); ++id)
        EXPECT_EQ(Id(list[id].mName), id) << list[id].mName << " sits at its own id";
    // The framework's own parameters follow in one run, the helpers after them.
    EXPECT_EQ(Descriptors().mFirstReservedVst, 4u);
    EXPECT_EQ(Descriptors().mFirstMIDIHelper, 4u + kReservedVst);
    EXPECT_EQ(Id("MIDI CC helper 0 [1]"), Descriptors().mFirstMIDIHelper);
}

TEST_F(ParameterIdTableTest, AnIdWhoseNameLeftTheContentIsNeverReused)
{
    ASSERT_EQ(ReadWithTable("0\tCutoff\n1\tRemoved\n2\tDrive\n", R"(<param name="Cutoff"/><param name="Drive"/><param name="New"/>)"),
              1);
    // The content declares three parameters, yet New gets 3 rather than the vacant 1: counting
    // starts after the table's highest id.
    EXPECT_EQ(Id("New"), 3u);
    // The retired name still occupies a descriptor, which keeps list positions equal to ids.
    const ParamDescriptor& retired = Descriptors().GetDescriptor(1);
    EXPECT_EQ(retired.mName, "Removed");
    EXPECT_NE(retired.mVstFlags & VstFlags::kIsHidden, 0u) << "hosts do not list it";
    EXPECT_EQ(retired.mVstFlags & VstFlags::kCanAutomate, 0u);
    EXPECT_EQ(retired.mTransmission, Transmission::kNotTransmitted);
    EXPECT_FALSE(retired.HasFlag(ParamFlags::kSavedInPreset) || retired.HasFlag(ParamFlags::kSavedInState));
}

TEST_F(ParameterIdTableTest, ABrokenTableRefusesTheContent)
{
    struct Case
    {
        const char* table;
        const char* logged;
    };
    // Blank lines count towards the reported line number, as the third case shows.
    const Case cases[] = {
        {"0 Cutoff\n", "line 1: expected <id><tab><name>"},
        {"x\tCutoff\n", "line 1: expected <id><tab><name>"},
        {"0\tCutoff\n\n0\tDrive\n", "line 3: id 0 given to Cutoff and Drive"},
        {"0\tCutoff\n1\tCutoff\n", "line 2: duplicate name Cutoff"},
        {"0\t\n", "line 1: empty name"},
        {"1000000\tCutoff\n", "id 1000000 out of range"},
        // A pinned reserved parameter must stay in the reserved run.
        {"0\tCutoff\n40\tSelect Preset Timeout\n", "breaks the run of reserved ids"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        // The content is the same valid one each time, so the table alone decides the refusal.
        EXPECT_EQ(ReadWithTable(c.table, R"(<param name="Cutoff"/>)"), 2);
        EXPECT_TRUE(Logged(c.logged));
    }
}

TEST_F(ParameterIdTableTest, AMissingTableRefusesTheContent)
{
    // Calls Read directly so that no ids.txt is written first.
    EXPECT_EQ(Read(Document(R"(<param name="Cutoff"/>)", "", "", kWithTable)), 2);
    EXPECT_TRUE(Logged("ids.txt cannot be read"));
    // A path leading out of the content's folder is refused with its own message, not as an
    // unreadable file.
    EXPECT_EQ(Read(Document(R"(<param name="Cutoff"/>)", "", "", R"(parameter_ids="../ids.txt")")), 2);
    EXPECT_TRUE(Logged("parameter_ids names a file beside the content description"));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
