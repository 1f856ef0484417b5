#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The action "signal_dispatcher": forwards calls of its own slots as
    signals to the slots of an ordered list of targets. Its kind (attribute
    "slot_transfered") fixes the slots it offers and who receives what: every
    target ("SignalAll..." with "Reemit"), the target at an index
    ("Transfert...ToChildren"), the first target with an index added
    ("..._AddIdx_<i>"), rewritten from "arguments" ("Reindex...") or dropped
    ("Drop..."), or the and/or of several inputs ("And", "Or" and their Void
    forms, slots "<base>_<i>" and "<base>Not_<i>"). Each target is fed by its
    own signal "__<n>". "Enable" (int) switches sending off and on.

    Built from XML by Create, or from code: construct, AddTarget per target,
    then BuildSlots once. Message thread only. */
class SignalDispatcher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::Signals
{
public:
    static std::unique_ptr<SignalDispatcher> Create(XmlNode& node, const std::string& title,
                                                    DeclarativeUI::SShared& context);

    SignalDispatcher(const std::string& title, std::string kind, int generatedSlotCount,
                     std::vector<std::string> arguments);
    ~SignalDispatcher() override;

    /** A null table makes a placeholder, which holds an index and receives nothing. */
    void AddTarget(DeclarativeUI::Slots* slots, const std::string& title, const std::string& slot);
    /** Creates the kind's signals and slots and connects every target;
        throws CException on a configuration error or failed connections. */
    void BuildSlots();

    void SetAlwaysEvaluateAndSignal(bool on) { mAlwaysEvaluateAndSignal = on; }
    const std::string& GetKind() const { return mKind; }
    bool IsEnabled() const { return mEnabled; }

private:
    struct SignalHolder;
    template <typename Signature>
    struct TypedSignal;
    struct DispatchTarget;

    template <typename Signature>
    void ConnectTargets();
    template <typename Signature, typename... Arguments>
    void Send(DispatchTarget& target, Arguments&&... arguments);
    template <typename Signature, typename... Arguments>
    void SendToAll(Arguments&&... arguments);
    template <typename Signature, typename... Arguments>
    void SendToFirst(Arguments&&... arguments);
    template <typename Signature, typename... Arguments>
    void SendToIndex(int index, Arguments&&... arguments);

    void RequireNoArguments() const;
    void RequireAtMostOneTarget() const;
    void RegisterLogicSlots(bool isAnd, bool voidResult);
    void SetLogicInput(std::size_t input, int value, bool isAnd, bool voidResult);
    /** The argument an index selects; none for "_" and for a logged miss. */
    std::optional<int> Reindex(int index, bool indexFirst) const;
    void RegisterReindexSlots();
    void RegisterDropSlots();

    std::string mKind;
    std::int32_t mGeneratedSlotCount;
    bool mEnabled = true;
    std::vector<std::string> mArguments;
    std::vector<DispatchTarget> mTargets;
    std::vector<std::int32_t> mLogicInputs;
    bool mAlwaysEvaluateAndSignal = false;
    std::int32_t mLastInt = 0;
    std::string mLastString;
    std::string mLastPairText;
    std::int32_t mLastPairInt = 0;
    double mLastFirstDouble = 0.0;
    double mLastSecondDouble = 0.0;
    double mLastDouble = 0.0;
    bool mHasLastValue = false;
};

} // namespace Corvane::JuceCorvaneLib
