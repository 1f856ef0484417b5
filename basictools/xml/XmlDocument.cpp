#include "basictools/xml/XmlDocument.h"

#include "basictools/exception/CException.h"
#include "basictools/path/PathTools.h"

namespace Corvane
{

namespace
{
constexpr int kDefaultFlags = rapidxml::parse_declaration_node | rapidxml::parse_validate_closing_tags;
constexpr int kCommentFlags = kDefaultFlags | rapidxml::parse_comment_nodes;
constexpr std::size_t kExcerptLength = 100;
} // namespace

std::string FormatXmlParseError(const std::string& path, const char* message, const char* where)
{
    std::string text = "Failed to parse file: " + path + "\nwith message: \"" + message + "\"\nat location: ";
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

XmlDocument::XmlDocument(std::string text, XmlParseMode mode, const std::string& path)
{
    Parse(std::move(text), mode, path);
}

void XmlDocument::Parse(std::string text, XmlParseMode mode, const std::string& path)
{
    mTree.clear();
    mText = std::move(text);
    mPath = ToForwardSlashes(path);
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
        std::string message = FormatXmlParseError(mPath, error.what(), error.where<char>());
        Clear();
        throw CException(std::move(message), __FILE__, __LINE__);
    }
}

void XmlDocument::Clear()
{
    mTree.clear();
    mText.clear();
}

XmlNode* XmlDocument::Root() const
{
    XmlNode* node = mTree.first_node();
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling();
    return node;
}

} // namespace Corvane
