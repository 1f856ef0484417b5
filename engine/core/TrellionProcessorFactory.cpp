/*
 * Copies the version, vendor and engine name into the factory's text fields once, at construction,
 * and builds engine instances on request, turning a std::exception thrown on the way into a log
 * entry and a null result.
 */
#include "engine/core/TrellionProcessorFactory.h"

#include "engine/core/TrellionProcessor.h"

#include "basictools/log/CLog.h"
#include "basictools/version/Version.h"

#include <cstring>
#include <exception>

namespace Corvane::Processor
{

namespace
{
void CopyText(char (&field)[IProcessorFactory::kTextSize], const char* text)
{
    // strncpy writes no terminator when the text fills its limit, so the last character is set
    // separately.
    std::strncpy(field, text, IProcessorFactory::kTextSize - 1);
    field[IProcessorFactory::kTextSize - 1] = '\0';
}
} // namespace

TrellionProcessorFactory::TrellionProcessorFactory()
{
    CopyText(mVersion, Version::kShortText);
    CopyText(mVendor, kVendor);
    CopyText(mProductName, kEngineName);
}

IProcessor* TrellionProcessorFactory::CreateProcessor()
{
    try
    {
        return new TrellionProcessor();
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("init", CLog::kError, "Cannot create an engine instance: ", e.what());
    }
    return nullptr;
}

} // namespace Corvane::Processor
