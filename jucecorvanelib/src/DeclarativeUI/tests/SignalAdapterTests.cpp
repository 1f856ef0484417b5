#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalAdapter.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"

#include "basictools/stl/StlUtils.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::CallRecorder;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::LogReader;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::Owner;
using Strings = std::vector<std::string>;

namespace
{
std::int32_t SignalTypeFromName(std::string_view name)
{
    for (std::int32_t type = 0; type < kSignalTypeCount; ++type)
        if (SignalTypeName(type) == name)
            return type;
    return -1;
}

/** The value a canonical emission gives argument `position` of type X:
    ints 1, 2, 3; floats 1.5, 2.5; doubles 1.25, 2.25; strings "s1", "s2". */
template <typename X>
X Canonical(std::size_t position)
{
    if constexpr (std::is_same_v<X, std::string>)
        return "s" + std::to_string(position);
    else if constexpr (std::is_same_v<X, float>)
        return static_cast<float>(position) + 0.5F;
    else if constexpr (std::is_same_v<X, double>)
        return static_cast<double>(position) + 0.25;
    else
        return static_cast<X>(position);
}

template <typename... Arguments, std::size_t... I>
void EmitCanonical(boost::signals2::signal<void(Arguments...)>& signal, std::index_sequence<I...>)
{
    signal(Canonical<std::decay_t<Arguments>>(I + 1)...);
}

/** Knows a signal of every signature, named by its enumerator ("e_void_int"),
    and a recording slot of every signature, named "T_" + enumerator. */
class AllSignatures : public Owner
{
public:
    explicit AllSignatures(CallRecorder& recorder)
    {
        onTrySignal = [this](const std::string& name) {
            const std::int32_t type = SignalTypeFromName(name);
            return type >= 0 && SignalConnector::CallWithSignature(type, [&](auto tag) {
                       AddSignal<typename decltype(tag)::type>(name);
                       return true;
                   });
        };
        onTrySlot = [this, &recorder](const std::string& name) {
            const std::int32_t type = name.rfind("T_", 0) == 0 ? SignalTypeFromName(name.substr(2)) : -1;
            return type >= 0 && SignalConnector::CallWithSignature(type, [&](auto tag) {
                       using Signature = typename decltype(tag)::type;
                       AddSlot(name, recorder.Slot<Signature>(name));
                       return true;
                   });
        };
    }

    void Emit(const std::string& name)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(GetSignal(name, entry));
        SignalConnector::CallWithSignature(entry.type, [&](auto tag) {
            using Signature = typename decltype(tag)::type;
            auto* signal = boost::any_cast<boost::signals2::signal<Signature>*>(entry.holder);
            EmitCanonical(*signal, std::make_index_sequence<SignatureArguments<Signature>::kCount>{});
            return true;
        });
    }
};

struct AdapterCase
{
    std::string signal;
    std::string slotText;
    bool connects;
    /** The calls of one canonical emission, or the lines logged by the refusal. */
    Strings expected;
};

/** Connects on fresh owners; on success emits once. */
void Check(const AdapterCase& c)
{
    LogReader log;
    CallRecorder recorder;
    AllSignatures x(recorder);
    AllSignatures y(recorder);
    SignalSlotEntry entry;
    ASSERT_TRUE(x.GetSignal(c.signal, entry));
    ASSERT_TRUE(y.GetSlot(c.slotText.substr(0, c.slotText.find('(')), entry));

    SignalConnector connector(&x, &y);
    EXPECT_EQ(connector.Connect(c.signal, c.slotText), c.connects) << c.signal << " -> " << c.slotText;
    if (c.connects)
    {
        x.Emit(c.signal);
        EXPECT_EQ(recorder.calls, c.expected) << c.signal << " -> " << c.slotText;
        EXPECT_TRUE(log.Lines().empty());
    }
    else
    {
        EXPECT_EQ(log.Lines(), c.expected) << c.signal << " -> " << c.slotText;
        EXPECT_TRUE(x.GetConnections().empty());
    }
}

std::string Refusal(const std::string& message)
{
    return "description | error | " + message;
}
} // namespace

