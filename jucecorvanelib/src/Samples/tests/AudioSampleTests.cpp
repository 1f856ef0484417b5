#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using AudioSample = ISamplesManager::AudioSample;

// The archive header every reference starts with, written out byte by byte.
std::string Header()
{
    std::string bytes = {'\x01', '\x16'};
    bytes += "serialization::archive";
    bytes += {'\x01', '\x0a', '\x00', '\x00', '\x00'};
    return bytes;
}

TEST(AudioSampleSerialisation, EmptyReferenceMatchesTheHandWrittenLayout)
{
    std::string expected = Header();
    expected.append(256, '\0');
    expected += {'\x00', '\xff', '\x01', '\xff', '\x01'};
    ASSERT_EQ(expected.size(), 29u + 256u + 5u);

    EXPECT_EQ(ISamplesManager::SerializeAudioSample(AudioSample("", -1)), expected);
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(AudioSample()), expected);
}

TEST(AudioSampleSerialisation, PathLengthAndValuesArePortableIntegers)
{
    const AudioSample sample("Bass/Kick.wav", 0);
    std::string expected = Header();
    std::string path = "Bass/Kick.wav";
    path.resize(256, '\0');
    expected += path;
    expected += {'\x01', '\x0d', '\x00', '\xff', '\x01'};
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(sample), expected);

    AudioSample wide;
    wide.status = 300;         // two magnitude bytes
    wide.folderIndex = -65536; // three magnitude bytes, negative count
    const std::string bytes = ISamplesManager::SerializeAudioSample(wide);
    EXPECT_EQ(bytes.substr(29 + 256), std::string({'\x00', '\x02', '\x2c', '\x01', '\xfd', '\x00', '\x00', '\x01'}));
}

TEST(AudioSampleSerialisation, PathKeepsAtMost255Characters)
{
    const AudioSample sample(std::string(300, 'a'), 0);
    EXPECT_EQ(sample.pathLength, 255u);
    EXPECT_EQ(sample.path[254], 'a');
    EXPECT_EQ(sample.path[255], '\0');
    // 255 needs one magnitude byte.
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(sample).substr(29 + 256, 2), std::string({'\x01', '\xff'}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
