#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Corvane::JuceCorvaneLib
{

/** A preset's identity and metadata: what the browser, the database and the
    files know of a preset without its parameter values.

    Fields that have no member of their own (type, subtype, the part
    instruments, the playlist marker, where a user copy of a factory preset
    came from, the preset player's version stamps) live in `metadata` under
    the keys below, and the accessors read and write them there. The runtime
    fields at the end are never written to a file. */
class PresetDataId
{
public:
    // Metadata keys.
    static constexpr const char* kTypeKey = "Type";
    static constexpr const char* kSubtypeKey = "Subtype";
    static constexpr const char* kLegacyTypeKey = "LegacyType";
    static constexpr const char* kPlaylistPresetKey = "PlaylistPreset";
    static constexpr const char* kOriginalFactoryKey = "OriginalFactory";
    static constexpr const char* kOriginalPackNameKey = "OriginalPackName";
    static constexpr const char* kOriginalPresetNameKey = "OriginalPresetName";
    static constexpr const char* kPresetPlayerLastVersionKey = "ORVersionLast";
    static constexpr const char* kPresetPlayerFirstVersionKey = "ORVersionFirst";
    /** "InstrumentPart" + part number: the part's instrument type in decimal. */
    static constexpr const char* kPartInstrumentKeyPrefix = "InstrumentPart";
    /** "InstVersionPart" + part number: the part's instrument version text. */
    static constexpr const char* kPartVersionKeyPrefix = "InstVersionPart";

    static constexpr std::int32_t kModeSingle = 0;
    static constexpr std::int32_t kModeMulti = 1;

    // Archived fields, in archive order.
    std::string name;
    std::string pack;
    std::uint32_t instrumentType = 0; // index into the instrument-type table, 0 = none
    std::string soundDesigner = "Unknown";
    std::string artist;
    std::string comment;
    std::string instrumentVersion;
    std::map<std::string, std::vector<std::string>> characteristics; // kind -> values
    bool factory = false;
    bool factoryModified = false;
    bool liked = false;
    bool hidden = false; // kept out of the browser
    std::uint8_t readOnlyInfo = 0; // the information panel is read-only
    std::uint64_t timestamp = 0; // last save, seconds since 1970-01-01 UTC
    std::string version; // product version the preset was saved with
    std::int32_t variationIndex = -1;
    std::int32_t mode = kModeSingle; // 0 single, otherwise multi
    std::map<std::string, std::string> metadata;

    // Runtime fields, never archived.
    bool restoredFromHostState = false;
    std::string runtimeVersion; // the version text the state was read with
    bool convertedToMulti = false; // an unsaved single-to-multi conversion
    bool multiPartsConfirmed = false;

    bool operator==(const PresetDataId& other) const;
    bool operator!=(const PresetDataId& other) const { return !(*this == other); }

    /** "Single" for mode 0, "Multi" otherwise. */
    std::string GetModeName() const;
    bool IsMulti() const { return mode != kModeSingle; }

    /** The metadata text under the key, "" when absent. */
    std::string GetMetadata(const std::string& key) const;
    /** Stores the text; an empty text removes the key. */
    void SetMetadata(const std::string& key, const std::string& value);
    /** The metadata value read as a decimal integer; 0 when absent or not a number. */
    std::int64_t GetMetadataInteger(const std::string& key) const;

    std::string GetType() const { return GetMetadata(kTypeKey); }
    void SetType(const std::string& type) { SetMetadata(kTypeKey, type); }
    std::string GetSubtype() const { return GetMetadata(kSubtypeKey); }
    void SetSubtype(const std::string& subtype) { SetMetadata(kSubtypeKey, subtype); }
    std::string GetLegacyType() const { return GetMetadata(kLegacyTypeKey); }
    void SetLegacyType(const std::string& type) { SetMetadata(kLegacyTypeKey, type); }

    /** The instrument type of part 1 or 2; 0 for an empty part or another number. */
    std::uint32_t GetPartInstrument(int part) const;
    /** 0 removes the key (an empty part). */
    void SetPartInstrument(int part, std::uint32_t instrumentType);
    std::string GetPartVersion(int part) const;
    void SetPartVersion(int part, const std::string& version);

    /** The playlist-preset number; 0 when absent (0 or less counts as absent). */
    std::int32_t GetPlaylistPreset() const;
    void SetPlaylistPreset(std::int32_t number);

    /** Where a user copy of a factory preset came from. */
    bool IsOriginalFactory() const { return GetMetadata(kOriginalFactoryKey) == "1"; }
    std::string GetOriginalPackName() const { return GetMetadata(kOriginalPackNameKey); }
    std::string GetOriginalPresetName() const { return GetMetadata(kOriginalPresetNameKey); }
    void SetOriginal(bool factoryOrigin, const std::string& packName, const std::string& presetName);

    /** Two parts that both play: mode multi, a preset-player type (1 or 60)
        and both part instruments set. */
    bool IsTwoPart() const;

    /** One line for logs: name, designer, pack, instrument, type, subtype,
        mode, characteristics and whether it is a factory or a user preset. */
    std::string ToString() const;
    /** {"path", "preset_name", "type_name", "instrument_name"}; the path is
        relative to the presets root. */
    nlohmann::json ToJson() const;

    /** root / ("Factory" or "User") / pack / name. A pack or name that is
        empty, "." or "..", or holds "/", "\" or NUL, gives "" and logs
        "unsafe preset path component: <text>" (category "preset", error). */
    static std::string GetPresetFilePath(const std::string& root, bool factory, const std::string& pack,
                                         const std::string& name);
    std::string GetPresetFilePath(const std::string& root, bool factoryFlag) const;
    std::string GetPresetFilePath(const std::string& root) const;
    void GetPresetFilePath(std::string& path, const std::string& root, bool factoryFlag) const;

    /** Keeps only the characteristic values that the reference lists of the
        instrument's category allow; kinds left without values go. True when
        something was removed. */
    bool RemoveUnauthorisedCharacteristics();
    /** The same against a given vocabulary (kind -> allowed values). */
    bool RemoveUnauthorisedCharacteristics(const std::map<std::string, std::vector<std::string>>& reference);
    /** Sets the type to the first reference type whose subtype list holds the
        subtype; true when the type changed. */
    bool SetTypeFromSubtype();
    /** The same against a given type table (type -> subtypes). */
    bool SetTypeFromSubtype(const std::map<std::string, std::vector<std::string>>& types);
};

} // namespace Corvane::JuceCorvaneLib