TEST(SignalAdapter, TokenizerSplitsAtCommasOutsideQuotes)
{
    struct Case
    {
        std::string text;
        Strings tokens;
        std::string error; // after "Bad argument list: Slot(<trimmed text>)"
    };
    const Case cases[] = {
        {"'a, b' ,`c d` , 3  ", {"'a, b'", "`c d`", "3"}, ""},
        {"   ", {}, ""},
        {"", {}, ""},
        {"a\tb", {"a\tb"}, ""},
        {"'it`s', `it's`", {"'it`s'", "`it's`"}, ""},
        {"$1,f(1)", {"$1", "f(1)"}, ""},
        {"1,,2", {}, ": missing argument before comma."},
        {" , 1", {}, ": missing argument before comma."},
        {"1, 2,  ", {}, ": missing argument after last comma"},
        {"'abc", {}, ": mismatched ' quote."},
        {"`abc'", {}, ": mismatched ` quote."},
        {"'a' 'b'", {}, ": missing comma after 'a'"},
        {"a b", {}, ": missing comma after a"},
    };
    for (const Case& c : cases)
    {
        LogReader log;
        std::vector<std::string_view> tokens;
        const bool ok = TokenizeAdapterArgs(c.text, tokens, "Slot");
        EXPECT_EQ(ok, c.error.empty()) << c.text;
        if (ok)
        {
            EXPECT_EQ(Strings(tokens.begin(), tokens.end()), c.tokens) << c.text;
            EXPECT_TRUE(log.Lines().empty()) << c.text;
        }
        else
        {
            const std::string trimmed = c.text.substr(0, c.text.find_last_not_of(' ') + 1);
            EXPECT_EQ(log.Lines(), Strings{Refusal("[TokenizeAdapterArgs] Bad argument list: Slot(" + trimmed + ")" +
                                                   c.error)})
                << c.text;
        }
    }
}

TEST(SignalAdapter, ArgumentsBindSignalArgumentsOrConstants)
{
    const AdapterCase cases[] = {
        {"e_void_double_int", "T_e_void_int($2)", true, {"T_e_void_int(2)"}},
        {"e_void_int_int", "T_e_void_int_int($2, $1)", true, {"T_e_void_int_int(2, 1)"}},
        {"e_void_int_float", "T_e_void_int_float($1, $2)", true, {"T_e_void_int_float(1, 2.5)"}},
        {"e_void_double", "T_e_void_double_double($1, $1)", true, {"T_e_void_double_double(1.25, 1.25)"}},
        {"e_void_string_string", "T_e_void_string_string($2, $1)", true, {"T_e_void_string_string(<s2>, <s1>)"}},
        {"e_void_string_int", "T_e_void_string_double($1, 0.5)", true, {"T_e_void_string_double(<s1>, 0.5)"}},
        {"e_void_string_int_int", "T_e_void_string_int_int($1, $3, $3)", true,
         {"T_e_void_string_int_int(<s1>, 3, 3)"}},
        {"e_void_void", "T_e_void_int(5)", true, {"T_e_void_int(5)"}},
        {"e_void_int", "T_e_void_double(0.25)", true, {"T_e_void_double(0.25)"}},
        // A slot without arguments drops whatever the signal carries.
        {"e_void_string_int_int", "T_e_void_void()", true, {"T_e_void_void()"}},
        {"e_void_void", "T_e_void_void(  )", true, {"T_e_void_void()"}},
        // Numbers: the whole text (refusals below).
        {"e_void_int", "T_e_void_int(-3)", true, {"T_e_void_int(-3)"}},
        {"e_void_int", "T_e_void_double(1e39)", true, {"T_e_void_double(1e+39)"}},
        // Strings: verbatim between matching quotes; a quoted reference is text.
        {"e_void_int", "T_e_void_string('$1')", true, {"T_e_void_string(<$1>)"}},
        {"e_void_int", "T_e_void_string('')", true, {"T_e_void_string(<>)"}},
        {"e_void_int", "T_e_void_string('hello world')", true, {"T_e_void_string(<hello world>)"}},
        {"e_void_int", "T_e_void_string(`it's`)", true, {"T_e_void_string(<it's>)"}},
    };
    for (const AdapterCase& c : cases)
        Check(c);
}

