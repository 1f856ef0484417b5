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
    answer. Reached through CSingleton<ProcessorDescriptors>::GetInstance().
    Filled while a controller initialises, then only read. */
class ProcessorDescriptors
{
public:
    ProcessorDescriptors(const ProcessorDescriptors&) = delete;
    ProcessorDescriptors& operator=(const ProcessorDescriptors&) = delete;

    /** Appends an entry whose id is its position. An empty instance name or
        type is refused with an error log and false. */
    bool AddProcessorDescriptor(const std::string& instanceName, const std::string& type, bool isMain);
    /** The first entry of that instance name; otherwise an error log and the
        default entry (empty names, id −1). */
    const ProcessorDescriptor& FindProcessorDescriptor(const std::string& instanceName) const;
    /** The entry at position id; otherwise an error log and the default entry. */
    const ProcessorDescriptor& GetProcessorDescriptor(std::int32_t id) const;
    /** One line "ProcessorDescriptor idx<i> Type:<type> Name:<name> Id:<id>"
        per entry; "" for an empty list. */
    std::string DumpProcessorDescriptors() const;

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
