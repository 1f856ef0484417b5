// The harness as the plug-in's host context: host application, component
// handler (edits become AAX automation), unit handler, and the GUI timer
// that hands the processor's values to the edit controller.

#include "hostbridge/src/vst3/CVST3Loader.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "hostbridge/src/vst3/Utf16Text.h"
#include "platform/aax/AAX_IController.h"

#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <cstdio>
#include <exception>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
/** The AAX parameter id of a plug-in parameter: its index in decimal. */
struct AAXParameterId
{
    // The text lives as long as the object, so a temporary may be passed straight into a call, but
    // its pointer must not be kept afterwards. Id 12 gives "12"; the longest possible result,
    // "-2147483648", takes 12 bytes with its terminator and fits.
    explicit AAXParameterId(std::uint32_t id) { std::snprintf(text, sizeof(text), "%d", static_cast<int>(id)); }
    char text[16];
};
} // namespace

tresult PLUGIN_API CVST3Loader::getName(String128 name)
{
    // 128 is the length of a String128 in characters and bounds the conversion.
    Utf8ToUtf16(kHostApplicationName, name, 128);
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::createInstance(TUID cid, TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // Class and interface id must both name the same type. The new object's reference passes to
    // the plug-in, which has to release it.
    if (FUnknownPrivate::iidEqual(cid, IMessage::iid) && FUnknownPrivate::iidEqual(iid, IMessage::iid))
    {
        *obj = static_cast<IMessage*>(new HostMessage);
        return kResultTrue;
    }
    if (FUnknownPrivate::iidEqual(cid, IAttributeList::iid) && FUnknownPrivate::iidEqual(iid, IAttributeList::iid))
    {
        *obj = static_cast<IAttributeList*>(new HostAttributeList);
        return kResultTrue;
    }
    *obj = nullptr;
    // The output pointer is cleared first, so a caller that ignores the result does not find an
    // old pointer there.
    return kResultFalse;
}

tresult PLUGIN_API CVST3Loader::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // Each of the three bases has an FUnknown of its own. Answering through IHostApplication every
    // time gives the object one identity, as pointer comparison requires. No reference is added,
    // since the count is inert.
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IHostApplication::iid))
        *obj = static_cast<IHostApplication*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IComponentHandler::iid))
        *obj = static_cast<IComponentHandler*>(this);
    else if (FUnknownPrivate::iidEqual(iid, IUnitHandler::iid))
        *obj = static_cast<IUnitHandler*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::beginEdit(ParamID id)
{
    if (mOwner != nullptr)
    {
        // A failed touch is reported, but the edit goes on and the plug-in still gets kResultOk.
        if (mOwner->TouchParameter(AAXParameterId(id).text) != AAX_SUCCESS)
            mOwner->ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
        // The forwarding switch for this parameter goes off here and comes back on only in
        // endEdit, so each beginEdit needs its endEdit.
        mOwner->SetForwardHostChanges(id, false);
    }
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::performEdit(ParamID id, ParamValue valueNormalized)
{
    if (mOwner != nullptr &&
        mOwner->SetParameterNormalizedValue(AAXParameterId(id).text, valueNormalized) != AAX_SUCCESS)
        mOwner->ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
    // The processor gets the value through the input ring whether or not AAX accepted it, at
    // offset 0, the start of the block.
    mInputTransfer.addChange(id, valueNormalized, 0);
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::endEdit(ParamID id)
{
    if (mOwner != nullptr)
    {
        // The AAX parameter is released first; only then does forwarding for it resume.
        if (mOwner->ReleaseParameter(AAXParameterId(id).text) != AAX_SUCCESS)
            mOwner->ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
        mOwner->SetForwardHostChanges(id, true);
    }
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::restartComponent(int32 flags)
{
    // The call comes from the plug-in, and an exception must not travel back across that binary
    // interface. It is logged and becomes kResultFalse.
    try
    {
        return RestartComponent(flags);
    }
    catch (const std::exception& e)
    {
        CLOG("fakehost", CLog::kError, "restartComponent(", flags, ") failed: ", e.what());
        return kResultFalse;
    }
}

// The flags are a bit mask, and each known bit is dealt with in turn. A value of 12,
// kParamValuesChanged with kLatencyChanged, runs two branches and gives kResultOk;
// kReloadComponent alone matches none and gives kResultFalse.
tresult CVST3Loader::RestartComponent(int32 flags)
{
    bool handled = false;
    if ((flags & kIoChanged) != 0)
    {
        // Goes through the hold, so blocks arriving during the preparation stay out of the
        // plug-in.
        PrepareBuses();
        handled = true;
    }
    if ((flags & kParamValuesChanged) != 0)
    {
        // Only published parameters have an AAX parameter to write.
        const int32 count = mController != nullptr ? mController->getParameterCount() : 0;
        for (int32 i = 0; i < count && mOwner != nullptr; ++i)
        {
            std::string name;
            float value = 0.0f;
            bool automatable = false;
            const AAXParameterId id(static_cast<std::uint32_t>(i));
            // The order of the tests matters: ReadParameterInfo fills in the value and confirms
            // that id and index agree, which makes the index text a valid AAX id, and HasParameter
            // keeps the write from an id AAX does not have.
            if (ReadParameterInfo(i, name, value, automatable) && mOwner->HasParameter(id.text) &&
                mOwner->SetParameterNormalizedValue(id.text, value) != AAX_SUCCESS)
                mOwner->ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
        }
        handled = true;
    }
    if ((flags & kParamTitlesChanged) != 0)
    {
        if (mOwner != nullptr)
            mOwner->RefreshParameterInfo();
        handled = true;
    }
    if ((flags & kLatencyChanged) != 0)
    {
        AAX_IController* controller = mOwner != nullptr ? mOwner->GetController() : nullptr;
        if (controller != nullptr && mProcessor != nullptr)
        {
            const auto latency = static_cast<std::int32_t>(mProcessor->getLatencySamples());
            // The stored value always matches the one handed to AAX next, so mLatencySet keeps
            // telling what was last reported.
            mLatencySet.store(latency);
            controller->SetSignalLatency(latency);
        }
        // Counts as handled even without an AAX controller or a processor.
        handled = true;
    }
    if ((flags & kMidiCCAssignmentChanged) != 0)
    {
        ReadMidiMapping();
        handled = true;
    }
    return handled ? kResultOk : kResultFalse;
}

tresult PLUGIN_API CVST3Loader::notifyUnitSelection(UnitID)
{
    // The selection is accepted, and nothing in the harness depends on it.
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::notifyProgramListChange(ProgramListID, int32)
{
    return kResultOk;
}

void CVST3Loader::onTimer()
{
    if (mController != nullptr)
    {
        ParamID id = 0;
        ParamValue value = 0.0;
        int32 offset = 0;
        // Empties the ring in order, so of several values for one parameter the last one stays in
        // the controller. The sample offset is dropped, as setParamNormalized has no place for it.
        while (mOutputTransfer.getNextChange(id, value, offset))
            mController->setParamNormalized(id, value);
    }
    // The conditions are counted as they occur and logged here, which gives one line per timer
    // tick however often they happened.
    if (const std::uint32_t count = mMidi.TakeChannelEmptyCount())
        CLOG("midi", CLog::kError, "CHandleMidi::PushInputMidiEvents Input Controller Event - channel empty (", count,
             " times)");
    if (const std::uint32_t count = mMidi.TakeParamNotDefinedCount())
        CLOG("midi", CLog::kWarning, "CHandleMidi::PushInputMidiEvents Param not define (", count, " times)");
    // Reading and clearing in a single atomic step loses no count that the audio thread adds
    // meanwhile. Three blocks of 8192 samples between two ticks give one line with that length and
    // "3 times"; if the lengths differ, only the last one stored is named.
    if (const std::uint32_t count = mLongBlocks.exchange(0))
        CLOG("process", CLog::kError, "Block of ", mLastLongBlock.load(), " samples above ", kMaxBlockSize,
             " not processed (", count, " times)");
}

} // namespace Corvane::HostBridge
