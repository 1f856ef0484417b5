/*
 * Builds one record out of the database rows of one or several presets. LoadFromDatabase clears
 * the record and runs a joined query; the row callback hands each row to MergeRow, which collects
 * the key and passes thirteen columns to MergeField. There two bit masks, indexed by field number,
 * tell a first value from a repeated or a conflicting one. The clear has to come first, or values
 * left from an earlier load would count as conflicts.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Returning 0 tells SQLite to go on with the next row; another value would abort the query.
int MergeRowCallback(void* data, int columnCount, char** columnTexts, char**)
{
    static_cast<PresetInfo*>(data)->MergeRow(columnCount, columnTexts);
    return 0;
}

// MergeRow relies on this column order: 0 is the key, 1 to 13 follow kRowFields and 14 is the
// factory flag. The text ends in an open bracket that LoadFromDatabase closes after the key list.
const char* const kLoadStatement =
    "SELECT pi.key_id AS pID, pi.comment, pi.name AS pName, pack AS pack_id, i.key_id AS iName, sd.name AS sdName, "
    "COALESCE(a.name, '') AS artist, pi.type_v2 AS type_id, t.name AS typeName, p.name AS pkName, "
    "pi.favorite AS pFav, pi.file_path AS pPath, pi.subtype_v2 AS subtype_id, st.name AS subtype_name, p.factory "
    "FROM Preset_Id pi INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 "
    "INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
    "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer LEFT JOIN Artists a ON a.key_id = pi.artist "
    "INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id IN (";

/** Columns 1 to 13 of the load statement, in order. */
constexpr PresetInfo::Field kRowFields[] = {
    PresetInfo::kComment,  PresetInfo::kName,      PresetInfo::kPackKey,    PresetInfo::kInstrumentKey,
    PresetInfo::kSoundDesigner, PresetInfo::kArtist, PresetInfo::kTypeKey,  PresetInfo::kTypeName,
    PresetInfo::kPackName, PresetInfo::kFavourite, PresetInfo::kFilePath,   PresetInfo::kSubtypeKey,
    PresetInfo::kSubtypeName};
} // namespace

PresetInfo::PresetInfo(const std::string& key, PresetBrowserModel& model)
{
    LoadFromDatabase({key}, model);
}

std::string& PresetInfo::FieldText(Field field)
{
    switch (field)
    {
    case kName:
        return name;
    case kTypeKey:
        return typeKey;
    case kTypeName:
        return typeName;
    case kSubtypeKey:
        return subtypeKey;
    case kSubtypeName:
        return subtypeName;
    case kPackKey:
        return packKey;
    case kPackName:
        return packName;
    case kSoundDesigner:
        return soundDesigner;
    case kArtist:
        return artist;
    case kInstrumentKey:
        return instrumentKey;
    case kFavourite:
        return favourite;
    case kFilePath:
        return filePath;
    case kComment:
    case kFieldCount:
        break;
    }
    return comment;
}

void PresetInfo::Clear()
{
    name.clear();
    keys.clear();
    characteristics.clear();
    for (int field = 0; field < kFieldCount; ++field)
        FieldText(static_cast<Field>(field)).clear();
    factory = false;
    hidden = false;
    mixedMarks = 0;
    mergedFields = 0;
}

void PresetInfo::MergeField(Field field, const std::string& value)
{
    if (field < 0 || field >= kFieldCount)
        return;
    const auto bit = static_cast<std::uint16_t>(1u << field);
    std::string& text = FieldText(field);
    if ((mixedMarks & bit) != 0)
        return;
    // The separate mask is needed because an empty first value looks like an unfilled field: ""
    // followed by "X" must end as mixed, not as "X".
    if ((mergedFields & bit) == 0)
    {
        text = value;
        mergedFields |= bit;
        return;
    }
    // A saved edit leaves only mixed fields untouched: a field filled from
    // one preset must not pass for the value of another that had none.
    if (text != value)
    {
        // With the values "A", "B", "A", the first fills the text, the second empties it and sets
        // the mixed bit, and the third returns early above.
        text.clear();
        mixedMarks |= bit;
    }
}

void PresetInfo::MergeRow(int columnCount, char** columnTexts)
{
    const auto column = [&](int index) {
        return std::string(index < columnCount && columnTexts[index] != nullptr ? columnTexts[index] : "");
    };
    keys.push_back(column(0));
    for (int index = 1; index <= 13; ++index)
        MergeField(kRowFields[index - 1], column(index));
    if (column(14) == "1")
        factory = true;
}

void PresetInfo::LoadFromDatabase(const std::vector<std::string>& presetKeys, PresetBrowserModel& model)
{
    Clear();
    const std::string list = JoinKeyTexts(presetKeys);
    if (list.empty())
        return;
    model.GetDatabase().execute(kLoadStatement + list + ")", MergeRowCallback, this);
    if (!filePath.empty())
        filePath = model.KeepInsidePresetsFolder(filePath);
}

} // namespace Corvane::JuceCorvaneLib
