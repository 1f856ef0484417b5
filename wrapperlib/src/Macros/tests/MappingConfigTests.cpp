// The mapping configuration files: blocks, definitions and their kinds,
// destination slots, generated macro definitions, per-instrument files,
// keyboard-controller layouts and the failures of a reading.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

using ConfigTest = MacroTest;

struct DefinitionShape
{
    std::string mName;
    std::int32_t mKind;
    std::int32_t mBlockIndex;
    std::int32_t mDestSlot;
    std::size_t mPages;

    bool operator==(const DefinitionShape& other) const
    {
        return mName == other.mName && mKind == other.mKind && mBlockIndex == other.mBlockIndex &&
               mDestSlot == other.mDestSlot && mPages == other.mPages;
    }
};

std::ostream& operator<<(std::ostream& out, const DefinitionShape& shape)
{
    return out << "{" << shape.mName << " kind " << shape.mKind << " block " << shape.mBlockIndex << " dest "
               << shape.mDestSlot << " pages " << shape.mPages << "}";
}

/** The definitions read from the file, without the generated ones. */
std::vector<DefinitionShape> FileDefinitions(const ParamMappingMgr& manager)
{
    std::vector<DefinitionShape> shapes;
    for (const MappingDefinition& d : manager.GetDefinitions())
        if (d.mName.rfind("Macro", 0) != 0)
            shapes.push_back({d.mName, d.mKind, d.mBlockIndex, d.mDestSlot, d.mPages.size()});
    return shapes;
}

TEST_F(ConfigTest, BlocksNameAndIndexTheirDefinitions)
{
    const std::string dest = R"(<param name="Cutoff" dest_slot="2"><dest name="Cutoff"/></param>)";
    const std::string perInstrument =
        R"(<param name="Cutoff" dest_slot="any"><instrument name="Trellion"><dest name="Cutoff"/></instrument></param>)";
    struct Case
    {
        std::string mBody;
        std::vector<DefinitionShape> mExpected;
    };
    const std::vector<Case> cases{
        {R"(<block name="Osc" nbblock="3">)" + dest + "</block>",
         {{"Osc1_Cutoff", 0, 0, -1, 1}, {"Osc2_Cutoff", 0, 1, -1, 1}, {"Osc3_Cutoff", 0, 2, -1, 1}}},
        {R"(<block name="Osc" nbblock="1">)" + dest + "</block>", {{"Osc_Cutoff", 0, 0, -1, 1}}},
        {R"(<block name="Osc" nbblock="0">)" + dest + "</block>", {}},
        {R"(<block name="Osc" nbblock="2">)" + perInstrument + "</block>",
         {{"Osc1_Cutoff", 1, -1, -2, 105}, {"Osc2_Cutoff", 1, -1, -2, 105}}},
        {R"(<block name="Osc" nbblock="3"><param name="" dest_slot="current"><dest name="Drive"/></param></block>)",
         {{"Osc1", 0, 0, -1, 1}, {"Osc2", 0, 1, -1, 1}, {"Osc3", 0, 2, -1, 1}}},
        {R"(<block name="Osc" nbblock="2"><block name="Sub" nbblock="2">)" + dest + "</block></block>",
         {{"Osc1_Sub1_Cutoff", 0, 0, -1, 1},
          {"Osc1_Sub2_Cutoff", 0, 1, -1, 1},
          {"Osc2_Sub1_Cutoff", 0, 0, -1, 1},
          {"Osc2_Sub2_Cutoff", 0, 1, -1, 1}}},
        {R"(<param name="Wheel" dest_slot="any"><slot id="0"><dest name="Cutoff"/></slot>)"
         R"(<slot id="2"><dest name="Drive"/></slot></param>)",
         {{"Wheel", 2, -1, -2, 3}}},
        {R"(<param name="Wheel" dest_slot="current"><slot id="0"><dest name="Cutoff"/></slot></param>)",
         {{"Wheel", 2, -1, -1, 1}}},
        {R"(<param name="Wheel" dest_slot="2"><slot id="0"><dest name="Cutoff"/></slot></param>)",
         {{"Wheel", 2, -1, 2, 1}}},
        {R"(<unknown name="x"/><param name="Two" dest_slot="0"><dest name="Cutoff"/><dest name="Drive"/></param>)",
         {{"Two", 0, 0, -1, 1}}},
    };
    for (const Case& c : cases)
    {
        MakeController(kMacroInstrument);
        WriteMapping(c.mBody);
        EXPECT_TRUE(Init()) << c.mBody;
        EXPECT_EQ(FileDefinitions(Manager()), c.mExpected) << c.mBody;
    }
    ASSERT_NE(Manager().FindDefinition("Two"), nullptr);
    EXPECT_EQ(Manager().FindDefinition("Two")->mPages[0].size(), 2u);
}

