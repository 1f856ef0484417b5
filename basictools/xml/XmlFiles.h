#pragma once

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvane
{

/** Reading, building and writing XML documents.

    Failure rule: ParseXmlFile and GetXmlRootNode never throw; they log a
    syntax error (category "description", level error) and return false or
    nullptr. The other readers (ParseXmlText, ParseXmlString, LoadXmlDocument,
    ReadIncludedXmlFile) throw CException with the same text. A missing, empty
    or unreadable file is no syntax error: the readers report it by their
    result.

    Bounds: every reader takes the caller's size cap (maxBytes) and refuses a
    text or file above it, and any document nested deeper than kMaxXmlDepth,
    before parsing or even reading it: "XML document too large: <path>" or
    "XML document too deeply nested: <path>", thrown as XmlLimitExceeded (a
    CException) or logged by the non-throwing readers like a syntax error.

    Writers replace files atomically: on failure the old file stays whole. */

/** Parses the text into the document (replacing its content) and returns the
    document's Root(), nullptr when the text holds no element. Throws on a
    syntax error, naming fileName. */
XmlNode* ParseXmlText(XmlDocument& document, std::string text, XmlParseMode mode, const std::string& fileName,
                      std::size_t maxBytes = kDefaultMaxXmlBytes);

/** A document parsed from text held in memory; messages name it "<string>".
    Throws on a syntax error. */
std::unique_ptr<XmlDocument> ParseXmlString(std::string text, XmlParseMode mode = XmlParseMode::kDefault,
                                            std::size_t maxBytes = kDefaultMaxXmlBytes);

/** Reads and parses a file into the document. False, with an empty document,
    when the file is missing, empty or unreadable, or does not parse; a syntax
    error is logged and its text given through errorText (left "" otherwise). */
bool ParseXmlFile(const std::string& path, XmlDocument& document, std::string* errorText = nullptr,
                  std::size_t maxBytes = kDefaultMaxXmlBytes);

/** Parses a file into a new document that replaces (and frees) the holder's
    old one. A missing or empty file gives false and leaves the holder as it
    was. Throws on a syntax error. */
bool LoadXmlDocument(const std::string& path, std::unique_ptr<XmlDocument>& holder,
                     std::size_t maxBytes = kDefaultMaxXmlBytes);

/** The parsed file, or nullptr when it is missing, empty or unreadable.
    Throws on a syntax error. */
std::unique_ptr<XmlDocument> ReadIncludedXmlFile(const std::string& path, std::size_t maxBytes = kDefaultMaxXmlBytes);

/** ParseXmlFile, then the document's "rootnode" element; nullptr when the file
    does not parse or has no such element. */
XmlNode* GetXmlRootNode(const std::string& path, XmlDocument& document, std::size_t maxBytes = kDefaultMaxXmlBytes);

/** Empties the document, gives it the declaration <?xml version="1.0"
    encoding="utf-8"?> and an empty "rootnode" element, and returns that
    element; nullptr without a document. */
XmlNode* CreateXmlDocumentRoot(XmlDocument* document);
inline XmlNode* CreateXmlRootNode(XmlDocument* document)
{
    return CreateXmlDocumentRoot(document);
}

/** Appends a new element (its name copied into the document) as the parent's
    last child and returns it; nullptr without a parent. */
XmlNode* AddXmlNode(XmlDocument& document, XmlNode* parent, std::string_view name);

/** Appends an attribute, name and value copied into the document. */
void AddXmlAttribute(XmlDocument& document, XmlNode* element, std::string_view name, std::string_view value);

/** Prints the node with the XML library's default layout (tab indentation,
    attributes in document order, a line break after every node); "" for
    nullptr. */
std::string PrintXmlNodeToString(const XmlNode* node);

/** Prints the document to the file with the default layout. False for a null
    document or a file that cannot be written (the old file then stays as it
    was). */
bool SaveXmlFile(const std::string& path, const XmlDocument* document);

/** Replaces, in the file's text, the element whose "title" attribute equals
    the new element's title by the printed new element, leaving every other
    byte as it was. The old element's span runs from the "<" before the first
    text title="<title>" to the end of that element (after its "/>", or after
    the ">" of its closing tag, child elements being skipped the same way),
    plus the one character after it (normally its line break). False, with
    the file untouched, when the element is null or has no title, the file is
    empty, unreadable or above maxBytes, the title does not occur, the
    element nests deeper than kMaxXmlDepth, or the file cannot be written. */
bool ReplaceNodeInXmlFile(const std::string& path, const XmlNode* element, std::size_t maxBytes = kDefaultMaxXmlBytes);

} // namespace Corvane
