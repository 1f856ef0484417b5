// A step's actions: its preset, its parameter values set as GUI edits, and
// its pre-signals, sent to named slots through an internal signal of the
// slot's signature that is connected only for the call.
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
constexpr const char* kSendFailed = "Tutorials - [SendPreSignal] Couldn't send signal to";

/** Makes the signal when the name is the prefix and the signature's name. */
template <typename Signature>
bool MakeSignal(Signals& table, const std::string& requested, const char* signatureName,
                std::unique_ptr<boost::signals2::signal<Signature>>& holder)
{
    const std::string name = std::string(TutorialAction::kPreActionSignalPrefix) + signatureName;
    if (requested != name)
        return false;
    holder = std::make_unique<boost::signals2::signal<Signature>>();
    table.RegisterSignal(name, holder.get());
    return true;
}
} // namespace

bool TutorialAction::ExecuteAction(const TutoStep& step)
{
    // Values that follow a load belong to their step: a newer step or the
    // tutorial's end makes them stale.
    const std::uint64_t serial = ++mStepSerial;
    if (step.preset.empty())
        return ApplyStepValues(step);
    if (mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    std::string path = ResolveTutorialPreset(mPresetsRoot, step.preset);
    if (path.empty())
        path = step.preset;
    // The step's values and signals go in once the preset's are in force:
    // at once when nothing plays, else after the preset's fade.
    const auto answer = std::make_shared<std::optional<bool>>();
    const std::weak_ptr<TutorialAction*> alive = mAlive;
    const bool submitted =
        browser.LoadPresetFromPathThen(false, 0, path, 3, false, [alive, serial, step, answer](PresetLoadOutcome outcome) {
            const std::shared_ptr<TutorialAction*> self = alive.lock();
            if (self == nullptr || (*self)->mStepSerial != serial)
                return;
            if (outcome == PresetLoadOutcome::kSuperseded)
            {
                CLOG("gui", CLog::kWarning, "Tutorials - [ExecuteAction] The step's preset gave way to a newer load: ",
                     step.preset);
                *answer = false;
                return;
            }
            // The values belong to the step's preset: never onto the one before.
            if (outcome != PresetLoadOutcome::kApplied)
            {
                CLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] The step's preset did not load: ", step.preset);
                *answer = false;
                return;
            }
            *answer = (*self)->ApplyStepValues(step);
        });
    if (!submitted)
    {
        CLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] Couldn't load preset ", step.preset);
        return false;
    }
    // Served at once: the step's own answer; otherwise its values follow.
    return answer->value_or(true);
}

bool TutorialAction::ApplyStepValues(const TutoStep& step)
{
    for (const TutoParamSet& set : step.paramSets)
        if (!SetStepParameter(set))
            return false;
    for (const TutoPreSignal& signal : step.preSignals)
        if (!SendPreSignal(signal))
            return false;
    return true;
}

bool TutorialAction::SetStepParameter(const TutoParamSet& set)
{
    IParameterController* controller = nullptr;
    for (std::size_t i = 0; i < GetParamCount() && controller == nullptr; ++i)
        if (GetParam(i).paramId == set.paramId)
            controller = GetParam(i).controller.get();
    if (controller == nullptr)
    {
        // A tutorial added after the binding was made: the step cannot run.
        CLOG("gui", CLog::kError, "Tutorials - [ExecuteAction] Parameter not bound: ", set.paramId);
        return false;
    }
    double value = set.value;
    if (set.mapped && controller->IsDiscrete())
    {
        const int divisor = controller->GetNbItems() - 1;
        value = divisor <= 0 ? 0.0 : static_cast<double>(std::trunc(set.value)) / divisor;
    }
    else if (set.mapped)
        value = std::clamp(static_cast<double>(controller->GetMapping().PlainToNormalized(set.value)), 0.0, 1.0);
    controller->OnGuiValueChanged(static_cast<float>(value), true);
    return true;
}

template <typename Signature, typename... Values>
bool TutorialAction::Emit(const std::string& signatureName, Slots& destination, const std::string& slot,
                          const std::unique_ptr<boost::signals2::signal<Signature>>& signal, const Values&... values)
{
    const std::string signalName = std::string(kPreActionSignalPrefix) + signatureName;
    SignalConnector connector(this, &destination);
    if (!connector.Connect(signalName, slot) || signal == nullptr)
    {
        CLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Couldn't connect signal ", signalName);
        return false;
    }
    (*signal)(values...);
    connector.Disconnect(signalName, slot);
    return true;
}

