#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>

namespace Corvane::Processor
{

/** The factory the engine module exports: creates TrellionProcessor instances.
    Its texts are the product version, the vendor and the engine name.
    Threading: CreateProcessor may be called from several threads at once. */
class TrellionProcessorFactory final : public IProcessorFactory
{
public:
    static constexpr std::uint32_t kInterfaceVersion = 9;
    static constexpr const char* kVendor = "Corvane";
    static constexpr const char* kEngineName = "Trellion Engine";

    TrellionProcessorFactory();

    std::uint32_t GetInterfaceVersion() override { return kInterfaceVersion; }
    /** Null when the processor cannot be created (logged). */
    IProcessor* CreateProcessor() override;
};

} // namespace Corvane::Processor
