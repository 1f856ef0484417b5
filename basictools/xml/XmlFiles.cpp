/*
 * Loads XML files into rapidxml trees, builds and prints such trees, and swaps one element inside
 * a file's raw text. Reading runs from the size-capped file text into XmlDocument::Parse, with a
 * thin wrapper for each way of reporting failure. Replacing does not parse the file: SkipMarkup,
 * ElementEnd and FindChildElement follow the markup just far enough to yield byte offsets, and
 * ReplaceTitledSpan cuts at those. Both writing paths print through PrintXmlNodeToString and
 * finish in WriteFileAtomically. Nodes built here live in the memory pool of their document's
 * tree, so they must not be used after it is gone.
 */
#include "basictools/xml/XmlFiles.h"
#include "basictools/xml/XmlSectionReplace.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/xml/XmlLimitExceeded.h"

#include <rapidxml/rapidxml_print.hpp>

#include <algorithm>
#include <iterator>

namespace Corvane
{

namespace
{
constexpr const char* kCategory = "description";
constexpr const char* kRootNodeName = "rootnode";

// rapidxml nodes keep pointers to their names and values, so text from a caller's buffer has to
// move into the tree's pool first. The copy gets no terminating zero, which is why callers pass
// the lengths along as well.
char* CopyToPool(XmlDocument& document, std::string_view text)
{
    return document.Tree().allocate_string(text.data(), text.size());
}

/** Where the markup that starts with the given text ends, or npos. */
std::size_t SkipPast(const std::string& text, std::size_t from, std::string_view terminator)
{
    const auto end = text.find(terminator, from);
    // npos is passed on unchanged; adding the terminator's length would wrap it round to a small,
    // valid-looking position.
    return end == std::string::npos ? end : end + terminator.size();
}

/** Past the comment, CDATA section or processing instruction (with
    declarations, also a "<!" declaration) whose "<" is at open; npos when it
    does not end; 0 when an element or an end tag starts there. */
std::size_t SkipMarkup(const std::string& text, std::size_t open, bool declarations)
{
    // The search starts behind the opener, so the dashes of "<!-->" are not taken for the closing
    // ones. Near the end of the text compare sees fewer characters and simply reports a
    // difference.
    if (text.compare(open, 4, "<!--") == 0)
        return SkipPast(text, open + 4, "-->");
    if (text.compare(open, 9, "<![CDATA[") == 0)
        return SkipPast(text, open + 9, "]]>");
    if (text.compare(open, 2, "<?") == 0)
        return SkipPast(text, open + 2, "?>");
    // This test has to come last: comments and CDATA sections also begin with "<!", but may
    // contain a ">" that does not end them.
    if (declarations && text.compare(open, 2, "<!") == 0)
        return SkipPast(text, open + 2, ">");
    // 0 cannot be mistaken for a real result, since every successful skip ends beyond open.
    return 0;
}

/** The position just after the element whose "<" is at start, or npos when the
    text ends first or its children nest deeper than the depth left. Child
    elements are skipped recursively; comments, CDATA and processing
    instructions are skipped whole. */
std::size_t ElementEnd(const std::string& text, std::size_t start, std::size_t depthLeft)
{
    // Limits the recursion, and so the stack, on deeply nested text. The element itself uses up
    // one level: with depthLeft 1 it may hold text and comments but no child element, not even an
    // empty one.
    if (depthLeft == 0)
        return std::string::npos;
    std::size_t pos = FindStartTagEnd(text, start);
    if (pos == std::string::npos)
        return std::string::npos;
    // pos is the index of the start tag's ">". For "<a/>" at 0 it is 3, the "/" sits at 2, and the
    // result is 4.
    if (text[pos - 1] == '/')
        return pos + 1;

    // Each round skips one piece of content. In "<a><b/></a>" the scan starts at 3, the recursive
    // call for b returns 7, and the "</" found there leads to 11, just after the last ">".
    for (pos = pos + 1;;)
    {
        const auto open = text.find('<', pos);
        if (open == std::string::npos)
            return open;
        // Child elements consume their own end tags in the recursive call, so the first "</" seen
        // here closes this element and its name need not be compared.
        if (const std::size_t past = SkipMarkup(text, open, false); past != 0)
            pos = past;
        else if (text.compare(open, 2, "</") == 0)
            return SkipPast(text, open + 2, ">");
        else
            pos = ElementEnd(text, open, depthLeft - 1);
        if (pos == std::string::npos)
            return pos;
    }
}
/** The file's text; "" when it is missing, empty or unreadable. Throws
    XmlLimitExceeded, unread, when it is larger than the cap. */
std::string ReadXmlFileText(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    // Only the over-limit result becomes an exception; any other one falls through, and callers
    // tell it by testing the text for empty().
    if (ReadWholeFile(path, maxBytes, text) == FileReadResult::kTooLarge)
        throw XmlLimitExceeded("XML document too large: " + ToForwardSlashes(path), __FILE__, __LINE__);
    return text;
}
} // namespace

XmlNode* ParseXmlText(XmlDocument& document, std::string text, XmlParseMode mode, const std::string& fileName,
                      std::size_t maxBytes)
{
    document.Parse(std::move(text), mode, fileName, maxBytes);
    return document.Root();
}

std::unique_ptr<XmlDocument> ParseXmlString(std::string text, XmlParseMode mode, std::size_t maxBytes)
{
    return std::make_unique<XmlDocument>(std::move(text), mode, "<string>", maxBytes);
}

bool ParseXmlFile(const std::string& path, XmlDocument& document, std::string* errorText, std::size_t maxBytes)
{
    // Reset before any work, so that false with an empty errorText means there was no text to
    // parse, and not a message left from an earlier call.
    if (errorText != nullptr)
        errorText->clear();
    document.Clear();
    try
    {
        std::string text = ReadXmlFileText(path, maxBytes);
        if (text.empty())
            return false;
        document.Parse(std::move(text), XmlParseMode::kDefault, path, maxBytes);
        return true;
    }
    catch (const CException& e)
    {
        // XmlLimitExceeded arrives here too, being a CException. The message is logged as it
        // stands, while the handler below adds the path itself.
        CLOG(kCategory, CLog::kError, e.Message());
        if (errorText != nullptr)
            *errorText = e.Message();
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "Failed to parse file: ", path, "\nwith message: \"", e.what(), "\"");
        if (errorText != nullptr)
            *errorText = e.what();
    }
    // Parse may have thrown after changing the document, so it is emptied again to keep the
    // promise of an empty document on failure.
    document.Clear();
    return false;
}

