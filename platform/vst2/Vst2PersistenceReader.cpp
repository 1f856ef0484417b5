/*
 * Unwraps a chunk from the nested headers in front of it: the wrapper header, the 'CcnK' record's
 * size and kind, the rest of the bank or program header, then the chunk's length and bytes. Reader
 * counts down the bytes left in the stream, so a step that would pass the end fails, and any
 * failure ends the whole read with nullopt.
 */
#include "platform/vst2/Vst2PersistenceReader.h"

#include <array>
#include <cstdint>

namespace Corvane::Vst2
{

namespace
{
// The array of 5 is four characters and the terminator, so a literal of another length does not
// compile. The casts through uint8_t keep a negative char from spreading its sign over the higher
// bytes.
constexpr std::uint32_t FourCc(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

constexpr std::uint32_t kWrapperMagic = FourCc("VstW");
constexpr std::uint32_t kChunkMagic = FourCc("CcnK");
constexpr std::uint32_t kBankChunk = FourCc("FBCh");
constexpr std::uint32_t kProgramChunk = FourCc("FPCh");
constexpr std::uint32_t kBankValues = FourCc("FxBk");
constexpr std::uint32_t kProgramValues = FourCc("FxCk");
/** version, fxID, fxVersion, numPrograms and 128 reserved bytes. */
constexpr std::int64_t kBankHeaderRest = 4 * 4 + 128;
/** version, fxID, fxVersion, numParams and the 28-byte program name. */
constexpr std::int64_t kProgramHeaderRest = 4 * 4 + 28;
constexpr std::uint32_t kMaxWrapperHeader = 1024;

/** Big-endian reads bounded by the stream's end. */
class Reader
{
public:
    // Measures the bytes from the current position to the end, then seeks back. When the stream
    // cannot tell or seek, mRemaining stays 0 and every later read fails.
    explicit Reader(Steinberg::IBStream& stream) : mStream(stream)
    {
        Steinberg::int64 end = 0;
        if (mStream.tell(&mPosition) == Steinberg::kResultOk &&
            mStream.seek(0, Steinberg::IBStream::kIBSeekEnd, &end) == Steinberg::kResultOk &&
            mStream.seek(mPosition, Steinberg::IBStream::kIBSeekSet, nullptr) == Steinberg::kResultOk)
            mRemaining = end - mPosition;
    }

    std::optional<std::uint32_t> Read32()
    {
        std::array<std::uint8_t, 4> bytes{};
        if (!ReadBytes(bytes.data(), 4))
            return std::nullopt;
        return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
               std::uint32_t(bytes[3]);
    }

    bool Skip(std::int64_t count)
    {
        if (count < 0 || count > mRemaining)
            return false;
        if (mStream.seek(count, Steinberg::IBStream::kIBSeekCur, nullptr) != Steinberg::kResultOk)
            return false;
        mRemaining -= count;
        return true;
    }

    std::optional<std::string> ReadString(std::int64_t count)
    {
        // Tested before the string is allocated: a size field of 5000 with 200 bytes left is
        // refused without reserving memory for it.
        if (count < 0 || count > mRemaining)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(count), '\0');
        if (count > 0 && !ReadBytes(bytes.data(), count))
            return std::nullopt;
        return bytes;
    }

private:
    bool ReadBytes(void* into, std::int64_t count)
    {
        if (count > mRemaining)
            return false;
        Steinberg::int32 read = 0;
        if (mStream.read(into, static_cast<Steinberg::int32>(count), &read) != Steinberg::kResultOk || read != count)
            return false;
        mRemaining -= count;
        return true;
    }

    Steinberg::IBStream& mStream;
    Steinberg::int64 mPosition = 0;
    std::int64_t mRemaining = 0;
};
} // namespace

std::optional<Vst2PersistenceState> TryReadVst2PersistenceState(Steinberg::IBStream& stream)
{
    Reader reader(stream);
    // An absent optional compares unequal to any value, so a stream of under four bytes is refused
    // here too.
    if (reader.Read32() != kWrapperMagic)
        return std::nullopt;
    const auto headerSize = reader.Read32();
    if (!headerSize || *headerSize > kMaxWrapperHeader || !reader.Skip(*headerSize))
        return std::nullopt;
    // The record's size must be present, but its value is not used.
    if (reader.Read32() != kChunkMagic || !reader.Read32())
        return std::nullopt;
    const auto kind = reader.Read32();
    if (!kind)
        return std::nullopt;
    // Plain values carry no chunk, so this succeeds with an empty mChunk and leaves the rest
    // unread.
    if (*kind == kBankValues || *kind == kProgramValues)
        return Vst2PersistenceState{};
    if (*kind != kBankChunk && *kind != kProgramChunk)
        return std::nullopt;
    // The two kinds differ in what lies before the chunk size: 144 bytes for a bank, 44 for a
    // program.
    if (!reader.Skip(*kind == kBankChunk ? kBankHeaderRest : kProgramHeaderRest))
        return std::nullopt;
    const auto chunkSize = reader.Read32();
    if (!chunkSize)
        return std::nullopt;
    auto chunk = reader.ReadString(static_cast<std::int64_t>(*chunkSize));
    if (!chunk)
        return std::nullopt;
    return Vst2PersistenceState{std::move(*chunk)};
}

} // namespace Corvane::Vst2
