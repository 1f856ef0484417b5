#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::int32_t ClampToInt32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/** The readings both row forms share, over the derived row's At and Integer. */
template <class Derived>
class RowReadings
{
public:
    std::string Text(int column) const
    {
        const char* text = Self().At(column);
        return text != nullptr ? text : "";
    }
    std::int32_t Int(int column) const { return ClampToInt32(Self().Integer(column)); }
    std::uint32_t Key(int column) const
    {
        const std::int32_t value = Int(column);
        return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
    }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

/** The columns of one row as texts; positions beyond the row read as NULL. */
class Row : public RowReadings<Row>
{
public:
    Row(int columnCount, char** texts) : mCount(columnCount), mTexts(texts) {}

    const char* At(int column) const { return column < mCount ? mTexts[column] : nullptr; }
    std::int64_t Integer(int column) const { return ParseLeadingInteger(At(column)); }
    bool Flag(int column) const
    {
        const char* text = At(column);
        return text != nullptr && std::strcmp(text, "1") == 0;
    }
    bool NotNull(int column) const { return At(column) != nullptr; }

private:
    int mCount;
    char** mTexts;
};

/** The same readings straight from a statement standing on a row. An
    integer column is taken as it is stored (its text would parse back to the
    same value); any other kind goes through its text as in Row. A column is
    reached once per reading and its kind and value read from it: the typed
    callbacks run with the connection's mutex held (Database), which the
    value calls need and which each column call would take again. */
class StatementRow : public RowReadings<StatementRow>
{
public:
    explicit StatementRow(sqlite3_stmt* statement)
        : mStatement(statement), mCount(sqlite3_column_count(statement))
    {
    }

    const char* At(int column) const
    {
        return column < mCount ? reinterpret_cast<const char*>(sqlite3_value_text(Value(column))) : nullptr;
    }
    std::int64_t Integer(int column) const
    {
        if (column >= mCount)
            return ParseLeadingInteger(nullptr);
        // The kind is asked before any conversion: it is the stored one.
        sqlite3_value* value = Value(column);
        if (sqlite3_value_type(value) == SQLITE_INTEGER)
            return static_cast<std::int64_t>(sqlite3_value_int64(value));
        return ParseLeadingInteger(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    }
    bool Flag(int column) const
    {
        if (column >= mCount)
            return false;
        sqlite3_value* value = Value(column);
        if (sqlite3_value_type(value) == SQLITE_INTEGER)
            return sqlite3_value_int64(value) == 1;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return text != nullptr && std::strcmp(text, "1") == 0;
    }

private:
    sqlite3_value* Value(int column) const { return sqlite3_column_value(mStatement, column); }

    sqlite3_stmt* mStatement;
    int mCount;
};

// A fresh identity holds no metadata: only values that are there are set
// (the list reader runs for every row of the browser's list).
void SetMetadataText(PresetDataId& id, const char* key, const char* text)
{
    if (text != nullptr && *text != '\0')
        id.metadata.emplace(key, text);
}

void SetPartInstrument(PresetDataId& id, int part, std::uint32_t instrument)
{
    if (instrument != 0)
        id.SetPartInstrument(part, instrument);
}

void SetPartVersion(PresetDataId& id, int part, const char* text)
{
    if (text != nullptr && *text != '\0')
        id.SetPartVersion(part, text);
}

constexpr int kListRowMinColumns = 26;
constexpr int kListRowMaxColumns = 29;
} // namespace

int PresetListRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount < kListRowMinColumns || columnCount > kListRowMaxColumns)
        return 0;
    auto& model = *static_cast<PresetBrowserModel*>(data);
    const Row row(columnCount, columnTexts);
    PresetListEntry& entry = model.results.emplace_back();
    PresetDataId& id = entry.id;
    id.name = row.Text(1);
    SetMetadataText(id, PresetDataId::kTypeKey, row.At(2));
    id.pack = row.Text(3);
    entry.keyId = row.Int(4);
    entry.filePath = row.Text(5);
    id.soundDesigner = row.Text(6);
    SetMetadataText(id, PresetDataId::kSubtypeKey, row.At(8));
    id.instrumentType = row.Key(11);
    id.liked = row.Flag(12);
    id.factory = row.Flag(13);
    id.mode = row.Int(14);
    entry.featured = row.NotNull(15);
    id.variationIndex = row.Int(16);
    SetPartInstrument(id, 1, row.Key(17));
    SetPartInstrument(id, 2, row.Key(18));
    entry.variationIndexPart1 = row.Int(19);
    entry.variationIndexPart2 = row.Int(20);
    id.instrumentVersion = row.Text(21);
    SetPartVersion(id, 1, row.At(22));
    SetPartVersion(id, 2, row.At(23));
    entry.omnirackFactory = row.Flag(24);
    id.artist = row.Text(25);
    return 0;
}

namespace
{
/** A fresh identity has no metadata yet: only values that are there are
    written (the lookups read thousands of rows into fresh identities). */
void SetFreshMetadata(PresetDataId& id, const char* key, std::string value)
{
    if (!value.empty())
        id.metadata.emplace(key, std::move(value));
}

template <bool Fresh, class AnyRow>
void ReadPresetIdColumns(PresetDataId& id, const AnyRow& row)
{
    id.name = row.Text(1);
    id.instrumentType = row.Key(2);
    id.instrumentVersion = row.Text(3);
    id.soundDesigner = row.Text(4);
    if constexpr (Fresh)
        SetFreshMetadata(id, PresetDataId::kTypeKey, row.Text(5));
    else
        id.SetType(row.Text(5));
    id.pack = row.Text(6);
    id.liked = row.Flag(7);
    id.factory = row.Flag(8);
    id.comment = row.Text(9);
    id.mode = row.Int(10);
    id.timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, row.Integer(11)));
    id.variationIndex = row.Int(12);
    const std::int32_t playlistPreset = row.Int(13);
    const std::uint32_t part1 = row.Key(16);
    const std::uint32_t part2 = row.Key(17);
    if constexpr (Fresh)
    {
        if (playlistPreset > 0)
            id.SetPlaylistPreset(playlistPreset);
        SetFreshMetadata(id, PresetDataId::kSubtypeKey, row.Text(14));
    }
    else
    {
        id.SetPlaylistPreset(playlistPreset);
        id.SetSubtype(row.Text(14));
    }
    id.artist = row.Text(15);
    if (!Fresh || part1 != 0)
        id.SetPartInstrument(1, part1);
    if (!Fresh || part2 != 0)
        id.SetPartInstrument(2, part2);
}
} // namespace

void ReadPresetIdRow(PresetDataId& id, int columnCount, char** columnTexts)
{
    ReadPresetIdColumns<false>(id, Row(columnCount, columnTexts));
}

int PresetIdRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    auto& ids = *static_cast<std::vector<PresetDataId>*>(data);
    ReadPresetIdRow(ids.emplace_back(), columnCount, columnTexts);
    return 0;
}

int PresetIdStatementRowCallback(void* data, sqlite3_stmt* statement)
{
    auto& ids = *static_cast<std::vector<PresetDataId>*>(data);
    ReadPresetIdColumns<true>(ids.emplace_back(), StatementRow(statement));
    return 0;
}

} // namespace Corvane::JuceCorvaneLib
