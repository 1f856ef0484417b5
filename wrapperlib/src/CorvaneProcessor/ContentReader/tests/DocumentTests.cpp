// The document as a whole: root, version, root attributes, failure results,
// included files, constants and conditions read through whole files.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"

#include <filesystem>

namespace Corvane::WrapperLib::Test
{
namespace
{

using DocumentTest = ContentReadTest;

// Loads whole content descriptions and checks the result code, the log and what reached the
// descriptor set. Read gives each document a new file name and instrument id, then returns 1 for
// success or 2 for a failure whose reason is logged. The IncludedFile tests instead call
// ReadIncludedFile with a bare context. WithVersion replaces the first 1.0.0, which is the root
// element's, because the XML declaration before it says only 1.0.
std::string WithVersion(const std::string& version)
{
    std::string document = Document("<param name=\"Cutoff\"/>");
    document.replace(document.find("1.0.0"), 5, version);
    return document;
}

TEST_F(DocumentTest, ReadsVersionAndRootAttributes)
{
    std::string document = WithVersion("1.2.127");
    // 17 is the length of version="1.2.127": eight characters up to the equals sign, two quotes
    // and seven for the number. A different version above needs a different count.
    document.replace(document.find("version=\"1.2.127\""), 17,
                     "version=\"1.2.127\" instrument_version_generated=\"3.0.1-b7\"");
    ASSERT_EQ(Read(document), 1);
    // 127 is the highest value a part may have; the failure cases show 128 refused.
    EXPECT_EQ(Descriptors().mContentVersion, (std::array<std::uint8_t, 3>{1, 2, 127}));
    EXPECT_EQ(Descriptors().mInstrumentVersionGenerated, "3.0.1-b7");
    // The element names no processor parameter, so its own name is used.
    EXPECT_EQ(Vst("Cutoff").mProcessorParamName, "Cutoff");
}

struct FailingDocument
{
    const char* mCase;
    std::string mContent;
    // Only a part of the log line. Where it ends in an opening bracket, that bracket belongs to
    // what the log adds after the reason, so the reason must end exactly there.
    std::string mMessage;
};

class DocumentFailureTest : public ContentReadTest, public ::testing::WithParamInterface<FailingDocument>
{
};

TEST_P(DocumentFailureTest, EndsWithResultTwoAndTheReason)
{
    const FailingDocument& failing = GetParam();
    EXPECT_EQ(Read(failing.mContent), 2);
    EXPECT_TRUE(Logged("[XML] Error on parse file ")) << failing.mCase;
    EXPECT_TRUE(Logged(" : " + failing.mMessage)) << failing.mCase;
}

// An empty file fails like one with another root name, as a missing rootnode. UnsupportedConstant
// shows that a constants table which merely returns false still makes the whole read fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentFailureTest,
    ::testing::Values(
        FailingDocument{"MinorAbove127", WithVersion("1.128.0"), "Version minor should be inferior to 127("},
        FailingDocument{"MajorAbove127", WithVersion("128.0.0"), "Version major should be inferior to 127("},
        FailingDocument{"OtherRoot", "<root version=\"1.0.0\"><vst/><internal/></root>",
                        "Node (rootnode) required not defined ("},
        FailingDocument{"Empty", "", "Node (rootnode) required not defined ("},
        FailingDocument{"SyntaxError", "<rootnode version=\"1.0.0\"><vst></internal></rootnode>",
                        "Failed to parse file: "},
        FailingDocument{"BadRootBoolean", Document("", "", "", "omnirack_params=\"yes\""),
                        "Invalid argument for attribute omnirack_params in node rootnode: required one of 0, false, 1, "
                        "true instead of : yes("},
        FailingDocument{"MissingVst", "<rootnode version=\"1.0.0\"><internal/></rootnode>",
                        "Node (vst) required not defined ("},
        FailingDocument{"SecondInternal", "<rootnode version=\"1.0.0\"><vst/><internal/><internal/></rootnode>",
                        "Only one internal node is allowed("},
        FailingDocument{"UnsupportedConstant", Document("", "", "<constants><int name=\"N\" value=\"1\"/></constants>"),
                        "[Param XML] Couldn't parse constants node.("}),
    [](const auto& info) { return std::string(info.param.mCase); });

TEST_F(DocumentTest, FailedReadKeepsWhatWasStored)
{
    // Cutoff is stored before Broken fails, and nothing is rolled back. The size of 1 also shows
    // that the entries a successful load adds itself are not there yet.
    const std::string document = Document("<param name=\"Cutoff\"/><param name=\"Broken\" bypass=\"2\"/>");
    EXPECT_EQ(Read(document), 2);
    EXPECT_TRUE(Logged("Useless parameters bypass"));
    EXPECT_EQ(Descriptors().mVstParamDescriptors.size(), 1u);
    EXPECT_EQ(Processors().GetEntries().size(), 1u);
}

TEST_F(DocumentTest, PathIsReadOncePerProcess)
{
    // Written by hand because Read would use a new path each time, and the repeated path is what
    // matters here.
    const std::string path = mFolder.WriteFile("once.xml", Document("<param name=\"Cutoff\"/>"));
    Processors().GetEntries().clear();
    ContentLoader first(NextInstrumentId(), true, {});
    ContentLoader second(NextInstrumentId(), true, {});
    EXPECT_EQ(MultiThreadLoader::Load(first, path, "Host"), 1);
    // Without this, the line logged by the first load would still be found below.
    mLog.Clear();
    EXPECT_EQ(MultiThreadLoader::Load(second, path, "Host"), 1);
    EXPECT_FALSE(Logged("Parsing processor contents file "));
}

TEST_F(DocumentTest, TimesTheReadUnderTheFileName)
{
    // The log is a singleton, so this level stays set for tests that run later in the same
    // process.
    CLog::GetInstance().SetCategoryLevel("timing", CLog::kDebug);
    ASSERT_EQ(Read(Document("")), 1);
    // The line carries the file name without its folder.
    EXPECT_TRUE(Logged("Read Parameter XML content" + std::to_string(mInstrumentId) + ".xml : "));
}

TEST_F(DocumentTest, ConditionsAndBooleanConstantsReadThroughTheFile)
{
    // As conditions, LOW is cut to 0 and HIGH to 1, the latter reached through the string FLAG.
    const std::string constants = R"(<constants>
        <double name="LOW" value="0.9"/><double name="HIGH" value="1.5"/>
        <double name="ON" value="0.6"/><string name="FLAG" value="HIGH"/></constants>)";
    // ON is 0.6, which a condition would cut to 0, yet as a boolean attribute it counts as true.
    // Both spellings, ${ON} and plain ON, are resolved.
    const std::string vst = R"(<if constant="LOW"><param name="Skipped"/></if>
        <if constant="FLAG"><param name="Kept" savedinstate="${ON}" savedinpreset="ON"/></if>)";
    ASSERT_EQ(Read(Document(vst, "", constants)), 1);
    EXPECT_FALSE(Descriptors().GetParamIdFromName("Skipped").has_value());
    EXPECT_TRUE(Vst("Kept").HasFlag(ParamFlags::kSavedInState));
    EXPECT_TRUE(Vst("Kept").HasFlag(ParamFlags::kSavedInPreset));
}

