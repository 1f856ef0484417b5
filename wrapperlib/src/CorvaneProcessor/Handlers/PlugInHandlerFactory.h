#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane
{
class DynamicLibrary;
}

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::Performance::IPerformanceManager;
class PlugInHandler;
class PrePlugInHandler;

/** The factories of one engine module: the optional pre-processor factory
    and the processor factory. Both empty when loading failed. They must go
    before the module is unloaded. */
struct FactoryPair
{
    std::unique_ptr<Processor::IProcessorFactory> mPreProcessorFactory;
    std::unique_ptr<Processor::IProcessorFactory> mProcessorFactory;

    bool IsLoaded() const { return mProcessorFactory != nullptr; }
};

/** Opens the engine module at `path` (absolute) in `library` and creates
    its factories through "GetProcessorFactory" (required) and
    "GetPreProcessorFactory" (optional). Never throws: every failure is
    logged (category "process") and gives the empty pair. */
FactoryPair LoadFactory(DynamicLibrary& library, const std::string& path);

/** A handler for a new engine instance: a plain PlugInHandler, or with a
    pre-processor factory a MultiPlugInHandler sharing the pre-processor
    handler kept in `sharedPreProcessor` (made, and made active for the new
    handler, by the first call). The handler is returned uninitialised. */
std::unique_ptr<PlugInHandler> CreatePlugInHandler(const std::string& name, std::int32_t instrumentType,
                                                   const FactoryPair& factories,
                                                   std::unique_ptr<PrePlugInHandler>& sharedPreProcessor,
                                                   IPerformanceManager* performanceManager);

} // namespace Corvane::WrapperLib
