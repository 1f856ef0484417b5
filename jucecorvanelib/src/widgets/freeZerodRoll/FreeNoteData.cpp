/*
 * Converts a note list to and from a fixed byte block. Write and Read share one layout, a count
 * followed by equal records, and go through the same small integer and float helpers, so a change
 * to one side needs the same change on the other. Read treats the block as untrusted input and
 * repairs or drops what is out of range.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteData.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Shifting byte by byte fixes the order whatever the host's own: 1024 is stored as 0, 4, 0, 0.
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<std::uint8_t>(v >> (8 * b));
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b)
        v |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    return v;
}

// Copies the bit pattern with memcpy, since reading a float through an integer pointer is
// undefined behaviour.
void PutFloat(std::uint8_t* p, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(p, bits);
}

float GetFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = GetU32(p);
    float f = 0.f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

void FreeNoteData::Write(const FreeNoteList& list)
{
    const auto count = std::min<std::size_t>(list.count, FreeNoteList::kCapacity);
    PutU32(mBytes.data(), static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
    {
        const FreeNote& note = list[i];
        // Records start after the 4-byte count, so note 2 begins at byte 28.
        std::uint8_t* p = mBytes.data() + 4 + kRecordSize * i;
        PutFloat(p, note.start);
        PutFloat(p + 4, note.length);
        p[8] = note.pitch;
        p[9] = note.velocity;
        p[10] = note.channel;
        p[11] = note.flags;
    }
}

bool FreeNoteData::Read(const void* data, std::size_t size, FreeNoteList& list)
{
    if (data == nullptr)
    {
        CLOG("gui", CLog::kWarning, "Free zerod roll: no notes block to read");
        return false;
    }
    if (size != kSize)
    {
        CLOG("gui", CLog::kWarning, "Free zerod roll: notes block of ", size, " bytes ignored, expected ", kSize);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto count = std::min<std::size_t>(GetU32(bytes), FreeNoteList::kCapacity);
    // Emptied only once the size has passed, so a refused block can't wipe the caller's notes.
    list.count = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* p = bytes + 4 + kRecordSize * i;
        FreeNote note;
        note.start = GetFloat(p);
        note.length = GetFloat(p + 4);
        // A dropped record leaves no gap: list.count advances only for notes that are kept.
        if (!std::isfinite(note.start) || !std::isfinite(note.length) || note.start < 0.f)
            continue;
        note.pitch = std::min<std::uint8_t>(p[8], 128);
        note.velocity = std::clamp<std::uint8_t>(p[9], 1, 127);
        note.channel = p[10];
        note.flags = p[11];
        // The record has no field for the chosen pitch, so it doesn't survive a round trip when it
        // differs from the sounding one.
        note.chosenPitch = note.pitch;
        list.notes[list.count++] = note;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
