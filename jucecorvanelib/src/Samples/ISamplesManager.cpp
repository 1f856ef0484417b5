/*
 * Turns a sample reference into a byte string and back, and keeps the set of listeners that hear
 * of a manager's end. Writing appends a fixed header, the whole path buffer and three
 * variable-length integers; reading takes the same fields in the same order through a bounded
 * reader that throws ArchiveError. DeserializeAudioSample is where those throws end, as a log line
 * and a partly filled record. The writer and the reader have to change together, because no field
 * carries a name or tag.
 */
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Written by hand: Debian's Boost ships no portable binary archive, and these
// bytes must match what the samples manager and existing presets hold.
constexpr std::string_view kArchiveSignature = "serialization::archive";
// Serves as the version written and as the highest one accepted, so lower versions still read.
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
    // Negated as unsigned, because the smallest 64-bit value has no positive signed counterpart.
    // For -65536 the magnitude is 0x10000, giving the bytes fd 00 00 01 with a count of -3.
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

/** A byte string that does not read as an archive of a reference. */
class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/** Reads the archive's fields in order; every read is bounded by the text. */
class ArchiveReader
{
public:
    explicit ArchiveReader(std::string_view bytes) : mBytes(bytes) {}

    /** A count byte of at most maxBytes, then the magnitude's bytes. */
    std::int64_t ReadPortableInteger(int maxBytes)
    {
        // The sign sits in the count: 0xfd reads as -3, meaning three magnitude bytes of a
        // negative value.
        const auto count = static_cast<std::int8_t>(ReadByte());
        if (count == 0)
            return 0;
        const bool negative = count < 0;
        const int size = negative ? -count : count;
        // Checked before the magnitude is consumed; with at most 8 bytes the shifts below stay
        // under 64 bits.
        if (size > maxBytes)
            throw ArchiveError("requested integer size exceeds type size");
        std::uint64_t magnitude = 0;
        for (int i = 0; i < size; ++i)
        {
            const std::uint64_t byte = ReadByte();
            // The bytes 2c 01 give 0x012c = 300 in little-endian order; big-endian data holds the
            // same value as 01 2c.
            if (mBigEndian)
                magnitude = (magnitude << 8) | byte;
            else
                magnitude |= byte << (8 * i);
        }
        return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    }

    void ReadHeader()
    {
        const std::int64_t length = ReadPortableInteger(8);
        // substr shortens at the end of the text, so a cut signature compares unequal instead of
        // being read past the end.
        if (length != static_cast<std::int64_t>(kArchiveSignature.size()) ||
            mBytes.substr(mPosition, kArchiveSignature.size()) != kArchiveSignature)
            throw ArchiveError("invalid signature");
        mPosition += kArchiveSignature.size();
        if (ReadPortableInteger(2) > kArchiveLibraryVersion)
            throw ArchiveError("unsupported version");
        // Read after the length and the version, which are therefore taken as little-endian; the
        // setting holds for the integers that follow.
        mBigEndian = (ReadByte() & 0x40u) != 0;
    }

    unsigned char ReadByte()
    {
        if (mPosition >= mBytes.size())
            throw ArchiveError("input stream error");
        return static_cast<unsigned char>(mBytes[mPosition++]);
    }

private:
    std::string_view mBytes;
    std::size_t mPosition = 0;
    bool mBigEndian = false;
};

// Fills the caller's sample field by field, so a throw halfway leaves the earlier fields set and
// the later ones at their defaults.
void ReadAudioSample(std::string_view bytes, ISamplesManager::AudioSample& sample)
{
    ArchiveReader reader(bytes);
    reader.ReadHeader();
    // Both values are dropped, but they must be consumed for the path to start at the right byte.
    reader.ReadPortableInteger(8); // tracking flag
    reader.ReadPortableInteger(8); // class version
    for (char& c : sample.path)
        c = static_cast<char>(reader.ReadByte());
    sample.pathLength = static_cast<std::uint64_t>(reader.ReadPortableInteger(8));
    sample.status = static_cast<std::int32_t>(reader.ReadPortableInteger(4));
    sample.folderIndex = static_cast<std::int32_t>(reader.ReadPortableInteger(4));
}
} // namespace

ISamplesManager::~ISamplesManager()
{
    // A copy: a listener may take itself out while it is told.
    const std::set<IListener*> listeners = mListeners;
    // The derived part is already destroyed here, so a listener must not call the manager's pure
    // virtual operations; RemoveListener still works, as the set is alive until this body ends.
    for (IListener* listener : listeners)
        listener->OnSamplesManagerDeleted(*this);
}

void ISamplesManager::AddListener(IListener* listener)
{
    if (listener != nullptr)
        mListeners.insert(listener);
}

void ISamplesManager::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

ISamplesManager::AudioSample::AudioSample(std::string_view text, std::int32_t sampleStatus) : status(sampleStatus)
{
    SetPath(text);
}

void ISamplesManager::AudioSample::SetPath(std::string_view text)
{
    std::memset(path, 0, sizeof(path));
    // find gives npos without a zero byte, so the smallest of the three wins: 300 plain characters
    // give 255, which leaves the last byte as terminator.
    const std::size_t length = std::min({text.find('\0'), text.size(), kPathBytes - 1});
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length != 0)
        std::memcpy(path, text.data(), length);
    pathLength = length;
}

std::string ISamplesManager::AudioSample::GetPath() const
{
    // Goes by the buffer and not by pathLength; the bound matters because a path read from bytes
    // may fill all 256 without a zero.
    return std::string(path, ::strnlen(path, kPathBytes));
}

std::string ISamplesManager::SerializeAudioSample(const AudioSample& sample)
{
    std::string out;
    // Header, path, and three integers of at most 9 bytes each (a count and 8 magnitude bytes).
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

ISamplesManager::AudioSample ISamplesManager::DeserializeAudioSample(std::string_view bytes)
{
    AudioSample sample;
    // An archive starts with the nonzero count byte of the signature length, so a leading zero
    // cannot be the start of one.
    if (bytes.empty() || bytes.front() == '\0')
        return sample;
    try
    {
        // The sample lives outside the try block so that the fields read before a throw are still
        // returned.
        ReadAudioSample(bytes, sample);
    }
    catch (const ArchiveError& e)
    {
        CLOG("parameters", CLog::kError,
             "[AudioSample]: Unable to deserialize audio sample data, boost exception: ", e.what());
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "[AudioSample]: Unable to deserialize audio sample data with error : ",
             e.what());
    }
    catch (...)
    {
        CLOG("parameters", CLog::kError, "[AudioSample]: Unable to deserialize audio sample data");
    }
    return sample;
}

} // namespace Corvane::JuceCorvaneLib
