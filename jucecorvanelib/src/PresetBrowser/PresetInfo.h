#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserModel;

/** The merged description of one or several indexed presets, as the preset
    information panel shows it: every text field that differs between the
    presets is emptied and marked mixed. A plain record without a database
    handle; the message thread fills it. */
class PresetInfo
{
public:
    /** Field numbers, which are also their mixed-mark bits. */
    enum Field
    {
        kName = 0,
        kTypeKey = 1,
        kTypeName = 2,
        kSubtypeKey = 3,
        kSubtypeName = 4,
        kPackKey = 5,
        kPackName = 6,
        kSoundDesigner = 7,
        kArtist = 8,
        kInstrumentKey = 9,
        kFavourite = 10,
        kFilePath = 11,
        kComment = 12,
        kFieldCount = 13
    };

    PresetInfo() = default;
    /** The record of one preset key. */
    PresetInfo(const std::string& key, PresetBrowserModel& model);

    std::string name;
    std::vector<std::string> keys; // Preset_Id keys of the presets described
    std::map<std::string, std::vector<std::string>> characteristics;
    std::string comment;
    std::string packName;
    std::string packKey;
    std::string variationKey; // not merged: the panel's own
    std::string instrumentKey;
    std::string soundDesigner;
    std::string artist; // "" when none
    std::string typeKey;
    std::string typeName;
    std::string subtypeKey;
    std::string subtypeName;
    std::string favourite; // the favourite column as read ("1", "0")
    std::string filePath;
    bool factory = false; // at least one described preset is in a factory pack
    bool hidden = false;  // the hidden value a key search asks for
    bool artistCleared = false; // not merged: the panel's own
    std::uint16_t mixedMarks = 0; // bit i: field i differed

    /** Empties the name, the keys, the characteristics and every merged text
        field, clears the flags and the marks; leaves the panel's own fields. */
    void Clear();
    bool IsMixed(Field field) const { return (mixedMarks >> field & 1u) != 0; }
    /** Merges a value into the field. The first value fills it; a later one
        that differs (an empty and a non-empty value differ) empties it and
        marks it mixed, whichever comes first; a mixed field stays so. */
    void MergeField(Field field, const std::string& value);
    /** Clear, then the merged rows of the keys (key texts that are not keys
        are left out; also spelled ReadFromDatabase). A preset whose type, subtype, instrument, designer or
        pack row is missing is not read. */
    void LoadFromDatabase(const std::vector<std::string>& presetKeys, PresetBrowserModel& model);
    /** Merges one row of the load statement (NULL reads as ""). */
    void MergeRow(int columnCount, char** columnTexts);

private:
    std::string& FieldText(Field field);

    std::uint16_t mergedFields = 0; // bit i: field i took its first value
};

} // namespace Corvane::JuceCorvaneLib
