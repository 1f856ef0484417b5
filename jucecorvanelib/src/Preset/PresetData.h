#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The preset record: parameter values by name, text values by name (data
    parameters, macro names, reserved state keys), the identity and, for a
    multi-part preset, the identities of its parts.

    A part N of a multi-part record keeps its values under the prefix
    "_Slot<N>_" and its identity as child N (part 1 first). The record is a
    plain value: copy and move member by member; no thread safety of its own. */
class PresetIssueList;

class PresetData
{
public:
    /** ReadPresetFile / ReadPresetId flags, combinable. */
    enum ReadFlags : int
    {
        kReadPlain = 0,
        /** Name, pack and factory flag from the file's place; a factory
            preset's liked flag from its ".info" side file. */
        kReadCheckFileSystem = 1,
        /** Run the compatibility updates. */
        kReadApplyUpdates = 2
    };

    /** Marks values the host state carries beside the preset. */
    static constexpr const char* kReservedStateMarker = "__STATE__RESERVED__";
    static constexpr int kMacroCount = 4;

    std::map<std::string, float> floatValues;
    std::map<std::string, std::string> stringValues; // byte strings
    PresetDataId id;
    std::vector<PresetDataId> children;
    std::vector<std::vector<PresetDataId>> childLists;

    PresetData() = default;
    explicit PresetData(const PresetDataId& identity) : id(identity) {}

    bool operator==(const PresetData& other) const;
    bool operator!=(const PresetData& other) const { return !(*this == other); }

    /** Stores or replaces a text value. */
    void SetStringValue(const std::string& name, const std::string& text) { stringValues[name] = text; }

    bool IsRestoredFromHostState() const { return id.restoredFromHostState; }
    void SetRestoredFromHostState(bool restored) { id.restoredFromHostState = restored; }
    /** The product version the record was saved with. */
    const std::string& GetVersion() const { return id.version; }
    void SetVersion(const std::string& version) { id.version = version; }

    // --- Parts -------------------------------------------------------------

    /** The instrument type of each part: two entries for types 1 and 60,
        none otherwise. */
    std::vector<std::uint32_t> GetParts() const;
    /** Part 0 is the record's own type, 1 and 2 its parts; another part logs
        and gives 0. */
    std::uint32_t GetPartInstrument(int part) const;
    /** The instrument type and part that represent the preset: the first part
        that holds an instrument of a preset-player record, else the record
        itself (part 0). */
    std::pair<std::uint32_t, int> GetMainInstrument() const;
    /** The record's type followed by each part's, in part order. */
    std::vector<std::uint32_t> GetInstrumentTypes() const;

    // --- Macros and cleaning ------------------------------------------------

    /** Removes every stored key of one macro (index 0..3) or of all four, of
        part 0, 1 or 2. An index above 3 logs "Cannot remove macro at index "
        with the index and gives false. */
    bool RemoveMacrosParameters(int part, std::optional<int> macroIndex = std::nullopt);
    /** Writes "Brightness", "Timbre", "Time", "Movement" as the display names
        of macros 1 to 4 (or of macro index + 1) under the main part's prefix. */
    bool SetDefaultMacroNames(std::optional<int> macroIndex = std::nullopt);
    /** Lower-cases each existing macro display name of the main part, then
        "fx" becomes "FX" and other names get a capital first letter. */
    bool FormatMacroNames();
    /** Removes the text values whose name holds "__STATE__RESERVED__"; true
        when one was removed. */
    bool RemoveReservedStateParameters();
    /** Erases the named entries of both maps; true when one was removed. */
    bool RemoveParameters(const std::vector<std::string>& parameterNames,
                          const std::vector<std::string>& stringValueNames);

    // --- Variations ---------------------------------------------------------

