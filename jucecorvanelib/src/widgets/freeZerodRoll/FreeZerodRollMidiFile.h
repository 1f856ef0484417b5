#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteList.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Reads the paired notes of a Standard MIDI File into a note list, in
    beats of one quarter note. The file's shape is checked before the
    toolkit parses it; timing in SMPTE frames or a zero division is refused
    since it has no beat. Message thread or worker; nothing is thrown. */
class FreeZerodRollMidiFile
{
public:
    /** Files above this size are not read. */
    static constexpr long long kMaxBytes = 200LL * 1024 * 1024;

    /** Fills notes (at most the list's capacity, none ending at or past
        trackMaxLength) and returns an empty string, or returns the message
        for the user and leaves notes as they were. */
    static std::string Read(const std::string& path, int trackMaxLength, FreeNoteList& notes);

    /** Whether bytes form a Standard MIDI File with a beat-based division:
        the header, exactly the declared chunks, nothing after them. */
    static bool HasValidShape(const unsigned char* bytes, std::size_t size);
};

} // namespace Corvane::JuceCorvaneLib
