// The module's description: one effect with its names, category, factories,
// the algorithm context's fields and the procedure's properties, and what
// the collection still receives when a descriptor cannot be made.

#include "hostbridge/tests/BridgeTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Lines = std::vector<std::string>;

// The finder reports no configuration file, so describing leaves the logger's levels as the test
// set them.
AAX_Result Describe(RecordingCollection& collection)
{
    return HostBridge_DescribeEffects(&collection, [](std::string&) { return false; });
}

// The collection receives these three calls whether or not the effect could be described, so the
// failure tests compare against the same list.
const Lines kPackage = {"manufacturer Corvane", "package Trellion 3", "version 1"};

TEST(Description, DescribesOneInstrumentWithItsFieldsAndProperties)
{
    ScopedHostServices services;
    RecordingCollection collection;
    ASSERT_EQ(Describe(collection), AAX_SUCCESS);

    // The effect is added before the package details, and the comparison covers that order as
    // well.
    Lines calls = {"effect com.corvane.aax.trellion3"};
    calls.insert(calls.end(), kPackage.begin(), kPackage.end());
    EXPECT_EQ(collection.mCalls, calls);
    ASSERT_NE(collection.mEffect, nullptr);
    const RecordingEffectDescriptor& effect = *collection.mEffect;
    EXPECT_EQ(effect.mCalls, (Lines{"name Trellion 3", "category 2048", "component", "proc 0", "proc 1"}));
    EXPECT_EQ(effect.mCreateParameters, &HostBridge_Parameters::Create);
    EXPECT_EQ(effect.mCreateGUI, &CWrapperGUI::Create);

    ASSERT_NE(effect.mComponent, nullptr);
    const RecordingComponentDescriptor& component = *effect.mComponent;
    // Compared as one ordered list, so a field that is moved, added or dropped fails the test. The
    // process procedure is registered last.
    EXPECT_EQ(component.mFields,
              (Lines{"audio in 5", "audio out 6", "private data 7 8 0", "private data 9 8 0", "buffer length 8",
                     "midi node 2 0 Trellion 3 65535", "midi node 3 1 Trellion 3 65535",
                     "midi node 4 3 Trellion 3 65535", "sample rate 1", "data in 0 4 1", "private data 10 8 0",
                     "process"}));
    // The procedure takes the bridge's own context type, so its address needs the same cast as at
    // registration before the two can be compared.
    EXPECT_EQ(component.mProcess, reinterpret_cast<AAX_CProcessProc>(&HostBridge_AlgorithmProcessFunction));
    ASSERT_NE(component.mProcessProperties, nullptr);
    // 'Corv', 'TRL3', 60, 151, stereo in and out, 'TRL3', 116, 58.
    EXPECT_EQ(component.mProcessProperties->mProperties,
              (Lines{"11 1131377270", "12 1414679603", "60 1", "151 0", "51 65538", "52 65538", "13 1414679603",
                     "116 0", "58 2147483647"}));
    EXPECT_TRUE(services.Conditions().empty());
}

TEST(Description, WithoutEffectDescriptorTheCollectionStillGetsThePackage)
{
    ScopedHostServices services;
    RecordingCollection collection;
    collection.mNullDescriptor = true;
    // The whole call list is compared below, so this also shows that no effect line was recorded.
    EXPECT_EQ(Describe(collection), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.mCalls, kPackage);
}

TEST(Description, WithoutComponentDescriptorNoEffectIsAdded)
{
    ScopedHostServices services;
    RecordingCollection collection;
    collection.mNullComponent = true;
    EXPECT_EQ(Describe(collection), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.mCalls, kPackage);
    // Exactly one failed condition is reported to the host's services, from the check of the
    // description's result.
    EXPECT_EQ(services.Conditions(), Lines{"result == AAX_SUCCESS"});
}

TEST(Description, WithoutPropertyMapNoProcessProcedureIsRegistered)
{
    ScopedHostServices services;
    RecordingEffectDescriptor effect;
    RecordingComponentDescriptor component;
    component.mNullPropertyMap = true;
    CapturingLogSink log;
    const ScopedLogLevels levels{{"description", CLog::kInfo}};
    HostBridge_DescribeAlgorithmComponent(component);
    // The twelve entries of the full description less the final "process": the fields are added
    // before the property map is asked for.
    EXPECT_EQ(component.mFields.size(), 11u);
    EXPECT_EQ(component.mProcess, nullptr);
    EXPECT_EQ(services.Conditions(), Lines{"properties"});
    EXPECT_TRUE(log.Contains("Private data added"));
}

TEST(Description, TheLoggerConfigurationIsAppliedOnlyWhenFound)
{
    Corvane::Test::TempFolder folder;
    const std::string configuration = folder.WriteFile("log.conf", "console = 0\nlevel.description = info\n");
    RecordingCollection collection;
    {
        // This sink ends with the inner block, before the second one is installed. The run without
        // a configuration comes first because the later one raises the level, and nothing in the
        // test lowers it again.
        CapturingLogSink log;
        HostBridge_DescribeEffects(&collection, [](std::string&) { return false; });
        EXPECT_FALSE(log.Contains("GetEffectDescriptions"));
    }
    CapturingLogSink log;
    // The finder must both fill in the path and return true. The file sets the description level
    // to info, so the logged line appearing is the proof that it was read.
    HostBridge_DescribeEffects(&collection, [&](std::string& path) {
        path = configuration;
        return true;
    });
    EXPECT_TRUE(log.Contains("GetEffectDescriptions"));
}

} // namespace
} // namespace Corvane::HostBridge::Test
