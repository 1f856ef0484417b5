/*
 * Keeps a list of class records with their create functions and answers a host's questions about
 * it. registerClass fills the list; the information calls reach a record by index through At,
 * while createInstance looks it up by class id through Find. The reference count decides the
 * factory's life: the last release deletes it, and the destructor then clears the global pointer.
 */
#include "platform/vst3/PluginFactory.h"

#include <algorithm>
#include <cstring>

namespace Steinberg
{

IPluginFactory* gPluginFactory = nullptr;

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    // Compared first, so that destroying another factory leaves the registered one in place.
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
}

// The record is copied, so the caller's may go afterwards. The context is kept as a bare pointer
// and must stay valid for as long as classes can be created. A repeated class id is not refused.
bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context)
{
    if (info == nullptr || createFunction == nullptr)
        return false;
    ClassEntry entry{*info, createFunction, context};
    // Texts longer than their field are cut, always with a terminating zero.
    PClassInfo2& copy = entry.info;
    copy.category[sizeof(copy.category) - 1] = '\0';
    copy.name[sizeof(copy.name) - 1] = '\0';
    copy.subCategories[sizeof(copy.subCategories) - 1] = '\0';
    copy.vendor[sizeof(copy.vendor) - 1] = '\0';
    copy.version[sizeof(copy.version) - 1] = '\0';
    copy.sdkVersion[sizeof(copy.sdkVersion) - 1] = '\0';
    mClasses.push_back(entry);
    return true;
}

// With a repeated id the first one registered wins. The result points into the vector, so a later
// registerClass can invalidate it.
const CPluginFactory::ClassEntry* CPluginFactory::Find(const TUID cid) const
{
    const auto found = std::find_if(mClasses.begin(), mClasses.end(), [cid](const ClassEntry& entry) {
        return FUnknownPrivate::iidEqual(entry.info.cid, cid);
    });
    return found == mClasses.end() ? nullptr : &*found;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    // The factory interfaces derive from one another in a single line, so one pointer serves all
    // four ids.
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    // The count is held in a local because the object may be gone by the return.
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    *info = mFactoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

const PClassInfo2* CPluginFactory::At(int32 index) const
{
    // The negative test has to come before the conversion to an unsigned index.
    if (index < 0 || index >= static_cast<int32>(mClasses.size()))
        return nullptr;
    return &mClasses[static_cast<std::size_t>(index)].info;
}

// Hands out only the four fields of the oldest record; subcategories, vendor and versions need
// getClassInfo2 or getClassInfoUnicode.
tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const PClassInfo2* source = At(index);
    if (info == nullptr || source == nullptr)
        return kInvalidArgument;
    *info = PClassInfo(source->cid, source->cardinality, source->category, source->name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const PClassInfo2* source = At(index);
    if (info == nullptr || source == nullptr)
        return kInvalidArgument;
    *info = *source;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const PClassInfo2* source = At(index);
    if (info == nullptr || source == nullptr)
        return kInvalidArgument;
    info->fromAscii(*source);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    // Despite its string type, cid is read as the 16 raw bytes of an id, which may contain zeros,
    // so string functions must not be used on it.
    const ClassEntry* entry = Find(cid);
    if (entry == nullptr)
        return kNoInterface;
    FUnknown* instance = entry->createFunction(entry->context);
    if (instance == nullptr)
        return kResultFalse;
    const tresult result = instance->queryInterface(iid, obj);
    // Drops the creation reference. After a successful query the count goes 1, 2, 1 and the host
    // owns the one left; after a failed query it reaches 0 and the object goes.
    instance->release();
    if (result != kResultOk)
        *obj = nullptr;
    return result == kResultOk ? kResultOk : kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*)
{
    return kNotImplemented;
}

} // namespace Steinberg
