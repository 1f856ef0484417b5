#pragma once

// The host's side of a controller's edits, counted per parameter: begin,
// perform and end calls as a host's component handler receives them.

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <map>

namespace Corvane::WrapperLib::Test
{

class HostEditCounter : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        ++begins[id];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        ++edits[id];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        ++ends[id];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by the test, which takes it back from the controller.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::map<Steinberg::Vst::ParamID, int> begins;
    std::map<Steinberg::Vst::ParamID, int> edits;
    std::map<Steinberg::Vst::ParamID, int> ends;
};

} // namespace Corvane::WrapperLib::Test
