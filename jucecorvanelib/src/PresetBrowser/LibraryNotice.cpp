/*
 * Turns a LibraryNotice into the sentence shown to the user. The kind picks the wording, and file,
 * keptAs and reason are inserted as they are, so whoever fills the notice must set the fields its
 * kind reads.
 */
#include "jucecorvanelib/src/PresetBrowser/LibraryNotice.h"

namespace Corvane::JuceCorvaneLib
{

std::string LibraryNotice::Text() const
{
    switch (kind)
    {
    case Kind::kDamagedSetAside:
        return "The preset library's database was damaged: it was kept as " + keptAs +
               " and rebuilt from your preset files.";
    case Kind::kForeignSetAside:
        return file + " was not the preset library's database: it was kept as " + keptAs +
               " and a new one was built from your preset files.";
    // With the reason "its folder cannot be written" the line starts "The preset library is
    // read-only (its folder cannot be written)".
    case Kind::kReadOnly:
        return "The preset library is read-only (" + reason +
               "): your presets, tags and playlists are shown, saving is off.";
    case Kind::kDiskFull:
        return "The disk of the preset library is full: saving is off until there is room again.";
    case Kind::kSetAsideFailed:
        return "The preset library's database is damaged and could not be set aside (" + reason +
               "): the library is unavailable until the instrument is opened again.";
    // Here the reason opens the sentence, so it has to read as its beginning and not as a remark
    // in brackets.
    case Kind::kNoPresetsFolder:
        return reason + ": no preset is listed and none can be saved.";
    case Kind::kFileLeftAsItIs:
        return file + " " + reason + ": it was left as it is, and changes to it are not saved.";
    case Kind::kEditsKept:
        return "The preset library is busy (another program holds it): " + reason +
               " will be saved when it is free.";
    case Kind::kHeldElsewhere:
        return "The preset library is being updated by another program: your presets are listed once it is done.";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

} // namespace Corvane::JuceCorvaneLib
