/*
 * Collects preset values as rows of optional cells, reduces them to the differences and prints
 * them as comma-separated text. SetName and SetCell grow the columns on demand, KeepDifferences
 * filters the sections in place, and Write prints what is left. An absent cell means that the
 * preset lacks the field, which is kept apart from an empty text throughout.
 * FormatDataParameterValue turns raw stored bytes into text fit for a cell.
 */
#include "jucecorvanelib/src/sounddesigner/ComparisonTable.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// Two absent cells are the same, but an absent cell and an empty text differ.
bool SameCell(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

std::string LabelOf(const std::string& key) { return key; }
// Only the display name is printed. Parameters that share it still have separate rows, since the
// map orders by the whole pair.
std::string LabelOf(const ComparisonTable::ParameterKey& key) { return key.first; }

// Rows are not padded: one that ends before the last preset gets fewer commas than the header.
template <typename Key>
void WriteSection(std::ostream& out, const char* title, const std::map<Key, ComparisonTable::Row>& rows)
{
    out << '\n' << title << '\n';
    for (const auto& [key, row] : rows)
    {
        out << LabelOf(key);
        for (const auto& cell : row)
            out << ',' << QuoteCsvCell(cell);
        out << '\n';
    }
}

// Zero counts as plain because the text branch of FormatDataParameterValue turns zeros into
// blanks.
bool IsPlainByte(unsigned char byte)
{
    // The "C" classes: printable is 0x20..0x7e, white space 0x09..0x0d and blank.
    return byte == 0 || (byte >= 0x20 && byte <= 0x7e) || (byte >= 0x09 && byte <= 0x0d);
}
} // namespace

bool ComparisonTable::HasNames() const
{
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return !name.empty(); });
}

void ComparisonTable::SetName(std::size_t column, const std::string& name)
{
    if (names.size() <= column)
        names.resize(column + 1);
    names[column] = name;
}

void ComparisonTable::SetCell(Row& row, std::size_t column, std::string text)
{
    // Skipped columns become absent cells: setting column 2 of an empty row gives absent, absent,
    // text.
    if (row.size() <= column)
        row.resize(column + 1);
    row[column] = std::move(text);
}

template <typename Key>
void ComparisonTable::RemoveEqualRows(std::map<Key, Row>& rows, std::size_t presetCount)
{
    for (auto it = rows.begin(); it != rows.end();)
    {
        const Row& row = it->second;
        // Decided first, because front() below must not be called on an empty row.
        bool remove = row.empty();
        if (!remove)
        {
            const bool allEqual =
                std::all_of(row.begin(), row.end(), [&](const auto& cell) { return SameCell(cell, row.front()); });
            // Equal values count only if every preset has one. With three presets, "1","1","1"
            // goes, while "1","1" stays because the third preset lacks it. A row of absent cells
            // goes whatever its length.
            remove = allEqual && (!row.front() || row.size() == presetCount);
        }
        // erase returns the next valid iterator; row refers into the erased entry and must not be
        // used after this.
        it = remove ? rows.erase(it) : std::next(it);
    }
}

template <typename Key>
void ComparisonTable::MoveIncompleteRows(std::map<Key, Row>& rows, std::map<Key, Row>& added, std::size_t presetCount)
{
    for (auto it = rows.begin(); it != rows.end();)
    {
        const Row& row = it->second;
        const bool incomplete = row.size() < presetCount ||
                                std::any_of(row.begin(), row.end(), [](const auto& cell) { return !cell; });
        if (!incomplete)
        {
            ++it;
            continue;
        }
        // The row is copied before the erase destroys the entry it refers to.
        added.emplace(it->first, row);
        it = rows.erase(it);
    }
}

void ComparisonTable::KeepDifferences(std::size_t presetCount, bool twoPresetDiff)
{
    // Must come before the move: a row whose cells are all absent would otherwise count as
    // incomplete and land among the added ones.
    RemoveEqualRows(info, presetCount);
    RemoveEqualRows(metadata, presetCount);
    RemoveEqualRows(parameters, presetCount);
    RemoveEqualRows(dataParameters, presetCount);
    if (twoPresetDiff)
    {
        MoveIncompleteRows(parameters, addedParameters, presetCount);
        MoveIncompleteRows(dataParameters, addedDataParameters, presetCount);
    }
}

