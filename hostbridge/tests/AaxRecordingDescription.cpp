/*
 * Stands in for the AAX describe interfaces by turning the calls made on them into lines of text,
 * kept in call order, that can be compared afterwards. A collection creates effect descriptors,
 * these create component descriptors, and those create property maps; each creator owns what it
 * made and hands out a raw pointer. When such a pointer comes back through an Add call, it is
 * remembered as the registered one, and a later registration replaces it. Flags on the creators
 * make the New calls return null, so a caller's failure paths can be run. Assertion reports are
 * collected separately under a mutex.
 */
#include "hostbridge/tests/AaxRecordingDescription.h"

namespace Corvane::HostBridge::Test
{

// Appends without looking for an earlier entry, so setting an id twice leaves two lines. Id 5 with
// value 2 gives "5 2".
AAX_Result RecordingPropertyMap::AddProperty(AAX_CPropertyID id, AAX_CPropertyValue value)
{
    mProperties.push_back(std::to_string(id) + " " + std::to_string(value));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    mFields.push_back("audio in " + std::to_string(field));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    mFields.push_back("audio out " + std::to_string(field));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    mFields.push_back("buffer length " + std::to_string(field));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddSampleRate(AAX_CFieldIndex field)
{
    mFields.push_back("sample rate " + std::to_string(field));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                     std::uint32_t channelMask)
{
    // The null check is needed because appending a null char pointer to a std::string is
    // undefined. Field 3, type 0, no name and mask 1 give "midi node 3 0 (null) 1".
    mFields.push_back("midi node " + std::to_string(field) + " " + std::to_string(type) + " " +
                      (name != nullptr ? name : "(null)") + " " + std::to_string(channelMask));
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, std::int32_t size,
                                                        std::int32_t options)
{
    mFields.push_back("private data " + std::to_string(field) + " " + std::to_string(size) + " " +
                      std::to_string(options));
    // Field and size are also kept as numbers, so a reader need not parse them out of the text;
    // the options are only in the text.
    mPrivateData.emplace_back(field, size);
    return AAX_SUCCESS;
}

AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize,
                                                       std::int32_t portType)
{
    mFields.push_back("data in " + std::to_string(field) + " " + std::to_string(packetSize) + " " +
                      std::to_string(portType));
    return AAX_SUCCESS;
}

AAX_IPropertyMap* RecordingComponentDescriptor::NewPropertyMap()
{
    // Returns before anything is stored, so a refused request leaves no map behind.
    if (mNullPropertyMap)
        return nullptr;
    mPropertyMaps.push_back(std::make_unique<RecordingPropertyMap>());
    // The map is held by unique_ptr, so this pointer stays valid when later maps make the
    // container grow.
    return mPropertyMaps.back().get();
}

AAX_Result RecordingComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                                               AAX_CInstanceInitProc instanceInit,
                                                               AAX_CBackgroundProc background, AAX_CSelector*)
{
    // The line shows only which optional callbacks were given: with both it reads "process init
    // background", with neither just "process".
    mFields.push_back(std::string("process") + (instanceInit != nullptr ? " init" : "") +
                      (background != nullptr ? " background" : ""));
    mProcess = process;
    // The cast is unchecked: the properties must be null or a map from NewPropertyMap.
    mProcessProperties = static_cast<RecordingPropertyMap*>(properties);
    return AAX_SUCCESS;
}

AAX_IComponentDescriptor* RecordingEffectDescriptor::NewComponentDescriptor()
{
    if (mNullComponent)
        return nullptr;
    mComponents.push_back(std::make_unique<RecordingComponentDescriptor>());
    return mComponents.back().get();
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name)
{
    mCalls.push_back(std::string("name ") + (name != nullptr ? name : "(null)"));
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddCategory(std::uint32_t categoryBits)
{
    mCalls.push_back("category " + std::to_string(categoryBits));
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    mCalls.push_back("component");
    // As with the property map, only a component of the recording type may be passed here.
    mComponent = static_cast<RecordingComponentDescriptor*>(component);
    return AAX_SUCCESS;
}

AAX_Result RecordingEffectDescriptor::AddProcPtr(void* procedure, AAX_CProcPtrID id)
{
    // Every id is logged, but only the two creation procedures are kept in callable form. The
    // casts cannot verify the signature, so the procedure must really take no arguments and return
    // the matching interface pointer.
    mCalls.push_back("proc " + std::to_string(id));
    if (id == AAX_ProcPtrID_Create_EffectParameters)
        mCreateParameters = reinterpret_cast<AAX_IEffectParameters* (*)()>(procedure);
    else if (id == AAX_ProcPtrID_Create_EffectGUI)
        mCreateGUI = reinterpret_cast<AAX_IEffectGUI* (*)()>(procedure);
    return AAX_SUCCESS;
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
    if (mNullDescriptor)
        return nullptr;
    mDescriptors.push_back(std::make_unique<RecordingEffectDescriptor>());
    // The flag is copied at creation, so changing it on the collection later does not affect
    // descriptors already handed out.
    mDescriptors.back()->mNullComponent = mNullComponent;
    return mDescriptors.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor)
{
    mCalls.push_back(std::string("effect ") + (effectId != nullptr ? effectId : "(null)"));
    // Whichever effect was added last is the one kept here, while the call list still names them
    // all.
    mEffect = static_cast<RecordingEffectDescriptor*>(descriptor);
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name)
{
    mCalls.push_back(std::string("manufacturer ") + (name != nullptr ? name : "(null)"));
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::AddPackageName(const char* name)
{
    mCalls.push_back(std::string("package ") + (name != nullptr ? name : "(null)"));
    return AAX_SUCCESS;
}

AAX_Result RecordingCollection::SetPackageVersion(std::uint32_t version)
{
    mCalls.push_back("version " + std::to_string(version));
    return AAX_SUCCESS;
}

AAX_Result RecordingHostServices::ReportAssertion(const char*, std::int32_t, const char* condition)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Copies the text, so the caller's string need not outlive the call; the first two arguments
    // are not recorded.
    mConditions.emplace_back(condition != nullptr ? condition : "(null)");
    return AAX_SUCCESS;
}

std::vector<std::string> RecordingHostServices::Conditions() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Returns a copy made while the lock is held, so the caller can walk it while other threads
    // keep reporting.
    return mConditions;
}

void RecordingHostServices::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mConditions.clear();
}

} // namespace Corvane::HostBridge::Test
