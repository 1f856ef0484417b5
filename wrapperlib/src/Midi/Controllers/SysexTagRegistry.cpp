/*
 * Keeps one table from XML tag to factory function, filled on first use with the built-in row and
 * the TS3 rows, then guarded by a mutex.
 */
#include "wrapperlib/src/Midi/Controllers/SysexTagRegistry.h"

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3TagRows.h"

namespace Corvane::WrapperLib
{

SysexTagRegistry& SysexTagRegistry::GetInstance()
{
    static SysexTagRegistry registry;
    return registry;
}

SysexTagRegistry::SysexTagRegistry()
{
    mCreators["syxcomponent"] = [](SysexShared&, const XmlNode&, const std::string& title) {
        return std::make_unique<SysexComponent>(title);
    };
    // Runs while GetInstance's static is still being initialized, so the callee must register
    // through this reference; calling GetInstance from there would re-enter the initialization.
    RegisterTS3Tags(*this);
}

void SysexTagRegistry::Register(const std::string& tag, Creator creator)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCreators[tag] = std::move(creator);
}

SysexTagRegistry::Creator SysexTagRegistry::Find(const std::string& tag) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mCreators.find(tag);
    return found == mCreators.end() ? Creator() : found->second;
}

} // namespace Corvane::WrapperLib
