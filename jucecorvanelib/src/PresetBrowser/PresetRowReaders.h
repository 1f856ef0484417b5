#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

struct sqlite3_stmt;

namespace Corvane::JuceCorvaneLib
{

/** Row readers of the preset queries, in the callback form of
    Database::execute. NULL reads as "" or 0; decimal columns without digits
    read 0; flag columns are true only for the text "1". */

/** data: PresetBrowserModel. Appends one entry to its results per row of the
    list query (26 to 29 columns); rows of another width are ignored. */
int PresetListRowCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** data: std::vector<PresetDataId>. Appends one identity per row of
    PresetIdSelect. */
int PresetIdRowCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** The typed form of PresetIdRowCallback (Database::ExecuteTyped): the same
    identities, with integer columns read without their text. */
int PresetIdStatementRowCallback(void* data, sqlite3_stmt* row);

/** Fills the identity from the columns of a PresetIdSelect row that exist. */
void ReadPresetIdRow(PresetDataId& id, int columnCount, char** columnTexts);

} // namespace Corvane::JuceCorvaneLib
