// Preset files and ".info" side files: reading, checked writing, and the
// record's stream entry points.

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetDataFactoryModified.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <cerrno>
#include <filesystem>
#include <ostream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Matched exactly, including case, against the folder two levels above the file, both when reading
// an identity and when locating a side file.
constexpr const char* kFactoryFolder = "Factory";

/** The last `count` folder names above a file, nearest first, and what lies
    above them. */
struct PathParts
{
    std::string fileName;
    // Index 0 is the folder that holds the file. There may be fewer entries than asked for when
    // the path is short, so check the size before indexing.
    std::vector<std::string> folders;
    std::string rest;
};

// For "/p/I/Factory/B/N" and a count of 3, the file name is N, the folders are B, Factory, I, and
// the rest is "/p". The count bounds the loop even if a directory were its own parent.
PathParts SplitPath(const std::string& path, std::size_t count)
{
    PathParts parts{GetFileNameOfPath(path), {}, GetDirectoryOfPath(path)};
    while (parts.folders.size() < count && !parts.rest.empty())
    {
        parts.folders.push_back(GetFileNameOfPath(parts.rest));
        parts.rest = GetDirectoryOfPath(parts.rest);
    }
    return parts;
}

/** Writes an archive text beside the target, checks that the file on disk
    holds exactly that text and parses, then renames it over the target. */
template <typename Record>
bool WriteArchiveFile(const std::string& path, const std::string& content)
{
    // Reached with an empty path when GetFactoryEditPath has refused the preset's location.
    if (path.empty())
    {
        CLOG(kPresetLog, CLog::kError, "Cannot write a preset file without a path");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // create_directories also returns false when the folder already exists, so only the error code
    // tells a real failure.
    if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot create the folder of ", path, ": ", ec.message());
        // Set after the log call, because logging may itself change errno, which callers read for
        // the reason.
        errno = ec.value();
        return false;
    }
    // The check runs on the temporary file, before the rename, so a text that did not reach the
    // disk intact does not replace the old file.
    const bool written = WriteFileAtomically(path, content, [&](const std::string& temporary) {
        std::string onDisk;
        if (ReadWholeFile(temporary, content.size(), onDisk) != FileReadResult::kRead || onDisk != content)
            return false;
        Record check;
        // The parsed record is thrown away. Read reports a malformed text by throwing, so getting
        // past this call is the proof that the archive can be loaded again.
        PresetArchive::Read(content, check);
        return true;
    });
    if (!written)
    {
        // The caller tells the user the system's reason.
        const int error = errno;
        CLOG(kPresetLog, CLog::kError, "Cannot write preset file ", path);
        errno = error;
    }
    return written;
}

/** Name, pack and factory flag from the file's place; the liked flag of a
    factory preset from its side file. */
void ApplyFileSystem(const std::string& path, PresetDataId& identity)
{
    // The place on disk overrides what the archive says: ".../Factory/BankA/Pad" gives name Pad,
    // pack BankA and factory true. Without a readable side file, and for user presets, the
    // archived liked flag stays.
    const PathParts parts = SplitPath(path, 2);
    identity.name = parts.fileName;
    identity.pack = parts.folders.empty() ? std::string() : parts.folders[0];
    identity.factory = parts.folders.size() == 2 && parts.folders[1] == kFactoryFolder;
    PresetDataFactoryModified modified;
    // Most of the reading work is skipped when no side file exists; asking first also avoids the
    // error line that ReadArchiveFile logs for a missing file, which is a normal case here.
    if (identity.factory && GetPathStatus(GetFactoryEditPath(path)) == PathStatus::kFile &&
        ReadFactoryEditFile(path, modified))
        identity.liked = modified.liked;
}

/** Reads a file and parses it into a fresh record, which replaces `output`
    only on success. False, with a log line, when the file is not a readable
    file or does not parse. */
template <typename Record, typename Parse>
bool ReadArchiveFile(const std::string& path, Record& output, const char* failure, Parse parse)
{
    if (GetPathStatus(path) != PathStatus::kFile)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot open preset file: ", path);
        return false;
    }
    try
    {
        std::string content;
        if (ReadWholeFile(path, PresetData::kMaxFileBytes, content) == FileReadResult::kTooLarge)
        {
            std::error_code ec;
            // The size is only for the message. The error-code overload does not throw, and 0 is
            // printed when the size cannot be obtained.
            const auto size = std::filesystem::file_size(path, ec);
            CLOG(kPresetLog, CLog::kError, failure, path, ": the file is too large (", ec ? 0 : size,
                 " bytes, at most ", PresetData::kMaxFileBytes, ")");
            return false;
        }
        // Parsing, updates and file-system changes all work on this local record, so an exception
        // from any of them leaves the caller's output as it was.
        Record parsed;
        parse(content, parsed);
        output = std::move(parsed);
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetLog, CLog::kError, failure, path, ": ", e.what());
        return false;
    }
}
} // namespace

