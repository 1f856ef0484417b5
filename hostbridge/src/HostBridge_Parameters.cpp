// The instance's life: the plug-in found, loaded, identified and accepted or
// refused; the calls the in-process host makes on its owner; the hand-shake
// with the process procedure; and the end of the hosting.

#include "hostbridge/src/HostBridge_Parameters.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/CPluginLocator.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/IFakeHost.h"
#include "hostbridge/src/vst3/CFakeHostVST3.h"
#include "platform/aax/AAX_CHostServices.h"

#include <algorithm>
#include <cctype>

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kFakeHost = "fakehost";
constexpr const char* kParameters = "parameters";
constexpr const char* kLine = "########################################";
} // namespace

const AAX_CTypeID HostBridge_Parameters::kPlugInChunkID = cWrapper_ProductID;

AAX_IEffectParameters* HostBridge_Parameters::Create()
{
    CLOG(kParameters, CLog::kError, "HostBridge_Parameters::Create");
    try
    {
        return new HostBridge_Parameters();
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::Create failed: ", e.what());
        return nullptr;
    }
}

HostBridge_Parameters::HostBridge_Parameters() : HostBridge_Parameters(HostBridge_Environment::Default()) {}

HostBridge_Parameters::HostBridge_Parameters(const HostBridge_Environment& environment)
{
    try
    {
        std::string configuration;
        if (environment.findLogConfiguration && environment.findLogConfiguration(configuration))
        {
            CLog::GetInstance().InitLog(configuration);
            CLOG(kFakeHost, CLog::kInfo, "Config file : ", configuration);
        }
        // The library of either format is a shared object here.
        const std::string fileExtension = environment.format == "vst" ? "so" : environment.format;
        LogBundleInfo(fileExtension);
        CreateHost(environment, fileExtension);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "HostBridge_Parameters: the plug-in could not be hosted: ", e.what());
        mVst3Host = nullptr;
        mFakeHost.reset();
    }
}

void HostBridge_Parameters::LogBundleInfo(const std::string& fileExtension) const
{
    CLOG(kFakeHost, CLog::kNotice, kLine);
    CLOG(kFakeHost, CLog::kNotice, "###########   Bundle Info   ############");
    CLOG(kFakeHost, CLog::kNotice, kLine);
    CLOG(kFakeHost, CLog::kNotice, "## Bundle id           : ", kAAXBundleIdentifier);
    CLOG(kFakeHost, CLog::kNotice, "## ZAD Ezuvoda Version : ", GetWrapperVersion());
    CLOG(kFakeHost, CLog::kNotice, "## VST Plugin          : ", VST_PLUGIN_NAME);
    CLOG(kFakeHost, CLog::kNotice, "## File extension      : ", fileExtension);
    CLOG(kFakeHost, CLog::kNotice, "## AAX Unique ID       : ", cWrapper_ProductID);
    CLOG(kFakeHost, CLog::kNotice, "## Git Revision        : ", GetSourceRevision());
    CLOG(kFakeHost, CLog::kNotice, kLine);
}

void HostBridge_Parameters::CreateHost(const HostBridge_Environment& environment, const std::string& fileExtension)
{
    const std::string path = CPluginLocator::Select(environment.candidates);
    if ((environment.format == "vst" || environment.format == "vst3") && environment.makeHost)
        mFakeHost = environment.makeHost(environment.format, this, path);
    else
        CLOG(kFakeHost, CLog::kError, "Extension not well defined ", CLog::Var("VST_PLUGIN_NAME", VST_PLUGIN_NAME),
             CLog::Var("file_extension", fileExtension));
    if (mFakeHost == nullptr)
    {
        CLOG(kFakeHost, CLog::kError, "Fakehost null.");
        return;
    }
    mVst3Host = dynamic_cast<CFakeHostVST3*>(mFakeHost.get());

    const std::string vendor = mFakeHost->GetVendorString();
    const std::int32_t uniqueId = mFakeHost->GetUniqueID();
    CLOG(kFakeHost, CLog::kNotice, "###########   Plugins Info   ###########");
    CLOG(kFakeHost, CLog::kNotice, "## Vendor   : ", vendor);
    CLOG(kFakeHost, CLog::kNotice, "## Version  : ", mFakeHost->GetVendorVersion());
    CLOG(kFakeHost, CLog::kNotice, "## Unique ID: ", uniqueId);
    CLOG(kFakeHost, CLog::kNotice, kLine);
    CheckIdentity();
}

