#pragma once

// A plug-ins manager over a temporary resource tree: copies of the handler
// tests' fake engine modules (each copy keeps its own control block), a
// content description read by the content reader, live parameters for the
// instrument and a fake controller.

#include "wrapperlib/src/CorvaneProcessor/Handlers/tests/HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/IPlugInsManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/SlotParamContext.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

inline ProcessorDescriptors& Processors()
{
    return CSingleton<ProcessorDescriptors>::GetInstance();
}

using Corvane::Test::WaitUntil;

/** One <processor> element of a test content description. */
struct ProcessorSpec
{
    std::string mInstance;
    std::string mLibraryPath; ///< as the content names it: "<libpath64>/<libname>.so"
    bool mMain = false;
};

inline const ProcessorSpec kMain{"Main", "engine/libmain.so", true};
inline const ProcessorSpec kSecond{"Second", "engine/libsecond.so", false};
inline const ProcessorSpec kThird{"Third", "engine/libthird.so", false};

/** The controller as the manager sees it, answering from the test's slot
    contexts and settings. */
class FakeController : public IPlugInsManagerController
{
public:
    std::optional<float> FindParamFloatValue(std::uint32_t id, const SlotParamContext& context) override
    {
        const BaseParameter* parameter = context.FindParameter(GetIdInInstrument(id));
        if (parameter == nullptr || !parameter->GetValue().IsFloat())
            return std::nullopt;
        return parameter->GetValue().GetFloat();
    }
    bool GetParamDataBytes(std::uint32_t id, std::size_t& size, const void*& bytes) override
    {
        const SlotParamContext* context = mContexts[std::min<std::size_t>(GetSlotFromParamId(id), 2)];
        const BaseParameter* parameter = context != nullptr ? context->FindParameter(GetIdInInstrument(id)) : nullptr;
        if (parameter == nullptr || !parameter->GetValue().IsData())
            return false;
        parameter->GetValue().GetData(bytes, size);
        return true;
    }
    std::optional<std::uint32_t> GetReservedOptionalId(std::size_t index, std::uint32_t slot) override
    {
        const bool presetLoading =
            index < kWellKnownParamNames.size() && kWellKnownParamNames[index] == "PresetLoading";
        if (!presetLoading || slot >= 3)
            return std::nullopt;
        return mPresetLoadingIds[slot];
    }
    std::optional<PolyLimiterValues> GetSlotPolyLimiterValues(std::uint32_t slot) override
    {
        return slot < 3 ? mPolyLimiters[slot] : std::nullopt;
    }
    bool IsSlotEditorVisible(std::uint32_t slot) const override { return slot < 3 && mEditorVisible[slot].load(); }

    std::array<const SlotParamContext*, 3> mContexts{};
    std::array<std::optional<std::uint32_t>, 3> mPresetLoadingIds{};
    std::array<std::optional<PolyLimiterValues>, 3> mPolyLimiters{};
    std::array<std::atomic<bool>, 3> mEditorVisible{};
};

/** Live parameters of one slot for an instrument's descriptors, with the
    descriptors' defaults and no change pending. */
class SlotParameters
{
public:
    SlotParameters(InstrumentParamDesc& instrument, std::int32_t instrumentId, std::uint32_t slot)
    {
        mContext.mInstrumentId = instrumentId;
        mContext.mInstrument = &instrument;
        mContext.mSlotIndex = slot;
        Make(instrument.mInternalParamDescriptors, kInternalParamBit, mContext.mInternalParameters);
        Make(instrument.mVstParamDescriptors, 0, mContext.mVstParameters);
    }

    const SlotParamContext& Context() const { return mContext; }
    /** The parameter of the name, for reads and writes. */
    BaseParameter& Get(const std::string& name)
    {
        const auto id = mContext.mInstrument->GetParamIdFromName(name);
        EXPECT_TRUE(id.has_value()) << name;
        BaseParameter* parameter = mContext.FindParameter(id.value_or(0));
        EXPECT_NE(parameter, nullptr) << name;
        return *parameter;
    }
    /** Stores a value and announces it, so that no change is pending. */
    void Set(const std::string& name, const ParamValue& value) { Get(name).SetValue(value, 0, 1); }

private:
    void Make(const std::vector<ParamDescriptor>& descriptors, std::uint32_t bit, std::vector<BaseParameter*>& out)
    {
        for (std::size_t i = 0; i < descriptors.size(); ++i)
        {
            const ParamDescriptor& d = descriptors[i];
            const std::uint32_t id = (mContext.mSlotIndex * kSlotParamIdStride + static_cast<std::uint32_t>(i)) | bit;
            auto& parameter = mParameters.emplace_back(std::make_unique<InternalParam>(
                id, d.mName, d.mIsList, nullptr, d.mUnit, d.mDefaultValue.IsFloat() ? d.mDefaultValue.GetFloat() : 0.0f,
                nullptr));
            parameter->InitValue(d.mDefaultValue);
            out.push_back(parameter.get());
        }
    }

