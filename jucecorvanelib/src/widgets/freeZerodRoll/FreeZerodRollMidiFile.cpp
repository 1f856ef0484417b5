/*
 * Turns a MIDI file on disk into notes timed in quarter-note beats, or into a sentence telling the
 * user why that failed. Read narrows things step by step: path, existence, opening, size limit,
 * then HasValidShape over the raw bytes, and after that the JUCE parser runs. Notes are gathered
 * in a local list that replaces the caller's at the very end, so each failure return leaves the
 * caller's list untouched.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollMidiFile.h"

#include "basictools/log/CLog.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

namespace Corvane::JuceCorvaneLib
{
namespace
{

std::uint32_t BigEndian32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::string Failure(const std::string& path, const char* reason)
{
    return "An error occured when trying to open the file " + path + ". " + reason;
}

constexpr const char* kMissing = "The file may be missing.";
constexpr const char* kCorrupted = "The file may be corrupted.";
constexpr const char* kNotMidi = "The file is not a valid MIDI file.";

} // namespace

bool FreeZerodRollMidiFile::HasValidShape(const unsigned char* bytes, std::size_t size)
{
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0)
        return false;
    const std::uint32_t headerLength = BigEndian32(bytes + 4);
    // At least 14 bytes are present here, so size - 8 cannot wrap. Passing this test also puts the
    // first track offset, 8 + headerLength, at or before the end.
    if (headerLength < 6 || headerLength > size - 8)
        return false;
    const unsigned tracks = (static_cast<unsigned>(bytes[10]) << 8) | bytes[11];
    // Read as a signed 16-bit value: bytes 01 E0 give 480 ticks per quarter note, while a set top
    // bit marks SMPTE timing and comes out negative.
    const auto division = static_cast<std::int16_t>((static_cast<unsigned>(bytes[12]) << 8) | bytes[13]);
    if (division <= 0)
        return false;
    std::size_t at = 8 + headerLength;
    for (unsigned t = 0; t < tracks; ++t)
    {
        // at stays at or below size throughout the loop, so these subtractions cannot wrap;
        // comparing length with what remains also avoids an overflowing at + length.
        if (size - at < 8)
            return false;
        const std::uint32_t length = BigEndian32(bytes + at + 4);
        at += 8;
        if (length > size - at)
            return false;
        at += length;
    }
    return at == size;
}

std::string FreeZerodRollMidiFile::Read(const std::string& path, int trackMaxLength, FreeNoteList& notes)
{
    try
    {
        // Only absolute paths in valid UTF-8 name a file here.
        if (path.empty() || !juce::CharPointer_UTF8::isValidString(path.data(), static_cast<int>(path.size())))
            return Failure(path, kMissing);
        const auto text = juce::String::fromUTF8(path.data(), static_cast<int>(path.size()));
        if (!juce::File::isAbsolutePath(text))
            return Failure(path, kMissing);
        const juce::File file(text);
        if (!file.existsAsFile())
            return Failure(path, kMissing);
        juce::FileInputStream stream(file);
        if (!stream.openedOk())
            return Failure(path, kCorrupted);
        if (stream.getTotalLength() > kMaxBytes)
            return Failure(path, kNotMidi);
        juce::MemoryBlock block;
        stream.readIntoMemoryBlock(block);
        const auto* bytes = static_cast<const unsigned char*>(block.getData());
        if (!HasValidShape(bytes, block.getSize()))
            return Failure(path, kNotMidi);

        // The stream reads from block without copying it, so block has to outlive the parse.
        juce::MemoryInputStream memory(block, false);
        juce::MidiFile midi;
        // A note-on left without its note-off contributes nothing.
        if (!midi.readFrom(memory, false))
            return Failure(path, kNotMidi);
        const double division = midi.getTimeFormat();

        FreeNoteList result;
        for (int t = 0; t < midi.getNumTracks(); ++t)
        {
            // Pairing modifies the sequence and getTrack gives const access, hence the copy.
            // updateMatchedPairs fills the noteOffObject links read below.
            juce::MidiMessageSequence track(*midi.getTrack(t));
            track.updateMatchedPairs();
            for (const auto* event : track)
            {
                const auto& message = event->message;
                if (!message.isNoteOn() || event->noteOffObject == nullptr || result.IsFull())
                    continue;
                // Timestamps are in ticks: 720 at a division of 480 is beat 1.5. HasValidShape has
                // already refused a zero or negative division.
                const double end = event->noteOffObject->message.getTimeStamp() / division;
                if (end >= trackMaxLength)
                    continue;
                const double start = message.getTimeStamp() / division;
                FreeNote note;
                note.start = static_cast<float>(start);
                note.length = static_cast<float>(end - start);
                note.pitch = static_cast<std::uint8_t>(message.getNoteNumber());
                note.chosenPitch = note.pitch;
                note.velocity = message.getVelocity();
                note.channel = static_cast<std::uint8_t>(message.getChannel());
                result.Append(note);
            }
        }
        notes = result;
        return {};
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Reading MIDI file failed: ", e.what());
        return Failure(path, kNotMidi);
    }
}

} // namespace Corvane::JuceCorvaneLib