void WritePresetArchive(std::ostream& out, const PresetData& record)
{
    const std::string archive = PresetArchive::Write(record);
    // Written with an explicit length, so a zero byte in the archive would not cut it short.
    // Stream errors are left for the caller to look at.
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
}

void PresetData::ReadFromStream(PresetData& record, std::istream& in)
{
    // Read in pieces up to the cap: a stream does not tell its size.
    std::string content;
    char piece[65536];
    // The last piece is usually short, which makes read fail although bytes arrived; gcount keeps
    // them. For 70000 bytes the passes give 65536, then 4464, then 0, which ends the loop.
    // Everything up to the end of the stream is consumed.
    while (in.read(piece, sizeof piece) || in.gcount() > 0)
    {
        // Tested before appending, so the buffer never holds more than the cap; content of exactly
        // kMaxFileBytes is accepted.
        if (content.size() + static_cast<std::size_t>(in.gcount()) > kMaxFileBytes)
            CORVANE_THROW("Preset archive too large: more than " + std::to_string(kMaxFileBytes) + " bytes");
        content.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    PresetArchive::Read(content, record);
}

bool PresetData::ReadPresetFile(const std::string& path, PresetData& record, int flags)
{
    return ReadArchiveFile(path, record, "Cannot read preset file ",
                           [&](const std::string& content, PresetData& parsed) {
                               PresetArchive::Read(content, parsed);
                               // The flags are bits, so 3 asks for both steps. Updates run first
                               // and see the archived name and pack; the file's place is applied
                               // last and so has the final word.
                               if (flags & kReadApplyUpdates)
                                   parsed.ApplyCompatibilityUpdates();
                               if (flags & kReadCheckFileSystem)
                                   ApplyFileSystem(path, parsed.id);
                           });
}

bool PresetData::ReadPresetId(const std::string& path, PresetDataId& identity, int flags)
{
    return ReadArchiveFile(path, identity, "Cannot read the identity of preset file ",
                           [&](const std::string& content, PresetDataId& parsed) {
                               // Parameter values and parts are not handed back here, so the
                               // record-level updates cannot run; the registry is called directly
                               // for the identity alone.
                               PresetArchive::ReadIdentity(content, parsed);
                               if (flags & kReadApplyUpdates)
                                   CompatibilityUpdateRegistry::GetInstance().ApplyToIdentity(parsed);
                               if (flags & kReadCheckFileSystem)
                                   ApplyFileSystem(path, parsed);
                           });
}

bool PresetData::WritePresetFile(const std::string& path, const PresetData& record)
{
    try
    {
        // The archive text is complete before the file routine starts, so a failure while building
        // it touches nothing on disk.
        return WriteArchiveFile<PresetData>(path, PresetArchive::Write(record));
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot write preset file ", path, ": ", e.what());
        return false;
    }
}

// Maps "/p/I/Factory/B/N" to "/p/FactoryEdit/I/B/N.info": the instrument folder moves below
// FactoryEdit and the Factory level disappears.
std::string GetFactoryEditPath(const std::string& presetPath)
{
    // <root>/<instrument>/Factory/<bank>/<name>
    const PathParts parts = SplitPath(presetPath, 3);
    // The size test must come before the folder lookups, which would otherwise read past the end
    // for a short path.
    if (parts.fileName.empty() || parts.folders.size() < 3 || parts.folders[1] != kFactoryFolder ||
        parts.folders[0].empty() || parts.folders[2].empty())
    {
        CLOG(kPresetLog, CLog::kError, "Not a factory preset path: ", presetPath);
        return {};
    }
    const std::string sideFile =
        "FactoryEdit/" + parts.folders[2] + "/" + parts.folders[0] + "/" + parts.fileName + ".info";
    // A preset path that starts at the instrument folder has nothing above it, and its side file
    // is then relative as well.
    return parts.rest.empty() ? sideFile : parts.rest + "/" + sideFile;
}

// A missing side file gives false and an error line, so callers that expect it to be absent should
// check for it first, as ApplyFileSystem does. The size cap for presets applies here too.
bool ReadFactoryEditFile(const std::string& presetPath, PresetDataFactoryModified& modified)
{
    const std::string path = GetFactoryEditPath(presetPath);
    return !path.empty() && ReadArchiveFile(path, modified, "Cannot read factory edit file ",
                                            [](const std::string& content, PresetDataFactoryModified& parsed) {
                                                PresetArchive::Read(content, parsed);
                                            });
}

bool WriteFactoryEditFile(const std::string& presetPath, const PresetDataId& identity)
{
    try
    {
        PresetDataFactoryModified modified;
        // Only the liked flag is taken from the identity; its other fields, factoryModified
        // included, have no effect on the side file.
        modified.liked = identity.liked;
        return WriteArchiveFile<PresetDataFactoryModified>(GetFactoryEditPath(presetPath),
                                                           PresetArchive::Write(modified));
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot write the factory edit file of ", presetPath, ": ", e.what());
        return false;
    }
}

} // namespace Corvane::JuceCorvaneLib
