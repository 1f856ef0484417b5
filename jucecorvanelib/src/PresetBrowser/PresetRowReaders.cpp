#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The columns of one row; positions beyond the row read as NULL. */
class Row
{
public:
    Row(int columnCount, char** texts) : mCount(columnCount), mTexts(texts) {}

    const char* At(int column) const { return column < mCount ? mTexts[column] : nullptr; }
    std::string Text(int column) const
    {
        const char* text = At(column);
        return text != nullptr ? text : "";
    }
    std::int32_t Int(int column) const
    {
        const std::int64_t value = ParseLeadingInteger(At(column));
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        if (value < std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(value);
    }
    std::uint32_t Key(int column) const
    {
        const std::int32_t value = Int(column);
        return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
    }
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

void ReadPresetIdRow(PresetDataId& id, int columnCount, char** columnTexts)
{
    const Row row(columnCount, columnTexts);
    id.name = row.Text(1);
    id.instrumentType = row.Key(2);
    id.instrumentVersion = row.Text(3);
    id.soundDesigner = row.Text(4);
    id.SetType(row.Text(5));
    id.pack = row.Text(6);
    id.liked = row.Flag(7);
    id.factory = row.Flag(8);
    id.comment = row.Text(9);
    id.mode = row.Int(10);
    id.timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, ParseLeadingInteger(row.At(11))));
    id.variationIndex = row.Int(12);
    id.SetPlaylistPreset(row.Int(13));
    id.SetSubtype(row.Text(14));
    id.artist = row.Text(15);
    id.SetPartInstrument(1, row.Key(16));
    id.SetPartInstrument(2, row.Key(17));
}

int PresetIdRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    auto& ids = *static_cast<std::vector<PresetDataId>*>(data);
    ReadPresetIdRow(ids.emplace_back(), columnCount, columnTexts);
    return 0;
}

} // namespace Corvane::JuceCorvaneLib