TEST_F(DocumentTest, ConditionAndBooleanConstantFailures)
{
    const std::string constants =
        R"(<constants><double name="TWO" value="2"/><double name="ON" value="2"/></constants>)";
    EXPECT_EQ(Read(Document(R"(<if constant="TWO"><param name="A"/></if>)", "", constants)), 2);
    EXPECT_TRUE(Logged("<if>: constant must evaluate to 0 or 1.("));
    // The constant is resolved before the check, so the message shows 2 and not ${ON}.
    EXPECT_EQ(Read(Document(R"(<param name="A" savedinstate="${ON}"/>)", "", constants)), 2);
    EXPECT_TRUE(Logged("Invalid argument for attribute savedinstate in node A: required one of 0, false, 1, true "
                       "instead of : 2("));
}

TEST_F(DocumentTest, IncludedFilesResolveAgainstTheIncludingFile)
{
    // deeper.xml is named without its folder and must be looked up in sub, beside shared.xml, not
    // beside the main document.
    mFolder.WriteFile("sub/shared.xml",
                      R"(<r><constants><double name="NB" value="2"/><xmlfile filename="deeper.xml"/></constants></r>)");
    mFolder.WriteFile("sub/deeper.xml", R"(<r><constants><double name="DEEP" value="1"/></constants></r>)");
    // DEEP comes from the nested constants file and Shapes from the main document, so both must be
    // known before this file is read.
    mFolder.WriteFile("sub/params.xml", R"(<root><if constant="DEEP"><param name="Shape"><item_list name="Shapes"/>
                                           </param></if></root>)");
    const std::string declarations = R"(<constants><xmlfile filename="sub/shared.xml"/></constants>
        <item_list name="Shapes"><item text="Sine"/><item text="Saw"/></item_list>)";
    const std::string vst = R"(<block name="Osc" nbblock="NB"><xmlfile_parameters filename="sub/params.xml"/></block>)";
    // NB is 2, so the block yields Osc1_Shape and Osc2_Shape.
    ASSERT_EQ(Read(Document(vst, "", declarations)), 1);
    EXPECT_EQ(Vst("Osc2_Shape").GetItemList().mItems, (std::vector<std::string>{"Sine", "Saw"}));
    // Comparing addresses proves that both parameters share one list and do not hold equal copies.
    EXPECT_EQ(&Vst("Osc1_Shape").GetItemList(), &Vst("Osc2_Shape").GetItemList());
}

