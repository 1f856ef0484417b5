/*
 * Pins the byte layout of serialized sample references, the way damaged bytes are read, and the
 * notice listeners get when a manager is destroyed. The expected bytes are spelled out by hand, so
 * a mistake made alike in the writer and the reader still shows. Offsets count from the 29-byte
 * header and the 256-byte path: 29 + 256 is where the three integers start. The listener test
 * needs a concrete manager, for which BareManager supplies stub operations.
 */
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using AudioSample = ISamplesManager::AudioSample;

// The archive header every reference starts with, written out byte by byte.
std::string Header()
{
    // One magnitude byte, 0x16 = 22, the length of the signature.
    std::string bytes = {'\x01', '\x16'};
    bytes += "serialization::archive";
    // Version 10 as a portable integer, then the flags, tracking and class version bytes, all
    // zero. A braced list keeps these zero bytes, where a plain string literal would end at the
    // first. Together with the 2 + 22 bytes before them they make 29.
    bytes += {'\x01', '\x0a', '\x00', '\x00', '\x00'};
    return bytes;
}

TEST(AudioSampleSerialisation, EmptyReferenceMatchesTheHandWrittenLayout)
{
    std::string expected = Header();
    expected.append(256, '\0');
    // Length 0 is a lone zero byte; the status and the folder index are both -1, each a count of
    // -1 (ff) and the magnitude 1.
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
    // The path has 13 characters (0d), the status 0 takes one byte, and the folder index is still
    // -1.
    expected += {'\x01', '\x0d', '\x00', '\xff', '\x01'};
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(sample), expected);

    AudioSample wide;
    wide.status = 300;         // two magnitude bytes
    wide.folderIndex = -65536; // three magnitude bytes, negative count
    const std::string bytes = ISamplesManager::SerializeAudioSample(wide);
    // Length 0, then 300 = 0x012c as 02 2c 01, then -65536 as fd 00 00 01: eight bytes after the
    // path.
    EXPECT_EQ(bytes.substr(29 + 256), std::string({'\x00', '\x02', '\x2c', '\x01', '\xfd', '\x00', '\x00', '\x01'}));
}

TEST(AudioSampleSerialisation, PathKeepsAtMost255Characters)
{
    const AudioSample sample(std::string(300, 'a'), 0);
    EXPECT_EQ(sample.pathLength, 255u);
    // The last kept character is at index 254, and index 255 holds the terminator.
    EXPECT_EQ(sample.path[254], 'a');
    EXPECT_EQ(sample.path[255], '\0');
    // 255 needs one magnitude byte.
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(sample).substr(29 + 256, 2), std::string({'\x01', '\xff'}));
}

TEST(AudioSampleSerialisation, ReferencesReadBackAsTheyWereWritten)
{
    AudioSample wide("Bass/Kick.wav", 0);
    wide.folderIndex = -65536;
    AudioSample full(std::string(300, 'x'), 300);
    full.folderIndex = 15;
    // Covers the defaults, a negative value of several bytes, and a path cut to 255 characters
    // with a two-byte status.
    for (const AudioSample& written : {AudioSample(), wide, full})
    {
        const AudioSample read = ISamplesManager::DeserializeAudioSample(ISamplesManager::SerializeAudioSample(written));
        EXPECT_EQ(read.GetPath(), written.GetPath());
        EXPECT_EQ(read.pathLength, written.pathLength);
        EXPECT_EQ(read.status, written.status);
        EXPECT_EQ(read.folderIndex, written.folderIndex);
    }

    // The flags byte may ask for big-endian magnitudes.
    std::string big = ISamplesManager::SerializeAudioSample(wide);
    // Byte 26 is the flags byte: 2 for the signature length, 22 for the signature and 2 for the
    // version come before it.
    big[26] = '\x40';
    // The length (01 0d) and the status (00) take three bytes, so the folder index starts at
    // offset 3 with its four bytes. The count stays first and the magnitude is reversed. The
    // length needs no change, as a single byte reads the same in both orders.
    big.replace(29 + 256 + 3, 4, std::string({'\xfd', '\x01', '\x00', '\x00'}));
    EXPECT_EQ(ISamplesManager::DeserializeAudioSample(big).folderIndex, -65536);
}

