// The product's own mapping configuration reads, and every rule in it names a
// parameter of the product's content description.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "testsupport/TempFolder.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// The product's type as the signed integer the manager and the loader take. The test compares two
// resources that are edited separately: the mapping configuration refers to parameters by name,
// and the content description defines them. A rename in one of them alone makes the test fail.
constexpr std::int32_t kProduct = static_cast<std::int32_t>(JuceCorvaneLib::kProductInstrumentType);

TEST_F(MacroTest, TheProductsMappingConfigurationReadsAndNamesItsOwnParameters)
{
    // The manager reads from the fixture's folder, so the product's file is copied there before
    // Init.
    mFolder.WriteFile("mapping.pref.xml",
                      Corvane::Test::TempFolder::ReadFile(std::string(TRELLION_RESOURCES_DIR) + "/mapping.pref.xml"));
    ASSERT_TRUE(Manager().Init(&mController->Presets(), kProduct));
    EXPECT_EQ(DefinitionNames(), (std::vector<std::string>{"Zone1_ModWheel", "Zone1_Aftertouch", "Zone2_ModWheel",
                                                           "Zone2_Aftertouch", "Expression"}));
    ASSERT_EQ(Manager().GetDefaultMacros(kProduct).size(), 4u);

    // The names can be resolved only after the content description has been loaded for this type.
    ContentLoader product(kProduct, true, {});
    ASSERT_EQ(MultiThreadLoader::Load(product, std::string(TRELLION_RESOURCES_DIR) + "/trellion_plugin.xml", "Test Host"),
              1);
    std::vector<std::string> named;
    // Shared by both sources of rules, the pages of the definitions and the default macros.
    const auto collect = [&named](const std::vector<MappingDestRule>& rules) {
        for (const MappingDestRule& rule : rules)
            named.push_back(rule.mName);
    };
    for (const MappingDefinition& definition : Manager().GetDefinitions())
        for (const auto& page : definition.mPages)
            collect(page);
    for (const DefaultMacro& macro : Manager().GetDefaultMacros(kProduct))
        collect(macro.mRules);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(named.empty());
    // EXPECT keeps the loop going, so one run reports all names that don't resolve.
    for (const std::string& name : named)
        EXPECT_TRUE(GetParamIdFromName(kProduct, name).has_value()) << name;
}

} // namespace
} // namespace Corvane::WrapperLib::Test
