/*
 * Receives one kind of signal and passes it on to target slots, adding, dropping, translating or
 * combining arguments on the way. Create reads the kind and the targets from XML, BuildSlots gives
 * each target its own typed signal and registers the incoming slots for that kind, and only then
 * is the source connected. At run time an incoming slot calls one of the SendTo methods, which all
 * end in Send, where the enabled flag and the target's connection are checked. The signature used
 * to connect the targets must be the one used to send to them.
 */
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

// Type-erased base that lets targets with different signal signatures share one vector; the
// virtual destructor lets the derived signal be destroyed through it.
struct SignalDispatcher::SignalHolder
{
    virtual ~SignalHolder() = default;
};

// The concrete signal behind a holder. Send casts back to this type without a run-time check.
template <typename Signature>
struct SignalDispatcher::TypedSignal : SignalHolder
{
    boost::signals2::signal<Signature> signal;
};

struct SignalDispatcher::DispatchTarget
{
    // Not owned. Null marks an empty target that only takes up an index.
    DeclarativeUI::Slots* slots = nullptr;
    std::string title;
    std::string slot;
    /** Kept even when its connection failed: the signal table still names it. */
    std::unique_ptr<SignalHolder> signal;
    // Stays false for an empty target, so Send skips it.
    bool connected = false;
};

namespace
{
// Accepts "_" (send nothing for this index) or an unsigned decimal number: "7" passes, while "-1",
// "+7" and an empty text are refused.
bool IsValidArgument(const std::string& argument)
{
    if (argument == "_")
        return true;
    // Digits only, and few enough for an int: a longer run would wrap.
    const bool digits = !argument.empty() &&
                        std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits && ReadIntegerText(argument).has_value();
}

// Looks among the components first, so a component hides an action of the same name. The target
// must already be in the context when the dispatcher is created; otherwise this throws.
DeclarativeUI::Slots* FindTargetSlots(const std::string& name, DeclarativeUI::SShared& context)
{
    const auto component = context.components.find(name);
    if (component != context.components.end() && component->second != nullptr)
        return component->second;
    const auto action = context.actions.find(name);
    if (action == context.actions.end() || action->second == nullptr)
        CORVANE_THROW("The SignalDispatcher target component \"" + name + "\" has not been found.");
    // An action need not have slots, hence the run-time cast; a component converts to Slots
    // directly.
    auto* slots = dynamic_cast<DeclarativeUI::Slots*>(action->second);
    if (slots == nullptr)
        CORVANE_THROW("The SignalDispatcher target component \"" + name + "\" has no slots.");
    return slots;
}
} // namespace

std::unique_ptr<SignalDispatcher> SignalDispatcher::Create(XmlNode& node, const std::string& title,
                                                           DeclarativeUI::SShared& context)
{
    const std::string transfered = context.GetRequiredAttribute("slot_transfered", &node, nullptr, {});
    // The kind is the slot name without a trailing argument list: "SignalAllInt(3)" gives
    // "SignalAllInt". The full text is kept for connecting the source below.
    std::string kind = transfered;
    if (!transfered.empty() && transfered.back() == ')')
        kind = transfered.substr(0, transfered.find('('));
    const int count = XMLUtils::GetAttribute<int>("nb-generated-slots", &node, nullptr, 0, context.GetDoubleConstants(),
                                                  INT_MAX);
    std::vector<std::string> arguments;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("arguments", &node, nullptr))
        arguments = stlutils::Split(XMLUtils::ValueOf(*attribute), ",", true);
    auto dispatcher = std::make_unique<SignalDispatcher>(title, kind, count, std::move(arguments));
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("always-evaluate-and-signal", &node, nullptr))
        dispatcher->SetAlwaysEvaluateAndSignal(
            xml_tools::ReadBoolAttribute(attribute, XMLUtils::NameOf(node), context.GetDoubleConstants()));

    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            const std::string_view tag = XMLUtils::NameOf(*child);
            if (tag != "target")
                CORVANE_THROW("[SIGNAL DISPATCHER] Unknown node " + std::string(tag));
            // A target without attributes still takes a position: with targets A, empty, C, index
            // 2 reaches C and index 1 sends nothing.
            if (child->first_attribute() == nullptr)
            {
                dispatcher->AddTarget(nullptr, {}, {});
                return;
            }
            const XmlAttribute* titleAttribute = XMLUtils::FindAttribute("title", child, nullptr);
            if (titleAttribute == nullptr)
                CORVANE_THROW("SignalDispatcher : a child with no title can't have any attributes");
            const std::string name = context.ExpandConstants(XMLUtils::ValueOf(*titleAttribute));
            DeclarativeUI::Slots* slots = FindTargetSlots(name, context);
            dispatcher->AddTarget(slots, name, context.GetRequiredAttribute("slot", child, nullptr, {}));
        },
        0);
    // Needs the complete target list, because signals are made only for the targets present now,
    // and must come before the source is connected, because it registers the slots that the source
    // connects to.
    dispatcher->BuildSlots();

    std::string signal;
    std::string src;
    // Without a source the dispatcher is still returned, and its slots can be connected from
    // elsewhere.
    if (DeclarativeUI::Signals* source = context.ReadConnectorSource(&node, signal, src))
        DeclarativeUI::SignalConnector(source, dispatcher.get()).Connect(signal, transfered);
    return dispatcher;
}

