/*
 * Carries small byte messages out to an NKS host and answers the host's property requests. The
 * numbered senders all go through SendVendorMessage, which uses the VST3 link when there is one
 * and otherwise the VST2 callback, after asking that host whether it supports the vendor calls.
 * Requests coming in are split by HandleHostRequest into a kind and a property and passed to the
 * get, describe or set handler. Answers need no host link, so requests can be served before either
 * link is set.
 */
#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <cstring>
#include <iostream>

namespace Corvane
{

namespace
{
constexpr std::uint32_t kGet = 0x4E49;
constexpr std::uint32_t kDescribe = 0x4E69;
constexpr std::uint32_t kSet = 0x6E69;
constexpr const char* kVendorCallbacks = "NIMKPIVendorSpecificCallbacks";

template <typename Value>
int WriteValue(Value value, std::int64_t size, void* pointer)
{
    // The size of Value is compared as a signed number, so a negative size is refused too. A
    // larger buffer is accepted and only its first bytes are written.
    if (pointer == nullptr || size < static_cast<std::int64_t>(sizeof(Value)))
        return 0;
    // Copied bytewise because the host's pointer need not be aligned for Value.
    std::memcpy(pointer, &value, sizeof(Value));
    return 1;
}
} // namespace

bool NKSHostNotifier::SendMessage20(std::uint8_t a, std::uint8_t b)
{
    const std::uint8_t bytes[2] = {a, b};
    return SendVendorMessage(20, bytes, sizeof(bytes));
}

bool NKSHostNotifier::SendMessage19(std::uint8_t a, std::uint8_t b)
{
    const std::uint8_t bytes[2] = {a, b};
    return SendVendorMessage(19, bytes, sizeof(bytes));
}

bool NKSHostNotifier::SendMessage22(std::uint8_t a)
{
    return SendVendorMessage(22, &a, 1);
}

bool NKSHostNotifier::SendVendorMessage(std::uint32_t code, const void* data, std::uint64_t size)
{
    // The base leaves its low 16 bits clear for the code: 20 gives 0x4B490014.
    const auto index = static_cast<std::int32_t>(kMessageBase | code);
    // The VST3 answer is final: a refusal here is not tried again through VST2.
    if (mVst3Interface != nullptr)
        return mVst3Interface->vendorSpecific(index, static_cast<Steinberg::TPtrInt>(size), const_cast<void*>(data),
                                              0.0f) != 0;
    // Nothing is cached, so each VST2 message first costs a capability query to the host.
    if (mVst2HostCallback == nullptr || mVst2Effect == nullptr || !IsNKSHost())
        return false;
    return mVst2HostCallback(mVst2Effect, Vst2::audioMasterVendorSpecific, index,
                             static_cast<Vst2::VstIntPtr>(static_cast<std::int32_t>(size)), const_cast<void*>(data),
                             0.0f) == 1;
}

bool NKSHostNotifier::IsNKSHost() const
{
    if (mVst3Interface != nullptr)
        return true;
    if (mVst2Effect == nullptr || mVst2HostCallback == nullptr)
        return false;
    // Only a positive answer means yes; zero (don't know) and negative (no) both count as no.
    return mVst2HostCallback(mVst2Effect, Vst2::audioMasterCanDo, 0, 0, const_cast<char*>(kVendorCallbacks), 0.0f) >
           0;
}

void NKSHostNotifier::SetVst2Host(Vst2::AEffect* effect, Vst2::audioMasterCallback audioMaster)
{
    mVst2Effect = effect;
    mVst2HostCallback = audioMaster;
}

int NKSHostNotifier::HandleHostRequest(std::int32_t opcode, std::int64_t size, void* pointer)
{
    // Opcode 0x4E49000C splits into kind 0x4E49, a get, and property 12.
    const auto code = static_cast<std::uint32_t>(opcode);
    const std::uint32_t property = code & 0xFFFF;
    switch (code >> 16)
    {
        case kGet:
            return HandleGet(property, size, pointer);
        case kDescribe:
            return HandleDescribe(property, size, pointer);
        case kSet:
            return HandleSet(property, size, pointer);
        default:
            return 0;
    }
}

int NKSHostNotifier::HandleGet(std::uint32_t property, std::int64_t size, void* pointer) const
{
    switch (property)
    {
        case 12:
            return WriteValue<std::uint32_t>(3, size, pointer);
        case 13:
            return WriteValue<std::uint32_t>(0, size, pointer);
        case 28:
            return WriteValue<std::uint8_t>(1, size, pointer);
        case 32:
            return WriteValue<std::uint64_t>(2, size, pointer);
        default:
            return 0;
    }
}

int NKSHostNotifier::HandleDescribe(std::uint32_t property, std::int64_t size, void* pointer) const
{
    std::uint64_t width = 0;
    bool settable = false;
    // The widths and settable flags for 13 and 32 match the sizes that HandleSet accepts.
    switch (property)
    {
        case 12:
            width = 4;
            break;
        case 13:
            width = 4;
            settable = true;
            break;
        case 22:
        case 28:
            width = 1;
            break;
        case 32:
            width = 8;
            settable = true;
            break;
        default:
            return 0;
    }
    // Without a buffer the call only asks whether the property is known, so this test comes before
    // the size check.
    if (pointer == nullptr)
        return 1;
    // A 64-bit size, then the settable flag.
    constexpr std::int64_t kDescriptionSize = sizeof(std::uint64_t) + 1;
    // Nine bytes are needed: property 13 gives the width 4 in the first eight and the flag 1 in
    // the last.
    if (size < kDescriptionSize)
        return 0;
    auto* bytes = static_cast<unsigned char*>(pointer);
    std::memcpy(bytes, &width, sizeof(width));
    bytes[sizeof(width)] = settable ? 1 : 0;
    return 1;
}

int NKSHostNotifier::HandleSet(std::uint32_t property, std::int64_t size, const void* pointer)
{
    if (pointer == nullptr)
        return 0;
    // Unlike a get, a set needs the exact size.
    if (property == 13 && size == 4)
    {
        std::int32_t mode = 0;
        std::memcpy(&mode, pointer, sizeof(mode));
        // Any mode other than 1 or 2 reads as "not embedded", and it still marks the view mode as
        // set.
        const char* view = mode == 2 ? "compact" : mode == 1 ? "big" : "not embedded";
        std::cout << "Set the plugin to " << view << " view" << std::endl;
        mViewModeSet = true;
        return 1;
    }
    if (property == 32 && size == 8)
    {
        std::uint64_t version = 0;
        std::memcpy(&version, pointer, sizeof(version));
        std::cout << "Current host version is: " << version << std::endl;
        return 1;
    }
    return 0;
}

} // namespace Corvane