TEST_F(ConfigTest, SlotPagesAndPrefixesAreKept)
{
    WriteMapping(R"(<param name="Wheel" dest_slot="any" prefix_slot1="P1 " prefix_slot2="P2 " default_mapping="0">)"
                 R"(<slot id="0"><dest name="Cutoff"/></slot><slot id="2"><dest name="Drive"/></slot></param>)");
    ASSERT_TRUE(Init());
    const MappingDefinition* wheel = Manager().FindDefinition("Wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->mPages.size(), 3u);
    EXPECT_EQ(wheel->mPages[0].at(0).mName, "Cutoff");
    EXPECT_TRUE(wheel->mPages[1].empty());
    EXPECT_EQ(wheel->mPages[2].at(0).mName, "Drive");
    EXPECT_EQ(wheel->mSlotPrefixes, (std::array<std::string, 3>{"", "P1 ", "P2 "}));
    EXPECT_FALSE(wheel->mDefaultMapping);
}

TEST_F(ConfigTest, AReadingFailureIsLoggedWithItsReasonAndInitReportsIt)
{
    struct Case
    {
        std::string mBody;
        std::string mLogged;
    };
    const std::string nbblock = "block attribute nbblock is not a whole number from 0 to 2147483647: ";
    const std::vector<Case> cases{
        {R"(<param name="P" dest_slot="x"><slot id="0"><dest name="Cutoff"/></slot></param>)",
         "param attribute dest_slot is not a whole number from 0 to 2: \"x\""},
        {R"(<param name="P" dest_slot="1x"><slot id="0"><dest name="Cutoff"/></slot></param>)",
         "param attribute dest_slot is not a whole number from 0 to 2: \"1x\""},
        {R"(<param name="P" dest_slot="any"><slot id="3"><dest name="Cutoff"/></slot></param>)",
         "slot attribute id is not a whole number from 0 to 2: \"3\""},
        {R"(<param name="P" dest_slot="0"><instrument name="Trellion"><dest name="Cutoff"/></instrument>)"
         R"(<dest name="Drive"/></param>)",
         "Load mapped parameter failed on file : "},
        {R"(<param name="P" dest_slot="0"/>)", "Load mapped parameter failed on file : "},
        {R"(<block nbblock="2"/>)", "Attribute (name) required not defined"},
        {R"(<block name="B"/>)", "Attribute (nbblock) required not defined"},
        {R"(<block name="B" nbblock="two"/>)", nbblock + "\"two\""},
        {R"(<block name="B" nbblock="-1"/>)", nbblock + "\"-1\""},
        {R"(<param name="P"><dest name="Cutoff"/></param>)", "Attribute (dest_slot) required not defined"},
        {R"(<defaultmappingmacro/>)", "Attribute (name) required not defined"},
        {R"(<param name="P" dest_slot="0" default_mapping="yes"><dest name="Cutoff"/></param>)",
         "Invalid argument for attribute default_mapping"},
        {R"(<param name="P" dest_slot="0"><slot><dest name="Cutoff"/></slot></param>)",
         "Attribute (id) required not defined"},
        {"<param", "Error on opening mapping XML file : "},
    };
    for (const Case& c : cases)
    {
        MakeController(kMacroInstrument);
        mLog.Clear();
        WriteMapping(c.mBody);
        EXPECT_FALSE(Init()) << c.mBody;
        EXPECT_TRUE(LoggedContaining("[XML] Error on parse mapping file " + MappingPath() + " : " + c.mLogged))
            << c.mBody;
    }
}

TEST_F(ConfigTest, ParamNodesNeedExactlyOneKindOfChildren)
{
    WriteMapping(R"(<param name="Both" dest_slot="0"><instrument name="Trellion"><dest name="Cutoff"/></instrument>)"
                 R"(<dest name="Drive"/></param>)");
    EXPECT_FALSE(Init());
    EXPECT_TRUE(LoggedContaining("mapping file: 'param' node must have either 'instrument' or 'slot' or "
                                 "'default_param_name' as children"));
    EXPECT_TRUE(LoggedContaining("Load mapped parameter failed on file : " + MappingPath()));
    ASSERT_EQ(Manager().GetDefinitions().size(), 0u) << "refused before its definition";
}

TEST_F(ConfigTest, DestinationSlotsReadAsCurrentAnyOrANumber)
{
    const std::vector<std::pair<std::string, std::int32_t>> cases{{"any", -2}, {"current", -1}, {"2", 2}};
    for (const auto& [text, slot] : cases)
    {
        MakeController(kMacroInstrument);
        WriteMapping(R"(<param name="P" dest_slot=")" + text + R"("><slot id="0"><dest name="Cutoff"/></slot></param>)");
        ASSERT_TRUE(Init()) << text;
        EXPECT_EQ(Manager().FindDefinition("P")->mDestSlot, slot) << text;
    }
    MakeController(kMacroInstrument);
    WriteMapping(R"(<param name="P" dest_slot="x"><slot id="0"><dest name="Cutoff"/></slot></param>)");
    EXPECT_FALSE(Init());
    EXPECT_TRUE(LoggedContaining("[XML] Error on parse mapping file " + MappingPath() +
                                 " : param attribute dest_slot is not a whole number from 0 to 2: \"x\""));
}

TEST_F(ConfigTest, WithoutAMappingFileThereIsNothingToReadAndNoFailure)
{
    ASSERT_TRUE(Init());
    EXPECT_TRUE(LoggedContaining(" No param mapping file : " + MappingPath()));
    EXPECT_TRUE(Manager().GetDefinitions().empty()) << "not even the generated macro definitions";
}

TEST_F(ConfigTest, TheMacrosGetGeneratedDefinitionsAfterTheFileOnes)
{
    WriteMapping(R"(<param name="Macro2_Mapped" dest_slot="current"><dest name="Drive"/></param>)");
    ASSERT_TRUE(Init());
    EXPECT_EQ(DefinitionNames(), (std::vector<std::string>{"Macro2_Mapped", "Macro1_Mapped", "Macro2_Mapped",
                                                           "Macro3_Mapped", "Macro4_Mapped"}));
    const MappingDefinition& generated = Manager().GetDefinitions()[3];
    EXPECT_EQ(generated.mKind, 0);
    EXPECT_EQ(generated.mDestSlot, MappingDefinition::kAnySlot);
    EXPECT_FALSE(generated.mDefaultMapping);
    EXPECT_EQ(generated.mBlockIndex, 2);
    ASSERT_EQ(generated.mPages.size(), 1u);
    EXPECT_TRUE(generated.mPages[0].empty());
    // The file's definition is the one found.
    EXPECT_EQ(Manager().FindDefinition("Macro2_Mapped"), &Manager().GetDefinitions()[0]);
    EXPECT_EQ(Manager().GetSlot(0).mSources.at(Id("__Macro2")).mDefinition, &Manager().GetDefinitions()[0]);
}

TEST_F(ConfigTest, PresetPlayerTypesReadEachInstrumentsDefaultMacrosAndGenerateNothing)
{
    const std::string trellion = JuceCorvaneLib::GetInstrumentFullName(2, true);
    mFolder.WriteFile(trellion + "/resources/mapping.pref.xml",
                      R"(<rootnode><defaultmappingmacro name="x"><macro name="Bright"><dest name="Cutoff"/></macro>)"
                      R"(<macro name="Dark" display_param_name="N"/></defaultmappingmacro></rootnode>)");
    WriteMapping(R"(<param name="Wheel" dest_slot="current"><dest name="Drive"/></param>)");
    ASSERT_TRUE(Init(JuceCorvaneLib::kPresetPlayerInstrumentType));
    EXPECT_EQ(DefinitionNames(), std::vector<std::string>{"Wheel"});
    const std::vector<DefaultMacro>& macros = Manager().GetDefaultMacros(2);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].mName, "Bright");
    EXPECT_EQ(macros[0].mRules.at(0).mName, "Cutoff");
    EXPECT_EQ(macros[1].mDisplayParamName, "N");

    MakeController(kMacroInstrument);
    mFolder.WriteFile(trellion + "/resources/mapping.pref.xml", "<other/>");
    EXPECT_FALSE(Init(JuceCorvaneLib::kPresetPlayerInstrumentType));
    EXPECT_TRUE(LoggedContaining("Error on opening mapping XML file : " + mFolder.Path() + "/" + trellion +
                                 "/resources//mapping.pref.xml"));
}