TEST(SignalAdapter, RefusedArgumentsLogOneMessage)
{
    const std::string bad = "Bad value ";
    const std::string quotes = ": Strings need to be between single quotes ' or back quotes `.";
    const AdapterCase cases[] = {
        // Resolution stops at argument 1: argument 2 is not examined.
        {"e_void_int_float", "T_e_void_int_float($2, $1)", false,
         {Refusal("Can't connect argument $2 of signal e_void_int_float to argument 1 of slot T_e_void_int_float: "
                  "not the same type")}},
        {"e_void_double_int", "T_e_void_int($1)", false,
         {Refusal("Can't connect argument $1 of signal e_void_double_int to argument 1 of slot T_e_void_int: not "
                  "the same type")}},
        {"e_void_int", "T_e_void_double($1)", false,
         {Refusal("Can't connect argument $1 of signal e_void_int to argument 1 of slot T_e_void_double: not the "
                  "same type")}},
        {"e_void_string_int", "T_e_void_string_double($1, $2)", false,
         {Refusal("Can't connect argument $2 of signal e_void_string_int to argument 2 of slot "
                  "T_e_void_string_double: not the same type")}},
        {"e_void_void", "T_e_void_int($1)", false,
         {Refusal("Can't connect argument $1 of signal e_void_void to argument 1 of slot T_e_void_int: signal has 0 "
                  "arguments.")}},
        {"e_void_int", "T_e_void_int($2)", false,
         {Refusal("Can't connect argument $2 of signal e_void_int to argument 1 of slot T_e_void_int: signal has 1 "
                  "arguments.")}},
        {"e_void_int", "T_e_void_int(abc)", false,
         {Refusal(bad + "'abc' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: invalid stoi "
                        "argument)")}},
        {"e_void_int", "T_e_void_int(99999999999)", false,
         {Refusal(bad + "'99999999999' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: stoi "
                        "argument out of range)")}},
        {"e_void_int", "T_e_void_int_float($1, 1e39)", false,
         {Refusal(bad + "'1e39' for argument 2 of slot T_e_void_int_float. Expected a float.\n(exception: stof "
                        "argument out of range)")}},
        {"e_void_int", "T_e_void_double(.)", false,
         {Refusal(bad + "'.' for argument 1 of slot T_e_void_double. Expected a double.\n(exception: invalid stod "
                        "argument)")}},
        // Once read as their leading number (12, 1, 0, 8).
        {"e_void_int", "T_e_void_int(12abc)", false,
         {Refusal(bad + "'12abc' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: invalid stoi "
                        "argument)")}},
        {"e_void_int", "T_e_void_int(1.9)", false,
         {Refusal(bad + "'1.9' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: invalid stoi "
                        "argument)")}},
        {"e_void_int", "T_e_void_int(0x1F)", false,
         {Refusal(bad + "'0x1F' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: invalid stoi "
                        "argument)")}},
        {"e_void_int", "T_e_void_double(0x1p3)", false,
         {Refusal(bad + "'0x1p3' for argument 1 of slot T_e_void_double. Expected a double.\n(exception: invalid "
                        "stod argument)")}},
        {"e_void_int", "T_e_void_string(hello)", false,
         {Refusal(bad + "hello for argument 1 of slot T_e_void_string" + quotes)}},
        {"e_void_int", "T_e_void_string($1)", false,
         {Refusal("Can't connect argument $1 of signal e_void_int to argument 1 of slot T_e_void_string: not the "
                  "same type")}},
        // Only "$1".."$3" are references: "$4" is a constant.
        {"e_void_int_int_int", "T_e_void_int($4)", false,
         {Refusal(bad + "'$4' for argument 1 of slot T_e_void_int. Expected a int.\n(exception: invalid stoi "
                        "argument)")}},
        {"e_void_int_int_int", "T_e_void_string($4)", false,
         {Refusal(bad + "$4 for argument 1 of slot T_e_void_string" + quotes)}},
    };
    for (const AdapterCase& c : cases)
        Check(c);
}

