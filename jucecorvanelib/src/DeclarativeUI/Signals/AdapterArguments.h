#pragma once

// The argument level of adapted connections: splitting the text between a
// slot's parentheses into items, and reading one item for one slot argument
// (a reference "$1".."$3" to a signal argument, or a constant).

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotEntry.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Splits an argument list at commas into views of the text. Only the blank
    separates; a 'single' or `back` quoted item runs to the same quote and
    keeps its quotes. Blanks only give no item. A malformed list logs
    "Bad argument list: <slot>(<text>)..." and gives false. */
bool TokenizeAdapterArgs(std::string_view arguments, std::vector<std::string_view>& tokens, std::string_view slotName);

/** A constant for a slot argument: int, float and double read the longest
    valid prefix, a string must be quoted. Logs the refusal and gives false. */
bool ParseAdapterConstant(std::string_view token, int& value, std::uint64_t position, const SignalSlotEntry& slot);
bool ParseAdapterConstant(std::string_view token, float& value, std::uint64_t position, const SignalSlotEntry& slot);
bool ParseAdapterConstant(std::string_view token, double& value, std::uint64_t position, const SignalSlotEntry& slot);
bool ParseAdapterConstant(std::string_view token, std::string& value, std::uint64_t position,
                          const SignalSlotEntry& slot);

/** Logs the refusal of a reference to a signal argument of another type. */
void ReportReferenceOfOtherType(std::string_view token, std::uint64_t position, const SignalSlotEntry& signal,
                                const SignalSlotEntry& slot);
/** Logs the refusal of a reference beyond the signal's arguments. */
void ReportReferenceBeyondSignal(std::string_view token, std::uint64_t position, std::size_t signalArguments,
                                 const SignalSlotEntry& signal, const SignalSlotEntry& slot);

/** Reads one item for slot argument `position` of type X, under a signal of
    signature SignalSignature: "$k" binds the signal's k-th argument when it
    has type X (reference = k); anything else is a constant of type X
    (reference = 0, value written). Numbers are never converted between types. */
template <typename SignalSignature, typename X>
bool ParseAdapterArg(std::string_view token, X& value, std::int32_t& reference, std::uint64_t position,
                     const SignalSlotEntry& signal, const SignalSlotEntry& slot)
{
    using Arguments = SignatureArguments<SignalSignature>;
    reference = 0;
    for (std::int32_t k = 1; k <= 3; ++k)
    {
        if (token.size() != 2 || token[0] != '$' || token[1] != static_cast<char>('0' + k))
            continue;
        if (static_cast<std::size_t>(k) > Arguments::kCount)
        {
            ReportReferenceBeyondSignal(token, position, Arguments::kCount, signal, slot);
            return false;
        }
        if (!Arguments::template HasTypeAt<X>(static_cast<std::size_t>(k)))
        {
            ReportReferenceOfOtherType(token, position, signal, slot);
            return false;
        }
        reference = k;
        return true;
    }
    return ParseAdapterConstant(token, value, position, slot);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