SignalDispatcher::SignalDispatcher(const std::string& title, std::string kind, int generatedSlotCount,
                                   std::vector<std::string> arguments)
    : ISmartComponentListener(title),
      mKind(std::move(kind)),
      mGeneratedSlotCount(generatedSlotCount),
      mArguments(std::move(arguments))
{
    // Registered for every kind. Zero and negative values switch sending off; the other slots keep
    // running and storing their values meanwhile.
    RegisterSlot<void(int)>("Enable", [this](int value) { mEnabled = value > 0; });
}

// Defined here, where the holder and target types are complete, so that the targets and their
// signals can be destroyed.
SignalDispatcher::~SignalDispatcher() = default;

// Only records the target; ConnectTargets makes the signal later. The order of calls fixes the
// index that SendToIndex uses.
void SignalDispatcher::AddTarget(DeclarativeUI::Slots* slots, const std::string& title, const std::string& slot)
{
    DispatchTarget target;
    target.slots = slots;
    target.title = title;
    target.slot = slot;
    // Moved because the target holds a unique_ptr and cannot be copied.
    mTargets.push_back(std::move(target));
}

// Gives each non-empty target its own signal and connects it to the target's slot. Separate
// signals are what allow sending to a single index. Signature has to match the one later given to
// Send.
template <typename Signature>
void SignalDispatcher::ConnectTargets()
{
    int n = 1;
    bool failed = false;
    for (DispatchTarget& target : mTargets)
    {
        if (target.slots == nullptr)
            continue;
        // Allocated on the heap because RegisterSignal receives the signal's address, which must
        // not change when the holder is moved into the target.
        auto signal = std::make_unique<TypedSignal<Signature>>();
        // Numbered over non-empty targets only, so the names are not indices: for A, empty, C they
        // are "__1" and "__2".
        const std::string name = "__" + std::to_string(n++);
        RegisterSignal<Signature>(name, &signal->signal);
        target.signal = std::move(signal);
        target.connected = DeclarativeUI::SignalConnector(this, target.slots).Connect(name, target.slot);
        if (!target.connected)
        {
            CLOG("gui", CLog::kError, "SignalDispatcher ", GetListenerName(), ": Can't connect ", mKind, " to slot ",
                 target.slot, " of component ", target.title);
            // The loop goes on after a failure so that every bad target is logged before the
            // throw.
            failed = true;
        }
    }
    if (failed)
        CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": failed to connect to children slots.");
}

