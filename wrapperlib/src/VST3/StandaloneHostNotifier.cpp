/*
 * Sends numbered events with raw byte payloads to at most one listener, called directly from the
 * sending method. While none is attached, SendMessage keeps the latest payload of each code for
 * SetListener to deliver, whereas SendOrDrop keeps nothing. List events pass a record that points
 * into a vector, so without a listener the vector itself is copied rather than the record. No lock
 * is taken here, so callers must keep sends and listener changes from overlapping.
 */
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include "wrapperlib/src/VST3/IStandaloneHostListener.h"

#include <iterator>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The record codes 13 and 16 carry: a count and the address of the first item. */
struct ListRecord
{
    std::uint64_t count;
    // Borrowed from the sender's vector, so a listener must copy the items before its callback
    // returns.
    const void* first;
};
static_assert(sizeof(ListRecord) == 16, "list record layout");

struct PairRecord
{
    std::int64_t x;
    std::int64_t y;
};
static_assert(sizeof(PairRecord) == 16, "pair record layout");

constexpr std::int32_t kEntriesCode = 13;
constexpr std::int32_t kWordsCode = 16;
} // namespace

void StandaloneHostNotifier::SendMessage(std::int32_t code, const void* bytes, std::size_t size)
{
    if (mListener != nullptr)
    {
        mListener->OnStandaloneHostEvent(code, size > 0 ? bytes : nullptr, size);
        return;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    // Held by value, because callers pass addresses of locals and parameters. A second send of the
    // same code replaces the first: 9 with 0.5 and then 9 with 0.7 leaves only 0.7.
    mPending[code] = bytes != nullptr ? std::vector<std::uint8_t>(first, first + size) : std::vector<std::uint8_t>();
}

void StandaloneHostNotifier::SendOrDrop(std::int32_t code, const void* bytes, std::size_t size)
{
    if (mListener != nullptr)
        mListener->OnStandaloneHostEvent(code, bytes, size);
}

// Without a listener an empty name is held but a non-empty one is dropped. The size counts the
// terminating zero, so "abc" travels as 4 bytes.
void StandaloneHostNotifier::SendPortName(std::int32_t code, const std::string& name)
{
    if (name.empty())
        SendMessage(code, nullptr, 0);
    else
        SendOrDrop(code, name.c_str(), name.size() + 1);
}

void StandaloneHostNotifier::SendText(std::int32_t code, const std::string& text)
{
    if (text.empty())
        SendMessage(code, nullptr, 0);
    else
        SendMessage(code, text.c_str(), text.size() + 1);
}

void StandaloneHostNotifier::Notify()
{
    SendMessage(0, nullptr, 0);
}

void StandaloneHostNotifier::SendInputPortName(const std::string& name)
{
    SendPortName(1, name);
}

void StandaloneHostNotifier::SendOutputPortName(const std::string& name)
{
    SendPortName(2, name);
}

void StandaloneHostNotifier::SendOutputEnabled(std::uint8_t enabled)
{
    SendMessage(4, &enabled, 1);
}

void StandaloneHostNotifier::SendExcludedInputName(const std::string& name)
{
    SendText(5, name);
}

void StandaloneHostNotifier::SendExcludedOutputName(const std::string& name)
{
    SendText(6, name);
}

void StandaloneHostNotifier::NotifyCode7()
{
    SendMessage(7, nullptr, 0);
}

void StandaloneHostNotifier::SendOpenAllPorts(std::uint8_t allInputs, std::uint8_t allOutputs)
{
    const std::uint8_t bytes[2] = {allInputs, allOutputs};
    SendMessage(8, bytes, sizeof(bytes));
}

// The size picks how much of the 16-byte record is sent and must not exceed it: 8 passes x alone,
// 16 passes both.
void StandaloneHostNotifier::SendPair(std::int64_t x, std::int64_t y, std::size_t size)
{
    const PairRecord record{x, y};
    SendOrDrop(3, &record, size);
}

void StandaloneHostNotifier::SendFloat(float value)
{
    SendMessage(9, &value, sizeof(value));
}

void StandaloneHostNotifier::SendInt(std::int32_t value)
{
    SendMessage(10, &value, sizeof(value));
}

void StandaloneHostNotifier::SendByteCode12(std::uint8_t value)
{
    SendMessage(12, &value, 1);
}

void StandaloneHostNotifier::PassRecord(const void* record, std::size_t size)
{
    SendOrDrop(11, record, size);
}

void StandaloneHostNotifier::SendByteCode14(std::uint8_t value)
{
    SendMessage(14, &value, 1);
}

void StandaloneHostNotifier::SendEntries(const std::vector<Entry>& entries)
{
    if (mListener == nullptr)
    {
        // Replaces a list held earlier; the lists are not merged.
        mPendingEntries = entries;
        return;
    }
    const ListRecord record{entries.size(), entries.data()};
    mListener->OnStandaloneHostEvent(kEntriesCode, &record, sizeof(record));
}

void StandaloneHostNotifier::SendWords(const std::vector<std::uint32_t>& words)
{
    if (mListener == nullptr)
    {
        mPendingWords = words;
        return;
    }
    const ListRecord record{words.size(), words.data()};
    mListener->OnStandaloneHostEvent(kWordsCode, &record, sizeof(record));
}

// Arrives as two separate events, so a listener has to combine 17 and 18 itself.
void StandaloneHostNotifier::SendValuePair(std::int32_t a, std::int32_t b)
{
    SendMessage(17, &a, sizeof(a));
    SendMessage(18, &b, sizeof(b));
}

void StandaloneHostNotifier::SetListener(IStandaloneHostListener* listener)
{
    mListener = listener;
    if (mListener == nullptr)
        return;
    // Emptied before delivery: a listener that sends from its callback goes
    // straight through and must not be overwritten by the old payloads.
    auto pending = std::move(mPending);
    // A moved-from container is only guaranteed to be valid, not empty.
    mPending.clear();
    for (auto it = pending.begin(); it != pending.end(); ++it)
    {
        // A listener that detaches while being told leaves the rest pending.
        if (mListener == nullptr)
        {
            // Starts at the first undelivered item, so nothing is told twice. Insert skips codes
            // already present, so a newer payload sent after the detach wins over the older one.
            mPending.insert(std::make_move_iterator(it), std::make_move_iterator(pending.end()));
            return;
        }
        mListener->OnStandaloneHostEvent(it->first, it->second.empty() ? nullptr : it->second.data(),
                                         it->second.size());
    }
    // Checked again because the last callback may have detached the listener; the held entries
    // then wait for the next one.
    if (mListener != nullptr && !mPendingEntries.empty())
    {
        // The local list keeps the record's pointer valid even if the callback detaches and sends
        // new entries.
        const auto entries = std::move(mPendingEntries);
        mPendingEntries.clear();
        const ListRecord record{entries.size(), entries.data()};
        mListener->OnStandaloneHostEvent(kEntriesCode, &record, sizeof(record));
    }
}

// Payloads already held stay for the next SetListener call.
void StandaloneHostNotifier::DetachListener()
{
    mListener = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
