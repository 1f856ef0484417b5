#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalType.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

static_assert(kSignalTypeOf<void(int, float)> == e_void_int_float);
static_assert(kSignalTypeOf<void(const std::string&, double)> == e_void_string_double);
static_assert(kSignalTypeOf<void(float)> == -1);
static_assert(std::is_same_v<SignatureAt<e_void_double_int>, void(double, int)>);

std::string_view SignalTypeName(std::int32_t type)
{
    static constexpr std::string_view kNames[kSignalTypeCount] = {
        "e_void_void",       "e_void_int",           "e_void_int_int",    "e_void_int_int_int",
        "e_void_int_float",  "e_void_string",        "e_void_string_string", "e_void_string_int",
        "e_void_string_int_int", "e_void_double",    "e_void_double_double", "e_void_double_int",
        "e_void_string_double"};
    return type >= 0 && type < kSignalTypeCount ? kNames[type] : std::string_view();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