// The single exit for all kinds. Nothing is queued: a signal sent while disabled is dropped. The
// SignalAll slots store their value before coming here, so a later "Reemit" can still deliver it.
template <typename Signature, typename... Arguments>
void SignalDispatcher::Send(DispatchTarget& target, Arguments&&... arguments)
{
    if (!mEnabled || !target.connected || target.signal == nullptr)
        return;
    static_cast<TypedSignal<Signature>&>(*target.signal).signal(std::forward<Arguments>(arguments)...);
}

template <typename Signature, typename... Arguments>
void SignalDispatcher::SendToAll(Arguments&&... arguments)
{
    // Passed as lvalues, not forwarded: the same arguments serve several targets, and forwarding
    // could leave the second one a moved-from value.
    for (DispatchTarget& target : mTargets)
        Send<Signature>(target, arguments...);
}

// Used by the kinds that talk to one target; with no targets it does nothing.
template <typename Signature, typename... Arguments>
void SignalDispatcher::SendToFirst(Arguments&&... arguments)
{
    if (!mTargets.empty())
        Send<Signature>(mTargets.front(), std::forward<Arguments>(arguments)...);
}

// An index outside the list is logged and ignored: with 3 targets, 0 to 2 are valid. An empty
// target inside the range is skipped without a message.
template <typename Signature, typename... Arguments>
void SignalDispatcher::SendToIndex(int index, Arguments&&... arguments)
{
    if (index < 0 || index >= static_cast<int>(mTargets.size()))
    {
        CLOG("gui", CLog::kError, "The SignalDispatcher ", GetListenerName(), " doesnt have children index ", index);
        return;
    }
    Send<Signature>(mTargets[static_cast<std::size_t>(index)], std::forward<Arguments>(arguments)...);
}

// Refuses an attribute that the chosen kind would otherwise silently ignore.
void SignalDispatcher::RequireNoArguments() const
{
    if (!mArguments.empty())
        CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": \"arguments\" are useless for slot " + mKind);
}

void SignalDispatcher::RequireAtMostOneTarget() const
{
    if (mTargets.size() > 1)
        CORVANE_THROW("The SignalDispatcher " + GetListenerName() + " cannot have more than one child for slot " +
                      mKind);
}

