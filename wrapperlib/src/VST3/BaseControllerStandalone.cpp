// BaseController and the maker's standalone application: the MIDI port
// set-up sent when the application attaches, and the events the application
// sends (MIDI port, controller definition, console, tempo and sync, focus).

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
enum HostEvent : std::int32_t
{
    // These numbers are the `kind` the application passes to OnStandaloneHostEvent, so they have
    // to stay in step with the sender.
    kPortEvent = 0,
    kDefinitionEvent = 1,
    kConsoleEvent = 2,
    kTempoEvent = 3,
    kFocusEvent = 4
};

/** A tempo (32-bit float, beats per minute) and the external sync byte. */
constexpr std::size_t kTempoRecordSize = sizeof(float) + 1;

/** The application's text: up to its first zero, never beyond `size` bytes. */
std::string ReadEventText(const void* data, std::size_t size)
{
    // Null or empty data gives an empty string, which both text events take as nothing to do.
    if (data == nullptr || size == 0)
        return {};
    const auto* first = static_cast<const char*>(data);
    return std::string(first, std::find(first, first + size, '\0'));
}
} // namespace

// Sends the whole port set-up in one go when the listener changes. Without a MIDI manager a
// default StandalonePortSetup stands in, so the steps below need no further null check except
// where they ask the manager for its current ports.
void BaseController::SetListener(JuceCorvaneLib::IStandaloneHostListener* listener)
{
    // The listener has to be in place first, since the port names further down reach only an
    // attached one.
    StandaloneHostNotifier::SetListener(listener);
    const StandalonePortSetup setup =
        mOutputMidiManager != nullptr ? mOutputMidiManager->GetStandalonePortSetup() : StandalonePortSetup();
    // These stay pending while nobody listens.
    for (const std::string& name : setup.mExcludedInputs)
        SendExcludedInputName(name);
    for (const std::string& name : setup.mExcludedOutputs)
        SendExcludedOutputName(name);
    if (setup.mMidiOutputEnabled)
        SendOutputEnabled(1);
    // One message carries both directions. With all inputs open and outputs chosen by name it
    // sends 1 and 0, and then only the output names follow.
    if (setup.mOpenAllInputs || setup.mOpenAllOutputs)
        SendOpenAllPorts(setup.mOpenAllInputs ? 1 : 0, setup.mOpenAllOutputs ? 1 : 0);

    // Port names reach only an attached listener (an empty one stays pending).
    if (!setup.mOpenAllInputs)
    {
        // With no input names set, the ports of the current controller are sent instead. A
        // secondary port equal to the primary is left out, so no port is named twice. Outputs have
        // no such fallback.
        if (setup.mInputs.empty() && mOutputMidiManager != nullptr)
        {
            const std::string primary = mOutputMidiManager->GetCurrentPrimaryPortName();
            const std::string secondary = mOutputMidiManager->GetCurrentSecondaryPortName();
            if (!primary.empty())
                SendInputPortName(primary);
            if (!secondary.empty() && secondary != primary)
                SendInputPortName(secondary);
        }
        for (const std::string& name : setup.mInputs)
            SendInputPortName(name);
    }
    if (!setup.mOpenAllOutputs)
        for (const std::string& name : setup.mOutputs)
            SendOutputPortName(name);

    if (!PendingWords().empty() && GetListener() != nullptr)
        SendWords(PendingWords());
    // Cleared whether or not they were sent, so a later listener does not receive the same words
    // again.
    PendingWords().clear();
    SendValuePair(static_cast<std::int32_t>(mLowestSampleRate), static_cast<std::int32_t>(mHighestSampleRate));
}

bool BaseController::OnEditorCreated()
{
    // The maker's standalone application fits its window to the editor.
    if (IsStandaloneHost() && mPlugView != nullptr && mRootViewComponent != nullptr)
    {
        // The size goes out before the message that follows it. SetListener uses the same kind of
        // pair for the sample rates, so the pair alone does not tell which of the two it holds.
        SendValuePair(mRootViewComponent->getWidth(), mRootViewComponent->getHeight());
        SendMessage(0, nullptr, 0);
    }
    return true;
}

// Handles one event from the application. Malformed or unknown events are ignored, and a
// std::exception thrown on the way is logged here and does not reach the caller.
void BaseController::OnStandaloneHostEvent(std::int32_t kind, const void* data, std::size_t size)
{
    try
    {
        switch (kind)
        {
        case kPortEvent: {
            const std::string port = ReadEventText(data, size);
            // A port name the manager does not accept ends the event before any parameter is
            // touched.
            if (port.empty() || mOutputMidiManager == nullptr || !mOutputMidiManager->AcceptPortName(port))
                return;
            const auto id = GetReservedInternalParamIdByName("MIDI Controller");
            if (!id)
                return;
            const std::string current = mOutputMidiManager->GetCurrentControllerName();
            // No current controller sets the parameter to 0.
            if (current.empty())
            {
                SetParamValue(ParamOrigin::kHost, *id, 0.0f);
                return;
            }
            const auto& names = GetLiveDescriptor(*id).GetItemList().mItems;
            const auto found = std::find(names.begin(), names.end(), current);
            // The parameter holds the name's position in the list as a value computed from the
            // index and the list's length. A name that is not in the list leaves the parameter
            // unchanged.
            if (found != names.end())
                SetParamValue(ParamOrigin::kHost, *id,
                              HardwareSteps::ListValueOf(static_cast<std::size_t>(found - names.begin()), names.size()));
            return;
        }
        case kDefinitionEvent: {
            const std::string definition = ReadEventText(data, size);
            if (!definition.empty() && mOutputMidiManager != nullptr)
                mOutputMidiManager->ApplyControllerDefinition(definition);
            return;
        }
        case kConsoleEvent:
            // The old console leaves the socket before the new one takes it.
            mRemoteController.reset();
            mRemoteController = CreateRemoteController();
            return;
        case kTempoEvent: {
            // The record is the float followed by one byte, 5 bytes with a 4-byte float. A shorter
            // one is dropped whole, so the tempo is never taken without its sync byte.
            if (data == nullptr || size < kTempoRecordSize)
                return;
            float tempo = 0.0f;
            // Copied byte by byte because the data may not be aligned for a float.
            std::memcpy(&tempo, data, sizeof(tempo));
            const bool sync = static_cast<const std::uint8_t*>(data)[sizeof(tempo)] != 0;
            if (const auto id = GetWellKnownParamIdByName("StandaloneTempo", 0))
            {
                // The parameter holds normalized values, so the tempo is converted before it is
                // compared. Tempo and sync are looked up separately: if one parameter is missing,
                // the other is still set.
                const float normalized = GetLiveDescriptor(*id).mMapping.PlainToNormalized(tempo);
                if (GetParamFloatValue(*id) != normalized)
                    SetParamValue(ParamOrigin::kHost, *id, normalized);
            }
            if (const auto id = GetWellKnownParamIdByName("StandaloneTempoExternalSync", 0))
            {
                // Any non-zero sync byte becomes 1.0, and an unchanged state is not set again.
                const float value = sync ? 1.0f : 0.0f;
                if (GetParamFloatValue(*id) != value)
                    SetParamValue(ParamOrigin::kHost, *id, value);
            }
            return;
        }
        case kFocusEvent:
            FocusFirstStartPopup();
            return;
        default:
            return;
        }
    }
    catch (const std::exception& e)
    {
        CLOG("message", CLog::kError, "standalone host event ", kind, " failed: ", e.what());
    }
}

} // namespace Corvane::WrapperLib
