#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** One table of the preset comparison: a column per preset, a row per field
    or parameter, in sections. Cell i belongs to the preset at column i of
    the whole selection; a row holds cells up to the last preset that set it. */
class ComparisonTable
{
public:
    using Row = std::vector<std::optional<std::string>>;
    /** (display name, parameter name). */
    using ParameterKey = std::pair<std::string, std::string>;

    /** The header names, one per column; "" where the preset lacks this table. */
    std::vector<std::string> names;
    std::map<std::string, Row> info;
    std::map<std::string, Row> metadata;
    std::map<ParameterKey, Row> parameters;
    std::map<ParameterKey, Row> dataParameters;
    std::map<ParameterKey, Row> addedParameters;
    std::map<ParameterKey, Row> addedDataParameters;

    /** Whether some preset filled this table. */
    bool HasNames() const;
    /** Sets the header name of the column, growing the names with "". */
    void SetName(std::size_t column, const std::string& name);
    static void SetCell(Row& row, std::size_t column, std::string text);

    /** Keeps only rows in which the presets differ (a row some preset lacks
        differs). */
    template <typename Key>
    static void RemoveEqualRows(std::map<Key, Row>& rows, std::size_t presetCount);
    /** The rows some of the two presets lack go to the added map. */
    template <typename Key>
    static void MoveIncompleteRows(std::map<Key, Row>& rows, std::map<Key, Row>& added, std::size_t presetCount);
    /** RemoveEqualRows on every section, then for two presets the move of
        the incomplete parameter rows. */
    void KeepDifferences(std::size_t presetCount, bool twoPresetDiff);

    /** Header line and sections, "\n" line ends. */
    void Write(std::ostream& out, const std::string& title, bool twoPresetDiff) const;
};

/** An absent cell: ""; else the text in double quotes, inner quotes doubled. */
std::string QuoteCsvCell(const std::optional<std::string>& cell);

/** The comparison's text for a data parameter's stored bytes: mapped
    parameter ids by name, samples, hex dumps of binary values, else text. */
std::string FormatDataParameterValue(const IPresetManager* presetManager, const std::string& name,
                                     std::string_view bytes);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
