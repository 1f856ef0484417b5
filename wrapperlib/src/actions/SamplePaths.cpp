#include "wrapperlib/src/actions/SamplePaths.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Corvane::WrapperLib
{

namespace fs = std::filesystem;

bool PathExists(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || root.empty())
        return false;
    if (root.filename().empty())
        root = root.parent_path();
    const fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
    return rootEnd == root.end() && pathAt != canonical.end() && !pathAt->empty();
}

std::string LowerCaseExtension(const fs::path& path)
{
    std::string extension = path.extension().u8string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

fs::path ToSamplePath(const std::string& text)
{
    return fs::u8path(text);
}

std::string ToGenericUtf8(const fs::path& path)
{
    std::string text = path.u8string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool IsAbsolutePath(const fs::path& path)
{
    return path.has_root_directory();
}

fs::path LexicallyNormal(const fs::path& path)
{
    const std::vector<fs::path> elements(path.begin(), path.end());
    if (elements.size() == 1 && elements.front() == ".")
        return path;
    std::vector<fs::path> kept; // from the last element to the first
    std::size_t pending = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    {
        const std::string text = it->native();
        if (text.empty() || text == ".")
            continue; // "" stands for a trailing separator
        if (text == "..")
        {
            ++pending;
            continue;
        }
        const bool root = *it == path.root_name() || *it == path.root_directory();
        if (root)
        {
            pending = 0; // nothing climbs above a root
            kept.push_back(*it);
        }
        else if (pending > 0)
        {
            --pending;
        }
        else
        {
            kept.push_back(*it);
        }
    }
    fs::path result;
    for (; pending > 0; --pending)
        result /= "..";
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        result /= *it;
    return result;
}

fs::path WeaklyCanonical(const fs::path& path)
{
    fs::path head = path;
    fs::path tail;
    while (!head.empty() && !PathExists(head))
    {
        const fs::path parent = head.parent_path();
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        if (parent == head)
        {
            head.clear();
            break;
        }
        head = parent;
    }
    tail = LexicallyNormal(tail);
    if (!head.empty())
        return tail.empty() ? fs::canonical(head) : fs::canonical(head) / tail;
    if (IsAbsolutePath(tail))
        return tail;
    if (tail.empty())
        return {};
    return fs::canonical(".") / tail;
}

} // namespace Corvane::WrapperLib
