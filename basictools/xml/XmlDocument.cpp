/*
 * Parses XML text into a rapidxml tree whose nodes point into the document's own copy of the text.
 * Parse clears the old content, checks size and nesting, takes over the text, records its line
 * breaks and only then runs the parser, which writes into that text. A syntax error leaves as a
 * CException once the document has been emptied again. LineOf later turns an address inside the
 * text back into a line number by means of the recorded breaks.
 */
#include "basictools/xml/XmlDocument.h"

#include "basictools/exception/CException.h"
#include "basictools/path/PathTools.h"
#include "basictools/xml/XmlLimitExceeded.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Corvane
{

namespace
{
// rapidxml takes its flags as a template argument, so these must be compile-time constants.
constexpr int kDefaultFlags = rapidxml::parse_declaration_node | rapidxml::parse_validate_closing_tags;
constexpr int kCommentFlags = kDefaultFlags | rapidxml::parse_comment_nodes;
constexpr std::size_t kExcerptLength = 100;

/** Where the first occurrence of the terminator ends, or the text's end. */
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator)
{
    const auto found = text.find(terminator, from);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

/** Whether elements nest deeper than the limit. A pass over the markup the
    way the parser reads it (comments, CDATA, processing instructions and
    document types skipped whole, quoted attribute values skipped, an empty
    element "<a/>" not nesting), without recursion; it never counts less
    nesting than the parser would recurse into. */
bool NestsDeeperThan(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    std::size_t pos = 0;
    // Each branch moves pos past the markup it recognises, so a '<' inside a comment or CDATA
    // section is not taken for a tag.
    while ((pos = text.find('<', pos)) != std::string_view::npos)
    {
        const std::string_view rest = text.substr(pos);
        if (rest.compare(0, 4, "<!--") == 0)
            pos = SkipPast(text, pos + 4, "-->");
        else if (rest.compare(0, 9, "<![CDATA[") == 0)
            pos = SkipPast(text, pos + 9, "]]>");
        else if (rest.compare(0, 2, "<?") == 0)
            pos = SkipPast(text, pos + 2, "?>");
        else if (rest.compare(0, 10, "<!DOCTYPE ") == 0 || rest.compare(0, 10, "<!DOCTYPE\t") == 0 ||
                 rest.compare(0, 10, "<!DOCTYPE\n") == 0 || rest.compare(0, 10, "<!DOCTYPE\r") == 0)
        {
            // Its internal subset may hold '>' inside [ ].
            for (pos += 10; pos < text.size() && text[pos] != '>'; ++pos)
            {
                if (text[pos] != '[')
                    continue;
                // Runs to the ']' that matches this '[', counting nested pairs, so a '>' between
                // them does not end the document type. The increment in the condition first steps
                // off the opening bracket.
                for (std::size_t brackets = 1; brackets > 0 && ++pos < text.size();)
                {
                    if (text[pos] == '[')
                        ++brackets;
                    else if (text[pos] == ']')
                        --brackets;
                }
            }
            // Steps over the closing '>'. If the text ended first, pos now lies beyond its size,
            // where find returns npos and the loop ends.
            ++pos;
        }
        else if (rest.compare(0, 2, "<!") == 0)
            pos = SkipPast(text, pos + 2, ">"); // any other "<!" markup ends at the first '>'
        else if (rest.compare(0, 2, "</") == 0)
        {
            // A stray closing tag must not wrap the unsigned depth around to a huge value.
            if (depth > 0)
                --depth;
            pos = SkipPast(text, pos + 2, ">");
        }
        else
        {
            pos = FindStartTagEnd(text, pos);
            if (pos == std::string_view::npos)
                break;
            // A '/' just before the '>' marks an empty element, which opens no level. With a limit
            // of 256, the 257th open level returns true.
            if (text[pos - 1] != '/' && ++depth > limit)
                return true;
            ++pos;
        }
    }
    return false;
}
} // namespace

std::size_t FindStartTagEnd(std::string_view text, std::size_t start)
{
    char quote = '\0';
    for (std::size_t pos = start + 1; pos < text.size(); ++pos)
    {
        const char c = text[pos];
        // Inside a value only the quote that opened it counts, so in <a t="it's > b"> both the
        // apostrophe and the first '>' are passed over.
        if (quote != '\0')
        {
            if (c == quote)
                quote = '\0';
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return pos;
    }
    return std::string_view::npos;
}

std::string FormatXmlParseError(const std::string& path, const char* message, const char* where)
{
    std::string text = "Failed to parse file: " + path + "\nwith message: \"" + message + "\"\nat location: ";
    // A null where leaves the location blank. Otherwise the loop relies on a NUL, a line break, a
    // '>' or the length cap to stop it.
    for (std::size_t i = 0; where != nullptr && i < kExcerptLength; ++i)
    {
        const char c = where[i];
        if (c == '\0' || c == '\n' || c == '\r')
            break;
        text += c;
        if (c == '>')
            break;
    }
    return text;
}

XmlDocument::XmlDocument(std::string text, XmlParseMode mode, const std::string& path, std::size_t maxBytes)
{
    Parse(std::move(text), mode, path, maxBytes);
}

void XmlDocument::Parse(std::string text, XmlParseMode mode, const std::string& path, std::size_t maxBytes)
{
    Clear();
    // Set before the checks because their messages quote it; it also remains after a refusal.
    mPath = ToForwardSlashes(path);
    if (text.size() > maxBytes)
        throw XmlLimitExceeded("XML document too large: " + mPath, __FILE__, __LINE__);
    if (NestsDeeperThan(text, kMaxXmlDepth))
        throw XmlLimitExceeded("XML document too deeply nested: " + mPath, __FILE__, __LINE__);
    // From here the buffer must stay unchanged by anything but the parser until Clear, as the
    // nodes will hold pointers into it.
    mText = std::move(text);
    for (std::size_t at = mText.find('\n'); at != std::string::npos; at = mText.find('\n', at + 1))
        mLineBreaks.push_back(at);
    try
    {
        // The parser writes terminators into the text: it parses our own copy.
        if (mode == XmlParseMode::kKeepComments)
            mTree.parse<kCommentFlags>(mText.data());
        else
            mTree.parse<kDefaultFlags>(mText.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        // The message is built before Clear because the error position points into mText.
        std::string message = FormatXmlParseError(mPath, error.what(), error.where<char>());
        Clear();
        throw CException(std::move(message), __FILE__, __LINE__);
    }
}

void XmlDocument::Clear()
{
    // The tree goes before the text, so no node is left pointing at emptied text.
    mTree.clear();
    mText.clear();
    mLineBreaks.clear();
}

std::size_t XmlDocument::LineOf(const char* position) const
{
    // Compared as addresses: a position of another buffer is not in this one.
    const auto address = reinterpret_cast<std::uintptr_t>(position);
    const auto begin = reinterpret_cast<std::uintptr_t>(mText.data());
    if (position == nullptr || mText.empty() || address < begin || address >= begin + mText.size())
        return 0;
    const std::size_t offset = address - begin;
    return 1 + static_cast<std::size_t>(std::lower_bound(mLineBreaks.begin(), mLineBreaks.end(), offset) -
                                        mLineBreaks.begin());
}

XmlNode* XmlDocument::Root() const
{
    // Skips the declaration and, when comments are kept as nodes, any comments ahead of the
    // element.
    XmlNode* node = mTree.first_node();
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling();
    return node;
}

} // namespace Corvane
