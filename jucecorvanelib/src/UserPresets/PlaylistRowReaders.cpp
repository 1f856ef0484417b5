// Row readers of the playlist queries.

#include "jucecorvanelib/src/UserPresets/PlaylistRowReaders.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"

namespace Corvane::JuceCorvaneLib
{

// The context must have been an IPlaylistController* when it became void*: with a derived class
// pointer the cast back could give a wrong address.
int ReadPlaylistNameRow(void* controller, int columnCount, char** columnTexts, char**)
{
    if (columnCount < 2 || columnTexts[0] == nullptr)
        return 0;
    PlaylistSummary summary;
    summary.name = columnTexts[0];
    summary.idx = static_cast<std::int32_t>(ParseLeadingInteger(columnTexts[1]));
    static_cast<IPlaylistController*>(controller)->playlists.push_back(std::move(summary));
    return 0;
}

// Each row of at least three columns adds an entry, even when its instrument is not known: types 1
// to 104 get a full name, while 0, 105 or a negative number leave the instrument empty.
int ReadPlaylistKeyRow(void* entries, int columnCount, char** columnTexts, char**)
{
    // A short row is passed over with 0, since another value would end the query early.
    if (columnCount < 3)
        return 0;
    PlaylistKeyEntry entry;
    const std::int64_t type = ParseLeadingInteger(columnTexts[2]);
    // The tables end at 104; a larger number must not wrap into them.
    if (type > 0 && type < 105)
        entry.instrument = GetInstrumentFullName(static_cast<std::uint32_t>(type), true);
    entry.name = columnTexts[1] != nullptr ? columnTexts[1] : "";
    entry.key = columnTexts[0] != nullptr ? columnTexts[0] : "";
    static_cast<std::vector<PlaylistKeyEntry>*>(entries)->push_back(std::move(entry));
    return 0;
}

} // namespace Corvane::JuceCorvaneLib
