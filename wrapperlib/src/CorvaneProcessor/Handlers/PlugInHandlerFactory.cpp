#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/MultiPlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"

#include "basictools/dylib/DynamicLibrary.h"
#include "basictools/log/CLog.h"

#include <cstring>
#include <exception>
#include <fstream>

namespace Corvane::WrapperLib
{

using Processor::GetProcessorFactoryFunction;
using Processor::IProcessorFactory;

namespace
{
constexpr const char* kProcess = "process";

std::string TextField(const char (&field)[IProcessorFactory::kTextSize])
{
    return std::string(field, ::strnlen(field, IProcessorFactory::kTextSize));
}
} // namespace

FactoryPair LoadFactory(DynamicLibrary& library, const std::string& path)
{
    try
    {
        if (library.IsLoaded())
            library.Unload();
        CLOG(kProcess, CLog::kNotice, "Loading PlugIn ", path, "...");
        if (!std::ifstream(path).is_open())
        {
            CLOG(kProcess, CLog::kError, "Library not found - Path = ", path);
            return {};
        }
        if (!library.Load(path))
        {
            CLOG(kProcess, CLog::kError, "Library not loaded - Path = ", path, " Error : ", library.GetLastError());
            return {};
        }
        CLOG(kProcess, CLog::kInfo, "Loaded.");
        const auto create = library.GetFunction<GetProcessorFactoryFunction>(Processor::kGetProcessorFactoryName);
        const auto createPre = library.GetFunction<GetProcessorFactoryFunction>(Processor::kGetPreProcessorFactoryName);
        if (create == nullptr)
        {
            CLOG(kProcess, CLog::kError, "Factory Create Error : undefined symbol: ",
                 Processor::kGetProcessorFactoryName);
            return {};
        }
        CLOG(kProcess, CLog::kInfo, "Factory Create Ptr found.");
        FactoryPair factories;
        if (createPre != nullptr)
            factories.mPreProcessorFactory.reset(createPre());
        factories.mProcessorFactory.reset(create());
        if (factories.mProcessorFactory == nullptr)
        {
            CLOG(kProcess, CLog::kError, "ERROR : Factory could not be created");
            return {}; // the pre-processor factory goes with `factories`
        }
        const IProcessorFactory& factory = *factories.mProcessorFactory;
        CLOG(kProcess, CLog::kInfo, "Factory loaded");
        CLOG(kProcess, CLog::kInfo, " -- Version : ", TextField(factory.mVersion));
        CLOG(kProcess, CLog::kInfo, " -- Vendor  : ", TextField(factory.mVendor));
        CLOG(kProcess, CLog::kInfo, " -- Name    : ", TextField(factory.mProductName));
        return factories;
    }
    catch (...)
    {
        CLOG(kProcess, CLog::kError, "ERROR : exception caught");
    }
    return {};
}

std::unique_ptr<PlugInHandler> CreatePlugInHandler(const std::string& name, std::int32_t instrumentType,
                                                   const FactoryPair& factories,
                                                   std::unique_ptr<PrePlugInHandler>& sharedPreProcessor,
                                                   IPerformanceManager* performanceManager)
{
    if (factories.mPreProcessorFactory == nullptr)
        return std::make_unique<PlugInHandler>(name, instrumentType, factories.mProcessorFactory.get(),
                                               performanceManager);

    auto handler = std::make_unique<MultiPlugInHandler>(name, instrumentType, factories.mProcessorFactory.get(),
                                                        performanceManager);
    if (sharedPreProcessor != nullptr)
    {
        handler->SetPreProcessorHandler(sharedPreProcessor.get());
        return handler;
    }
    sharedPreProcessor = std::make_unique<PrePlugInHandler>(name, instrumentType,
                                                            factories.mPreProcessorFactory.get(), performanceManager);
    handler->SetPreProcessorHandler(sharedPreProcessor.get());
    handler->SetPreProcessorActive(true);
    return handler;
}

} // namespace Corvane::WrapperLib
