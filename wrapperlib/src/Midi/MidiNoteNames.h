#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

// The text name of every MIDI note: the pitch class in sharps ("C", "C#" ...
// "B") followed by the octave, note 60 being "C3" (0 "C-2", 127 "G8"). One
// process-wide table, built once and never changed.

/** The name of a note 0-127; "" beyond. */
const std::string& GetMidiNoteName(std::int32_t note);
/** The note whose name is exactly the text (sharps, upper case); absent for
    any other text. */
std::optional<std::int32_t> FindMidiNoteByName(std::string_view name);

} // namespace Corvane::WrapperLib