bool LoadXmlDocument(const std::string& path, std::unique_ptr<XmlDocument>& holder, std::size_t maxBytes)
{
    std::unique_ptr<XmlDocument> document = ReadIncludedXmlFile(path, maxBytes);
    if (!document)
        return false;
    // Reached only after a successful parse, so an exception or a missing file leaves the old
    // document in place. Pointers into the old tree become invalid here.
    holder = std::move(document);
    return true;
}

std::unique_ptr<XmlDocument> ReadIncludedXmlFile(const std::string& path, std::size_t maxBytes)
{
    std::string text = ReadXmlFileText(path, maxBytes);
    if (text.empty())
        return nullptr;
    return std::make_unique<XmlDocument>(std::move(text), XmlParseMode::kDefault, path, maxBytes);
}

XmlNode* GetXmlRootNode(const std::string& path, XmlDocument& document, std::size_t maxBytes)
{
    return ParseXmlFile(path, document, nullptr, maxBytes) ? document.RootNode() : nullptr;
}

XmlNode* CreateXmlDocumentRoot(XmlDocument* document)
{
    if (document == nullptr)
        return nullptr;
    document->Clear();
    auto& tree = document->Tree();
    XmlNode* declaration = tree.allocate_node(rapidxml::node_declaration);
    // These strings, like kRootNodeName, are stored by pointer without a copy, which works because
    // they exist for the whole run of the program.
    declaration->append_attribute(tree.allocate_attribute("version", "1.0"));
    declaration->append_attribute(tree.allocate_attribute("encoding", "utf-8"));
    tree.append_node(declaration);
    XmlNode* root = tree.allocate_node(rapidxml::node_element, kRootNodeName);
    tree.append_node(root);
    return root;
}

XmlNode* AddXmlNode(XmlDocument& document, XmlNode* parent, std::string_view name)
{
    if (parent == nullptr)
        return nullptr;
    XmlNode* node =
        document.Tree().allocate_node(rapidxml::node_element, CopyToPool(document, name), nullptr, name.size());
    parent->append_node(node);
    return node;
}

// Existing attributes are not looked up: adding the same name twice leaves two attributes, and
// first_attribute then finds the earlier one.
void AddXmlAttribute(XmlDocument& document, XmlNode* element, std::string_view name, std::string_view value)
{
    if (element == nullptr)
        return;
    element->append_attribute(document.Tree().allocate_attribute(
        CopyToPool(document, name), CopyToPool(document, value), name.size(), value.size()));
}

std::string PrintXmlNodeToString(const XmlNode* node)
{
    std::string text;
    if (node != nullptr)
        rapidxml::print(std::back_inserter(text), *node);
    return text;
}

