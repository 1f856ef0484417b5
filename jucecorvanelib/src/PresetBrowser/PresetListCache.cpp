/*
 * Keeps one query's rows and hands them out again while both the query and the database stamp are
 * unchanged; Store replaces the single entry.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetListCache.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

// The returned pointer refers to the cache's own rows, so it must not be used after the next Store
// or Clear.
const std::vector<PresetListEntry>* PresetListCache::Find(const SqlFragment& query,
                                                           const Database::ChangeStamp& stamp) const
{
    // The values are compared too, since queries with "?" placeholders can share a text. A stamp
    // without a connection matches nothing.
    const bool same = mValid && stamp.connection != nullptr && stamp == mStamp && query.text == mQuery.text &&
                      query.values == mQuery.values;
    return same ? &mRows : nullptr;
}

const std::vector<PresetListEntry>& PresetListCache::Store(const SqlFragment& query,
                                                            const Database::ChangeStamp& stamp,
                                                            std::vector<PresetListEntry> rows)
{
    mQuery = query;
    mStamp = stamp;
    mRows = std::move(rows);
    mValid = true;
    return mRows;
}

void PresetListCache::Clear()
{
    mValid = false;
    mQuery = {};
    mRows.clear();
    mRows.shrink_to_fit();
}

} // namespace Corvane::JuceCorvaneLib
