// The basic preset manager and its parameter wrapper over the descriptor
// table, and the basic MIDI assignment manager's answers.

#include "jucecorvanelib/src/basics/tests/BasicTestSupport.h"

#include "jucecorvanelib/src/Midi/BasicMidiAssignmentManager.h"
#include "jucecorvanelib/src/basics/BasicPresetManager.h"
#include "jucecorvanelib/src/basics/BasicPresetParamWrapper.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class BasicPresetServices : public BasicTableTest
{
protected:
    // The manager is process-wide, so without this a current preset set by one test would still be
    // there in the next. The base fixture's teardown follows.
    void TearDown() override
    {
        BasicPresetManager::DestroyInstance();
        BasicTableTest::TearDown();
    }

    static BasicPresetParamWrapper& Wrapper()
    {
        // The first use creates the manager. The cast then checks that its constructor installed
        // the basic wrapper and not some other one.
        auto* wrapper = dynamic_cast<BasicPresetParamWrapper*>(BasicPresetManager::GetInstance().GetParamWrapper());
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that has a result.
        EXPECT_NE(wrapper, nullptr);
        return *wrapper;
    }

    // The value stays at the default 0.5 and the entry is no data parameter, which the load tests
    // rely on.
    static BasicParameterDescriptor Entry(const std::string& name, const std::string& secondName, std::int32_t part)
    {
        BasicParameterDescriptor descriptor;
        descriptor.name = name;
        descriptor.secondName = secondName;
        descriptor.partIndex = part;
        return descriptor;
    }
};

TEST_F(BasicPresetServices, StoringAnUnknownIdWritesTheNeutralValueUnderTheEmptyKey)
{
    PresetData preset;
    EXPECT_TRUE(Wrapper().StoreParameter(preset, 99, ParamSelection::kPreset));
    ASSERT_EQ(preset.floatValues.size(), 1u);
    // Id 99 has no entry, so the store works from the neutral descriptor: an empty name, the value
    // 0.5 and no data flag.
    EXPECT_FLOAT_EQ(preset.floatValues.at(""), 0.5f);
    EXPECT_TRUE(preset.stringValues.empty());
}

TEST_F(BasicPresetServices, LoadingChangesOnlyIdsOfTheTable)
{
    PresetData preset;
    // Both maps hold a value under the neutral name, so the load can fail only through the check
    // that the id is in the table.
    preset.floatValues[""] = 0.9f;
    preset.stringValues[""] = "x";
    EXPECT_FALSE(Wrapper().LoadParameter(preset, 99, ParamSelection::kPreset));
    // A refused load must neither add an entry nor alter the shared neutral descriptor, which each
    // unknown id would then show.
    EXPECT_EQ(Table().GetCount(), 0u);
    EXPECT_FLOAT_EQ(Table().Find(99).value, 0.5f);
    EXPECT_FALSE(Table().Find(99).isData);
}

TEST_F(BasicPresetServices, LoadingAnEntryTakesItsTextElseItsNumberAndTellsNobody)
{
    Add(1, Entry("Cutoff", "Filter Cutoff", 2));
    Add(2, Entry("Resonance", "", 0));
    Add(3, Entry("Drive", "", 0));
    // The client is bound to all three ids, so its empty update list further down proves that
    // loading is silent.
    RecordingClient client(generator, {1, 2, 3});
    PresetData preset;
    preset.stringValues["Cutoff"] = "abc";
    preset.floatValues["Cutoff"] = 0.1f; // the text wins
    preset.floatValues["Resonance"] = 0.7f;

    EXPECT_TRUE(Wrapper().LoadParameter(preset, 1, ParamSelection::kPreset));
    EXPECT_TRUE(Wrapper().LoadParameter(preset, 2, ParamSelection::kPreset));
    EXPECT_FALSE(Wrapper().LoadParameter(preset, 3, ParamSelection::kPreset)) << "no value under its name";

    EXPECT_TRUE(Table().Find(1).isData);
    EXPECT_EQ(Table().Find(1).GetDataAsText(), "abc");
    // Taking the text leaves the number alone: the 0.1 is ignored and the value is still the
    // default.
    EXPECT_FLOAT_EQ(Table().Find(1).value, 0.5f);
    EXPECT_FLOAT_EQ(Table().Find(2).value, 0.7f);
    EXPECT_FALSE(Table().Find(2).isData);
    EXPECT_FLOAT_EQ(Table().Find(3).value, 0.5f);
    EXPECT_TRUE(client.updates.empty());

    PresetData stored;
    Wrapper().StoreParameter(stored, 1, ParamSelection::kPreset);
    Wrapper().StoreParameter(stored, 2, ParamSelection::kPreset);
    // Storing follows the kind that loading set: id 1 became a data parameter and goes back as
    // text, id 2 goes back as a float. Comparing whole maps also rules out stray keys.
    EXPECT_EQ(stored.stringValues, (std::map<std::string, std::string>{{"Cutoff", "abc"}}));
    EXPECT_EQ(stored.floatValues, (std::map<std::string, float>{{"Resonance", 0.7f}}));
}

