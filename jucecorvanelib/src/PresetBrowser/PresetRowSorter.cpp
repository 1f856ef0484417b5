#include "jucecorvanelib/src/PresetBrowser/PresetRowSorter.h"

#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

PresetRowSorter::PresetRowSorter(std::vector<PresetDataId>& presets, std::vector<Source> sources)
    : mPresets(presets), mSources(std::move(sources))
{
    // A refilled list keeps its room: about as many rows as last time.
    mValues.reserve(presets.capacity() * mSources.size());
}

PresetRowSorter::~PresetRowSorter() = default;

int PresetRowSorter::ReadRow(void* data, sqlite3_stmt* row)
{
    auto& sorter = *static_cast<PresetRowSorter*>(data);
    // The sort values first: a lowered one needs its column's stored kind,
    // which reading the identity's text may convert.
    sorter.Read(row);
    PresetIdStatementRowCallback(&sorter.mPresets, row);
    return 0;
}

void PresetRowSorter::Read(sqlite3_stmt* row)
{
    const int columns = sqlite3_column_count(row);
    for (const Source& source : mSources)
    {
        Value& value = mValues.emplace_back();
        const int column = source.column;
        if (column < 0 || column >= columns)
            continue;
        // Read once and through its value: the typed callbacks run with the
        // connection's mutex held (Database), and each column call would
        // take it again.
        sqlite3_value* stored = sqlite3_column_value(row, column);
        const int type = sqlite3_value_type(stored);
        if (source.lowered)
        {
            // SQLite's LOWER: NULL stays NULL, every other value becomes
            // its text with ASCII letters lowered.
            if (type == SQLITE_NULL)
                continue;
            value.kind = Value::Kind::kText;
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
            if (text != nullptr)
                value.bytes.assign(text, static_cast<std::size_t>(sqlite3_value_bytes(stored)));
            Lower(value.bytes);
            continue;
        }
        switch (type)
        {
        case SQLITE_INTEGER:
            value.kind = Value::Kind::kNumber;
            value.integer = sqlite3_value_int64(stored);
            break;
        case SQLITE_FLOAT:
            value.kind = Value::Kind::kNumber;
            value.isInteger = false;
            value.real = sqlite3_value_double(stored);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
        {
            // A text column read as a blob gives its bytes unconverted.
            value.kind = type == SQLITE_TEXT ? Value::Kind::kText : Value::Kind::kBlob;
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
            if (bytes != nullptr)
                value.bytes.assign(bytes, static_cast<std::size_t>(sqlite3_value_bytes(stored)));
            break;
        }
        default:
            break;
        }
    }
}

void PresetRowSorter::Lower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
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

namespace
{
/** The first eight bytes as a big-endian number, zeros after the end: where
    two of these differ, they order their texts as the texts do. */
std::uint64_t Prefix(const std::string& bytes)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    return prefix;
}
} // namespace

void PresetRowSorter::Sort(std::vector<std::size_t>& order) const
{
    const std::size_t width = mSources.size();
    const std::size_t rows = mPresets.size();
    order.resize(rows);
    for (std::size_t row = 0; row < rows; ++row)
        order[row] = row;
    if (width == 0 || rows < 2 || mValues.size() != rows * width)
        return;
    const auto less = [this, width](std::size_t a, std::size_t b) {
        for (std::size_t term = 0; term < width; ++term)
        {
            const int result = Compare(mValues[a * width + term], mValues[b * width + term]);
            if (result != 0)
                return mSources[term].descending ? result > 0 : result < 0;
        }
        return false;
    };
    // Most rows differ early in their first value: its leading bytes sit
    // beside the row number, and only equal ones compare in full.
    bool firstIsText = true;
    for (std::size_t row = 0; row < rows && firstIsText; ++row)
        firstIsText = mValues[row * width].kind == Value::Kind::kText;
    struct Entry
    {
        std::uint64_t prefix;
        std::size_t row;
    };
    std::vector<Entry> entries(rows);
    for (std::size_t row = 0; row < rows; ++row)
        entries[row] = {firstIsText ? Prefix(mValues[row * width].bytes) : 0u, row};
    const bool firstDescending = mSources[0].descending;
    std::stable_sort(entries.begin(), entries.end(), [&less, firstDescending](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return firstDescending ? a.prefix > b.prefix : a.prefix < b.prefix;
        return less(a.row, b.row);
    });
    for (std::size_t i = 0; i < rows; ++i)
        order[i] = entries[i].row;
}

void PresetRowSorter::Permute(std::vector<PresetDataId>& presets, std::vector<std::size_t> order)
{
    if (order.size() != presets.size())
        return;
    // Moved along each cycle of the permutation.
    for (std::size_t start = 0; start < order.size(); ++start)
    {
        if (order[start] == start)
            continue;
        PresetDataId held = std::move(presets[start]);
        std::size_t to = start;
        while (true)
        {
            const std::size_t from = order[to];
            order[to] = to;
            if (from == start)
            {
                presets[to] = std::move(held);
                break;
            }
            presets[to] = std::move(presets[from]);
            to = from;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