// Chooses by kind what the targets receive and which slots come in. Each branch checks its
// attributes, connects the targets with the outgoing signature and registers slots that send with
// that same signature; changing one signature means changing the other. An unknown kind throws.
void SignalDispatcher::BuildSlots()
{
    const std::string& kind = mKind;
    if (kind == "TransfertVoidToChildren")
    {
        RequireNoArguments();
        ConnectTargets<void()>();
        RegisterSlot<void(int)>(kind, [this](int index) { SendToIndex<void()>(index); });
    }
    else if (kind == "TransfertIntToChildren")
    {
        RequireNoArguments();
        ConnectTargets<void(int)>();
        // The index arrives last but SendToIndex takes it first: a call with (50, 2) sends 50 to
        // target 2.
        RegisterSlot<void(int, int)>(kind, [this](int value, int index) { SendToIndex<void(int)>(index, value); });
    }
    else if (kind == "TransfertStringToChildren")
    {
        RequireNoArguments();
        ConnectTargets<void(const std::string&)>();
        RegisterSlot<void(const std::string&, int)>(
            kind, [this](const std::string& text, int index) { SendToIndex<void(const std::string&)>(index, text); });
    }
    else if (kind == "Void_AddIdx" || kind == "String_AddIdx" || kind == "Double_AddIdx")
    {
        RequireNoArguments();
        RequireAtMostOneTarget();
        // The outgoing signature is the incoming one with an int added at the end for the slot's
        // number.
        if (kind == "Void_AddIdx")
            ConnectTargets<void(int)>();
        else if (kind == "String_AddIdx")
            ConnectTargets<void(const std::string&, int)>();
        else
            ConnectTargets<void(double, int)>();
        // With a count of 3 the kind "Void_AddIdx" gets the slots "Void_AddIdx_0" to
        // "Void_AddIdx_2", and calling the last sends 2. The number is captured by value, so each
        // slot keeps its own. A count of 0 registers none.
        for (int i = 0; i < mGeneratedSlotCount; ++i)
        {
            const std::string name = kind + "_" + std::to_string(i);
            if (kind == "Void_AddIdx")
                RegisterSlot<void()>(name, [this, i] { SendToFirst<void(int)>(i); });
            else if (kind == "String_AddIdx")
                RegisterSlot<void(const std::string&)>(
                    name, [this, i](const std::string& text) { SendToFirst<void(const std::string&, int)>(text, i); });
            else
                RegisterSlot<void(double)>(name, [this, i](double x) { SendToFirst<void(double, int)>(x, i); });
        }
    }
    else if (kind == "SignalAllVoid")
    {
        RequireNoArguments();
        ConnectTargets<void()>();
        RegisterSlot<void()>(kind, [this] { SendToAll<void()>(); });
    }
    else if (kind == "SignalAllInt")
    {
        RequireNoArguments();
        ConnectTargets<void(int)>();
        RegisterSlot<void(int)>(kind, [this](int v) {
            mLastInt = v;
            mHasLastValue = true;
            SendToAll<void(int)>(v);
        });
        // Repeats the last value to all targets; before a first value has arrived it sends
        // nothing, so the initial member value never goes out.
        RegisterSlot<void()>("Reemit", [this] {
            if (mHasLastValue)
                SendToAll<void(int)>(mLastInt);
        });
    }
    else if (kind == "SignalAllString")
    {
        RequireNoArguments();
        ConnectTargets<void(const std::string&)>();
        RegisterSlot<void(const std::string&)>(kind, [this](const std::string& s) {
            // Copied, since the reference received is only good for the duration of the call and
            // "Reemit" needs the text later.
            mLastString = s;
            mHasLastValue = true;
            SendToAll<void(const std::string&)>(mLastString);
        });
        RegisterSlot<void()>("Reemit", [this] {
            if (mHasLastValue)
                SendToAll<void(const std::string&)>(mLastString);
        });
    }
    else if (kind == "SignalAllStringInt")
    {
        RequireNoArguments();
        ConnectTargets<void(const std::string&, int)>();
        RegisterSlot<void(const std::string&, int)>(kind, [this](const std::string& s, int v) {
            mLastPairText = s;
            mLastPairInt = v;
            // One flag serves all SignalAll kinds, because a dispatcher is built for a single
            // kind.
            mHasLastValue = true;
            SendToAll<void(const std::string&, int)>(mLastPairText, mLastPairInt);
        });
        RegisterSlot<void()>("Reemit", [this] {
            if (mHasLastValue)
                SendToAll<void(const std::string&, int)>(mLastPairText, mLastPairInt);
        });
    }
    else if (kind == "SignalAllDoubleDouble")
    {
        RequireNoArguments();
        ConnectTargets<void(double, double)>();
        RegisterSlot<void(double, double)>(kind, [this](double a, double b) {
            mLastFirstDouble = a;
            mLastSecondDouble = b;
            mHasLastValue = true;
            SendToAll<void(double, double)>(a, b);
        });
        RegisterSlot<void()>("Reemit", [this] {
            if (mHasLastValue)
                SendToAll<void(double, double)>(mLastFirstDouble, mLastSecondDouble);
        });
    }
    else if (kind == "SignalAllDouble")
    {
        RequireNoArguments();
        ConnectTargets<void(double)>();
        RegisterSlot<void(double)>(kind, [this](double x) {
            mLastDouble = x;
            mHasLastValue = true;
            SendToAll<void(double)>(x);
        });
        RegisterSlot<void()>("Reemit", [this] {
            if (mHasLastValue)
                SendToAll<void(double)>(mLastDouble);
        });
    }
    else if (kind == "And" || kind == "AndVoid" || kind == "Or" || kind == "OrVoid")
    {
        RequireNoArguments();
        // The void kinds signal only when the result is on, as a signal without arguments could
        // not tell on from off.
        const bool voidResult = kind == "AndVoid" || kind == "OrVoid";
        if (voidResult)
            ConnectTargets<void()>();
        else
            ConnectTargets<void(int)>();
        // A negative count cannot size the inputs: refused like a missing one.
        if (mGeneratedSlotCount <= 0)
            CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": slot " + kind +
                          " requires a 'nb-generated-slots' attribute");
        if (mTargets.empty())
            CORVANE_THROW("The SignalDispatcher " + GetListenerName() + " must have at least one child for slot " +
                          kind);
        RegisterLogicSlots(kind == "And" || kind == "AndVoid", voidResult);
    }
    else if (kind == "ReindexVoid" || kind == "ReindexInt1" || kind == "ReindexInt2" || kind == "ReindexString")
    {
        RequireAtMostOneTarget();
        if (mArguments.empty())
            CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": must have an \"arguments\" attribute for slot " +
                          kind);
        // Checked once here, so a bad entry fails at load time and not at the first signal that
        // uses it.
        for (const std::string& argument : mArguments)
            if (!IsValidArgument(argument))
                CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": bad argument \"" + argument + "\"  for " +
                              kind + ". Expected integer or \"_\".");
        if (kind == "ReindexVoid")
            ConnectTargets<void(int)>();
        else if (kind == "ReindexString")
            ConnectTargets<void(const std::string&, int)>();
        else
            ConnectTargets<void(int, int)>();
        RegisterReindexSlots();
    }
    else if (kind == "DropInt" || kind == "DropIntInt" || kind == "DropString" || kind == "DropStringInt")
    {
        // "DropStringInt" skips these two checks, so it can be built without a target; SendToFirst
        // then does nothing.
        if (kind != "DropStringInt")
        {
            RequireNoArguments();
            if (mTargets.size() != 1)
                CORVANE_THROW("The SignalDispatcher " + GetListenerName() + " must have exactly one child for slot " +
                              kind);
        }
        ConnectTargets<void()>();
        if (mGeneratedSlotCount != 0)
            CORVANE_THROW("SignalDispatcher " + GetListenerName() + ": slot " + kind +
                          " doesn't use 'nb-generated-slots' attribute.");
        RegisterDropSlots();
    }
    else
        CORVANE_THROW("The SignalDispatcher " + GetListenerName() + " cannot handle slot " + kind);
}

