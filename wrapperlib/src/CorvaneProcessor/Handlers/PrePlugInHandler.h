#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

/** The handler of the pre-processor engine that works ahead of the
    instrument engines. Its parameter ids follow those of the instrument
    engine (they start at the id offset), so one id space covers both; ids
    sent to its engine are reduced by the offset, ids it reports are raised
    by it.

    The plug-ins manager owns the one pre-processor handler; the multi
    handler that has it active sets its offset, initialises, sets up, resets
    and processes it. Threading as PlugInHandler. */
class PrePlugInHandler : public PlugInHandler
{
public:
    static constexpr const char* kPresetLoadingName = "PresetLoading";

    using PlugInHandler::PlugInHandler;

    bool Initialize(bool legacyInfo) override;
    bool ProcessPreProcessor(Processor::ProcessData& data) override;
    bool SetParameterByDescriptor(const ParamDescriptor& descriptor, float value) override;
    bool GetParameter(std::uint32_t id, float& value) override;
    bool SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size) override;
    bool GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size) override;
    bool IsPreProcessorParameter(std::uint32_t id) const override;
    bool SetParameter(const Processor::ParameterPacket& packet) override;
    std::optional<std::uint32_t> FindPreProcessorParameterId(const std::string& name) const override;
    std::int32_t GetPreProcessorValueNb(std::uint32_t id) const override;

    /** The instrument engine's parameter count; set before Initialize. */
    void SetIdOffset(std::uint32_t offset) { mOffset = offset; }
    std::uint32_t GetPreProcessorOffset() const { return mOffset; }
    /** The id (offset included) of the engine's "PresetLoading" parameter. */
    const std::optional<std::uint32_t>& GetPresetLoadingId() const { return mPresetLoadingId; }
    /** Sends a value straight to the engine; the id is in the common id space. */
    bool SendToEngine(std::uint32_t id, float value);

private:
    std::uint32_t mOffset = 0;
    std::optional<std::uint32_t> mPresetLoadingId;
};

} // namespace Corvane::WrapperLib
