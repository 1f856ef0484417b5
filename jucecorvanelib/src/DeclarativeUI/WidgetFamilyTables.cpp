/*
 * Holds the constant tables in file-local objects and hands them out by reference or pointer, so
 * nothing is copied and results stay valid while the program runs. The scales are written as rows
 * and turned into a hash map once, during static initialisation. The accessors must therefore not
 * be called from another file's static initialisers, as the order between files is not fixed.
 */
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"

#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
namespace
{
using Row = std::pair<const char*, ScaleRecord>;

// Bit 0 is the lowest bit. Major's 0xAB5 is 1010 1011 0101 in binary, which sets bits 0, 2, 4, 5,
// 7, 9 and 11; the semitones outside it weigh 1. A mask does not identify a scale: Phrygian, Acid
// Trap Style and All About The Bass share 0x5AB and differ only in weights.
const Row kScaleRows[] = {
    {"Chromatic", {0xFFF, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}}},
    {"Major", {0xAB5, {6, 1, 3, 1, 4, 2, 1, 4, 1, 2, 1, 3}}},
    {"Natural Minor", {0x5AD, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 3, 1}}},
    {"Harmonic Minor", {0x9AD, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 1, 3}}},
    {"Melodic Minor", {0xAAD, {6, 1, 2, 4, 1, 2, 1, 4, 1, 3, 1, 3}}},
    {"Lydian", {0xAD5, {6, 1, 2, 1, 4, 1, 4, 4, 1, 2, 1, 2}}},
    {"Mixolydian", {0x6B5, {6, 1, 2, 1, 4, 3, 1, 4, 1, 2, 4, 1}}},
    {"Dorian", {0x6AD, {6, 1, 2, 4, 1, 2, 1, 4, 1, 4, 3, 1}}},
    {"Phrygian", {0x5AB, {6, 4, 1, 4, 1, 2, 1, 4, 2, 1, 3, 1}}},
    {"Locrian", {0x56B, {6, 4, 1, 4, 1, 2, 4, 1, 2, 1, 3, 1}}},
    {"Major Pentatonic", {0x295, {6, 1, 4, 1, 5, 1, 1, 5, 1, 4, 1, 1}}},
    {"Minor Pentatonic", {0x4A9, {6, 1, 1, 5, 1, 4, 1, 5, 1, 1, 4, 1}}},
    {"Blues", {0x4E9, {6, 1, 1, 5, 1, 4, 3, 5, 1, 1, 4, 3}}},
    {"Fifth", {0x081, {6, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 1}}},
    {"Acid Trap Style", {0x5AB, {6, 5, 1, 4, 1, 2, 1, 5, 2, 1, 4, 1}}},
    {"Pentacidic", {0x4A3, {6, 5, 1, 1, 1, 3, 1, 5, 1, 1, 5, 1}}},
    {"All About The Bass", {0x5AB, {6, 3, 1, 3, 1, 2, 1, 3, 2, 1, 3, 1}}},
    {"Fifth Cruiser", {0x5A9, {6, 1, 1, 2, 1, 4, 1, 5, 4, 1, 4, 1}}},
    {"Acid Dreams", {0x6CD, {6, 1, 2, 2, 1, 1, 2, 3, 1, 2, 5, 1}}},
    {"Wonky Acid", {0x209, {6, 1, 1, 5, 1, 1, 1, 1, 1, 5, 1, 1}}},
    {"Diminished", {0x249, {6, 1, 1, 4, 1, 1, 4, 1, 1, 4, 1, 1}}},
    {"Desert", {0x4B3, {6, 4, 1, 1, 5, 4, 1, 2, 1, 1, 4, 1}}},
    {"Maj/Min", {0x499, {6, 1, 1, 5, 4, 1, 1, 3, 1, 1, 4, 1}}},
    {"BlueAcid", {0x6BD, {6, 1, 2, 3, 3, 2, 1, 4, 1, 3, 4, 1}}},
    {"Asian Penta", {0x295, {6, 1, 6, 1, 5, 1, 1, 5, 1, 5, 1, 1}}},
    {"Contrasting Minor", {0x5AD, {6, 1, 2, 5, 1, 2, 1, 5, 2, 1, 3, 1}}},
    {"Oriental", {0x6CD, {6, 1, 4, 2, 1, 1, 2, 4, 1, 4, 2, 1}}},
    {"Japanese Thriller", {0x18D, {6, 1, 4, 3, 1, 1, 1, 4, 3, 1, 1, 1}}},
    {"Swinggity", {0x4E9, {6, 1, 1, 5, 1, 4, 5, 4, 1, 1, 2, 1}}},
};

// Must stay below kScaleRows, since objects in one file are initialised from top to bottom.
const std::unordered_map<std::string, ScaleRecord> kScales = [] {
    std::unordered_map<std::string, ScaleRecord> table;
    // emplace keeps the first entry of a name, so a second row with the same name would be dropped
    // without an error.
    for (const Row& row : kScaleRows)
        table.emplace(row.first, row.second);
    return table;
}();

// The index is the number of semitones above C, with sharps only: 3 gives "D#", never "Eb".
const std::array<std::string, 12> kNoteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

const std::vector<std::string> kFunctionEditorTitles = {"horizontal-grid",
                                                        "vertical-grid",
                                                        "snap-to-grid",
                                                        "sustain-point",
                                                        "loopstart-point",
                                                        "tension-mode",
                                                        "feedback-phase",
                                                        "feedback-next-segment-index",
                                                        "feedback-phase-additional",
                                                        "feedback-next-segment-index-additional",
                                                        "bipolar",
                                                        "draw-mode",
                                                        "current-preset-path"};

// Copies the list above, so it must be defined after it. Appending keeps the shared titles at the
// same indexes in both lists, and "function-data" lands at 13.
const std::vector<std::string> kFunctionDataEditorTitles = [] {
    std::vector<std::string> titles = kFunctionEditorTitles;
    titles.emplace_back("function-data");
    return titles;
}();

// Positions differ between the two roll lists: "TrackLength" is at 3 here and at 2 in the velocity
// roll's.
const std::vector<std::string> kFreeZerodRollTitles = {"IsRunning", "CurentPosition", "Data",
                                                       "TrackLength", "Scale", "ScaleMode"};
const std::vector<std::string> kFreeVelocityRollTitles = {"IsRunning", "CurentPosition", "TrackLength"};
} // namespace

// Iterating the map does not follow the order in which the rows are written.
const std::unordered_map<std::string, ScaleRecord>& WidgetFamilyTables::GetScales()
{
    return kScales;
}

// The pointer refers into the constant map, so callers neither free it nor need to copy the
// record.
const ScaleRecord* WidgetFamilyTables::FindScale(const std::string& name)
{
    const auto found = kScales.find(name);
    return found == kScales.end() ? nullptr : &found->second;
}

const std::array<std::string, 12>& WidgetFamilyTables::GetNoteNames()
{
    return kNoteNames;
}

const std::vector<std::string>& WidgetFamilyTables::GetFunctionEditorTitles()
{
    return kFunctionEditorTitles;
}

const std::vector<std::string>& WidgetFamilyTables::GetFunctionDataEditorTitles()
{
    return kFunctionDataEditorTitles;
}

const std::vector<std::string>& WidgetFamilyTables::GetFreeZerodRollTitles()
{
    return kFreeZerodRollTitles;
}

const std::vector<std::string>& WidgetFamilyTables::GetFreeVelocityRollTitles()
{
    return kFreeVelocityRollTitles;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
