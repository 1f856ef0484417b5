#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Checks of names users type for banks, playlists, songs, presets and tags
    before they become file or folder names, and the path key under which
    the preset database stores a file.

    Name codes: 0 valid, 1 empty, 2 a blank at the start or the end, 3 a dot
    at the start or the end, 4 a reserved device name (CON, PRN, AUX, NUL,
    COM1-COM9, LPT1-LPT9, any case), 6 not allowed (holds "/", "\" or a
    control character, or is longer than 255 bytes). Callers use 5 for a
    name that already exists. */
int ValidateItemName(const std::string& name);

/** The message for a name code; kind is the caller's word for the item
    ("bank", "Playlist", "Song"). "" for 0. */
std::string GetItemNameErrorMessage(const std::string& kind, int code);

/** The path in canonical form (canonical set: absolute, links and dot
    segments resolved, the file must exist) or weakly canonical form (the
    existing leading part resolved, the rest normalised), with "/"
    separators. The given path when the file system cannot answer. A drive
    letter before ":" and a separator is upper-cased; no other character
    changes case. */
std::string GetCanonicalPathKey(const std::string& path, bool canonical);

} // namespace Corvane::JuceCorvaneLib
