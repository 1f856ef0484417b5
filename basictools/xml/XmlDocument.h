#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane
{

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

/** The deepest nesting of elements any document may have. The parser
    recurses once per level, so a deeper document is refused before it is
    parsed rather than overflow the stack. */
inline constexpr std::size_t kMaxXmlDepth = 256;
/** The size cap of a parse whose caller names none: the product's own files
    (content description, GUI files). */
inline constexpr std::size_t kDefaultMaxXmlBytes = std::size_t{32} << 20;

/** How a text is parsed. Both keep the XML declaration as a node (so a
    document written back keeps it) and check that closing tags match. */
enum class XmlParseMode
{
    kDefault,
    kKeepComments // comments become nodes too, for tools that write files back
};

/** The text of one XML document together with the node tree parsed from it.
    The nodes point into the text, so the two live and die together: there is
    no buffer a caller must keep alive. Neither copyable nor movable (the
    nodes hold addresses inside the object); hold it by std::unique_ptr to
    pass it around. A fresh document is empty and can be built with the
    helpers of XmlFiles.h.

    Note: the object holds the parser's 64 KiB first memory block, so keep
    large numbers of documents on the heap rather than on small stacks. */
class XmlDocument
{
public:
    XmlDocument() = default;
    /** Parses the text. path names the source in messages ("\" written as
        "/"). Throws CException with the three-line text of
        FormatXmlParseError on a syntax error, and XmlLimitExceeded with
        "XML document too large: <path>" for a text over maxBytes or "XML
        document too deeply nested: <path>" for elements nested deeper than
        kMaxXmlDepth; such a text is not parsed at all. */
    XmlDocument(std::string text, XmlParseMode mode, const std::string& path,
                std::size_t maxBytes = kDefaultMaxXmlBytes);

    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /** Replaces the content by the parse of the text; on a syntax error or
        a refused text (see the constructor) the document is left empty and
        the exception is thrown. */
    void Parse(std::string text, XmlParseMode mode, const std::string& path,
               std::size_t maxBytes = kDefaultMaxXmlBytes);
    /** Empties the document (the path stays). */
    void Clear();

    rapidxml::xml_document<char>& Tree() { return mTree; }
    const rapidxml::xml_document<char>& Tree() const { return mTree; }

    /** The first top-level node, or nullptr. */
    XmlNode* FirstNode() const { return mTree.first_node(); }
    /** The document's element: its first top-level element, which is the
        first node or the node after a leading XML declaration; nullptr when
        there is none. */
    XmlNode* Root() const;
    /** The top-level element named "rootnode" of the product's files, or nullptr. */
    XmlNode* RootNode() const { return mTree.first_node("rootnode"); }

    const std::string& Path() const { return mPath; }
    bool Empty() const { return mTree.first_node() == nullptr; }

    /** The 1-based line of the text that holds the position (a node's name,
        an attribute's value); 0 when the position lies outside this
        document's text, as in a node made by a copy. For messages that send
        the author to the place in the file. */
    std::size_t LineOf(const char* position) const;

private:
    std::string mText;
    /** Where the text's line breaks were before the parser wrote its
        terminators over some of them. */
    std::vector<std::size_t> mLineBreaks;
    std::string mPath;
    rapidxml::xml_document<char> mTree;
};

/** Where the start tag whose "<" is at `start` ends: the position of its
    ">", quoted attribute values skipped; npos when the text ends first. */
std::size_t FindStartTagEnd(std::string_view text, std::size_t start);

/** The text of a syntax error: "Failed to parse file: <path>", a line break,
    "with message: \"<parser message>\"", a line break and "at location: "
    with the text from the error position up to and including the first ">",
    stopping before a NUL or a line break, at most 100 characters. */
std::string FormatXmlParseError(const std::string& path, const char* message, const char* where);

} // namespace Corvane
