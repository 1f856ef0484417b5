/*
 * Exercises the XML layer on real files and in-memory text: parsing, size and depth limits,
 * attribute reading, writing, and replacing one element inside a file. Each test gets a fresh
 * temporary folder and log sink from the fixture, writes the files it needs and then calls the
 * functions under test. Some readers report failure through their result and the log, others
 * throw, and the tests pin which does which. Error texts are compared in full, so rewording a
 * message in the library means changing it here as well.
 */
#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/xml/XMLReader.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "basictools/xml/XmlSectionReplace.h"
#include "basictools/xml/XmlLimitExceeded.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <unordered_map>

using namespace Corvane;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;
using Corvane::Test::UnprivilegedScope;

namespace
{
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Runs f and turns a CException into its message, so that an expected failure can be compared as a
// string. Other exception types pass through, which is why errors of the number conversions are
// checked with MessageOf instead.
template <typename F>
std::string ErrorOf(F&& f)
{
    try
    {
        f();
    }
    catch (const CException& e)
    {
        return e.Message();
    }
    return "no error";
}

// TearDown runs before the members are destroyed, so the sink and the folder still exist while the
// logger instance goes away.
class XmlTest : public ::testing::Test
{
protected:
    void TearDown() override { CLog::DestroyInstance(); }
    TempFolder mFolder;
    CapturingLogSink mSink;
};
} // namespace

