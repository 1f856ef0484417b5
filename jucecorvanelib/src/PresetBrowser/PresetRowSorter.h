#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace Corvane::JuceCorvaneLib
{

/** Reads the rows of a PresetIdSelect query that carries one sort value per
    ORDER BY term after its own columns, then puts the identities in the
    order that ORDER BY gives. Values compare as SQLite compares them (NULL
    first, then numbers, then texts, then blobs, texts and blobs byte by
    byte); rows whose values
    are all equal keep the order they came in, as they do in SQLite's sorter.
    Sorting here spares SQLite carrying every column of every row through its
    sorter. */
class PresetRowSorter
{
public:
    /** Where one term's value is read in the row. */
    struct Source
    {
        int column = 0;
        /** The value is LOWER(column): ASCII letters lowered, NULL kept,
            anything else taken as its text. Spares SQLite making a lowered
            copy of a column the row carries anyway. */
        bool lowered = false;
        bool descending = false;
    };

    /** The identities go to `presets`; one value per source. */
    PresetRowSorter(std::vector<PresetDataId>& presets, std::vector<Source> sources);
    ~PresetRowSorter();

    PresetRowSorter(const PresetRowSorter&) = delete;
    PresetRowSorter& operator=(const PresetRowSorter&) = delete;

    /** Database::StatementRowCallback; data is the sorter. */
    static int ReadRow(void* data, sqlite3_stmt* row);

    /** The positions of the identities read so far, in order. */
    void Sort(std::vector<std::size_t>& order) const;

    /** Moves the identities to their places: presets[order[0]] first. The
        list keeps its storage. */
    static void Permute(std::vector<PresetDataId>& presets, std::vector<std::size_t> order);

    /** SQLite's LOWER on a text, in place: ASCII letters only. */
    static void Lower(std::string& text);

private:
    struct Value
    {
        enum class Kind : std::uint8_t
        {
            kNull,
            kNumber,
            kText,
            kBlob,
        };
        Kind kind = Kind::kNull;
        bool isInteger = true;
        std::int64_t integer = 0;
        double real = 0.0;
        std::string bytes;
    };

    static int Compare(const Value& a, const Value& b);
    void Read(sqlite3_stmt* row);

    std::vector<PresetDataId>& mPresets;
    std::vector<Source> mSources;
    std::vector<Value> mValues; // row after row, one per term
};

} // namespace Corvane::JuceCorvaneLib