bool TutorialAction::SendPreSignal(const TutoPreSignal& pre)
{
    try
    {
        if (mContext == nullptr)
            throw std::runtime_error("no build context");
        Slots* destination = mContext->FindConnectorDestination(pre.dest);
        const std::vector<std::string> parts = stlutils::Split(pre.value, "|");
        SignalSlotEntry entry;
        if (destination == nullptr || !destination->GetSlot(pre.slot, entry))
        {
            CLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] slot doesn't exist : ", pre.slot);
            return false;
        }
        Slots& target = *destination;
        const std::string& slot = pre.slot;
        // A value with fewer parts than the signature takes fails like a
        // wrong count; one that names no part never reads one.
        const auto sent = [&](bool countOk, auto&& send) {
            if (countOk && send())
                return true;
            CLOG("gui", CLog::kError, kSendFailed, pre.dest);
            return false;
        };
        // Each part is the whole number, blanks around it aside: "2x" fails the step.
        const auto asDouble = [](const std::string& part) {
            return RequireNumberText(stlutils::Trim(part), "pre-signal value", -DBL_MAX, DBL_MAX);
        };
        const auto asFloat = [](const std::string& part) {
            return static_cast<float>(RequireNumberText(stlutils::Trim(part), "pre-signal value", -FLT_MAX, FLT_MAX));
        };
        const auto asInt = [](const std::string& part) {
            return static_cast<int>(RequireIntegerText(stlutils::Trim(part), "pre-signal value", INT_MIN, INT_MAX));
        };
        switch (entry.type)
        {
        case e_void_void:
            if (Emit("void", target, slot, mVoidSignal))
                return true;
            CLOG("gui", CLog::kError, kSendFailed, " : ", pre.dest);
            return false;
        case e_void_int:
            return sent(!parts.empty(), [&] { return Emit("int", target, slot, mIntSignal, asInt(parts[0])); });
        case e_void_int_int:
            return sent(parts.size() == 2, [&] {
                return Emit("int_int", target, slot, mIntIntSignal, asInt(parts[0]), asInt(parts[1]));
            });
        case e_void_int_float:
            return sent(parts.size() == 2, [&] {
                return Emit("int_float", target, slot, mIntFloatSignal, asInt(parts[0]), asFloat(parts[1]));
            });
        case e_void_string:
            return sent(true, [&] { return Emit("string", target, slot, mStringSignal, pre.value); });
        case e_void_string_string:
            return sent(parts.size() == 2, [&] {
                return Emit("string_string", target, slot, mStringStringSignal, parts[0], parts[1]);
            });
        case e_void_string_int:
            return sent(parts.size() == 2, [&] {
                return Emit("string_int", target, slot, mStringIntSignal, parts[0], asInt(parts[1]));
            });
        case e_void_string_int_int:
            return sent(parts.size() == 3, [&] {
                return Emit("string_int_int", target, slot, mStringIntIntSignal, parts[0], asInt(parts[1]),
                            asInt(parts[2]));
            });
        case e_void_double:
            return sent(!parts.empty(),
                        [&] { return Emit("double", target, slot, mDoubleSignal, asDouble(parts[0])); });
        case e_void_double_double:
            return sent(parts.size() == 2, [&] {
                return Emit("double_double", target, slot, mDoubleDoubleSignal, asDouble(parts[0]), asDouble(parts[1]));
            });
        case e_void_double_int:
            return sent(parts.size() == 2, [&] {
                return Emit("double_int", target, slot, mDoubleIntSignal, asDouble(parts[0]), asInt(parts[1]));
            });
        case e_void_int_int_int:
        case e_void_string_double:
            // No internal signal carries these: the step goes on without the call.
            return true;
        }
        CLOG("gui", CLog::kError, kSendFailed, pre.dest);
        return false;
    }
    catch (const CException& error)
    {
        CLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Slot destination doesn't exist ", error.Message());
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Slot destination doesn't exist ", error.what());
    }
    return false;
}

bool TutorialAction::TryRegisterSignal(const std::string& name)
{
    if (name.rfind(kPreActionSignalPrefix, 0) != 0)
        return Signals::TryRegisterSignal(name);
    return MakeSignal(*this, name, "void", mVoidSignal) || MakeSignal(*this, name, "int", mIntSignal) ||
           MakeSignal(*this, name, "int_int", mIntIntSignal) || MakeSignal(*this, name, "int_float", mIntFloatSignal) ||
           MakeSignal(*this, name, "string", mStringSignal) ||
           MakeSignal(*this, name, "string_string", mStringStringSignal) ||
           MakeSignal(*this, name, "string_int", mStringIntSignal) ||
           MakeSignal(*this, name, "string_int_int", mStringIntIntSignal) ||
           MakeSignal(*this, name, "double", mDoubleSignal) ||
           MakeSignal(*this, name, "double_double", mDoubleDoubleSignal) ||
           MakeSignal(*this, name, "double_int", mDoubleIntSignal);
}

} // namespace Corvane::JuceCorvaneLib
