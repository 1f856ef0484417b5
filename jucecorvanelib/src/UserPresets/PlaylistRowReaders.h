#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A playlist of any instrument, as the orphan clean-up lists them. */
struct PlaylistKeyEntry
{
    std::string instrument; // full name with version
    std::string name;
    std::string key; // key_id as text
};

/** Row reader of "name, idx" rows of Playlists_V2; the context is an
    IPlaylistController, whose playlist list gets one summary per row (idx
    read as a leading decimal integer, 0 when none). A row whose name is
    NULL is skipped. Always 0: the query runs to its end. */
int ReadPlaylistNameRow(void* controller, int columnCount, char** columnTexts, char** columnNames);

/** Row reader of "key_id, name, instrument_key" rows of Playlists_V2; the
    context is a std::vector<PlaylistKeyEntry>. NULL texts read as empty. */
int ReadPlaylistKeyRow(void* entries, int columnCount, char** columnTexts, char** columnNames);

} // namespace Corvane::JuceCorvaneLib
