#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Something the user must hear about the preset library once: its
    database set aside and rebuilt, a library that can be read but not
    written, or one another program holds. The editor shows Text() when it opens. */
struct LibraryNotice
{
    enum class Kind
    {
        kDamagedSetAside, // damaged: kept as keptAs, rebuilt from the files
        kForeignSetAside, // not the instrument's database: kept as keptAs
        kReadOnly,        // opened read-only; reason says why
        kDiskFull,        // a write was refused for a full disk
        kHeldElsewhere,   // another program holds the database's lock
        kFileLeftAsItIs,  // a tag or playlist file not read and not replaced; reason says why
        kSetAsideFailed,  // damaged, and it could not be set aside: no library this session; reason says why
        kNoPresetsFolder, // the presets folder could not be made; reason says which and why
        kEditsKept,       // another program holds the database: the edits wait; reason names the first
    };

    Kind kind = Kind::kReadOnly;
    /** The database file. */
    std::string file;
    /** Where the old file was kept (the set-aside kinds). */
    std::string keptAs;
    /** Why saving is off (kReadOnly), e.g. "its folder cannot be written". */
    std::string reason;

    /** The line the user reads. */
    std::string Text() const;

    bool operator==(const LibraryNotice& other) const
    {
        return kind == other.kind && file == other.file && keptAs == other.keptAs && reason == other.reason;
    }
};

} // namespace Corvane::JuceCorvaneLib
