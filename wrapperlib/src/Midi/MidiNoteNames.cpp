/*
 * Converts between note numbers and names through one table of 128 strings, built on first use and
 * read in both directions.
 */
#include "wrapperlib/src/Midi/MidiNoteNames.h"

#include <array>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::int32_t kNoteCount = 128;

const std::array<std::string, kNoteCount>& NoteNames()
{
    static const std::array<std::string, kNoteCount> names = [] {
        static constexpr const char* kPitchClasses[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B"};
        std::array<std::string, kNoteCount> table;
        // Integer division gives the octave: for note 61, 61 % 12 = 1 picks "C#" and 61 / 12 - 2 =
        // 3, so the name is "C#3".
        for (std::int32_t note = 0; note < kNoteCount; ++note)
            table[static_cast<std::size_t>(note)] = kPitchClasses[note % 12] + std::to_string(note / 12 - 2);
        return table;
    }();
    return names;
}
} // namespace

const std::string& GetMidiNoteName(std::int32_t note)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return note >= 0 && note < kNoteCount ? NoteNames()[static_cast<std::size_t>(note)] : kNone;
}

std::optional<std::int32_t> FindMidiNoteByName(std::string_view name)
{
    const auto& names = NoteNames();
    for (std::int32_t note = 0; note < kNoteCount; ++note)
        if (names[static_cast<std::size_t>(note)] == name)
            return note;
    return std::nullopt;
}

} // namespace Corvane::WrapperLib