TEST_F(BasicPresetServices, NameQueriesAnswerFromTheTable)
{
    EXPECT_TRUE(Wrapper().GetParamIds(0).empty());
    EXPECT_TRUE(BasicPresetManager::GetInstance().GetParamIds(1).empty());

    // The entries are added out of order and with different parts. The sorted list of all three
    // for part 0 shows that the part filters nothing.
    Add(9, Entry("Level", "Output Level", 1));
    Add(3, Entry("Cutoff", "Filter Cutoff", 2));
    Add(5, Entry("Pan", "", 0));
    EXPECT_EQ(Wrapper().GetParamIds(0), (std::vector<std::uint32_t>{3, 5, 9}));
    EXPECT_EQ(Wrapper().GetParamName(3), "Filter Cutoff");
    EXPECT_EQ(Wrapper().GetParamIdName(3), "Cutoff");
    EXPECT_EQ(Wrapper().GetParamPart(3), 2);
    // Id 4 lies between existing entries but is not one, so the neutral part index of -1 is
    // returned.
    EXPECT_EQ(Wrapper().GetParamPart(4), -1);
    EXPECT_EQ(BasicPresetManager::GetInstance().GetParamNameFromId(9), "Output Level");
}

TEST_F(BasicPresetServices, VersionTextsByKind)
{
    // Kinds 2 and 0 have no case of their own and must give an empty text instead of an error.
    const std::pair<std::int32_t, const char*> cases[] = {{3, "2.2"}, {6, "3.3"}, {60, "1.1.1.1"}, {2, ""}, {0, ""}};
    for (const auto& [kind, text] : cases)
        EXPECT_EQ(Wrapper().GetVersionText(kind), text) << kind;
}

TEST_F(BasicPresetServices, RecordsCarryTheTableValuesAndPresetsAreNeverApplied)
{
    Add(1, Entry("Cutoff", "", 0));
    // The value differs from the default 0.5, so finding 0.3 in a record shows that it came from
    // the live table.
    Table().SetValue(1, 0.3f, false);
    PresetDataId identity;
    identity.name = "Sketch";
    BasicPresetManager::GetInstance().SetCurrentPreset(PresetData(identity));

    const PresetData current = Wrapper().GetCurrentRecord();
    EXPECT_EQ(current.id.name, "Sketch");
    EXPECT_FLOAT_EQ(current.floatValues.at("Cutoff"), 0.3f);

    PresetData record;
    record.floatValues["Other"] = 1.0f;
    // Passing the host-state selection instead of the preset one shows that the selection does not
    // change which entries are stored.
    const PresetData live = Wrapper().GetPresetDataWithLiveValues(record, 0, ParamSelection::kHostState);
    // The record's own key survives beside the stored entry, and the comparison of whole maps
    // allows no further keys.
    EXPECT_EQ(live.floatValues, (std::map<std::string, float>{{"Other", 1.0f}, {"Cutoff", 0.3f}}));

    EXPECT_FALSE(Wrapper().ApplyPreset(live, 0, 0, ParamSelection::kPreset));
    EXPECT_FLOAT_EQ(Table().Find(1).value, 0.3f);
}

TEST_F(BasicPresetServices, SoundDesignModeStaysOff)
{
    auto& manager = BasicPresetManager::GetInstance();
    EXPECT_FALSE(manager.IsSoundDesignModeOn());
    manager.SetSoundDesignModeOn(true);
    // The getter reads a private field of the derived class, which the base's setter cannot reach,
    // so the request has no effect.
    EXPECT_FALSE(manager.IsSoundDesignModeOn());
    EXPECT_FALSE(manager.IsSoundDesignMode());
}

TEST(BasicMidiAssignmentManagerAnswers, HasNoParametersToAssign)
{
    auto& manager = BasicMidiAssignmentManager::GetInstance();
    EXPECT_FALSE(manager.IsAftertouchController(1));
    EXPECT_FALSE(manager.IsPitchBendController(1));
    EXPECT_TRUE(manager.IsAssignmentTableSize(16, 128));
    EXPECT_FALSE(manager.IsMidiLearnActive());
    manager.SetMidiLearnMode(true);
    EXPECT_FALSE(manager.IsMidiLearnActive());
    // As an unsigned 32-bit id, -1 is 4294967295, the value used here for no parameter.
    EXPECT_EQ(manager.GetParamIdSelectedForMidiAssignment(), static_cast<std::uint32_t>(-1));
    manager.SelectParamForMidiLearn(5, false);
    // Selecting id 5 is ignored, so the answer is the same as before the call.
    EXPECT_EQ(manager.GetParamIdSelectedForMidiAssignment(), static_cast<std::uint32_t>(-1));
    EXPECT_EQ(manager.GetMidiLearnParamId(), static_cast<std::uint32_t>(-1));
    EXPECT_EQ(manager.GetAssignmentChangedParamId(), static_cast<std::uint32_t>(-1));
    EXPECT_EQ(manager.GetParamName(5), "");
    // This test has no fixture to tidy up after it, so it removes the process-wide manager itself.
    CSingleton<BasicMidiAssignmentManager>::DestroyInstance();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
