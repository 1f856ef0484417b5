#pragma once

#include "jucecorvanelib/src/basics/BasicParameterDescriptor.h"

#include "basictools/singleton/CSingleton.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The process-wide parameter table of GUIs built without the plug-in shell:
    descriptors by parameter id, and the neutral descriptor every other id
    reads as. The product puts no entry into it, so its widgets show neutral
    parameters and their writes are dropped; tests add entries to get real
    parameters with listeners, data blocks and value texts.

    Creation is thread-safe (CSingleton); everything else runs on the message
    thread and takes no lock. Not copyable. */
class BasicParametersDescriptors
{
public:
    static BasicParametersDescriptors& GetInstance() { return CSingleton<BasicParametersDescriptors>::GetInstance(); }

    BasicParametersDescriptors(const BasicParametersDescriptors&) = delete;
    BasicParametersDescriptors& operator=(const BasicParametersDescriptors&) = delete;

    /** The id's descriptor; the neutral one for an id not in the table. */
    const BasicParameterDescriptor& Find(std::uint32_t id) const;
    bool Contains(std::uint32_t id) const { return mEntries.count(id) != 0; }
    /** The neutral descriptor. */
    const BasicParameterDescriptor& GetDefault() const { return mDefault; }

    /** Stores the value of a table entry and, with notify, tells its
        listeners. False (nothing changed) for an id not in the table. */
    bool SetValue(std::uint32_t id, float value, bool notify);
    /** Stores a copy of the bytes (see BasicParameterDescriptor::SetData),
        then as SetValue. */
    bool SetData(std::uint32_t id, const std::uint8_t* bytes, std::size_t length, bool notify);
    /** Registers a binding with a table entry (once); nothing for other ids. */
    void AddListener(std::uint32_t id, DeclarativeUI::IViewControlled* client);
    void RemoveListener(std::uint32_t id, DeclarativeUI::IViewControlled* client);

    std::size_t GetCount() const { return mEntries.size(); }
    /** The entries in ascending id order. */
    const std::map<std::uint32_t, BasicParameterDescriptor>& GetEntries() const { return mEntries; }

    /** Puts an entry into the table (replacing one of the same id). Tests only. */
    void AddForTest(std::uint32_t id, BasicParameterDescriptor descriptor);

private:
    friend class CSingleton<BasicParametersDescriptors>;
    BasicParametersDescriptors() = default;

    void Notify(std::uint32_t id, const BasicParameterDescriptor& descriptor) const;

    std::map<std::uint32_t, BasicParameterDescriptor> mEntries;
    const BasicParameterDescriptor mDefault;
};

} // namespace Corvane::JuceCorvaneLib
