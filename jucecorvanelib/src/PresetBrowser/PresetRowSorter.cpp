#include "jucecorvanelib/src/PresetBrowser/PresetRowSorter.h"

#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

PresetRowSorter::PresetRowSorter(std::vector<PresetDataId>& presets, int firstSortColumn,
                                 const std::vector<SortTerm>& terms)
    : mPresets(presets), mFirstSortColumn(firstSortColumn)
{
    for (const SortTerm& term : terms)
        mDescending.push_back(term.descending);
}

PresetRowSorter::~PresetRowSorter() = default;

int PresetRowSorter::ReadRow(void* data, sqlite3_stmt* row)
{
    auto& sorter = *static_cast<PresetRowSorter*>(data);
    PresetIdStatementRowCallback(&sorter.mPresets, row);
    sorter.Read(row);
    return 0;
}

void PresetRowSorter::Read(sqlite3_stmt* row)
{
    const int columns = sqlite3_column_count(row);
    for (std::size_t term = 0; term < mDescending.size(); ++term)
    {
        Value& value = mValues.emplace_back();
        const int column = mFirstSortColumn + static_cast<int>(term);
        if (column >= columns)
            continue;
        switch (sqlite3_column_type(row, column))
        {
        case SQLITE_INTEGER:
            value.kind = Value::Kind::kNumber;
            value.integer = sqlite3_column_int64(row, column);
            break;
        case SQLITE_FLOAT:
            value.kind = Value::Kind::kNumber;
            value.isInteger = false;
            value.real = sqlite3_column_double(row, column);
            break;
        case SQLITE_TEXT:
        {
            value.kind = Value::Kind::kText;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            if (text != nullptr)
                value.bytes.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
            break;
        }
        case SQLITE_BLOB:
        {
            value.kind = Value::Kind::kBlob;
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, column));
            if (blob != nullptr)
                value.bytes.assign(blob, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
            break;
        }
        default:
            break;
        }
    }
}

int PresetRowSorter::Compare(const Value& a, const Value& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind)
    {
    case Value::Kind::kNull:
        return 0;
    case Value::Kind::kNumber:
    {
        if (a.isInteger && b.isInteger)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        const double x = a.isInteger ? static_cast<double>(a.integer) : a.real;
        const double y = b.isInteger ? static_cast<double>(b.integer) : b.real;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Value::Kind::kText:
    case Value::Kind::kBlob:
        // Byte order, then the shorter first: SQLite's binary collation.
        return a.bytes.compare(b.bytes);
    }
    return 0;
}

void PresetRowSorter::PutInOrder()
{
    const std::size_t width = mDescending.size();
    const std::size_t rows = mPresets.size();
    if (width == 0 || rows < 2 || mValues.size() != rows * width)
        return;
    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this, width](std::size_t a, std::size_t b) {
        for (std::size_t term = 0; term < width; ++term)
        {
            const int result = Compare(mValues[a * width + term], mValues[b * width + term]);
            if (result != 0)
                return mDescending[term] ? result > 0 : result < 0;
        }
        return false;
    });
    // Moved along each cycle of the permutation: the list keeps its storage.
    for (std::size_t start = 0; start < rows; ++start)
    {
        if (order[start] == start)
            continue;
        PresetDataId held = std::move(mPresets[start]);
        std::size_t to = start;
        while (true)
        {
            const std::size_t from = order[to];
            order[to] = to;
            if (from == start)
            {
                mPresets[to] = std::move(held);
                break;
            }
            mPresets[to] = std::move(mPresets[from]);
            to = from;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