bool SaveXmlFile(const std::string& path, const XmlDocument* document)
{
    if (document == nullptr)
        return false;
    // A rapidxml document is itself a node, so printing it writes all its top-level nodes, the
    // declaration included.
    return WriteFileAtomically(path, PrintXmlNodeToString(&document->Tree()));
}

namespace
{
// A half-open range of byte offsets, end being one past the last character. begin stays npos when
// nothing was found, and offsets go stale once the text is edited.
struct Span
{
    std::size_t begin = std::string::npos;
    std::size_t end = std::string::npos;
};

/** The name of the element whose "<" is at start. */
std::string_view ElementName(const std::string& text, std::size_t start)
{
    const std::size_t from = start + 1;
    const std::size_t stop = text.find_first_of(" \t\r\n/>", from);
    return std::string_view(text).substr(from, (stop == std::string::npos ? text.size() : stop) - from);
}

/** The first element named name among the elements that start in [from, to)
    at one level (the content of one element, or the whole document). */
Span FindChildElement(const std::string& text, std::size_t from, std::size_t to, std::string_view name)
{
    // Siblings that do not match are skipped whole, so an element of the same name nested deeper
    // is not found. An end tag at this level means that the parent's content is over.
    for (std::size_t pos = from; pos < to;)
    {
        const auto open = text.find('<', pos);
        if (open == std::string::npos || open >= to)
            break;
        if (const std::size_t past = SkipMarkup(text, open, true); past != 0)
            pos = past;
        else if (text.compare(open, 2, "</") == 0)
            break;
        else
        {
            // The end is determined before the name is compared, so an unclosed or too deeply
            // nested element ends the search even if its name matches.
            const std::size_t end = ElementEnd(text, open, kMaxXmlDepth);
            if (end == std::string::npos)
                break;
            if (ElementName(text, open) == name)
                return {open, end};
            pos = end;
        }
        if (pos == std::string::npos)
            break;
    }
    return {};
}

/** Replaces the element with the new element's title whose title text starts
    in [from, to) of text, and writes the file. */
bool ReplaceTitledSpan(const std::string& path, std::string& text, const XmlNode* element, std::size_t from,
                       std::size_t to)
{
    const XmlAttribute* title = element->first_attribute("title");
    if (title == nullptr)
        return false;
    // The closing quote belongs to the needle, so the title "Pad" does not match title="Pad 2".
    const std::string needle = "title=\"" + std::string(title->value(), title->value_size()) + "\"";
    const auto found = text.find(needle, from);
    if (found == std::string::npos || found >= to)
        return false;
    // Steps back from the attribute to the "<" of its tag. A tag that opened before from lies
    // outside the permitted range and is refused.
    const auto start = text.rfind('<', found);
    if (start == std::string::npos || start < from)
        return false;
    auto end = ElementEnd(text, start, kMaxXmlDepth);
    if (end == std::string::npos)
        return false;
    // The printed element brings its own line break, so the old one goes too. An element at 10 to
    // 30 loses 21 characters; min covers an element that ends the text.
    end = std::min(end + 1, text.size()); // with the character after it, normally its line break

    text.replace(start, end - start, PrintXmlNodeToString(element));
    return WriteFileAtomically(path, text);
}
} // namespace

bool ReplaceNodeInXmlFile(const std::string& path, const XmlNode* element, std::size_t maxBytes)
{
    if (element == nullptr || element->first_attribute("title") == nullptr)
        return false;
    std::string text = ReadFileToString(path, maxBytes);
    if (text.empty())
        return false;
    return ReplaceTitledSpan(path, text, element, 0, text.size());
}

bool ReplaceNodeInXmlFile(const std::string& path, std::string_view section, const XmlNode* element,
                          std::size_t maxBytes)
{
    if (element == nullptr || element->first_attribute("title") == nullptr)
        return false;
    std::string text = ReadFileToString(path, maxBytes);
    if (text.empty())
        return false;
    const Span root = FindChildElement(text, 0, text.size(), kRootNodeName);
    if (root.begin == std::string::npos)
        return false;
    // This is the index of the ">", so the content starts one further on. A "/" before it marks an
    // empty root, which can hold no section.
    const std::size_t rootContent = FindStartTagEnd(text, root.begin);
    if (rootContent == std::string::npos || text[rootContent - 1] == '/')
        return false;
    const Span part = FindChildElement(text, rootContent + 1, root.end, section);
    if (part.begin == std::string::npos)
        return false;
    // The section's own start tag holds no definition.
    const std::size_t content = FindStartTagEnd(text, part.begin);
    if (content == std::string::npos || text[content - 1] == '/')
        return false;
    // Ending the search at part.end keeps an equal title in a later section untouched.
    return ReplaceTitledSpan(path, text, element, content + 1, part.end);
}

} // namespace Corvane
