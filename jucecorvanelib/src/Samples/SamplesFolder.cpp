/*
 * Chooses the folder that holds an instrument's factory samples and converts sample paths between
 * the relative form kept in presets and the absolute form under a samples root.
 * SamplePathUnderRoot and SamplePathRelativeToRoot run in opposite directions and share
 * TrimmedRoot, so a trailing separator on the root makes no difference. Both compare paths as text
 * without touching the disk, and both answer a refused path with "" and an error line.
 */
#include "jucecorvanelib/src/Samples/SamplesFolder.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

/** Any kind of entry; a path that cannot be queried counts as missing. */
bool Exists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    // Follows symbolic links, so a link whose target is gone counts as missing.
    const fs::file_status status = fs::status(fs::u8path(path), ec);
    return !ec && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

/** Whether the factory candidate gives way to the bundle's folder: missing,
    an empty or unreadable folder, or an entry without any permission bit. */
bool IsUnusable(const std::string& path)
{
    if (!Exists(path))
        return true;
    std::error_code ec;
    const fs::path folder = fs::u8path(path);
    if (fs::status(folder, ec).permissions() == fs::perms::none)
        return true;
    if (fs::is_directory(folder, ec))
    {
        // An unreadable folder makes is_empty fail, so the error has to be tested along with the
        // result.
        const bool empty = fs::is_empty(folder, ec);
        return ec || empty;
    }
    return false;
}
} // namespace

std::string FindSamplesFolder(const std::string& name)
{
    Resources& resources = Resources::GetInstance();
    return FindSamplesFolder(name, resources.GetMakerFolder(), resources.GetModulePath());
}

std::string FindSamplesFolder(const std::string& name, const std::string& makerFolder, const std::string& modulePath)
{
    // Three steps up: the first drops the file name, the other two climb from the module's folder
    // to the bundle.
    const std::string moduleFolder = GetDirectoryOfPath(GetDirectoryOfPath(GetDirectoryOfPath(modulePath)));
    // The maker folder must end with "/": "/opt/m/" and "Trellion 3" give "/opt/m/Samples/Trellion
    // 3".
    std::string result = makerFolder.empty() ? std::string() : makerFolder + "Samples/" + name;
    if (Exists(moduleFolder) && IsUnusable(result))
    {
        const std::string bundled = moduleFolder + "/data/sample/" + name;
        // Without a bundled folder the first candidate stays, so the returned path may name
        // something that does not exist.
        if (Exists(bundled))
            result = bundled;
    }
    if (Exists(result))
        CLOG("description", CLog::kInfo, "[CONF] Samples located on ", result);
    else
        CLOG("description", CLog::kInfo, "[CONF] No samples folder defined.");
    return result;
}

namespace
{
/** The root without trailing separators ("/" stays). */
std::string TrimmedRoot(const std::string& samplesRoot)
{
    std::string root = ToForwardSlashes(samplesRoot);
    // "/a/b//" becomes "/a/b"; the size test also keeps an empty root from being popped.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}
} // namespace

std::string SamplePathUnderRoot(const std::string& value, const std::string& samplesRoot, std::size_t maxBytes,
                                const char* logCategory)
{
    std::string text = ToForwardSlashes(value);
    if (text.empty())
        return {};
    // A preset file is outside input: its paths must not reach beyond the samples root.
    const fs::path relative = fs::path(text).lexically_normal();
    // Normalising first brings a hidden climb to the front: "A/../../x" becomes "../x" and is
    // refused, while "A/../x" becomes "x" and passes.
    if (relative.is_absolute() || relative.empty() || *relative.begin() == ".." || samplesRoot.empty())
    {
        CLOG_LOCATED(logCategory, CLog::kError, " Sample path outside the samples root: ", value);
        return {};
    }
    const std::string root = TrimmedRoot(samplesRoot);
    // The join uses the text as given, not its normalised form. The root "/" already ends with the
    // separator.
    text = (root == "/" ? root : root + "/") + text;
    // Cut, it would name another file.
    if (text.size() > maxBytes)
    {
        CLOG_LOCATED(logCategory, CLog::kError, " Sample path longer than ", maxBytes, " bytes, refused: ", text);
        return {};
    }
    return text;
}

std::string SamplePathRelativeToRoot(const std::string& path, const std::string& samplesRoot, const char* logCategory)
{
    if (path.empty())
        return {};
    if (!samplesRoot.empty())
    {
        // Whole components: ".../Trellion 3 Extra/b.wav" is not inside ".../Trellion 3".
        const fs::path root = fs::u8path(TrimmedRoot(samplesRoot)).lexically_normal();
        const fs::path file = fs::u8path(ToForwardSlashes(path)).lexically_normal();
        // For the root "/s/T 3", "/s/T 3/Kicks/a.wav" gives "Kicks/a.wav" and "/s/T 3 Extra/b.wav"
        // gives "../T 3 Extra/b.wav", which is refused. The result is empty when one path is
        // absolute and the other is not, and "." when the path is the root itself.
        const fs::path relative = file.lexically_relative(root);
        if (!relative.empty() && relative != "." && *relative.begin() != "..")
            return relative.generic_u8string();
    }
    CLOG_LOCATED(logCategory, CLog::kError, " Sample path outside the samples root: ", path);
    return {};
}

} // namespace Corvane::JuceCorvaneLib
