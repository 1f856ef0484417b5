#pragma once

#include "wrapperlib/src/VST3/IStandaloneHostNotifier.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Carries numbered notifications to the standalone application's listener.
    Until a listener attaches, the latest payload of each code is kept (codes
    13 and 16 keep their latest list) and delivered once on attachment;
    codes 3 and 11, and non-empty port names of codes 1 and 2, are dropped
    instead. No lock: attachment and sends all run on the message thread. */
class StandaloneHostNotifier : public IStandaloneHostNotifier
{
public:
    void Notify() override;
    void SendInputPortName(const std::string& name) override;
    void SendOutputPortName(const std::string& name) override;
    void SendOutputEnabled(std::uint8_t enabled) override;
    void SendExcludedInputName(const std::string& name) override;
    void SendExcludedOutputName(const std::string& name) override;
    void NotifyCode7() override;
    void SendOpenAllPorts(std::uint8_t allInputs, std::uint8_t allOutputs) override;
    void SendPair(std::int64_t x, std::int64_t y, std::size_t size) override;
    void SendFloat(float value) override;
    void SendInt(std::int32_t value) override;
    void SendByteCode12(std::uint8_t value) override;
    void PassRecord(const void* record, std::size_t size) override;
    void SendByteCode14(std::uint8_t value) override;
    void SendEntries(const std::vector<Entry>& entries) override;
    void SendWords(const std::vector<std::uint32_t>& words) override;
    void SetListener(IStandaloneHostListener* listener) override;
    void DetachListener() override;

    /** Delivers now, or keeps the payload as the code's latest. */
    void SendMessage(std::int32_t code, const void* bytes, std::size_t size);
    /** Code 17 with a, then code 18 with b (4-byte ints). */
    void SendValuePair(std::int32_t a, std::int32_t b);

    IStandaloneHostListener* GetListener() const { return mListener; }

protected:
    /** The latest code-16 list sent while detached; the owner delivers it. */
    std::vector<std::uint32_t>& PendingWords() { return mPendingWords; }

private:
    /** Delivers now; without a listener the notification is lost. */
    void SendOrDrop(std::int32_t code, const void* bytes, std::size_t size);
    /** A port name: delivered when attached, else only an empty one is kept. */
    void SendPortName(std::int32_t code, const std::string& name);
    void SendText(std::int32_t code, const std::string& text);

    std::map<std::int32_t, std::vector<std::uint8_t>> mPending;
    std::vector<Entry> mPendingEntries;
    std::vector<std::uint32_t> mPendingWords;
    IStandaloneHostListener* mListener = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