    SlotParamContext mContext;
    std::vector<std::unique_ptr<InternalParam>> mParameters;
};

/** A manager over a resource tree in a temporary folder. Engines named in
    the content are copies of the fake engine modules placed in the tree's
    "resources" folder; Module(path) reaches a copy's control block. */
class ManagerTest : public ::testing::Test
{
protected:
    ManagerTest()
        : mResources(mTree / "module/trellion_plugin.so", mTree.Path()),
          mVerbose({"process", "init", "internal", "parameters", "description", "timing", "exit", ""})
    {
        mResources.SetResourcesFolder(mTree / "resources/");
        Processors().GetEntries().clear();
    }
    ~ManagerTest() override
    {
        mManager.reset();
        Processors().GetEntries().clear();
    }

    /** Copies an engine module into the resources folder (a new file, so
        that the copy has its own control block) and opens its control block.
        A file already there is replaced, never overwritten: it may be mapped. */
    FakeModule& Install(const std::string& relativePath, const std::string& source = FAKE_ENGINE_PATH)
    {
        const std::string target = mTree / ("resources/" + relativePath);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::remove(target);
        std::filesystem::copy_file(source, target);
        auto& module = mModules[relativePath];
        module = std::make_unique<FakeModule>(target);
        return *module;
    }
    FakeModule& Module(const std::string& relativePath) { return *mModules.at(relativePath); }

    /** Lists the processors directly, as the content reader would. */
    static void DescribeProcessors(const std::vector<ProcessorSpec>& processors)
    {
        Processors().GetEntries().clear();
        for (const ProcessorSpec& p : processors)
            Processors().AddProcessorDescriptor(p.mInstance, p.mLibraryPath, p.mMain);
    }

    /** Reads a content description with these processors and sections into
        a new instrument; false when the reader refused it. */
    bool ReadContent(const std::vector<ProcessorSpec>& processors, const std::string& vst,
                     const std::string& internal)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n";
        for (const ProcessorSpec& p : processors)
        {
            const std::filesystem::path path(p.mLibraryPath);
            text += "<processor instance=\"" + p.mInstance + "\" libname=\"" + path.stem().string() +
                    "\" libpath=\".\" libpath64=\"" + path.parent_path().string() + "\"" +
                    (processors.size() > 1 ? std::string(" is_main=\"") + (p.mMain ? "1" : "0") + "\"" : "") +
                    "/>\n";
        }
        text += "<vst>" + vst + "</vst>\n<internal>" + internal +
                "<param name=\"VST3_CtrlAllSoundsOff\" processor_paramname=\"ALL_SOUNDS_OFF\"/>"
                "<param name=\"VST3_CtrlAllNotesOff\" transmittedtoprocessor=\"0\"/></internal>\n</rootnode>\n";
        Processors().GetEntries().clear();
        // Instrument 2 is left to the product's own content.
        static std::atomic<std::int32_t> nextInstrument{10};
        mInstrumentId = nextInstrument++;
        const std::string file = mTree.WriteFile("content" + std::to_string(mInstrumentId) + ".xml", text);
        ContentLoader loader(mInstrumentId, true, {});
        if (MultiThreadLoader::Load(loader, file, "Test Host") != 1)
            return false;
        mInstrument = &CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(mInstrumentId);
        return true;
    }

    /** A new manager, initialised with the fake controller. */
    bool MakeManager()
    {
        mManager = std::make_unique<PlugInsManager>(mResources);
        return mManager->Init(&mController, nullptr);
    }
    /** A new manager with its factories loaded. */
    bool LoadManager()
    {
        return MakeManager() && mManager->LoadPlugInsFactories();
    }

    /** The slot's live parameters (made once per slot), known to the controller. */
    SlotParameters& Parameters(std::uint32_t slot = 0)
    {
        auto& parameters = mParameters[slot];
        if (parameters == nullptr)
        {
            parameters = std::make_unique<SlotParameters>(*mInstrument, mInstrumentId, slot);
            mController.mContexts[slot] = &parameters->Context();
        }
        return *parameters;
    }
    /** The descriptor of a parameter name in the instrument. */
    const ParamDescriptor& Descriptor(const std::string& name) const
    {
        const auto id = mInstrument->GetParamIdFromName(name);
        EXPECT_TRUE(id.has_value()) << name;
        return mInstrument->GetDescriptor(id.value_or(0xffffffffu));
    }

    Corvane::Test::TempFolder mTree;
    Resources mResources;
    VerboseLog mVerbose;
    Corvane::Test::CapturingLogSink mLog;
    std::map<std::string, std::unique_ptr<FakeModule>> mModules;
    FakeController mController;
    std::int32_t mInstrumentId = 0;
    InstrumentParamDesc* mInstrument = nullptr;
    std::array<std::unique_ptr<SlotParameters>, 3> mParameters;
    std::unique_ptr<PlugInsManager> mManager; // goes first: its engines come from the modules above
};

} // namespace Corvane::WrapperLib::Test
