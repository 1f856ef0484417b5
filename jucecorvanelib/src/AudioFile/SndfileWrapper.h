#pragma once

#include "jucecorvanelib/src/AudioFile/SoundFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane
{

/** Reads sample files through libsndfile. Every user owns its SoundFile and
    uses it on one thread; nothing here writes a file. */
class SndfileWrapper
{
public:
    /** Closes the file first. An empty path returns true with no file open
        and info left as it was; otherwise info is zeroed and the UTF-8 path
        opened read-only. */
    static bool Open(SoundFile& file, const std::string& path);
    /** Closes an open file; the handle is null afterwards. */
    static void Close(SoundFile& file);
    /** The library's text for the last error that belongs to no open file
        (a failed open); owned by the library. */
    static const char* LastError();
    /** Interleaved frames × channels floats into buffer; the frames read. */
    static std::int64_t ReadFrames(SoundFile& file, float* buffer, std::int64_t frames);
    /** The whole file, or its first milliseconds up to the limit (0: no
        limit), as one (mono) or two (stereo) vectors; false on a short read
        or another channel count (nothing read then). */
    static bool ReadAll(SoundFile& file, std::vector<float>& left, std::vector<float>& right,
                        std::uint64_t millisecondLimit);
};

} // namespace Corvane