TEST(IncludedFile, OneFileReachedByTwoPathsIsParsedOnce)
{
    Corvane::Test::TempFolder folder;
    // Makes the sub folder exist, since the first path below goes through it.
    folder.WriteFile("sub/placeholder.xml", "<x/>");
    folder.WriteFile("b.xml", "<constants/>");
    ContentParseContext context;
    // main.xml is never written; only its folder matters, as the base for relative names.
    context.mCurrentFile = folder / "main.xml";
    const auto includes = ParseXmlString(R"(<r><xmlfile filename="sub/../b.xml"/><xmlfile filename="b.xml"/></r>)");
    const XmlNode* first = includes->Root()->first_node();
    const IncludedFile a = ReadIncludedFile(*first, context);
    const IncludedFile b = ReadIncludedFile(*first->next_sibling(), context);
    // The same root for both means the second include got the document already parsed.
    EXPECT_EQ(a.mRoot, b.mRoot);
    EXPECT_EQ(a.mPath, b.mPath);
    EXPECT_EQ(context.mIncludedDocuments.size(), 1u);
}

TEST(IncludedFile, MissingEmptyAndRootlessFilesFail)
{
    Corvane::Test::TempFolder folder;
    folder.WriteFile("empty.xml", "");
    folder.WriteFile("declaration.xml", "<?xml version=\"1.0\"?>");
    ContentParseContext context;
    context.mCurrentFile = folder / "main.xml";
    const auto includes = ParseXmlString(R"(<r><xmlfile filename="none.xml"/><xmlfile filename="empty.xml"/>
                                            <xmlfile filename="declaration.xml"/><xmlfile/></r>)");
    // The node moves on one element per check, so the order of the checks must follow the order of
    // the elements above.
    const XmlNode* node = includes->Root()->first_node();
    EXPECT_EQ(MessageOf([&] { ReadIncludedFile(*node, context); }),
              "xml file '" + (folder / "none.xml") + "' not found.");
    node = node->next_sibling();
    // Unlike an empty main document, which fails for its missing root, an empty included file
    // counts as a parse failure. A file with only a declaration does parse and fails one step
    // later.
    EXPECT_EQ(MessageOf([&] { ReadIncludedFile(*node, context); }),
              "Failed to parse xml file '" + (folder / "empty.xml") + "'");
    node = node->next_sibling();
    EXPECT_EQ(MessageOf([&] { ReadIncludedFile(*node, context); }),
              "xml file '" + (folder / "declaration.xml") + "' has no root node.");
    node = node->next_sibling();
    EXPECT_EQ(MessageOf([&] { ReadIncludedFile(*node, context); }), "Attribute (filename) required not defined");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
