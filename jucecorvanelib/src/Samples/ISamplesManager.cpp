#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Written by hand: Debian's Boost ships no portable binary archive, and these
// bytes must match what the samples manager and existing presets hold.
constexpr std::string_view kArchiveSignature = "serialization::archive";
constexpr char kArchiveLibraryVersion = 10;

/** A count byte, then the magnitude's bytes, least significant first; the
    count is negative for a negative value and 0 alone stands for 0. */
void AppendPortableInteger(std::string& out, std::int64_t value)
{
    if (value == 0)
    {
        out.push_back('\0');
        return;
    }
    std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char bytes[8];
    int count = 0;
    while (magnitude != 0)
    {
        bytes[count++] = static_cast<char>(magnitude & 0xffu);
        magnitude >>= 8;
    }
    out.push_back(static_cast<char>(value < 0 ? -count : count));
    out.append(bytes, static_cast<std::size_t>(count));
}
} // namespace

ISamplesManager::AudioSample::AudioSample(std::string_view text, std::int32_t sampleStatus) : status(sampleStatus)
{
    SetPath(text);
}

void ISamplesManager::AudioSample::SetPath(std::string_view text)
{
    std::memset(path, 0, sizeof(path));
    const std::size_t length = std::min({text.find('\0'), text.size(), kPathBytes - 1});
    if (length != 0)
        std::memcpy(path, text.data(), length);
    pathLength = length;
}

std::string ISamplesManager::SerializeAudioSample(const AudioSample& sample)
{
    std::string out;
    out.reserve(29 + AudioSample::kPathBytes + 3 * 9);
    AppendPortableInteger(out, static_cast<std::int64_t>(kArchiveSignature.size()));
    out.append(kArchiveSignature);
    AppendPortableInteger(out, kArchiveLibraryVersion);
    out.push_back('\0');           // flags: little-endian data
    AppendPortableInteger(out, 0); // class not tracked
    AppendPortableInteger(out, 0); // class version 0
    out.append(sample.path, AudioSample::kPathBytes);
    AppendPortableInteger(out, static_cast<std::int64_t>(sample.pathLength));
    AppendPortableInteger(out, sample.status);
    AppendPortableInteger(out, sample.folderIndex);
    return out;
}

} // namespace Corvane::JuceCorvaneLib