TEST_F(XmlTest, ReadingFixtures)
{
    const std::string malformed = mFolder.WriteFile("malformed.xml", "<a><b></a>");
    // The parser stops at the '>' that ends "</a>", where it wanted the name b. The excerpt runs
    // up to and including the next '>', so here it is that one character.
    const std::string expectedError = "Failed to parse file: " + malformed +
                                      "\nwith message: \"invalid closing tag name\"\nat location: >";
    struct Case
    {
        std::string path;
        bool parses;
        bool hasRootNode;
        std::string error;
    };
    // A missing file and an empty one both fail without an error text or log entry; only malformed
    // content produces these. The last file parses but has another root element, so parsing
    // succeeds while the lookup of "rootnode" fails.
    const Case cases[] = {
        {mFolder / "missing.xml", false, false, ""},
        {mFolder.WriteFile("empty.xml", ""), false, false, ""},
        {malformed, false, false, expectedError},
        {mFolder.WriteFile("good.xml", kDeclaration + "<rootnode><item path=\"p\"/></rootnode>\n"), true, true, ""},
        {mFolder.WriteFile("other.xml", "<other/>"), true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        mSink.Clear();
        XmlDocument document;
        // Starts with a leftover text to prove that the call also resets the string when it has
        // nothing to report.
        std::string error = "stale";
        EXPECT_EQ(ParseXmlFile(c.path, document, &error), c.parses);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(document.Empty(), !c.parses);
        if (c.error.empty())
        {
            EXPECT_EQ(mSink.Count(), 0);
        }
        else
        {
            // Compared before the other readers run on the same path, so the list holds only what
            // ParseXmlFile logged: the error text, exactly once.
            EXPECT_EQ(mSink.Messages(), std::vector<std::string>{c.error});
        }

        XmlDocument again;
        EXPECT_EQ(GetXmlRootNode(c.path, again) != nullptr, c.hasRootNode);
        EXPECT_EQ(XMLReader(c.path).IsValid(), c.hasRootNode);
    }

    // The throwing readers must give the same message as ParseXmlFile reports. The third argument
    // only names the source in that message, since the text itself is passed in.
    EXPECT_EQ(ErrorOf([&] { XmlDocument(TempFolder::ReadFile(malformed), XmlParseMode::kDefault, malformed); }),
              expectedError);
    EXPECT_EQ(ErrorOf([&] { ReadIncludedXmlFile(malformed); }), expectedError);
    mSink.Clear();
    XMLReader missing(mFolder / "missing.xml");
    // XMLReader logs a missing file, unlike ParseXmlFile, for which the loop above expects an
    // empty sink.
    EXPECT_TRUE(mSink.Contains(" File not found : " + (mFolder / "missing.xml")));
}

TEST_F(XmlTest, RootSkipsTheDeclarationAndPathsUseSlashes)
{
    XmlDocument document(kDeclaration + "<first/><second/>", XmlParseMode::kDefault, "C:\\gui\\main.xml");
    // Root gives the first element and passes over the declaration, while FirstNode gives whatever
    // comes first in the text.
    ASSERT_NE(document.Root(), nullptr);
    EXPECT_STREQ(document.Root()->name(), "first");
    EXPECT_EQ(document.FirstNode()->type(), rapidxml::node_declaration);
    EXPECT_EQ(document.Path(), "C:/gui/main.xml");
    EXPECT_STREQ(ParseXmlString("<only/>")->Root()->name(), "only");

    // With comments kept, the first node is the comment, and Root must still find the element
    // behind it.
    auto parsed = ParseXmlString("<!-- c --><a/>", XmlParseMode::kKeepComments);
    EXPECT_EQ(parsed->FirstNode()->type(), rapidxml::node_comment);
    EXPECT_STREQ(parsed->Root()->name(), "a");
    EXPECT_EQ(ParseXmlString("")->Root(), nullptr);

    const std::string broken = ErrorOf([] { ParseXmlString("<a>\n<b x=\"1\" y></b>\n</a>"); });
    // Text parsed without a path is named <string> in errors. The attribute y has no value, so the
    // parser stops at the '>' where it expected an equals sign.
    EXPECT_EQ(broken, "Failed to parse file: <string>\nwith message: \"expected =\"\nat location: >");
    XmlDocument target;
    EXPECT_THROW(ParseXmlText(target, "<a", XmlParseMode::kDefault, "f.xml"), CException);
    // A failed parse leaves the document empty rather than half built, and the same object can
    // then take new text.
    EXPECT_TRUE(target.Empty());
    EXPECT_STREQ(ParseXmlText(target, "<z/>", XmlParseMode::kDefault, "f.xml")->name(), "z");
}

namespace
{
// Builds depth elements inside one another, so depth 2 gives "<a><a></a></a>". All opening tags
// come first at three characters each, which the unfinished document in the limits test relies on.
std::string Nested(std::size_t depth, const std::string& before = "")
{
    std::string text = before;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<a>";
    for (std::size_t i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

/** The message of a refusal, or how the text fared otherwise. */
std::string Refusal(const std::string& text, std::size_t maxBytes = kDefaultMaxXmlBytes)
{
    // The refusal has its own handler ahead of the general one, so its message is returned while
    // all other CException errors fold into one fixed text.
    try
    {
        XmlDocument document(text, XmlParseMode::kKeepComments, "in/memory.xml", maxBytes);
        return document.Empty() ? "empty" : "parsed";
    }
    catch (const XmlLimitExceeded& e)
    {
        return e.Message();
    }
    catch (const CException&)
    {
        return "syntax error";
    }
}
} // namespace

TEST_F(XmlTest, ANodesLineIsTheLineOfItsNameInTheText)
{
    // The terminators the parser writes over the line breaks after "a" and
    // "1" do not change the count.
    XmlDocument document("<a\n  x=\"1\"\n><b/>\n\n<c\ny=\"2\"/></a>", XmlParseMode::kDefault, "f.xml");
    XmlNode* a = document.Root();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(document.LineOf(a->name()), 1u);
    EXPECT_EQ(document.LineOf(a->first_node("b")->name()), 3u);
    EXPECT_EQ(document.LineOf(a->first_node("c")->name()), 5u);
    EXPECT_EQ(document.LineOf(a->first_node("c")->first_attribute("y")->value()), 6u);
    const std::string other = "<a/>";
    // A pointer that does not lie in the document's own text gives 0, which no real line can have.
    EXPECT_EQ(document.LineOf(other.c_str()), 0u) << "another buffer";
    EXPECT_EQ(document.LineOf(nullptr), 0u);
    document.Clear();
    EXPECT_EQ(document.LineOf(a->name()), 0u);
}

TEST_F(XmlTest, DocumentsTooDeepOrTooLargeAreRefusedBeforeParsing)
{
    const std::string deep = "XML document too deeply nested: in/memory.xml";
    const std::string atCap = "<r>" + std::string(300, ' ') + "</r>"; // 307 bytes
    std::string empties = "<r>";
    // The slash inside the quoted value must not confuse the depth count, and neither may the
    // number of siblings: if each of these counted as an opened level, the total would be 1001
    // with the root.
    for (int i = 0; i < 1000; ++i)
        empties += "<e x=\"/\"/>";
    empties += "</r>";
    struct Case
    {
        const char* what;
        std::string text;
        std::string expected;
        // Rows that give only three values use the default cap, so the size limit plays a part
        // only in the two rows that set it.
        std::size_t maxBytes = kDefaultMaxXmlBytes;
    };
    // The rows with 300 levels lie above kMaxXmlDepth, so they are refused where the tags are real
    // markup and parse where a comment, CDATA, a quoted value or a processing instruction hides
    // them. The unfinished document is 900 characters, thus 300 opening tags, plus a stray '<'; it
    // must report its depth and not a syntax error, because the depth is checked before the parser
    // runs. The size cap is inclusive: 307 bytes pass at 307 and fail at 306.
    const Case cases[] = {
        {"exactly the deepest nesting", Nested(kMaxXmlDepth), "parsed"},
        {"one level more", Nested(kMaxXmlDepth + 1), deep},
        {"a hundred thousand levels", Nested(100000), deep},
        {"levels after a declaration and a document type with '>' in its subset",
         kDeclaration + "<!DOCTYPE a [<!ENTITY e \"x\"><!ELEMENT a ANY>]>" + Nested(300), deep},
        {"empty elements never nest", empties, "parsed"},
        {"markup inside a comment", "<r><!--" + Nested(300) + "--></r>", "parsed"},
        {"markup inside CDATA", "<r><![CDATA[" + Nested(300) + "]]></r>", "parsed"},
        {"markup inside an attribute value", "<r v='" + Nested(300) + "'/>", "parsed"},
        {"markup inside a processing instruction", "<r><?pi " + Nested(300) + "?></r>", "parsed"},
        // The parser skips an unknown "<!" up to the first '>', brackets or not.
        {"levels after an unknown declaration with a bracket", "<r><!x[>" + Nested(300) + "</r>", deep},
        {"an unfinished document deeper than the limit", Nested(300).substr(0, 900) + "<", deep},
        {"a text at the size cap", atCap, "parsed", 307},
        {"a text above the size cap", atCap, "XML document too large: in/memory.xml", 306},
        {"a syntax error stays one", "<a><b></a>", "syntax error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.text, c.maxBytes), c.expected);
    }

    // A refused text leaves the document empty, whatever it held.
    XmlDocument document("<kept/>", XmlParseMode::kDefault, "f.xml");
    EXPECT_THROW(document.Parse(Nested(100000), XmlParseMode::kDefault, "f.xml"), XmlLimitExceeded);
    EXPECT_TRUE(document.Empty());
    // The limit also holds for the shortcut that takes neither a path nor a cap.
    EXPECT_THROW(ParseXmlString(Nested(300)), XmlLimitExceeded);
}

TEST_F(XmlTest, FileReadersRefuseFilesTooDeepOrAboveTheirCap)
{
    const std::string deep = mFolder.WriteFile("deep.xml", "<rootnode>" + Nested(100000) + "</rootnode>");
    const std::string large = mFolder.WriteFile("large.xml", "<rootnode>" + std::string(2000, ' ') + "</rootnode>");
    const std::string fine = mFolder.WriteFile("fine.xml", "<rootnode title=\"t\"/>\n");
    struct Case
    {
        std::string path;
        std::size_t maxBytes;
        std::string message;
    };
    // The first file breaks the depth limit under the default size cap. The second is flat but has
    // 2021 bytes, so it breaks the cap of 1000 that is passed in.
    for (const Case& c : {Case{deep, kDefaultMaxXmlBytes, "XML document too deeply nested: " + deep},
                          Case{large, 1000, "XML document too large: " + large}})
    {
        SCOPED_TRACE(c.path);
        mSink.Clear();
        XmlDocument document;
        std::string error;
        // ParseXmlFile, GetXmlRootNode and XMLReader turn a refusal into a false, null or invalid
        // result, while ReadIncludedXmlFile and LoadXmlDocument throw. Callers of the last two
        // have to be ready for the exception.
        EXPECT_FALSE(ParseXmlFile(c.path, document, &error, c.maxBytes));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(mSink.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(GetXmlRootNode(c.path, document, c.maxBytes), nullptr);
        EXPECT_FALSE(XMLReader(c.path, c.maxBytes).IsValid());
        EXPECT_EQ(ErrorOf([&] { ReadIncludedXmlFile(c.path, c.maxBytes); }), c.message);
        std::unique_ptr<XmlDocument> holder = ParseXmlString("<held/>");
        EXPECT_THROW(LoadXmlDocument(c.path, holder, c.maxBytes), XmlLimitExceeded);
        // The holder keeps its former document when loading throws, so a caller does not lose the
        // one it already had.
        EXPECT_STREQ(holder->Root()->name(), "held");
    }
    EXPECT_NE(ReadIncludedXmlFile(fine, 1000), nullptr);

    // The raw-text editor of product files walks no deeper either.
    const std::string before = TempFolder::ReadFile(deep);
    auto element = ParseXmlString("<rootnode title=\"t\"/>");
    EXPECT_FALSE(ReplaceNodeInXmlFile(deep, element->Root()));
    EXPECT_EQ(TempFolder::ReadFile(deep), before);
    // The root of this file carries the title t, so the same element that was refused for the deep
    // file is accepted here.
    EXPECT_TRUE(ReplaceNodeInXmlFile(fine, element->Root()));
}

TEST_F(XmlTest, ErrorExcerptStopsAtLineBreakGreaterThanOrHundredCharacters)
{
    const char* noEnd = "abc\ndef";
    // The excerpt ends before a line break but includes a '>' that ends it. Text with neither is
    // cut to 100 characters, so the 150 below add just 100 to the fixed part.
    EXPECT_EQ(FormatXmlParseError("p", "m", noEnd), "Failed to parse file: p\nwith message: \"m\"\nat location: abc");
    const std::string longText(150, 'x');
    EXPECT_EQ(FormatXmlParseError("p", "m", longText.c_str()).size(),
              std::string("Failed to parse file: p\nwith message: \"m\"\nat location: ").size() + 100);
    EXPECT_EQ(FormatXmlParseError("p", "m", "ab>cd>"), "Failed to parse file: p\nwith message: \"m\"\nat location: ab>");
}

TEST_F(XmlTest, LoadXmlDocumentKeepsTheHolderOnMissingFile)
{
    auto holder = ParseXmlString("<old/>");
    // A missing file gives false and leaves the holder alone; only a successful load swaps the
    // document.
    EXPECT_FALSE(LoadXmlDocument(mFolder / "missing.xml", holder));
    ASSERT_TRUE(holder);
    EXPECT_STREQ(holder->Root()->name(), "old");
    EXPECT_TRUE(LoadXmlDocument(mFolder.WriteFile("new.xml", "<new/>"), holder));
    EXPECT_STREQ(holder->Root()->name(), "new");
    // A missing file yields null here, whereas malformed content or a broken limit makes the same
    // function throw.
    EXPECT_EQ(ReadIncludedXmlFile(mFolder / "missing.xml"), nullptr);
}

TEST_F(XmlTest, ReadVersionAttribute)
{
    const auto document = ParseXmlString("<r><a version=\"1.2.3\"/><b version=\"1.2\"/><c/><d version=\"1\"/>"
                                         "<e version=\"1.x.3\"/></r>");
    const XmlNode* root = document->Root();
    EXPECT_EQ(ReadVersionAttribute(FindXmlChild(root, "a")), VersionTriple(1, 2, 3));
    // This reader is stricter than VersionTriple itself, which takes "1.2" as 1.2.0: the attribute
    // must hold two dots.
    EXPECT_EQ(ErrorOf([&] { ReadVersionAttribute(FindXmlChild(root, "b")); }), "Version without 2 . : 1.2");
    EXPECT_EQ(ErrorOf([&] { ReadVersionAttribute(FindXmlChild(root, "c")); }),
              "Attribute (version) required not defined");
    EXPECT_EQ(ErrorOf([&] { ReadVersionAttribute(FindXmlChild(root, "d")); }), "Version without . : 1");
    // A part that is no number raises the standard exception of the conversion, not a CException,
    // so MessageOf has to catch it. VersionTriple would have read the same part as 0.
    EXPECT_EQ(Corvane::Test::MessageOf<std::invalid_argument>([&] { ReadVersionAttribute(FindXmlChild(root, "e")); }),
              "invalid stoi argument");
}

TEST_F(XmlTest, ChildrenAttributesAndNames)
{
    const auto document = ParseXmlString(
        "<r><item id=\"1\"/><other/><item id=\"2\"/><predefined-style title=\"T\"/><knob predefined-style=\"S\"/></r>");
    const XmlNode* root = document->Root();
    const XmlNode* first = FindXmlChild(root, "item");
    ASSERT_NE(first, nullptr);
    // The search goes on among siblings of the same name, so it steps over <other/> and finds the
    // item with id 2.
    const XmlNode* second = NextXmlSibling(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetRequiredXmlAttribute(second, "id"), "2");
    EXPECT_EQ(NextXmlSibling(second), nullptr);
    EXPECT_EQ(FindXmlChild(root, "none"), nullptr);
    // A null parent gives null, so lookups can be chained without a check at each step.
    EXPECT_EQ(FindXmlChild(nullptr, "item"), nullptr);
    EXPECT_EQ(ErrorOf([&] { GetRequiredXmlAttribute(first, "path"); }), "Attribute (path) required not defined");

    EXPECT_EQ(GetXmlAttributeName(0), "item");
    EXPECT_EQ(GetXmlAttributeName(1), "path");
    EXPECT_EQ(GetXmlAttributeName(2), "id");
    EXPECT_EQ(GetXmlAttributeName(3), "name");
    // An index past the last name gives an empty string, not an error.
    EXPECT_EQ(GetXmlAttributeName(4), "");

    // On a predefined-style element the name comes from its title; on another element it comes
    // from the attribute called predefined-style. An element with neither gives an empty string.
    EXPECT_EQ(GetPredefinedStyleName(FindXmlChild(root, "predefined-style")), "T");
    EXPECT_EQ(GetPredefinedStyleName(FindXmlChild(root, "knob")), "S");
    EXPECT_EQ(GetPredefinedStyleName(first), "");
}

TEST_F(XmlTest, AttributeFromRawText)
{
    struct Case
    {
        std::string raw;
        std::string name;
        bool cut;
        std::string value;
    };
    // The raw text is searched without being parsed, in several spacings around the equals sign.
    // With cut set, the value ends before its colon, so "a:b" becomes "a". A missing or empty name
    // gives an empty string.
    const Case cases[] = {
        {"<s title=\"a:b\" x = \"1\"/>", "title", false, "a:b"},
        {"<s title=\"a:b\"/>", "title", true, "a"},
        {"<s x = \"1\"/>", "x", false, "1"},
        {"<s x =\"2\" x= \"1\"/>", "x", false, "1"}, // "= \"" is tried before " =\""
        {"<s y=\"1\"/>", "x", false, ""},
        {"", "x", false, ""},
        {"<s x=\"1\"/>", "", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAttributeFromText(c.raw, c.name, c.cut), c.value) << c.raw;
    EXPECT_EQ(GetAttributeValueFromText("<s w = \"3\"/>", "w"), "3");
}

TEST_F(XmlTest, BooleanTable)
{
    // Exactly these four spellings count. There is no case folding and no trimming, so "TRUE" and
    // " 1" fail, and the message quotes the text as it was given.
    for (const auto& [text, value] : std::map<std::string, bool>{{"0", false}, {"false", false}, {"1", true}, {"true", true}})
        EXPECT_EQ(ParseXmlBool(text, "a", "n"), value) << text;
    for (const char* text : {"TRUE", "2", "", " 1"})
        EXPECT_EQ(ErrorOf([&] { ParseXmlBool(text, "a", "n"); }),
                  std::string("Invalid argument for attribute a in node n: required one of 0, false, 1, true "
                              "instead of : ") + text);

    // Attributes c and d name the same constant, once bare and once wrapped in ${}, and must
    // behave alike. The name in e is defined in none of the maps below, and f needs no constant.
    const auto document = ParseXmlString("<n a=\"true\" b=\"TRUE\" c=\"ON\" d=\"${ON}\" e=\"${OFF}\" f=\"1\"/>");
    const XmlNode* node = document->Root();
    EXPECT_TRUE(GetXmlBoolAttribute(node->first_attribute("a"), "n"));
    EXPECT_EQ(ErrorOf([&] { GetXmlBoolAttribute(node->first_attribute("b"), "n"); }),
              "Invalid argument for attribute b in node n: required one of 0, false, 1, true instead of : TRUE");
    EXPECT_EQ(ErrorOf([&] { GetXmlBoolAttribute(nullptr, "n"); }), "Attribute empty for node n");
    EXPECT_EQ(ErrorOf([&] { xml_tools::ReadBoolAttribute(nullptr, "n", std::map<std::string, double>{}); }),
              "Attribute empty for node n");

    struct ConstantCase
    {
        double on;
        std::string outcome; // "true", "false" or the quoted text of the error
    };
    // A constant is rounded to the nearest integer, halves away from zero, and must then be 0 or
    // 1. So 0.5 becomes 1 and is true, -0.4 becomes 0 and is false, and -0.5 becomes -1, which is
    // refused with the rounded number in the message.
    const ConstantCase constantCases[] = {{0.6, "true"}, {0.5, "true"}, {0.4, "false"}, {-0.4, "false"},
                                          {2.0, "2"},    {-0.5, "-1"}};
    for (const ConstantCase& c : constantCases)
    {
        // The same constants go in as an ordered and as a hashed map, since the readers have to
        // accept either type.
        const std::map<std::string, double> ordered{{"ON", c.on}};
        const std::unordered_map<std::string, double> hashed{{"ON", c.on}};
        for (const char* attribute : {"c", "d"})
        {
            SCOPED_TRACE(std::to_string(c.on) + " " + attribute);
            const XmlAttribute* a = node->first_attribute(attribute);
            // Wrapped in a lambda so that one call serves both as a value to compare and as the
            // action whose error is caught.
            const auto read = [&] { return xml_tools::ReadBoolAttribute(a, "n", ordered) ? "true" : "false"; };
            if (c.outcome == "true" || c.outcome == "false")
            {
                EXPECT_EQ(read(), c.outcome);
                EXPECT_EQ(xml_tools::ReadIntAttribute(a, "n", hashed) ? "true" : "false", c.outcome);
                EXPECT_EQ(GetXmlBoolAttributeOrConstant(a, "n", hashed) ? "true" : "false", c.outcome);
            }
            else
                EXPECT_EQ(ErrorOf(read), std::string("Invalid argument for attribute ") + attribute +
                                             " in node n: required one of 0, false, 1, true instead of : " +
                                             c.outcome);
        }
    }
    const std::map<std::string, double> none;
    EXPECT_TRUE(xml_tools::ReadBoolAttribute(node->first_attribute("f"), "n", none));
    // An unknown constant is left as written, so the error shows the text with its ${} around it.
    EXPECT_EQ(ErrorOf([&] { xml_tools::ReadBoolAttribute(node->first_attribute("e"), "n", none); }),
              "Invalid argument for attribute e in node n: required one of 0, false, 1, true instead of : ${OFF}");
}

TEST_F(XmlTest, WritingRoundTrip)
{
    XmlDocument document;
    EXPECT_EQ(CreateXmlDocumentRoot(nullptr), nullptr);
    XmlNode* root = CreateXmlRootNode(&document);
    ASSERT_NE(root, nullptr);
    std::string name = "preset";
    XmlNode* child = AddXmlNode(document, root, name);
    AddXmlAttribute(document, child, std::string("path"), std::string("a/b & \"c\""));
    name = "overwritten"; // the document keeps its own copy
    AddXmlNode(document, child, "empty");
    // Without a parent no node is attached, so x must not turn up in the file compared below.
    EXPECT_EQ(AddXmlNode(document, nullptr, "x"), nullptr);

    const std::string path = mFolder / "out.xml";
    EXPECT_FALSE(SaveXmlFile(path, nullptr));
    ASSERT_TRUE(SaveXmlFile(path, &document));
    const std::string written = TempFolder::ReadFile(path);
    EXPECT_EQ(written.rfind(kDeclaration, 0), 0u) << written;
    // A value that contains double quotes is written between single quotes, so only the ampersand
    // needs escaping. The printer ends the document with a line break of its own, hence the two at
    // the end.
    EXPECT_EQ(written, kDeclaration +
                           "<rootnode>\n\t<preset path='a/b &amp; \"c\"'>\n\t\t<empty/>\n\t</preset>\n"
                           "</rootnode>\n\n");

    XmlDocument reread;
    ASSERT_TRUE(ParseXmlFile(path, reread));
    // Comparing the printed trees checks the whole structure at once, declaration included. The
    // attribute below shows that &amp; is turned back into a plain ampersand.
    EXPECT_EQ(PrintXmlNodeToString(&reread.Tree()), PrintXmlNodeToString(&document.Tree()));
    const XmlNode* preset = FindXmlChild(reread.RootNode(), "preset");
    EXPECT_EQ(GetRequiredXmlAttribute(preset, "path"), "a/b & \"c\"");
    EXPECT_EQ(PrintXmlNodeToString(nullptr), "");
}

TEST_F(XmlTest, FailedSaveLeavesTheOldFileWhole)
{
    const std::string folder = mFolder / "readonly";
    const std::string path = mFolder.WriteFile("readonly/prefs.xml", "<old>content</old>\n");
    // The outer folder is opened for reading and passing through, so that the unprivileged user
    // can reach the file. The inner folder then loses its write permission, which has to come
    // after the file was created in it.
    ASSERT_EQ(::chmod(mFolder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    XmlDocument document;
    CreateXmlDocumentRoot(&document);
    {
        // A root user ignores these permission bits and the save would succeed, so the attempt
        // runs without privileges. The braces end that state before the checks.
        UnprivilegedScope unprivileged;
        EXPECT_FALSE(SaveXmlFile(path, &document));
    }
    EXPECT_EQ(TempFolder::ReadFile(path), "<old>content</old>\n");
    // One entry means that the failed save left no extra file beside the old one.
    EXPECT_EQ(ListFolderEntries(folder).size(), 1u);
    EXPECT_TRUE(mSink.Contains("Cannot write file: " + path));
}

TEST_F(XmlTest, ReplaceNodeInXmlFileKeepsToTheNamedSection)
{
    // The title k appears three times: in a commented-out copy of the section, on a predefined
    // style and on the real knob. Only the one inside the named section of the real root may
    // change.
    const std::string before = kDeclaration + "<!-- <rootnode><components><knob title=\"k\"/></components> -->\n"
                                              "<rootnode>\n"
                                              "\t<predefined-styles>\n"
                                              "\t\t<predefined-style title=\"k\" c=\"1\"/>\n"
                                              "\t</predefined-styles>\n"
                                              "\t<components>\n"
                                              "\t\t<knob title=\"k\" x=\"1\"/>\n"
                                              "\t</components>\n"
                                              "</rootnode>\n";
    const std::string path = mFolder.WriteFile("gui.xml", before);
    const auto knob = ParseXmlString("<knob title=\"k\" x=\"2\"/>");
    ASSERT_TRUE(ReplaceNodeInXmlFile(path, "components", knob->Root()));
    std::string expected = before;
    // The searched text is 24 characters with its line break. It includes x="1", which the knob in
    // the comment lacks, so find lands on the real one. The style below takes 36 in the same way,
    // and expected gathers both edits.
    expected.replace(expected.find("<knob title=\"k\" x=\"1\"/>\n"), 24, "<knob title=\"k\" x=\"2\"/>\n");
    EXPECT_EQ(TempFolder::ReadFile(path), expected);

    const auto style = ParseXmlString("<predefined-style title=\"k\" c=\"9\"/>");
    ASSERT_TRUE(ReplaceNodeInXmlFile(path, "predefined-styles", style->Root()));
    expected.replace(expected.find("<predefined-style title=\"k\" c=\"1\"/>\n"), 36,
                     "<predefined-style title=\"k\" c=\"9\"/>\n");
    EXPECT_EQ(TempFolder::ReadFile(path), expected);

    // A title outside the section, or a section the file lacks, writes nothing.
    EXPECT_FALSE(ReplaceNodeInXmlFile(path, "components", ParseXmlString("<x title=\"q\"/>")->Root()));
    EXPECT_FALSE(ReplaceNodeInXmlFile(path, "sharedcomponents", knob->Root()));
    // The section name alone is not enough: here components sits under gui instead of rootnode,
    // and nothing is replaced.
    const std::string flat = mFolder.WriteFile("flat.xml", "<gui><components><knob title=\"k\"/></components></gui>");
    EXPECT_FALSE(ReplaceNodeInXmlFile(flat, "components", knob->Root()));
    EXPECT_EQ(TempFolder::ReadFile(path), expected);
}

TEST_F(XmlTest, ReplaceNodeInXmlFileSwapsOneSpan)
{
    // The element to replace has a '>' inside a quoted value, nested children and a commented-out
    // style, so finding its end takes more than a search for the next '>' or closing tag.
    const std::string before = kDeclaration + "<rootnode>\n"
                                              "\t<!-- styles -->\n"
                                              "\t<style title=\"a\" x=\"1\"/>\n"
                                              "\t<style title=\"b\" note=\"a > b\">\n"
                                              "\t\t<inner v=\"2\">\n\t\t\t<leaf/>\n\t\t</inner>\n"
                                              "\t\t<!-- <style title=\"z\"/> -->\n"
                                              "\t</style>\n"
                                              "\t<style title=\"c\"/>\n"
                                              "</rootnode>\n";
    const std::string path = mFolder.WriteFile("styles.xml", before);
    const auto replacement = ParseXmlString("<style title=\"b\" y=\"3\"><new/></style>");

    ASSERT_TRUE(ReplaceNodeInXmlFile(path, replacement->Root()));
    // The tab before the old element stays, while the new one is inserted as printed. That is why
    // its inner lines are indented as if it stood at the top level, and just one line break
    // follows it.
    const std::string after = kDeclaration + "<rootnode>\n"
                                             "\t<!-- styles -->\n"
                                             "\t<style title=\"a\" x=\"1\"/>\n"
                                             "\t<style title=\"b\" y=\"3\">\n\t<new/>\n</style>\n"
                                             "\t<style title=\"c\"/>\n"
                                             "</rootnode>\n";
    EXPECT_EQ(TempFolder::ReadFile(path), after);

    const auto unknown = ParseXmlString("<style title=\"q\"/>");
    // An unknown title, an element without a title, a null element and a missing file are all
    // refused, and the file keeps its bytes.
    EXPECT_FALSE(ReplaceNodeInXmlFile(path, unknown->Root()));
    EXPECT_FALSE(ReplaceNodeInXmlFile(path, ParseXmlString("<style/>")->Root()));
    EXPECT_FALSE(ReplaceNodeInXmlFile(path, nullptr));
    EXPECT_FALSE(ReplaceNodeInXmlFile(mFolder / "missing.xml", replacement->Root()));
    EXPECT_EQ(TempFolder::ReadFile(path), after);
}