TEST_F(ConfigTest, TheMainFilesDefaultMacrosAreThoseOfTheManagersInstrument)
{
    WriteMapping(R"(<defaultmappingmacro name="m"><macro name="One"><dest name="Cutoff" min="0.2"/>)"
                 R"(<link name="Cutoff" linked_param="Mode" linked_value="0.5"/></macro></defaultmappingmacro>)");
    ASSERT_TRUE(Init());
    const std::vector<DefaultMacro>& macros = Manager().GetDefaultMacros(kMacroInstrument);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].mRules.at(0).mCurve.mMin, "0.2");
    ASSERT_EQ(Manager().GetInstrumentData(kMacroInstrument).mLinks.size(), 1u);
    EXPECT_EQ(Manager().GetInstrumentData(kMacroInstrument).mLinks[0].mLinkedValue, 0.5f);
}

TEST_F(ConfigTest, LayoutsMustNameAKnownKeyboardController)
{
    const std::string body = R"(<param name="Wheel" dest_slot="current"><dest name="Drive">)"
                             R"(<layout name="Keys 61" param="Cutoff"/><layout name="Pads" param="Drive"/></dest></param>)";
    Manager().SetControllerNames({"Keys 61", "Pads"});
    WriteMapping(body);
    EXPECT_TRUE(Init());

    MakeController(kMacroInstrument);
    Manager().SetControllerNames({"Keys 61"});
    WriteMapping(body);
    EXPECT_FALSE(Init());
    EXPECT_TRUE(LoggedContaining(
        "Midi Controller name Pads used in mapping.pref.xml not existing in controllers.pref.xml"));
    EXPECT_EQ(DefinitionNames().size(), 5u) << "the whole file was read";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
