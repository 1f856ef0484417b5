#pragma once

// The host's side of a module's description, as the project's AAX test host
// plays it: a collection, effect and component descriptors and property
// maps that record every call in order, as text lines, and keep the
// procedures handed over. Either may be told to answer null for its "New"
// call.

#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"
#include "platform/aax/AAX_IHostServices.h"
#include "platform/aax/AAX_IPropertyMap.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AAX_IEffectGUI;
class AAX_IEffectParameters;

namespace Corvane::HostBridge::Test
{

class RecordingPropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(AAX_CPropertyID id, AAX_CPropertyValue value) override;

    /** "<id> <value>" in call order. */
    std::vector<std::string> mProperties;
};

class RecordingComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate(AAX_CFieldIndex field) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           std::uint32_t channelMask) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t size, std::int32_t options) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize, std::int32_t portType) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    using AAX_IComponentDescriptor::AddProcessProc_Native;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInit, AAX_CBackgroundProc background,
                                     AAX_CSelector* outProcessProcId) override;

    bool mNullPropertyMap = false;
    /** "audio in 5", "private data 7 8 0", "midi node 2 0 Trellion 3 65535", ... */
    std::vector<std::string> mFields;
    /** The fields that are private data, and their sizes. */
    std::vector<std::pair<AAX_CFieldIndex, std::int32_t>> mPrivateData;
    std::vector<std::unique_ptr<RecordingPropertyMap>> mPropertyMaps;
    AAX_CProcessProc mProcess = nullptr;
    RecordingPropertyMap* mProcessProperties = nullptr;
};

class RecordingEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(std::uint32_t categoryBits) override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID id) override;

    bool mNullComponent = false;
    /** "name Trellion 3", "category 2048", "component", "proc 0", "proc 1". */
    std::vector<std::string> mCalls;
    std::vector<std::unique_ptr<RecordingComponentDescriptor>> mComponents;
    RecordingComponentDescriptor* mComponent = nullptr;
    AAX_IEffectParameters* (*mCreateParameters)() = nullptr;
    AAX_IEffectGUI* (*mCreateGUI)() = nullptr;
};

class RecordingCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(std::uint32_t version) override;

    /** Descriptors made from now on answer null to NewComponentDescriptor. */
    bool mNullDescriptor = false;
    bool mNullComponent = false;
    bool mNullPropertyMap = false;
    /** "effect <id>", "manufacturer Corvane", "package Trellion 3", "version 1". */
    std::vector<std::string> mCalls;
    std::vector<std::unique_ptr<RecordingEffectDescriptor>> mDescriptors;
    /** The descriptor of the effect added last. */
    RecordingEffectDescriptor* mEffect = nullptr;
};

/** The host's services: every assertion report kept as its condition text. */
class RecordingHostServices : public AAX_IHostServices
{
public:
    AAX_Result ReportAssertion(const char* file, std::int32_t line, const char* condition) override;

    std::vector<std::string> Conditions() const;
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mConditions;
};

} // namespace Corvane::HostBridge::Test