// Registers two slots per input, a plain one and a negated one. The names use the base word for
// the void kinds as well: "AndVoid" with a count of 2 gives "And_0", "AndNot_0", "And_1" and
// "AndNot_1".
void SignalDispatcher::RegisterLogicSlots(bool isAnd, bool voidResult)
{
    const std::string base = isAnd ? "And" : "Or";
    for (int i = 0; i < mGeneratedSlotCount; ++i)
    {
        const auto input = static_cast<std::size_t>(i);
        RegisterSlot<void(int)>(base + "_" + std::to_string(i),
                                [this, input, isAnd, voidResult](int v) { SetLogicInput(input, v, isAnd, voidResult); });
        // Negation turns 0 into 1 and everything else, negative values included, into 0. It writes
        // the same input as the plain slot, so the latest call to either one counts.
        RegisterSlot<void(int)>(base + "Not_" + std::to_string(i), [this, input, isAnd, voidResult](int v) {
            SetLogicInput(input, v == 0 ? 1 : 0, isAnd, voidResult);
        });
    }
    // One element more than there are inputs: the last holds the previous result, and INT_MIN
    // there means that no result exists yet. All inputs start as off.
    mLogicInputs.assign(static_cast<std::size_t>(mGeneratedSlotCount) + 1, 0);
    mLogicInputs.back() = INT_MIN;
}

