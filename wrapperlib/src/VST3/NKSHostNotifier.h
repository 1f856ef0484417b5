#pragma once

#include "platform/nks/INKSHostExtension.h"
#include "platform/vst2/Vst2Types.h"

#include <cstdint>

namespace Corvane
{

/** The controller's channel to an NKS host, both ways: small messages to
    the host (key states and colours for its keyboard) through the VST3
    vendor extension or the VST2 host callback, and the answers to the
    host's property requests. Owns nothing; the host links stay valid while
    the controller lives. */
class NKSHostNotifier
{
public:
    /** The index every message to the host carries (| code). */
    static constexpr std::uint32_t kMessageBase = 0x4B490000;

    virtual ~NKSHostNotifier() = default;

    virtual bool SendMessage20(std::uint8_t a, std::uint8_t b);
    virtual bool SendMessage19(std::uint8_t a, std::uint8_t b);
    virtual bool SendMessage22(std::uint8_t a);
    /** True when the host took the message (VST3: a non-zero answer; VST2:
        exactly 1); false without a host link. */
    virtual bool SendVendorMessage(std::uint32_t code, const void* data, std::uint64_t size);

    /** The VST3 extension, or the VST2 host's answer to its capability. */
    bool IsNKSHost() const;
    /** Answers a get (0x4E49), describe (0x4E69) or set (0x6E69) request for
        a property (the low 16 bits): 1 when handled, 0 otherwise. The size
        is the buffer's: a value is written only when the buffer holds it. */
    int HandleHostRequest(std::int32_t opcode, std::int64_t size, void* pointer);

    void SetVst3Interface(nks::INKSHostExtension* extension) { mVst3Interface = extension; }
    void SetVst2Host(Vst2::AEffect* effect, Vst2::audioMasterCallback audioMaster);
    bool IsViewModeSet() const { return mViewModeSet; }

private:
    int HandleGet(std::uint32_t property, std::int64_t size, void* pointer) const;
    int HandleDescribe(std::uint32_t property, std::int64_t size, void* pointer) const;
    int HandleSet(std::uint32_t property, std::int64_t size, const void* pointer);

    Vst2::AEffect* mVst2Effect = nullptr;
    Vst2::audioMasterCallback mVst2HostCallback = nullptr;
    bool mViewModeSet = false;
    nks::INKSHostExtension* mVst3Interface = nullptr;
};

} // namespace Corvane
