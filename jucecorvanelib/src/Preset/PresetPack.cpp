/*
 * Builds the names and paths a preset has inside a pack and on disk, and moves entry bytes under a
 * size limit. Both naming functions go through the instrument's full name and
 * PresetDataId::GetPresetFilePath, so an identity refused there gets an empty string from either.
 * The two entry readers count the bytes that really arrive, and PlaceFile lets a finished file
 * appear at its target by a rename. The staging functions share one name test, which stands
 * between a caller's path and a recursive delete.
 */
#include "jucecorvanelib/src/Preset/PresetPack.h"

#include "basictools/log/CLog.h"
#include "basictools/exception/CException.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>

namespace Corvane::JuceCorvaneLib::PresetPack
{

namespace
{

std::string GetFullName(const PresetDataId& identity)
{
    std::string fullName = GetInstrumentFullName(identity.instrumentType, true);
    if (fullName.empty())
        CLOG(kPresetLog, CLog::kError, "No instrument for preset ", identity.name, " (type ", identity.instrumentType,
             ")");
    return fullName;
}

// GetImportStagingFolder ends its path with "/", and such a path has an empty filename:
// "x/import-ab/" would fail the prefix test with "". Its parent path is "x/import-ab", whose
// filename is the folder's own name.
std::filesystem::path WithoutTrailingSeparator(const std::string& folder)
{
    std::filesystem::path path(folder);
    return path.filename().empty() ? path.parent_path() : path;
}
} // namespace

std::string GetPresetEntryName(const PresetDataId& identity)
{
    const std::string fullName = GetFullName(identity);
    // The file path checks (and logs) the bank and the name.
    if (fullName.empty() || PresetDataId::GetPresetFilePath(fullName, false, identity.pack, identity.name).empty())
        return {};
    return std::string(kPresetsFolder) + "/" + fullName + "/" + identity.pack + "/" + identity.name;
}

std::string GetPresetPath(const std::string& root, const PresetDataId& identity, bool factoryTree)
{
    if (root.empty())
    {
        CLOG(kPresetLog, CLog::kError, "No presets root for preset ", identity.name);
        return {};
    }
    const std::string fullName = GetFullName(identity);
    if (fullName.empty())
        return {};
    // The separator is added only when the root lacks one, so "D:/Presets" and "D:/Presets/" lead
    // to the same path. PackReader relies on equal strings when it looks for two presets of one
    // name.
    std::string folder = ToForwardSlashes(root);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return PresetDataId::GetPresetFilePath(folder + fullName, factoryTree, identity.pack, identity.name);
}

ReadResult ReadEntry(std::istream& content, std::uint64_t limit, std::string& bytes)
{
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        // The last read of an entry usually comes up short and sets the stream's fail bit, so the
        // loop goes by gcount: 20000 bytes arrive as 16384, then 3616, then 0.
        content.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(content.gcount());
        if (got == 0)
            break;
        // Tested before the append, so an entry of exactly `limit` bytes passes and a chunk that
        // would cross it is not stored. Earlier chunks stay in `bytes`, so callers must go by the
        // result.
        if (bytes.size() + got > limit)
            return ReadResult::kTooLarge;
        if (bytes.size() + got > bytes.capacity())
        {
            // Grow geometrically, but never past the limit.
            const std::uint64_t wanted = std::max<std::uint64_t>(bytes.capacity() * 2, bytes.size() + got);
            bytes.reserve(static_cast<std::size_t>(std::min(wanted, limit)));
        }
        bytes.append(buffer, got);
    }
    // Reaching the end sets failbit as well; only badbit tells a broken source from a finished
    // one.
    return content.bad() ? ReadResult::kDamaged : ReadResult::kRead;
}

ReadResult CopyEntryToFile(std::istream& content, std::uint64_t limit, const std::string& path,
                           std::uint64_t& written)
{
    written = 0;
    ReadResult result = ReadResult::kRead;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        char buffer[65536];
        while (result == ReadResult::kRead && (content.read(buffer, sizeof buffer) || content.gcount() > 0))
        {
            const auto got = static_cast<std::uint64_t>(content.gcount());
            if (written + got > limit)
                result = ReadResult::kTooLarge;
            else
            {
                out.write(buffer, static_cast<std::streamsize>(got));
                written += got;
            }
        }
        if (result == ReadResult::kRead && content.bad())
            result = ReadResult::kDamaged;
        // Closing flushes what is still buffered, so a full disk may show only now. The stream's
        // state is therefore tested after the close, which also covers a failed open or an earlier
        // failed write.
        out.close();
        if (result == ReadResult::kRead && !out)
            CORVANE_THROW("Cannot write file: " + path); // the disk, not the pack
    }
    if (result != ReadResult::kRead)
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return result;
}

bool PlaceFile(const std::string& source, const std::string& target, bool move)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The return value is false for folders that already exist, too, so only `ec` tells a failure.
    fs::create_directories(fs::path(target).parent_path(), ec);
    if (ec)
        return false;
    if (move)
    {
        fs::rename(source, target, ec);
        if (!ec)
            return true;
    }
    // The temporary file lies in the target's own folder, which keeps the final rename within one
    // file system. When a move falls back to this copy, the source stays where it was.
    const std::string temporary = target + ".tmp-" + stlutils::MakeRandomHexId("%%%%%%%%");
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec) || ec)
    {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec)
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool IsStagingFolder(const std::string& folder)
{
    return !folder.empty() && WithoutTrailingSeparator(folder).filename().string().rfind(kStagingPrefix, 0) == 0;
}

void RemoveStagingFolder(const std::string& folder)
{
    const std::filesystem::path path = WithoutTrailingSeparator(folder);
    if (!IsStagingFolder(folder))
    {
        CLOG(kPresetLog, CLog::kError, "Not a staging folder, left in place: ", folder);
        return;
    }
    // A folder that does not exist is no error for remove_all, so callers may clear a staging
    // folder that was never created.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec)
        CLOG(kPresetLog, CLog::kError, "Cannot remove staging folder ", folder, ": ", ec.message());
}

} // namespace Corvane::JuceCorvaneLib::PresetPack