// Pass the same twoPresetDiff as to KeepDifferences; without it the rows moved to the added maps
// are not printed.
void ComparisonTable::Write(std::ostream& out, const std::string& title, bool twoPresetDiff) const
{
    out << title;
    // A name always holds a value, so an empty one prints as a pair of quotes, where an absent
    // cell prints nothing.
    for (const std::string& name : names)
        out << ',' << QuoteCsvCell(name);
    out << '\n';
    WriteSection(out, "Info", info);
    WriteSection(out, "Metadata", metadata);
    WriteSection(out, twoPresetDiff ? "Modified Parameters" : "Parameters", parameters);
    if (twoPresetDiff)
        WriteSection(out, "Added Parameters", addedParameters);
    WriteSection(out, twoPresetDiff ? "Modified Data Parameters" : "Data Parameters", dataParameters);
    if (twoPresetDiff)
        WriteSection(out, "Added Data Parameters", addedDataParameters);
}

std::string QuoteCsvCell(const std::optional<std::string>& cell)
{
    if (!cell)
        return {};
    std::string quoted = "\"";
    for (const char c : *cell)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FormatDataParameterValue(const IPresetManager* presetManager, const std::string& name,
                                     std::string_view bytes)
{
    const bool mapped = boost::algorithm::starts_with(name, "__Mapped") || boost::algorithm::starts_with(name, "__HW_Mapped") ||
                        (boost::algorithm::starts_with(name, "Macro") && name.find("Mapped") != std::string::npos);
    // A mapped value too short to hold an id is shown by the rules below.
    if (mapped && bytes.size() >= 4)
    {
        std::uint32_t id = 0;
        // The id is stored lowest byte first, so the loop runs from byte 3 down: 01 02 00 00 gives
        // 513. The cast keeps bytes from 0x80 up from being sign-extended; bytes after the fourth
        // are ignored.
        for (int i = 3; i >= 0; --i)
            id = (id << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if (id == 0xFFFFFFFFu)
            return "None";
        const std::string found = presetManager != nullptr ? presetManager->GetParamNameFromId(id) : std::string();
        // An id without a known name, or a null manager, falls back to the decimal number.
        return found.empty() ? std::to_string(id) : found;
    }
    if (name.find("SampleObject") != std::string::npos)
    {
        const ISamplesManager::AudioSample sample = ISamplesManager::DeserializeAudioSample(bytes);
        const std::string path = sample.GetPath();
        if (path.empty())
            return "AudioSample()";
        return "AudioSample(\"" + path + "\", " + std::to_string(sample.status) + ", " +
               std::to_string(sample.folderIndex) + ")";
    }
    // One byte outside the plain set turns the whole value into a dump: 41 ff becomes "(hexdump)
    // 41ff". This includes text with non-ASCII UTF-8 letters.
    const bool binary = std::any_of(bytes.begin(), bytes.end(),
                                    [](char c) { return !IsPlainByte(static_cast<unsigned char>(c)); });
    if (binary)
    {
        static const char* const kDigits = "0123456789abcdef";
        std::string dump = "(hexdump) ";
        for (const char c : bytes)
        {
            const auto byte = static_cast<unsigned char>(c);
            dump += kDigits[byte >> 4];
            dump += kDigits[byte & 0x0F];
        }
        return dump;
    }
    std::string text;
    // Each run of zeros becomes one blank, and a run at the end is dropped: "ab", two zeros, "cd",
    // zero gives "ab cd".
    for (std::size_t i = 0; i < bytes.size();)
    {
        if (bytes[i] != '\0')
        {
            text += bytes[i++];
            continue;
        }
        while (i < bytes.size() && bytes[i] == '\0')
            ++i;
        if (i < bytes.size())
            text += ' ';
    }
    return text;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
