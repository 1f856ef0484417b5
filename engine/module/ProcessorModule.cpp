// The engine module's only export.

#include "engine/core/TrellionProcessorFactory.h"

#include "basictools/log/CLog.h"

#include <exception>
#include <type_traits>

using Corvane::Processor::IProcessorFactory;

// Failures derived from std::exception are logged and become a null return, so callers must test
// the result. On success the caller owns the factory and deletes it.
extern "C" __attribute__((visibility("default"))) IProcessorFactory* GetProcessorFactory()
{
    try
    {
        return new Corvane::Processor::TrellionProcessorFactory();
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("init", Corvane::CLog::kError, "Cannot create the engine factory: ", e.what());
    }
    return nullptr;
}

// dlsym yields an untyped pointer that hosts cast, so only this compile-time check catches a
// changed signature.
static_assert(std::is_same_v<decltype(&GetProcessorFactory), Corvane::Processor::GetProcessorFactoryFunction>,
              "the export has the signature hosts look up");
