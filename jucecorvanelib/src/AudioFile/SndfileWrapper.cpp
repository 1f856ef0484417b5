/*
 * Opens, reads and closes sample files through libsndfile, working on a SoundFile that the caller
 * owns. Open closes what was open before, so a SoundFile holds one handle at most. ReadAll takes
 * its sizes from the info that Open filled and pulls frames through ReadFrames from the current
 * read position, so a second full read needs a new Open.
 */
#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <array>

namespace Corvane
{

namespace
{
constexpr const char* kCategory = "audio_engine";
constexpr std::int64_t kStereoBlockFrames = 512;
} // namespace

bool SndfileWrapper::Open(SoundFile& file, const std::string& path)
{
    Close(file);
    if (path.empty())
        return true;
    // sf_open expects a zeroed format when reading, so the record of the previous file must not be
    // passed in.
    file.info = SF_INFO{};
    file.handle = sf_open(path.c_str(), SFM_READ, &file.info);
    if (file.handle == nullptr)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "libsndfile error: ", LastError());
        return false;
    }
    CLOG(kCategory, CLog::kNotice, "libsndfile: Opened sample file ", path);
    return true;
}

void SndfileWrapper::Close(SoundFile& file)
{
    if (file.handle != nullptr && sf_close(file.handle) != 0)
        CLOG(kCategory, CLog::kError, "libsndfile: error while closing sample file");
    // Cleared even when sf_close reports an error, so the same handle is not closed twice.
    file.handle = nullptr;
}

const char* SndfileWrapper::LastError()
{
    return sf_strerror(nullptr);
}

std::int64_t SndfileWrapper::ReadFrames(SoundFile& file, float* buffer, std::int64_t frames)
{
    return sf_readf_float(file.handle, buffer, frames);
}

bool SndfileWrapper::ReadAll(SoundFile& file, std::vector<float>& left, std::vector<float>& right,
                             std::uint64_t millisecondLimit)
{
    // A negative count becomes 0 here; converted directly to unsigned it would be a huge size.
    const auto frames = static_cast<std::uint64_t>(std::max<sf_count_t>(file.info.frames, 0));
    std::uint64_t limit = frames;
    if (millisecondLimit != 0)
        limit = std::min(frames,
                         millisecondLimit * static_cast<std::uint64_t>(std::max(file.info.samplerate, 0)) / 1000);

    if (file.info.channels == 1)
    {
        left.resize(limit);
        return ReadFrames(file, left.data(), static_cast<std::int64_t>(left.size())) ==
               static_cast<std::int64_t>(left.size());
    }
    if (file.info.channels != 2)
        return false;

    left.resize(limit);
    right.resize(limit);
    std::array<float, 2 * kStereoBlockFrames> buffer{};
    std::uint64_t position = 0;
    while (position < limit)
    {
        // A limit of 1500 frames is read as 512, 512 and 476.
        const auto wanted = std::min<std::uint64_t>(kStereoBlockFrames, limit - position);
        const std::int64_t read = ReadFrames(file, buffer.data(), static_cast<std::int64_t>(wanted));
        // Without this stop, a file shorter than its header says would keep the loop running for
        // ever.
        if (read <= 0)
            break;
        for (std::int64_t i = 0; i < read; ++i)
        {
            left[position + static_cast<std::uint64_t>(i)] = buffer[static_cast<std::size_t>(2 * i)];
            // Written after the left sample, so a caller who passes one vector for both keeps the
            // right channel.
            right[position + static_cast<std::uint64_t>(i)] = buffer[static_cast<std::size_t>(2 * i + 1)];
        }
        position += static_cast<std::uint64_t>(read);
    }
    return position == left.size();
}

} // namespace Corvane
