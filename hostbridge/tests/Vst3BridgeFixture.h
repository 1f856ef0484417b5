#pragma once

// A bridge instance over the VST3 test module, in the AAX test host.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"
#include "hostbridge/tests/BridgeTestSupport.h"

#include <optional>

namespace Corvane::HostBridge::Test
{

class Vst3BridgeTest : public ::testing::Test
{
protected:
    TestModuleRecord& Record() { return mModule.Record(); }
    TestModuleConfig& Config() { return mModule.Record().config; }

    /** The instance, made on first use (the module configured before). */
    BridgeInstance& Bridge(bool initialise = true)
    {
        if (!mBridge)
            mBridge.emplace(TestEnvironment("vst3", {TestModuleHandle::Path()}), initialise);
        return *mBridge;
    }
    HostBridge_Parameters& Parameters() { return Bridge().Parameters(); }
    AaxTestInstance& Instance() { return Bridge().Instance(); }
    void Block() { RunBlock(BridgeProcess(), {&Instance()}); }
    Steinberg::tresult Edit(EditKind kind, std::int32_t id, double value = 0.0)
    {
        const auto edit = reinterpret_cast<EditFunction>(mModule.Symbol("TestModule_Edit"));
        return edit(kind, static_cast<Steinberg::Vst::ParamID>(id), value);
    }

    /** The values the controller was given for a parameter, in order. */
    std::vector<double> ControllerValues(std::int32_t id)
    {
        std::vector<double> values;
        for (std::int32_t i = 0; i < Record().setParamCount && i < 64; ++i)
            if (Record().setParams[i].id == static_cast<Steinberg::Vst::ParamID>(id))
                values.push_back(Record().setParams[i].value);
        return values;
    }
    /** The points the last block carried for a parameter. */
    std::vector<double> BlockValues(std::int32_t id)
    {
        std::vector<double> values;
        for (std::int32_t i = 0; i < Record().pointCount && i < 32; ++i)
            if (Record().points[i].id == static_cast<Steinberg::Vst::ParamID>(id))
                values.push_back(Record().points[i].value);
        return values;
    }

    ScopedHostServices mServices;
    TestModuleHandle mModule;
    std::optional<BridgeInstance> mBridge;
};

} // namespace Corvane::HostBridge::Test