TEST(SignalAdapter, TheItemCountMustMatchTheSlotWhateverTheSignal)
{
    const auto count = [](const std::string& slot, int expected, int got) {
        return Refusal("[ParseAdapterArgs] Bad number of arguments for slot " + slot + ". Expected " +
                       std::to_string(expected) + ", got " + std::to_string(got) + ".");
    };
    const AdapterCase cases[] = {
        // No item is parsed: the bad "x" logs nothing of its own.
        {"e_void_int", "T_e_void_int_int_int(1, x, 3, 4)", false, {count("T_e_void_int_int_int", 3, 4)}},
        {"e_void_void", "T_e_void_int(1, 2)", false, {count("T_e_void_int", 1, 2)}},
        {"e_void_string_int_int", "T_e_void_int(1, 2)", false, {count("T_e_void_int", 1, 2)}},
        {"e_void_int", "T_e_void_int()", false, {count("T_e_void_int", 1, 0)}},
        {"e_void_int", "T_e_void_void(1)", false, {count("T_e_void_void", 0, 1)}},
        // The second item is refused, the third (also bad) is never examined.
        {"e_void_int", "T_e_void_string_int_int('a', x, y)", false,
         {Refusal("Bad value 'x' for argument 2 of slot T_e_void_string_int_int. Expected a int.\n(exception: "
                  "invalid stoi argument)")}},
    };
    for (const AdapterCase& c : cases)
        Check(c);

    // The bindings before the refused item are filled, those after it untouched.
    using Adapter = SignalAdapter<void(const std::string&, int, int)>;
    Adapter::Bindings bindings;
    std::get<2>(bindings).value = 77;
    const std::vector<std::string_view> items{"'a'", "x", "y"};
    const SignalSlotEntry signal{"S", e_void_int, {}};
    const SignalSlotEntry slot{"T", e_void_string_int_int, {}};
    EXPECT_FALSE(Adapter::ParseAdapterArgs<void(int)>(bindings, items, signal, slot));
    EXPECT_EQ(std::get<0>(bindings).value, "a");
    EXPECT_EQ(std::get<2>(bindings).value, 77);
}

TEST(SignalAdapter, EveryPairOfSignaturesConnectsAndCalls)
{
    // Constants for every slot signature, in SignalType order.
    const char* const constants[kSignalTypeCount] = {"",          "1",          "1, 2",       "1, 2, 3", "1, 2.5",
                                                     "'a'",       "'a', 'b'",   "'a', 1",     "'a', 1, 2",
                                                     "1.5",       "1.5, 2.5",   "1.5, 2",     "'a', 1.5"};
    LogReader log;
    CallRecorder recorder;
    AllSignatures x(recorder);
    AllSignatures y(recorder);
    SignalConnector connector(&x, &y);
    for (std::int32_t s = 0; s < kSignalTypeCount; ++s)
    {
        const std::string signal(SignalTypeName(s));
        Strings expected;
        for (std::int32_t t = 0; t < kSignalTypeCount; ++t)
        {
            const std::string slot = "T_" + std::string(SignalTypeName(t));
            EXPECT_TRUE(connector.Connect(signal, slot + "(" + constants[t] + ")")) << signal << " -> " << slot;
            std::string call = slot + "(" + constants[t] + ")";
            Corvane::stlutils::ReplaceAllInPlace(call, "'a'", "<a>");
            Corvane::stlutils::ReplaceAllInPlace(call, "'b'", "<b>");
            expected.push_back(call);
        }
        recorder.calls.clear();
        x.Emit(signal);
        EXPECT_EQ(recorder.calls, expected) << signal;
    }
    EXPECT_EQ(x.GetConnections().size(), 169U);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SignalAdapter, AnEmissionPassesStringsByReferenceAndAllocatesNothing)
{
    Owner x;
    Owner y;
    auto& named = x.AddSignal<void(const std::string&, int)>("Named");
    auto& pair = x.AddSignal<void(const std::string&, const std::string&)>("Pair");
    const std::string* received[2] = {nullptr, nullptr};
    double value = 0.0;
    y.AddSlot<void(const std::string&, double)>("Set", [&](const std::string& text, double v) {
        received[0] = &text;
        value = v;
    });
    y.AddSlot<void(const std::string&, const std::string&)>("Swap", [&](const std::string& a, const std::string& b) {
        received[0] = &a;
        received[1] = &b;
    });
    SignalConnector connector(&x, &y);
    ASSERT_TRUE(connector.Connect("Named", "Set($1, 0.5)"));
    ASSERT_TRUE(connector.Connect("Pair", "Swap($2, $1)"));

    const std::string first = "a text too long for the small-string buffer";
    const std::string second = "another text too long for the small-string buffer";
    {
        Corvane::Test::ScopedCountingThread counting;
        named(first, 3);
        EXPECT_EQ(counting.Allocations(), 0);
    }
    EXPECT_EQ(received[0], &first);
    EXPECT_EQ(value, 0.5);

    pair(first, second);
    EXPECT_EQ(received[0], &second);
    EXPECT_EQ(received[1], &first);
}
