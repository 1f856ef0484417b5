#pragma once

// Slot 1 plays a fixture instrument that uses samples; its factory samples
// folder and the user's sample folder lie in the test's temporary folders.

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/actions/SamplesManager.h"
#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include <filesystem>
#include <fstream>

namespace Corvane::WrapperLib::Test
{

/** Type 15 plays samples. Internal parameters: the data pairs "Sample1" /
    "Proc1" and "Sample2" / "Proc2" (any size), the floats "A", "B" and
    "Enable", the selectors "Algo" (4 value texts) and "Algo3" (3), and the
    6-byte data parameter "Routing". */
inline constexpr std::int32_t kSamplesInstrument = 15;

inline void SamplesInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kSamplesInstrument))
        return;
    registry.CreateInstrumentDesc(kSamplesInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kSamplesInstrument);
    const auto data = [&](const char* name, std::size_t size, bool anySize) {
        ParamDescriptor& descriptor = desc.GetDescriptor(AddParam(desc, name, true));
        const std::string zeros(size, '\0');
        descriptor.mDefaultValue.SetData(zeros.data(), zeros.size());
        if (anySize)
            descriptor.mFlags |= ParamFlags::kVariableSize;
    };
    for (const char* name : {"Sample1", "Proc1", "Sample2", "Proc2"})
        data(name, 8, true);
    data("Routing", 6, false);
    for (const char* name : {"A", "B", "Enable"})
        desc.GetDescriptor(AddParam(desc, name, true)).mDefaultValue = ParamValue(0.0f);
    const auto selector = [&](const char* name, std::vector<std::string> items) {
        ParamDescriptor& descriptor = desc.GetDescriptor(AddParam(desc, name, true));
        descriptor.mDefaultValue = ParamValue(0.0f);
        ItemList& list = desc.AppendEntry();
        list.mItems = std::move(items);
        descriptor.mIsList = true;
        descriptor.mItemList = &list;
    };
    selector("Algo", {"1", "2", "3", "4"});
    selector("Algo3", {"1", "2", "3"});
}

/** Writes a file at an absolute path, creating its folders. */
inline void WriteFileAt(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class SamplesTest : public ActionsTest
{
protected:
    using AudioSample = JuceCorvaneLib::ISamplesManager::AudioSample;

    void SetUp() override
    {
        ActionsTest::SetUp();
        // The real samples manager, in place of the recording stand-in.
        mController.mCreators.mSamplesManager = ActionCreators::Default().mSamplesManager;
        SamplesInstrument();
        mController.BuildLiveSlot(1, kSamplesInstrument);
        mSharedRoot = Resources::GetInstance().GetSharedDataRoot();
        std::filesystem::create_directories(Factory());
        Resources::GetInstance().SetSharedDataRoot(mFolder / "shared");
        std::filesystem::create_directories(UserFolder());
    }
    void TearDown() override
    {
        Resources::GetInstance().SetSharedDataRoot(mSharedRoot);
        ActionsTest::TearDown();
    }

    /** Ids and values of slot 1's parameters (the samples instrument). */
    std::uint32_t Slot1(const std::string& name) const
    {
        return GetParamIdFromName(kSamplesInstrument, 1, name).value();
    }
    float Value(const std::string& name) { return mController.Value(Slot1(name)); }
    void Set(const std::string& name, float value, std::uint32_t origin = ParamOrigin::kSystem)
    {
        mController.SetParamValue(origin, Slot1(name), ParamValue(value));
    }

    /** The factory and the user samples folder of the fixture instrument. */
    std::string Factory() const { return mFolder / "shared/Corvane/Samples/Instrument 15"; }
    std::string UserFolder() { return mController.Browser().mUserSamplesRoot + "Instrument 15"; }

    /** Loads a "samplesmanager" element with two samples into slot 1. */
    std::string LoadManager(const std::string& attributes = {}, const std::string& samples = DefaultSamples())
    {
        return LoadPart("<samplesmanager " + attributes + ">" + samples + "</samplesmanager>");
    }
    static std::string DefaultSamples()
    {
        return R"(<sample param="Sample1" processor_param="Proc1" export-subfolder="Loops"/>)"
               R"(<sample param="Sample2" processor_param="Proc2"/>)";
    }
    SamplesManager& Manager() { return *mController.Live(1).mSamplesManager; }

    /** The bytes a data parameter of slot 1 holds. */
    std::string Bytes(const std::string& name)
    {
        const auto data = mController.GetParamData(Slot1(name));
        return data ? std::string(static_cast<const char*>(data->first), data->second) : std::string("<none>");
    }
    void SetBytes(const std::string& name, const std::string& bytes, std::uint32_t origin = ParamOrigin::kSystem)
    {
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        mController.SetParamValue(origin, Slot1(name), value);
    }
    void SetSample(const std::string& name, const AudioSample& sample, std::uint32_t origin = ParamOrigin::kSystem)
    {
        SetBytes(name, JuceCorvaneLib::ISamplesManager::SerializeAudioSample(sample), origin);
    }
    AudioSample SampleOf(const std::string& name)
    {
        return JuceCorvaneLib::ISamplesManager::DeserializeAudioSample(Bytes(name));
    }
    static AudioSample Relative(const std::string& path, std::int32_t folder)
    {
        AudioSample sample(path, 0);
        sample.folderIndex = folder;
        return sample;
    }
    /** The processor parameter's bytes for a full path. */
    static std::string Terminated(const std::string& path) { return path + std::string(1, '\0'); }

    std::string mSharedRoot;
};

} // namespace Corvane::WrapperLib::Test