void HostBridge_Parameters::CheckIdentity()
{
    std::string vendor = mFakeHost->GetVendorString();
    std::transform(vendor.begin(), vendor.end(), vendor.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::int32_t uniqueId = mFakeHost->GetUniqueID();
    if (vendor != "corvane")
    {
        CLOG(kFakeHost, CLog::kError, "WARNING !!! Plugins not enabled, coming from ", vendor);
    }
    else if (uniqueId == 0 || uniqueId == static_cast<std::int32_t>(cWrapper_ProductID))
    {
        mFakeHost->Init();
        return;
    }
    else
    {
        CLOG(kFakeHost, CLog::kError, "WARNING !!! AAX Plugins product ID different of VST unique id ",
             CLog::Var("VSTUniqueID", uniqueId), CLog::Var("cWrapper_ProductID", cWrapper_ProductID));
    }
    mVst3Host = nullptr;
    mFakeHost.reset();
}

HostBridge_Parameters::~HostBridge_Parameters()
{
    CLOG_LOCATED(kParameters, CLog::kInfo, "");
    try
    {
        if (mFakeHost != nullptr)
        {
            mFakeHost->Quit();
            CLOG_LOCATED(kParameters, CLog::kInfo, " QUIT OK");
            mVst3Host = nullptr;
            mFakeHost.reset();
            CLOG_LOCATED(kParameters, CLog::kInfo, " DELETE  OK");
            CLOG_LOCATED(kParameters, CLog::kInfo, " NULL  OK");
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "~HostBridge_Parameters: ", e.what());
    }
}

AAX_IController* HostBridge_Parameters::GetController()
{
    return Controller();
}

bool HostBridge_Parameters::HasParameter(AAX_CParamID id)
{
    return mParameterManager.GetParameterByID(id) != nullptr;
}

AAX_Result HostBridge_Parameters::TouchParameter(AAX_CParamID id)
{
    return AAX_CEffectParameters::TouchParameter(id);
}

AAX_Result HostBridge_Parameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    // The host answers with UpdateParameterNormalizedValue, at once or
    // later: that answer is this report, not a change to send back.
    if (const std::int32_t index = ParseIndex(id); index >= 0 && !sRestoringControls)
    {
        constexpr std::size_t kMaxReports = 8; // a host that never echoes
        const std::lock_guard<std::mutex> lock(mPlugInEditsMutex);
        std::vector<double>& reports = mPlugInEchoes[static_cast<std::uint32_t>(index)];
        if (reports.size() >= kMaxReports)
            reports.erase(reports.begin());
        reports.push_back(value);
    }
    return AAX_CEffectParameters::SetParameterNormalizedValue(id, value);
}

AAX_Result HostBridge_Parameters::ReleaseParameter(AAX_CParamID id)
{
    return AAX_CEffectParameters::ReleaseParameter(id);
}

void HostBridge_Parameters::SetForwardHostChanges(std::uint32_t id, bool forward)
{
    const std::lock_guard<std::mutex> lock(mPlugInEditsMutex);
    if (!forward)
        mPlugInEdits.push_back(id);
    else if (const auto open = std::find(mPlugInEdits.begin(), mPlugInEdits.end(), id); open != mPlugInEdits.end())
        mPlugInEdits.erase(open);
}

bool HostBridge_Parameters::GetForwardHostChanges(std::uint32_t id) const
{
    const std::lock_guard<std::mutex> lock(mPlugInEditsMutex);
    return std::find(mPlugInEdits.begin(), mPlugInEdits.end(), id) == mPlugInEdits.end();
}

void HostBridge_Parameters::ReportAssertion(const char* file, int line, const char* condition)
{
    AAX_CHostServices::ReportAssertion(file, line, condition);
}

bool HostBridge_Parameters::BeginProcess()
{
    // Marked first, then the flag read: a restore that raised the flag
    // before this load waits for the mark to clear (both sequentially consistent).
    mInProcess.store(true);
    if (mRestoringState.load())
    {
        mInProcess.store(false);
        return false;
    }
    return true;
}

void HostBridge_Parameters::EndProcess()
{
    mInProcess.store(false);
}

} // namespace Corvane::HostBridge
