/*
 * Keeps processor descriptions in a list where an entry's position doubles as its id, and finds
 * them by instance name or by id. Lookups return references into the list, or to the default entry
 * after logging an error, so callers need no null check but must recognise id −1.
 */
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "basictools/log/CLog.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "description";
}

bool ProcessorDescriptors::AddProcessorDescriptor(const std::string& instanceName, const std::string& type, bool isMain)
{
    if (instanceName.empty() || type.empty())
    {
        CLOG(kCategory, CLog::kError, "empty id or type of descriptor");
        return false;
    }
    // Growing the vector can move its entries, so references from earlier lookups must not be kept
    // across an addition. Names are not checked for duplicates; a second entry of the same name is
    // reachable by id only.
    ProcessorDescriptor& entry = mEntries.emplace_back();
    entry.mProcessorId = static_cast<std::int32_t>(mEntries.size() - 1);
    entry.mProcessorInstanceName = instanceName;
    entry.mType = type;
    entry.mIsMain = isMain;
    return true;
}

const ProcessorDescriptor& ProcessorDescriptors::FindProcessorDescriptor(const std::string& instanceName) const
{
    for (const ProcessorDescriptor& entry : mEntries)
        if (entry.mProcessorInstanceName == instanceName)
            return entry;
    CLOG(kCategory, CLog::kError, "ProcessorDescriptors: processor not found: ", instanceName);
    return mDefaultEntry;
}

const ProcessorDescriptor& ProcessorDescriptors::GetProcessorDescriptor(std::int32_t id) const
{
    // With three entries, ids 0 to 2 pass, while 3 and −1 get the default entry.
    if (id >= 0 && static_cast<std::size_t>(id) < mEntries.size())
        return mEntries[static_cast<std::size_t>(id)];
    CLOG(kCategory, CLog::kError, "parameter not found");
    return mDefaultEntry;
}

std::string ProcessorDescriptors::DumpProcessorDescriptors() const
{
    std::string text;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        const ProcessorDescriptor& entry = mEntries[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + entry.mType +
                " Name:" + entry.mProcessorInstanceName + " Id:" + std::to_string(entry.mProcessorId) + "\n";
    }
    return text;
}

} // namespace Corvane::WrapperLib
