#pragma once

#include "basictools/singleton/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** One engine (processor) declared by the content description. */
struct ProcessorDescriptor
{
    /** The engine library's path relative to the product folders. */
    std::string mType;
    std::string mProcessorInstanceName;
    /** The entry's position in the list; −1 for the default entry. */
    std::int32_t mProcessorId = -1;
    bool mIsMain = false;
};

/** The process-wide list of processor descriptions that the content reader
    fills, in insertion order, with the default entry that failed lookups
    answer. Reached through CSingleton<ProcessorDescriptors>::GetInstance(). */
class ProcessorDescriptors
{
public:
    ProcessorDescriptors(const ProcessorDescriptors&) = delete;
    ProcessorDescriptors& operator=(const ProcessorDescriptors&) = delete;

    std::vector<ProcessorDescriptor>& GetEntries() { return mEntries; }
    const std::vector<ProcessorDescriptor>& GetEntries() const { return mEntries; }
    const ProcessorDescriptor& GetDefaultEntry() const { return mDefaultEntry; }

private:
    friend class CSingleton<ProcessorDescriptors>;
    ProcessorDescriptors() = default;

    std::vector<ProcessorDescriptor> mEntries;
    ProcessorDescriptor mDefaultEntry;
};

} // namespace Corvane::WrapperLib