// Stores one input, evaluates all of them and sends the result if it changed. For "And" with two
// inputs, And_0(1) sends 0 as the first result, And_1(1) then sends 1, and And_0(5) sends nothing
// because the result is still 1.
void SignalDispatcher::SetLogicInput(std::size_t input, int value, bool isAnd, bool voidResult)
{
    mLogicInputs[input] = value;
    // Leaves out the last element, which is the previous result and not an input.
    const auto inputsEnd = mLogicInputs.end() - 1;
    const bool on = isAnd ? std::all_of(mLogicInputs.begin(), inputsEnd, [](std::int32_t v) { return v > 0; })
                          : std::any_of(mLogicInputs.begin(), inputsEnd, [](std::int32_t v) { return v > 0; });
    const int result = on ? 1 : 0;
    std::int32_t& previous = mLogicInputs.back();
    // INT_MIN is not above 0, so without the second test a first result of off would look
    // unchanged and never be sent.
    if (on == (previous > 0) && previous != INT_MIN && !mAlwaysEvaluateAndSignal)
        return;
    // Stored before sending, so a target that calls back into an input slot is compared with the
    // new result.
    previous = result;
    if (!voidResult)
        SendToAll<void(int)>(result);
    else if (on)
        SendToAll<void()>();
}

// Translates an incoming index into the number listed at that position, or nothing if no signal is
// to go out. With arguments "4,_,7", index 0 gives 4, index 2 gives 7, index 1 is skipped silently
// and index 3 is logged. The indexFirst flag changes only the log text.
std::optional<int> SignalDispatcher::Reindex(int index, bool indexFirst) const
{
    // A negative index wraps to a huge unsigned value, so the one comparison below rejects both
    // ends; -1 is logged as 18446744073709551615.
    const auto position = static_cast<std::uint64_t>(static_cast<std::int64_t>(index));
    if (position < mArguments.size())
    {
        const std::string& argument = mArguments[static_cast<std::size_t>(position)];
        if (argument == "_")
            return std::nullopt;
        if (!mTargets.empty())
            return ReadIntegerText(argument); // checked when the dispatcher was built
    }
    CLOG("gui", CLog::kError, "Index ", position, " out of range for SignalDispatcher ", GetListenerName(),
         indexFirst ? " in Reindex_IdxFirst mode." : " in Reindex mode.");
    return std::nullopt;
}

// Each slot replaces its index argument through Reindex and leaves the other argument alone; an
// empty result sends nothing.
void SignalDispatcher::RegisterReindexSlots()
{
    const std::string& kind = mKind;
    if (kind == "ReindexVoid")
        RegisterSlot<void(int)>(kind, [this](int index) {
            if (const std::optional<int> argument = Reindex(index, false))
                SendToFirst<void(int)>(*argument);
        });
    else if (kind == "ReindexInt1")
        RegisterSlot<void(int, int)>(kind, [this](int index, int value) {
            // The index is the first argument: with "4,_,7", a call with (2, 50) sends (7, 50).
            if (const std::optional<int> argument = Reindex(index, true))
                SendToFirst<void(int, int)>(*argument, value);
        });
    else if (kind == "ReindexInt2")
        RegisterSlot<void(int, int)>(kind, [this](int value, int index) {
            // The index is the second argument: with the same list, a call with (50, 2) sends (50,
            // 7).
            if (const std::optional<int> argument = Reindex(index, false))
                SendToFirst<void(int, int)>(value, *argument);
        });
    else
        RegisterSlot<void(const std::string&, int)>(kind, [this](const std::string& text, int index) {
            if (const std::optional<int> argument = Reindex(index, false))
                SendToFirst<void(const std::string&, int)>(text, *argument);
        });
}

// The kinds differ only in the signature they accept; the arguments are discarded and the first
// target gets a signal without any.
void SignalDispatcher::RegisterDropSlots()
{
    const std::string& kind = mKind;
    if (kind == "DropInt")
        RegisterSlot<void(int)>(kind, [this](int) { SendToFirst<void()>(); });
    else if (kind == "DropIntInt")
        RegisterSlot<void(int, int)>(kind, [this](int, int) { SendToFirst<void()>(); });
    else if (kind == "DropString")
        RegisterSlot<void(const std::string&)>(kind, [this](const std::string&) { SendToFirst<void()>(); });
    else
        RegisterSlot<void(const std::string&, int)>(kind, [this](const std::string&, int) { SendToFirst<void()>(); });
}

} // namespace Corvane::JuceCorvaneLib
