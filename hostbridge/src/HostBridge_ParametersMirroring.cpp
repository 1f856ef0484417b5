// The plug-in's parameters as AAX parameters: creation, host changes sent
// to the plug-in (not while its editor holds a gesture, not when equal, not
// the host's echo of the plug-in's own report),
// the master bypass coupled to the plug-in's bypass parameter, private
// data, notifications, stem formats and renamed parameters.

#include "hostbridge/src/HostBridge_Parameters.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/IFakeHost.h"
#include "hostbridge/src/vst3/CFakeHostVST3.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kParameters = "parameters";
constexpr std::int32_t kFloatParameterSteps = 50;
// Largest difference at which two normalised values count as equal. It absorbs the narrowing to
// float: 0.3 becomes about 0.300000012, which is off by 0.000000012 and still the same value.
constexpr double kSameValue = 0.000001;
constexpr AAX_CTypeID kOfflineStart = FourCharCode("AXof");
constexpr AAX_CTypeID kOfflineEnd = FourCharCode("AXox");

const char* Status(bool automatable)
{
    return automatable ? "automatable" : "non automatable";
}
} // namespace

// The visitor gets the plug-in's index, not a running position, so refused parameters leave gaps:
// if 1 of 0, 1 and 2 is refused, it sees 0 and 2. The host pointer is not tested here; callers
// must do so first. A count of -1 means that the loop does not run.
template <typename Visit>
void HostBridge_Parameters::ForEachPublishedParameter(Visit&& visit)
{
    const std::int32_t count = mFakeHost->GetParameterCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::string name;
        float value = 0.0f;
        bool automatable = false;
        if (mFakeHost->GetParameterInfo(i, name, value, automatable))
            visit(i, name, value, automatable);
    }
}

// Reverses the std::to_string of EffectInit: "12" gives 12. Null, "", "12a", "-3", "+3" and
// numbers too large for 32 bits all give -1, which callers treat as not being a plug-in parameter.
std::int32_t HostBridge_Parameters::ParseIndex(AAX_CParamID id)
{
    if (id == nullptr)
        return -1;
    const std::string_view text(id);
    std::int32_t index = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The end test is needed because from_chars stops without an error at the first character that
    // is no digit; "12a" would otherwise pass as 12.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || index < 0)
        return -1;
    return index;
}

