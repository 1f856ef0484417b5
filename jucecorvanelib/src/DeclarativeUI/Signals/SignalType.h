#pragma once

// The 13 signatures a signal or a slot may have, and the compile-time
// mapping between a signature and its index. Every operation that is generic
// over signatures exists once per row of this table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Index of a signature; stored as a 32-bit signed integer. The enumerator
    names appear in the connector's signature-mismatch message. */
enum SignalType : std::int32_t
{
    e_void_void = 0,
    e_void_int = 1,
    e_void_int_int = 2,
    e_void_int_int_int = 3,
    e_void_int_float = 4,
    e_void_string = 5,
    e_void_string_string = 6,
    e_void_string_int = 7,
    e_void_string_int_int = 8,
    e_void_double = 9,
    e_void_double_double = 10,
    e_void_double_int = 11,
    e_void_string_double = 12
};
inline constexpr std::int32_t kSignalTypeCount = 13;

/** The enumerator's name ("e_void_int"); "" outside 0..12. */
std::string_view SignalTypeName(std::int32_t type);

namespace detail
{
template <typename... Signatures>
struct SignatureList
{
    template <std::size_t Index>
    using At = std::remove_pointer_t<std::tuple_element_t<Index, std::tuple<Signatures*...>>>;

    template <typename Signature>
    static constexpr std::int32_t IndexOf()
    {
        std::int32_t index = -1;
        std::int32_t position = 0;
        ((index = (index < 0 && std::is_same_v<Signature, Signatures>) ? position : index, ++position), ...);
        return index;
    }
};

// In the order of SignalType.
using AllSignatures = SignatureList<void(), void(int), void(int, int), void(int, int, int), void(int, float),
                                    void(const std::string&), void(const std::string&, const std::string&),
                                    void(const std::string&, int), void(const std::string&, int, int), void(double),
                                    void(double, double), void(double, int), void(const std::string&, double)>;
} // namespace detail

/** The signature of an index, e.g. SignatureAt<e_void_int> is void(int). */
template <std::int32_t Index>
using SignatureAt = typename detail::AllSignatures::template At<static_cast<std::size_t>(Index)>;

/** The index of a signature; -1 for a signature outside the table. */
template <typename Signature>
inline constexpr std::int32_t kSignalTypeOf = detail::AllSignatures::template IndexOf<Signature>();

template <typename Signature>
inline constexpr bool kIsSignalSignature = kSignalTypeOf<Signature> >= 0;

/** A signature carried as a value, for operations chosen by index. */
template <typename Signature>
struct SignatureTag
{
    using type = Signature;
};

/** The arguments of a signature: their number and their value types
    (const std::string& counts as std::string). */
template <typename Signature>
struct SignatureArguments;

template <typename... Arguments>
struct SignatureArguments<void(Arguments...)>
{
    static constexpr std::size_t kCount = sizeof...(Arguments);

    /** Whether argument k (1-based) has the value type X; false when k is no
        argument. */
    template <typename X>
    static constexpr bool HasTypeAt(std::size_t k)
    {
        constexpr bool same[] = {false, std::is_same_v<std::decay_t<Arguments>, X>...};
        return k >= 1 && k <= kCount && same[k];
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