    /** Sets the identity's variation index from the variation parameter. */
    void ComputeVariationIndex();
    /** Whether the stored variation index of part 0, 1 or 2 matches its
        variation parameter. */
    bool IsVariationValid(int part) const;
    /** Stores the variation index of part 0, 1 or 2 computed from its
        variation parameter; false for another part. */
    bool RecomputeVariation(int part);

    // --- Checks -------------------------------------------------------------

    /** Issue 32 for a disk name above kMaxPresetNameLength, 31 for one that
        cannot be a file name, 30 for a name in the data or on disk holding
        one of \ / : * ? " < > | or a control character. */
    void CheckFileName(PresetIssueList& errors, const std::string& diskName) const;

    // --- Slot conversions ---------------------------------------------------

    /** Makes the record a multi-part preset (type 60, the given mode: 0
        single, 1 multi) that holds the old preset in part 1 or 2. A record
        that already is of type 1, 50 or 60 is refused. */
    bool ConvertPresetToOmnirackSlot(int part, std::int32_t mode);
    /** Replaces the multi-part record by the preset of part 1 or 2. Refused,
        logging "Trying to extract slot ...", when the record is not of type 1,
        50 or 60, holds fewer parts than the part number, or for part 2 in
        single mode. */
    bool ConvertOmnirackSlotToPluginSingle(int part, std::int32_t mode);
    /** Puts a single preset into part 1 or 2 of this multi-part record. */
    bool ReplaceOmnirackSlotWithPluginSingle(const PresetData& single, int part);
    /** A type-60 record with parts takes its effect selectors from its first
        part's instrument type. */
    void SetFxSelectorsFromFirstChild();
    /** Empties part 1 or 2 of a multi-part record. */
    bool RemoveSlot(int part);
    /** Copies part `from` (values, identity, instrument) onto part `to`. */
    bool ConvertPresetChildXToChildY(int from, int to);

    // --- Compatibility updates ----------------------------------------------

    /** Runs the registered identity and parameter migrations on the record and
        on each part (see CompatibilityUpdates.h). */
    void ApplyCompatibilityUpdates();

    // --- Archive and files --------------------------------------------------

    /** Parses one preset archive from the stream's position into the record.
        Throws on a malformed archive ("PresetData version <v> is too high.
        Can't read preset." for a newer record) and on a stream holding more
        than kMaxFileBytes; the record is then unchanged. */
    static void ReadFromStream(PresetData& record, std::istream& in);

    /** The largest preset file read: far above any real preset, so that a
        file of any size cannot make the reader take that much memory. */
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

    /** Reads a preset file. False, with a log line, when the file cannot be
        opened or parsed or is larger than kMaxFileBytes (then it is not
        read); the record is then unchanged. */
    static bool ReadPresetFile(const std::string& path, PresetData& record, int flags);
    /** Reads only the identity of a preset file; with kReadApplyUpdates only
        the identity migrations run. */
    static bool ReadPresetId(const std::string& path, PresetDataId& identity, int flags);
    /** Creates the missing folders, writes the archive to a temporary file
        beside the target, reads it back and renames it over the target. On
        failure the old file is untouched, the result is false and errno
        holds the system's reason when it gave one. */
    static bool WritePresetFile(const std::string& path, const PresetData& record);
};

/** Writes the record as one preset archive to an open stream (no check). */
void WritePresetArchive(std::ostream& out, const PresetData& record);

/** "_Slot<N>_". */
std::string GetSlotPrefix(int part);
/** For types 1, 50 and 60 and N above 0: ("_Slot<N>_", "Part <N>");
    otherwise two empty texts. */
std::pair<std::string, std::string> GetChildPrefixAndLabel(int part, std::uint32_t instrumentType);
/** A copy of the current record for saving: for part 0 the identity replaces
    the record's own with the given instrument type; for part N the identity,
    with that type, becomes part N's (a single record is first moved into
    part N). */
PresetData MakePresetForSave(const PresetDataId& identity, const PresetData& current, int part,
                             std::uint32_t instrumentType);

} // namespace Corvane::JuceCorvaneLib
