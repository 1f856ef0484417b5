/*
 * Resolves and caches included files and tracks which file is being read. ReadIncludedFile builds
 * the path from the folder of mCurrentFile and returns the parsed root with its canonical path; a
 * CurrentFileScope opened on that path makes nested includes resolve from the included file's own
 * folder.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include "basictools/exception/CException.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Corvane::WrapperLib
{

std::size_t Fnv1aHash::operator()(std::string_view text) const noexcept
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
    {
        // The cast keeps a byte above 127 from being sign-extended, which would flip the upper
        // bits of the hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

ContentParseContext::ContentParseContext() : mItemLists(8)
{
    mItemLists.max_load_factor(1.0f);
}

IncludedFile ReadIncludedFile(const XmlNode& node, ContentParseContext& context)
{
    const std::string fileName = GetRequiredXmlAttribute(&node, "filename");
    const std::string folder = GetDirectoryOfPath(context.mCurrentFile);
    const std::string path = folder.empty() ? fileName : folder + "/" + fileName;
    if (GetPathStatus(path) != PathStatus::kFile)
        CORVANE_THROW("xml file '" + path + "' not found.");

    // One key per file, however the content reaches it.
    std::error_code error;
    // The error_code overload reports failure without throwing. The fallback normalizes the text
    // alone, without resolving links: "/a/inc/../x.xml" becomes "/a/x.xml".
    std::string canonical = std::filesystem::canonical(path, error).string();
    if (error)
        canonical = std::filesystem::path(path).lexically_normal().string();

    auto found = context.mIncludedDocuments.find(canonical);
    if (found == context.mIncludedDocuments.end())
    {
        std::unique_ptr<XmlDocument> document = ReadIncludedXmlFile(canonical, kMaxContentFileBytes);
        if (!document)
            CORVANE_THROW("Failed to parse xml file '" + path + "'");
        if (document->Root() == nullptr)
            CORVANE_THROW("xml file '" + path + "' has no root node.");
        found = context.mIncludedDocuments.emplace(canonical, std::move(document)).first;
    }
    // The root belongs to the cached document, so it is valid until mIncludedDocuments is cleared.
    return {found->second->Root(), canonical};
}

CurrentFileScope::CurrentFileScope(ContentParseContext& context, std::string path)
    : mContext(context), mPrevious(std::exchange(context.mCurrentFile, std::move(path)))
{
}

CurrentFileScope::~CurrentFileScope()
{
    // Scopes must end in reverse order of their creation, as locals do, or the wrong file is
    // restored.
    mContext.mCurrentFile = std::move(mPrevious);
}

} // namespace Corvane::WrapperLib
