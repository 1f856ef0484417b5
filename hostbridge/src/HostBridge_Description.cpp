#include "hostbridge/src/HostBridge_Description.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/CWrapperGUI.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/HostBridge_AlgorithmProcess.h"
#include "hostbridge/src/HostBridge_Parameters.h"
#include "platform/aax/AAX_ACFEntryPoints.h"
#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"
#include "platform/aax/AAX_IPropertyMap.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <cstdio>

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kDescription = "description";
constexpr std::uint32_t kAllMidiChannels = 0xffff;
constexpr std::int32_t kPrivateDataSize = 8;

/** A failed AAX call is reported to the host; the description goes on. */
void Check(AAX_Result err, int line)
{
    if (err != AAX_SUCCESS)
        AAX_CHostServices::ReportAssertion(__FILE__, line, "err == AAX_SUCCESS");
}

// Properties of the process procedure by number.
constexpr AAX_CPropertyID kManufacturerID = 11;
constexpr AAX_CPropertyID kProductID = 12;
constexpr AAX_CPropertyID kNativePlugInID = 13;
constexpr AAX_CPropertyID kInputStemFormat = 51;
constexpr AAX_CPropertyID kOutputStemFormat = 52;
} // namespace

void HostBridge_DescribeAlgorithmComponent(AAX_IComponentDescriptor& component)
{
    std::printf(" HostBridge_DescribeAlgorithmComponent %s \n", VST_PLUGIN_NAME);
    Check(component.AddAudioIn(eHostBridgeField_AudioInputs), __LINE__);
    Check(component.AddAudioOut(eHostBridgeField_AudioOutputs), __LINE__);
    Check(component.AddPrivateData(eHostBridgeField_AuxInput, kPrivateDataSize, 0), __LINE__);
    Check(component.AddPrivateData(eHostBridgeField_Meter, kPrivateDataSize, 0), __LINE__);
    Check(component.AddAudioBufferLength(eHostBridgeField_BufferLength), __LINE__);
    Check(component.AddMIDINode(eHostBridgeField_MidiInput, AAX_eMIDINodeType_LocalInput, VST_PLUGIN_NAME,
                                kAllMidiChannels),
          __LINE__);
    Check(component.AddMIDINode(eHostBridgeField_MidiOutput, AAX_eMIDINodeType_LocalOutput, VST_PLUGIN_NAME,
                                kAllMidiChannels),
          __LINE__);
    Check(component.AddMIDINode(eHostBridgeField_Transport, AAX_eMIDINodeType_Transport, VST_PLUGIN_NAME,
                                kAllMidiChannels),
          __LINE__);
    Check(component.AddSampleRate(eHostBridgeField_SampleRate), __LINE__);
    Check(component.AddDataInPort(eHostBridgeField_Bypass, sizeof(std::int32_t), AAX_eDataInPortType_Unbuffered),
          __LINE__);
    Check(component.AddPrivateData(eHostBridgeField_PrivateData, sizeof(HostBridge_PrivateData), 0), __LINE__);
    CLOG(kDescription, CLog::kInfo, "Private data added");

    AAX_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
    {
        AAX_CHostServices::ReportAssertion(__FILE__, __LINE__, "properties");
        return;
    }
    Check(properties->AddProperty(kManufacturerID, static_cast<AAX_CPropertyValue>(cManufacturerID)), __LINE__);
    Check(properties->AddProperty(kProductID, static_cast<AAX_CPropertyValue>(cWrapper_ProductID)), __LINE__);
    Check(properties->AddProperty(60, 1), __LINE__);
    Check(properties->AddProperty(151, 0), __LINE__);
    Check(properties->AddProperty(kInputStemFormat, AAX_eStemFormat_Stereo), __LINE__);
    Check(properties->AddProperty(kOutputStemFormat, AAX_eStemFormat_Stereo), __LINE__);
    Check(properties->AddProperty(kNativePlugInID, static_cast<AAX_CPropertyValue>(cWrapper_ProductID)), __LINE__);
    Check(properties->AddProperty(116, 0), __LINE__);
    Check(properties->AddProperty(58, 0x7fffffff), __LINE__);

    Check(component.AddProcessProc_Native(&HostBridge_AlgorithmProcessFunction, properties, nullptr, nullptr, nullptr),
          __LINE__);
}

AAX_Result HostBridge_GetPlugInDescription(AAX_IEffectDescriptor& descriptor)
{
    std::printf(" HostBridge_GetPlugInDescription %s \n", VST_PLUGIN_NAME);
    AAX_IComponentDescriptor* component = descriptor.NewComponentDescriptor();
    if (component == nullptr)
    {
        AAX_CHostServices::ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
        return AAX_ERROR_NULL_OBJECT;
    }
    Check(descriptor.AddName(VST_PLUGIN_NAME), __LINE__);
    Check(descriptor.AddCategory(AAX_ePlugInCategory_SoftwareGenerator), __LINE__);
    HostBridge_DescribeAlgorithmComponent(*component);
    Check(descriptor.AddComponent(component), __LINE__);
    Check(descriptor.AddProcPtr(reinterpret_cast<void*>(&HostBridge_Parameters::Create),
                                AAX_ProcPtrID_Create_EffectParameters),
          __LINE__);
    Check(descriptor.AddProcPtr(reinterpret_cast<void*>(&CWrapperGUI::Create), AAX_ProcPtrID_Create_EffectGUI),
          __LINE__);
    return AAX_SUCCESS;
}

AAX_Result HostBridge_DescribeEffects(AAX_ICollection* collection,
                                      const HostBridge_Environment::FindLogConfiguration& findLogConfiguration)
{
    std::printf(" Entry point on our plugin %s \n", VST_PLUGIN_NAME);
    if (collection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    try
    {
        std::string configuration;
        if (findLogConfiguration && findLogConfiguration(configuration))
        {
            CLog::GetInstance().InitLog(configuration);
            CLOG(kDescription, CLog::kInfo, "GetEffectDescriptions");
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kDescription, CLog::kError, "GetEffectDescriptions: ", e.what());
    }

    AAX_Result result = AAX_ERROR_NULL_OBJECT;
    if (AAX_IEffectDescriptor* descriptor = collection->NewDescriptor())
    {
        result = HostBridge_GetPlugInDescription(*descriptor);
        if (result == AAX_SUCCESS)
        {
            result = collection->AddEffect(kAAXBundleIdentifier, descriptor);
            if (result != AAX_SUCCESS)
                AAX_CHostServices::ReportAssertion(__FILE__, __LINE__, "result == AAX_SUCCESS");
        }
    }
    collection->SetManufacturerName(kMakerName);
    collection->AddPackageName(VST_PLUGIN_NAME);
    collection->SetPackageVersion(1);
    return result;
}

} // namespace Corvane::HostBridge

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    return Corvane::HostBridge::HostBridge_DescribeEffects(
        collection, Corvane::HostBridge::HostBridge_Environment::Default().findLogConfiguration);
}