AAX_Result HostBridge_Parameters::EffectInit()
{
    // Created before the host is tested, so the master bypass exists even when there is no
    // plug-in.
    auto bypass = std::make_unique<AAX_CParameter<bool>>(
        kMasterBypassID, "Master Bypass", false, std::make_unique<AAX_CBinaryTaperDelegate<bool>>(),
        std::make_unique<AAX_CBinaryDisplayDelegate<bool>>("bypass", "on"), true);
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    mParameterManager.AddParameter(std::move(bypass));
    mPacketDispatcher.RegisterPacket(kMasterBypassID, eHostBridgeField_Bypass);

    if (mFakeHost == nullptr)
        return AAX_SUCCESS;
    ForEachPublishedParameter([this](std::int32_t index, const std::string& name, float value, bool automatable) {
        // The decimal index is the AAX id. ParseIndex reads it back and RefreshParameterInfo
        // builds the same text to find the parameter, so the three must change together.
        const std::string id = std::to_string(index);
        // The taper runs from 0 to 1, so the parameter's real value equals the normalised value
        // that the plug-in gave.
        auto parameter = std::make_unique<AAX_CParameter<float>>(
            id, name, value, std::make_unique<AAX_CLinearTaperDelegate<float>>(0.0f, 1.0f, 0.0),
            std::make_unique<AAX_CNumberDisplayDelegate<float>>(2, 0), automatable);
        parameter->SetNumberOfSteps(kFloatParameterSteps);
        // Read before the move below, after which the pointer is null and the log line could not
        // ask for it.
        const std::string identifier = parameter->Identifier();
        mParameterManager.AddParameter(std::move(parameter));
        CLOG(kParameters, CLog::kDebug, "HostBridge_Parameters::EffectInit", " Add Parameter id:", id, " name:", name,
             " value:", value, " uid=", identifier);
    });
    mFakeHost->Setup();
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::Initialize(AAX_IController* controller)
{
    try
    {
        AAX_CEffectParameters::Initialize(controller);
        if (controller == nullptr || mVst3Host == nullptr)
            return AAX_SUCCESS;
        AAX_EStemFormat input = AAX_eStemFormat_None;
        AAX_EStemFormat output = AAX_eStemFormat_None;
        controller->GetInputStemFormat(&input);
        controller->GetOutputStemFormat(&output);
        // Just two pairs are passed on. For any other, such as stereo to stereo, no call is made
        // and the host keeps the mode it has.
        if (input == AAX_eStemFormat_Mono && output == AAX_eStemFormat_Mono)
            mVst3Host->SetChannelMode(0);
        else if (input == AAX_eStemFormat_Mono && output == AAX_eStemFormat_Stereo)
            mVst3Host->SetChannelMode(2);
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::Initialize: ", e.what());
    }
    return AAX_SUCCESS;
}

// Tells whether a value from the host is the return of one that the plug-in reported itself. The
// reports of a parameter are searched from the front, and the first within kSameValue counts as
// echoed. With reports 0.2, 0.4 and 0.6, a value of 0.4 gives true and leaves 0.6 waiting; a value
// of 0.9 gives false and drops all three. The mutex is held throughout, as the list is shared with
// the code that adds reports.
bool HostBridge_Parameters::TakePlugInEcho(std::uint32_t id, double value)
{
    const std::lock_guard<std::mutex> lock(mPlugInEditsMutex);
    const auto found = mPlugInEchoes.find(id);
    if (found == mPlugInEchoes.end())
        return false;
    std::vector<double>& reports = found->second;
    const auto echoed = std::find_if(reports.begin(), reports.end(),
                                     [value](double reported) { return std::fabs(reported - value) <= kSameValue; });
    const bool echo = echoed != reports.end();
    // Reports in front of the match go with it, since a later one has already come back. A value
    // that matches none is the host's own, and the waiting reports no longer count.
    if (echo)
        reports.erase(reports.begin(), echoed + 1);
    else
        reports.clear();
    // Done last because reports refers into the map entry that is erased here.
    if (reports.empty())
        mPlugInEchoes.erase(found);
    return echo;
}

AAX_Result HostBridge_Parameters::Uninitialize()
{
    try
    {
        // The plug-in is closed before the base class is taken down. An exception is caught here
        // so that the base call still runs.
        if (mFakeHost != nullptr)
            mFakeHost->Quit();
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::Uninitialize: ", e.what());
    }
    return AAX_CEffectParameters::Uninitialize();
}

// Works in three stages: the value goes to the plug-in if it is news to it, the two bypass
// parameters are brought into line, and the base class then takes the value. An exception in the
// first two stages is logged and the third still runs, so the AAX side keeps following the host.
AAX_Result HostBridge_Parameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                                 AAX_EUpdateSource source)
{
    // The plug-in's value, when the host echoed an older report of it.
    std::optional<float> reportAgain;
    try
    {
        // The null test must come first, as strcmp may not be given a null pointer.
        const bool masterBypass = id != nullptr && std::strcmp(id, kMasterBypassID) == 0;
        if (mFakeHost != nullptr && id != nullptr && !masterBypass)
        {
            const std::int32_t index = ParseIndex(id);
            // Taken before the gesture test so that the report is used up even while forwarding is
            // off. If it stayed in the list, a later change by the host to the same value would
            // pass for an echo.
            const bool echo = index >= 0 && TakePlugInEcho(static_cast<std::uint32_t>(index), value);
            if (index >= 0 && !GetForwardHostChanges(static_cast<std::uint32_t>(index)))
                CLOG(kParameters, CLog::kDebug, "HostBridge_Parameters::UpdateParameterNormalizedValue", " Parameter ",
                     id, " was changed from GUI: no need to process it.");
            else if (index >= 0)
            {
                std::string name;
                float current = 0.0f;
                bool automatable = false;
                // A value already held is not sent again, and neither is one whose current reading
                // is exactly -1.
                if (mFakeHost->GetParameterInfo(index, name, current, automatable) &&
                    std::fabs(value - static_cast<double>(current)) > kSameValue && current != -1.0f)
                {
                    if (echo)
                    {
                        // A host value reached the plug-in after it read the
                        // value it reported: the report is stale; the host
                        // is given the plug-in's value again.
                        CLOG(kParameters, CLog::kDebug, "HostBridge_Parameters::UpdateParameterNormalizedValue",
                             " Parameter ", name, " echoed as ", value, " after it became ", current);
                        // Say the plug-in reports 0.5, the host then sends 0.7, and only now does
                        // the echo of 0.5 arrive. Forwarding it would undo the 0.7, so 0.7 is kept
                        // for the end of the method.
                        reportAgain = current;
                    }
                    else
                    {
                        CLOG(kParameters, CLog::kDebug, "HostBridge_Parameters::UpdateParameterNormalizedValue",
                             " Update parameter ", name, " from ", current, " to ", value);
                        // The value goes both ways: to the controller side, which the editor
                        // shows, and to the audio side, which processes with it.
                        mFakeHost->SetControllerParameter(static_cast<std::uint32_t>(index), value);
                        mFakeHost->AddInputChangeForProcessing(static_cast<std::uint32_t>(index), value);
                    }
                }
            }
        }

        if (mFakeHost != nullptr && id != nullptr)
        {
            const std::int32_t bypass = mFakeHost->GetBypassParameterID();
            if (bypass != -1)
            {
                // The plug-in's own bypass has been through the general path above, so what
                // remains is to let the master bypass follow it.
                if (mFakeHost->GetBypassParameterIDString() == id)
                    SetParameterNormalizedValue(kMasterBypassID, value);
                else if (masterBypass)
                {
                    // The first stage skips the master bypass, which stands for no plug-in index,
                    // so its value is delivered here under the plug-in's bypass id.
                    mFakeHost->SetControllerParameter(static_cast<std::uint32_t>(bypass), value);
                    mFakeHost->AddInputChangeForProcessing(static_cast<std::uint32_t>(bypass), value);
                    // The AAX parameter of the plug-in's bypass keeps the plug-in's value, so
                    // that a saved controls chunk restores both alike (without a round trip
                    // through the host, which would come back here).
                    if (AAX_IParameter* mirror = mParameterManager.GetParameterByID(
                            mFakeHost->GetBypassParameterIDString().c_str()))
                    {
                        // Reached when the plug-in publishes its bypass; if it does not,
                        // EffectInit made no parameter with that id and there is nothing to
                        // mirror.
                        mirror->UpdateNormalizedValue(value);
                        mPacketDispatcher.SetDirty(mirror->Identifier().c_str());
                    }
                }
            }
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::UpdateParameterNormalizedValue: ", e.what());
    }

    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    if (result != AAX_SUCCESS)
        ReportAssertion(__FILE__, __LINE__, "result == 0");
    // Has to follow the base class call, which takes over the stale echo; sent earlier, the
    // plug-in's value would be overwritten by it. A failure here is reported but does not change
    // the returned result, which is that of the base class.
    if (reportAgain && SetParameterNormalizedValue(id, static_cast<double>(*reportAgain)) != AAX_SUCCESS)
        ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
    return result;
}

AAX_Result HostBridge_Parameters::ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size)
{
    CLOG(kParameters, CLog::kInfo, "HostBridge_Parameters::ResetFieldData");
    if (data == nullptr)
        return AAX_SUCCESS;
    // Every field starts as zeros; the private data alone gets content afterwards.
    std::memset(data, 0, size);
    if (field == eHostBridgeField_PrivateData)
    {
        if (size != sizeof(HostBridge_PrivateData))
            ReportAssertion(__FILE__, __LINE__, "iDataSize == sizeof(HostBridge_PrivateData)");
        // A larger field gets the structure at its front and keeps zeros behind it; a smaller one
        // stays all zeros, since the copy would run past its end.
        if (size >= sizeof(HostBridge_PrivateData))
        {
            // Holds a bare pointer to this object, so the field is usable only while the object
            // lives.
            const HostBridge_PrivateData privateData{this};
            std::memcpy(data, &privateData, sizeof(privateData));
        }
    }
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::NotificationReceived(AAX_CTypeID type, const void*, std::uint32_t)
{
    try
    {
        // The two offline types switch the mode on and off; any other type is accepted and
        // ignored.
        if (mFakeHost != nullptr && type == kOfflineStart)
            mFakeHost->SetOfflineMode(true);
        else if (mFakeHost != nullptr && type == kOfflineEnd)
            mFakeHost->SetOfflineMode(false);
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::NotificationReceived: ", e.what());
    }
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::RefreshParameterInfo()
{
    if (mFakeHost == nullptr)
        return AAX_SUCCESS;
    try
    {
        // Only names are brought up to date. The value is not taken over, and a parameter that
        // EffectInit did not create is skipped, not added.
        ForEachPublishedParameter([this](std::int32_t index, const std::string& name, float, bool automatable) {
            AAX_IParameter* parameter = mParameterManager.GetParameterByID(std::to_string(index).c_str());
            if (parameter == nullptr)
                return;
            if (parameter->Name() != name)
                parameter->SetName(name);
            // The flag was fixed when the parameter was constructed, so a difference can only be
            // logged.
            if (parameter->Automatable() != automatable)
                CLOG(kParameters, CLog::kError, "Can't change status of parameter ", name, " from ",
                     Status(parameter->Automatable()), " to ", Status(automatable));
        });
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::RefreshParameterInfo: ", e.what());
    }
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::TimerWakeup()
{
    try
    {
        // Periodic work goes to the VST3 host alone; without one the call does nothing.
        if (mVst3Host != nullptr)
            mVst3Host->onTimer();
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::TimerWakeup: ", e.what());
    }
    return AAX_SUCCESS;
}

} // namespace Corvane::HostBridge
