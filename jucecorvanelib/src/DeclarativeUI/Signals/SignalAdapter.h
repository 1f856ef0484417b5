#pragma once

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/AdapterArguments.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/BoundArgument.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace detail
{
/** The value a binding passes: the signal argument it refers to (same type
    only), else its own value. One comparison per signal argument of that type. */
template <typename X, typename... SignalArguments>
const X& SelectBoundValue(const BoundArgument<X>& binding, const SignalArguments&... arguments)
{
    const X* chosen = &binding.value;
    std::int32_t position = 0;
    [[maybe_unused]] const auto consider = [&](const auto& argument) {
        ++position;
        if constexpr (std::is_same_v<std::decay_t<decltype(argument)>, X>)
        {
            if (binding.reference == position)
                chosen = &argument;
        }
    };
    (consider(arguments), ...);
    return *chosen;
}

/** The function connected to a signal of SignalSignature that calls a slot of
    SlotSignature with the bound arguments. Strings are passed by reference
    (the emitted string or the bound one): an emission copies nothing. */
template <typename SignalSignature, typename SlotSignature>
class AdaptedSlotFunction;

template <typename... SignalArguments, typename... SlotArguments>
class AdaptedSlotFunction<void(SignalArguments...), void(SlotArguments...)>
{
public:
    using Bindings = std::tuple<BoundArgument<std::decay_t<SlotArguments>>...>;

    AdaptedSlotFunction(std::function<void(SlotArguments...)> slot, Bindings bindings)
        : mSlot(std::move(slot)), mBindings(std::move(bindings))
    {
    }

    void operator()(SignalArguments... arguments) const
    {
        Call(std::index_sequence_for<SlotArguments...>{}, arguments...);
    }

private:
    template <std::size_t... I>
    void Call(std::index_sequence<I...>, [[maybe_unused]] const std::decay_t<SignalArguments>&... arguments) const
    {
        mSlot(SelectBoundValue(std::get<I>(mBindings), arguments...)...);
    }

    std::function<void(SlotArguments...)> mSlot;
    Bindings mBindings;
};
} // namespace detail

/** Adapted connections to a slot of signature SlotSignature from a signal of
    any of the 13 signatures: 13 x 13 pairs, all alike. */
template <typename SlotSignature>
class SignalAdapter;

template <typename... SlotArguments>
class SignalAdapter<void(SlotArguments...)>
{
public:
    using SlotSignature = void(SlotArguments...);
    using Bindings = std::tuple<BoundArgument<std::decay_t<SlotArguments>>...>;
    static constexpr std::size_t kSlotArgumentCount = sizeof...(SlotArguments);

    /** Splits the argument text, binds every slot argument and connects the
        adapted function through the typed connection of SignalSignature
        (recorded under the slot's bare name). Logs the first refusal and
        gives false; nothing is then connected or recorded. */
    template <typename SignalSignature>
    static bool ConnectAdapted(Signals* source, Slots* destination, const SignalSlotEntry& signal,
                               const SignalSlotEntry& slot, std::string_view arguments)
    {
        std::vector<std::string_view> items;
        if (!TokenizeAdapterArgs(arguments, items, slot.name))
            return false;
        std::function<SlotSignature> slotFunction = SignalConnector::SlotFunction<SlotSignature>(slot);
        if (!slotFunction)
        {
            // An emission must never reach an empty callable.
            SignalConnector::ReportEmptySlotFunction();
            return false;
        }
        Bindings bindings;
        if (!ParseAdapterArgs<SignalSignature>(bindings, items, signal, slot))
            return false;
        using Adapted = detail::AdaptedSlotFunction<SignalSignature, SlotSignature>;
        return SignalConnector::Connect<SignalSignature>(
            source, destination, signal, slot,
            std::function<SignalSignature>(Adapted(std::move(slotFunction), std::move(bindings))));
    }

    /** The item count must equal the slot's argument count; then item i binds
        slot argument i, left to right, stopping at the first refusal. */
    template <typename SignalSignature>
    static bool ParseAdapterArgs(Bindings& bindings, const std::vector<std::string_view>& items,
                                 const SignalSlotEntry& signal, const SignalSlotEntry& slot)
    {
        if (items.size() != kSlotArgumentCount)
        {
            CLOG_LOCATED("description", CLog::kError, "Bad number of arguments for slot ", slot.name, ". Expected ",
                         kSlotArgumentCount, ", got ", items.size(), ".");
            return false;
        }
        return ParseEach<SignalSignature>(std::index_sequence_for<SlotArguments...>{}, bindings, items, signal, slot);
    }

private:
    template <typename SignalSignature, std::size_t... I>
    static bool ParseEach(std::index_sequence<I...>, [[maybe_unused]] Bindings& bindings,
                          [[maybe_unused]] const std::vector<std::string_view>& items,
                          [[maybe_unused]] const SignalSlotEntry& signal, [[maybe_unused]] const SignalSlotEntry& slot)
    {
        // && stops at the first false, so later items are not examined.
        return (ParseAdapterArg<SignalSignature>(items[I], std::get<I>(bindings).value, std::get<I>(bindings).reference,
                                                 static_cast<std::uint64_t>(I + 1), signal, slot) &&
                ...);
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
