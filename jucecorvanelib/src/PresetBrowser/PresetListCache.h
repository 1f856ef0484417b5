#pragma once

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The preset list last read without a search, with the query that read it
    and the database's change stamp at that time. A search over the same
    filters narrows this list instead of joining and sorting every preset
    again, so a keystroke costs one pass over the preset rows. */
class PresetListCache
{
public:
    /** The rows read by this query (text and values) while the database
        stood at this stamp; nullptr when another query or stamp stored them. */
    const std::vector<PresetListEntry>* Find(const SqlFragment& query, const Database::ChangeStamp& stamp) const;
    const std::vector<PresetListEntry>& Store(const SqlFragment& query, const Database::ChangeStamp& stamp,
                                              std::vector<PresetListEntry> rows);
    void Clear();

private:
    bool mValid = false;
    SqlFragment mQuery;
    Database::ChangeStamp mStamp;
    std::vector<PresetListEntry> mRows;
};

} // namespace Corvane::JuceCorvaneLib