TEST(AudioSampleSerialisation, BytesThatDoNotReadGiveTheDefaultsForWhatIsMissing)
{
    const std::string good = ISamplesManager::SerializeAudioSample(AudioSample("Bass/Kick.wav", 0));
    const std::string failure = "[AudioSample]: Unable to deserialize audio sample data, boost exception: ";
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string logged; // "" for no line at all
        std::string path;
        std::int32_t status;
    };
    std::string signature = good;
    // Byte 5 lies inside the signature, which fills bytes 2 to 23.
    signature[5] = 'X';
    std::string version = good;
    // Byte 25 is the version's magnitude; 0x0b = 11 is one above the highest accepted.
    version[25] = '\x0b';
    std::string wideCount = good;
    // After the length's two bytes comes the status count. Five exceeds the four bytes a status
    // may have, so the reader stops there with the path already filled.
    wideCount[29 + 256 + 2] = '\x05'; // a status of five bytes
    // The cut case keeps 4 of the 256 path bytes and so reads "Bass". The status stays -1 in each
    // case because reading ends before a status is stored.
    const std::vector<Case> cases = {
        {"empty", "", "", "", -1},
        {"first byte zero", std::string("\0abc", 4), "", "", -1},
        {"signature", signature, failure + "invalid signature", "", -1},
        {"version", version, failure + "unsupported version", "", -1},
        {"cut inside the path", good.substr(0, 29 + 4), failure + "input stream error", "Bass", -1},
        {"status too wide", wideCount, failure + "requested integer size exceeds type size", "Bass/Kick.wav", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case and before the call, so the lines compared below belong to this
        // case alone.
        Corvane::Test::CapturingLogSink log;
        const AudioSample read = ISamplesManager::DeserializeAudioSample(c.bytes);
        EXPECT_EQ(read.GetPath(), c.path);
        EXPECT_EQ(read.status, c.status);
        // The folder index is the last field, so none of these cases gets as far as reading it.
        EXPECT_EQ(read.folderIndex, -1);
        if (c.logged.empty())
        {
            EXPECT_EQ(log.Count(), 0);
        }
        else
        {
            // Comparing the whole list also proves that one failure logs exactly one line.
            EXPECT_EQ(log.Messages(), std::vector<std::string>{c.logged});
            EXPECT_TRUE(log.Contains("| parameters |"));
        }
    }
}

/** A manager that resolves nothing: only the listener set is under test. */
class BareManager : public ISamplesManager
{
public:
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::uint32_t, bool) override { return 0; }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return {}; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

private:
    // The getters return references, so the empty vectors have to be members; a temporary would be
    // gone before the caller read it.
    std::vector<std::uint32_t> mIds;
    std::vector<std::string> mExtensions;
};

// Records each deletion notice in a vector shared by the listeners, so the test sees both the
// number of calls and their order. With removeFrom set, it also changes the manager's set while
// the notices are going out.
class DeletionListener : public ISamplesManager::IListener
{
public:
    DeletionListener(std::vector<const DeletionListener*>& told, ISamplesManager* removeFrom = nullptr)
        : mTold(told), mRemoveFrom(removeFrom)
    {
    }
    void OnSampleResolved(std::uint32_t, std::int32_t, const std::string&) override {}
    void OnSamplesManagerDeleted(ISamplesManager& manager) override
    {
        mTold.push_back(this);
        if (mRemoveFrom == &manager)
            manager.RemoveListener(this); // a listener forgetting the manager may take itself out
    }
    void SamplesManagerReplaced(ISamplesManager&) override {}

private:
    std::vector<const DeletionListener*>& mTold;
    ISamplesManager* mRemoveFrom;
};

TEST(SamplesManagerListeners, ADestroyedManagerTellsEachListenerOnceInAddressOrder)
{
    // Declared before the manager and the listeners, which keep or reach a reference to it, so it
    // outlives them.
    std::vector<const DeletionListener*> told;
    auto manager = std::make_unique<BareManager>();
    std::array<std::unique_ptr<DeletionListener>, 4> listeners;
    for (auto& listener : listeners)
        listener = std::make_unique<DeletionListener>(told, manager.get());
    // Added out of order, one twice; the fourth went away before the manager.
    for (const std::size_t i : {2u, 0u, 1u, 2u, 3u})
        manager->AddListener(listeners[i].get());
    // Required before the manager goes away for a listener that should not be told; its absence
    // from the result shows that the removal worked.
    manager->RemoveListener(listeners[3].get());
    // Destroyed explicitly while the listeners are still alive, since the destructor calls into
    // them.
    manager.reset();

    std::vector<const DeletionListener*> expected = {listeners[0].get(), listeners[1].get(), listeners[2].get()};
    // Separate allocations may lie at addresses in any order, so the expected order has to be
    // sorted and cannot be taken from the indices.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
