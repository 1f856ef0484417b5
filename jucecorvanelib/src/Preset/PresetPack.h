#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetDataId;

/** The preset pack: a zip archive of presets, their images and the files
    they carry. Entry names use "/" and UTF-8:
    - "Presets/<instrument full name>/<bank>/<name>": the preset archive;
    - "Presets/<instrument full name>/<bank>/<name>.png": its image;
    - "Files/<destination path>": one carried file.
    Any other entry is other content, handed to the importer's handler.

    Also the limits the reader applies, and the layout helpers the writer,
    the reader and the placement share. */
namespace PresetPack
{
constexpr const char* kPresetsFolder = "Presets";
constexpr const char* kFilesFolder = "Files";
constexpr const char* kImageExtension = ".png";
/** Prefix of the folders that hold the presets of one import until they are
    placed. */
constexpr const char* kStagingPrefix = "import-";

/** A pack with more entries is refused before anything is read. */
constexpr std::size_t kMaxEntries = 20000;
/** The largest preset or image entry. */
constexpr std::uint64_t kMaxPresetBytes = 16u << 20;
/** The largest carried file (and other content). */
constexpr std::uint64_t kMaxFileBytes = 256u << 20;
/** The most a pack may unpack to in all, whatever its entries state. */
constexpr std::uint64_t kMaxTotalBytes = std::uint64_t{4} << 30;

/** "Presets/<full name>/<bank>/<name>"; "" (and an error line) when the
    instrument type has no full name or the bank or name is not a safe path
    component. */
std::string GetPresetEntryName(const PresetDataId& identity);

/** root/<full name>/("Factory" or "User")/<bank>/<name>; "" (and an error
    line) for an empty root and under the same conditions as
    GetPresetEntryName. */
std::string GetPresetPath(const std::string& root, const PresetDataId& identity, bool factoryTree);

/** Result of ReadEntry. */
enum class ReadResult
{
    kRead,
    kTooLarge,
    kDamaged
};

/** Reads a whole entry into `bytes`, never holding more than `limit` bytes
    whatever the entry's header states; one byte more gives kTooLarge. */
ReadResult ReadEntry(std::istream& content, std::uint64_t limit, std::string& bytes);

/** Copies an entry's content into a new file, never holding more than a
    buffer of it; more than `limit` bytes give kTooLarge (the file is then
    removed), a broken entry kDamaged. `written` receives the bytes copied. */
ReadResult CopyEntryToFile(std::istream& content, std::uint64_t limit, const std::string& path,
                           std::uint64_t& written);

/** Puts the file at the target in one step: a rename when moving, else (or
    when the rename cannot cross file systems) a copy made beside the target
    and renamed over it, never held in memory. Creates the target's folders. */
bool PlaceFile(const std::string& source, const std::string& target, bool move);

/** Whether the folder's own name starts with "import-". */
bool IsStagingFolder(const std::string& folder);

/** Removes a staging folder with everything in it. Only a folder whose name
    starts with "import-" is removed; another path logs and stays. */
void RemoveStagingFolder(const std::string& folder);
} // namespace PresetPack

} // namespace Corvane::JuceCorvaneLib
