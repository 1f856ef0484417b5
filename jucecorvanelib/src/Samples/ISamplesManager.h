#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** Base of the samples managers. For now it carries the sample reference and
    its byte-string form, which the content reader writes as the default value
    of audio-sample parameters and the samples manager stores as their value. */
class ISamplesManager
{
public:
    /** A sample reference: a plain record of fixed size. */
    struct AudioSample
    {
        static constexpr std::size_t kPathBytes = 256;

        /** The empty reference: no path, status and folder index −1. */
        AudioSample() = default;
        /** A reference to the path with that status; folder index −1. */
        AudioSample(std::string_view text, std::int32_t sampleStatus);

        /** Clears the path field and keeps at most 255 characters of the text
            (up to a zero byte), zero-terminated; pathLength is their count. */
        void SetPath(std::string_view text);

        char path[kPathBytes] = {};
        std::uint64_t pathLength = 0;
        /** 0 when set from a path, −1 when empty. */
        std::int32_t status = -1;
        /** The indexed folder the path is relative to; −1 when used unchanged. */
        std::int32_t folderIndex = -1;
    };

    virtual ~ISamplesManager() = default;

    /** The reference as a portable binary archive: the archive header, the 256
        path bytes, then the length, the status and the folder index as
        portable integers (a count byte, then the magnitude's bytes, least
        significant first; a negative count for a negative value). */
    static std::string SerializeAudioSample(const AudioSample& sample);
};

} // namespace Corvane::JuceCorvaneLib
