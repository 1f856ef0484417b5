// The plug-in state in the data area of the bridge's chunk: a 32-bit
// little-endian length L, then the L bytes the edit controller saved. The
// chunk holds 56 bytes of header before the data area, so its size is L + 60.

#include "hostbridge/src/vst3/CFakeHostVST3.h"

#include "basictools/log/CLog.h"

#include <public.sdk/source/common/memorystream.h>

#include <cstring>
#include <limits>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr const char* kFakeHost = "fakehost";
/** Chunk size = state length + this (56 header bytes and the 4-byte length). */
constexpr std::int64_t kChunkOverhead = 60;

void WriteLength(std::uint8_t* data, std::int32_t length)
{
    const auto value = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::int32_t ReadLength(const std::uint8_t* data)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}
} // namespace

void CFakeHostVST3::GetState(std::int32_t& ioChunkSize, void* data)
{
    IEditController* controller = Controller();
    if (controller == nullptr)
    {
        ioChunkSize = static_cast<std::int32_t>(kChunkOverhead);
        return;
    }
    try
    {
        CLOG(kFakeHost, CLog::kDebug, "GetState ", CLog::Var("outpData", data));
        auto stream = owned(new MemoryStream);
        if (controller->getState(stream) != kResultOk)
            CLOG(kFakeHost, CLog::kWarning, "GetState: the plug-in reported a failure while saving");
        const std::int64_t length = stream->getSize();
        if (length < 0 || length > std::numeric_limits<std::int32_t>::max() - kChunkOverhead)
        {
            CLOG(kFakeHost, CLog::kError, "GetState: state of ", length, " bytes is too large for a chunk");
            return;
        }
        const std::int64_t chunkSize = length + kChunkOverhead;
        if (data != nullptr)
        {
            if (chunkSize > ioChunkSize)
            {
                CLOG(kFakeHost, CLog::kError, "GetState: state of ", length, " bytes does not fit ", ioChunkSize);
                ioChunkSize = static_cast<std::int32_t>(chunkSize);
                return;
            }
            auto* bytes = static_cast<std::uint8_t*>(data);
            WriteLength(bytes, static_cast<std::int32_t>(length));
            if (length > 0)
                std::memcpy(bytes + 4, stream->getData(), static_cast<std::size_t>(length));
        }
        ioChunkSize = static_cast<std::int32_t>(chunkSize);
        CLOG(kFakeHost, CLog::kDebug, "GetState ", CLog::Var("controller_size", length));
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "GetState failed: ", e.what());
    }
}

void CFakeHostVST3::SetState(std::uint32_t chunkSize, const void* data)
{
    IEditController* controller = Controller();
    if (controller == nullptr)
        return;
    try
    {
        CLOG(kFakeHost, CLog::kDebug, "SetState ", CLog::Var("inSize", chunkSize), CLog::Var("inpData", data));
        // A chunk too small for the length field implies a negative length.
        const std::int64_t available = static_cast<std::int64_t>(chunkSize) - kChunkOverhead;
        const std::int64_t length =
            available >= 0 && data != nullptr ? ReadLength(static_cast<const std::uint8_t*>(data)) : available;
        if (available < 0 || data == nullptr || length < 0 || length > available)
        {
            CLOG(kFakeHost, CLog::kError, "SetState: refused a state of ", length, " bytes in a chunk of ", chunkSize,
                 " bytes");
            return;
        }
        mLoader->SetStateRestored();
        auto stream = owned(new MemoryStream);
        stream->setSize(length);
        if (length > 0)
            std::memcpy(stream->getData(), static_cast<const std::uint8_t*>(data) + 4, static_cast<std::size_t>(length));
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        if (controller->setState(stream) != kResultOk)
            CLOG(kFakeHost, CLog::kError, "SetState: the plug-in refused the state of ", length, " bytes");
        CLOG(kFakeHost, CLog::kDebug, "SetState ", CLog::Var("controller_size", length));
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "SetState failed: ", e.what());
    }
}

} // namespace Corvane::HostBridge
