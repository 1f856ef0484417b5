#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <vector>

namespace Steinberg
{

/** A plug-in module's class factory: the factory information and a list of
    classes, each with its create function, handed out in registration order.

    Reference counted; created with a count of 1. The module keeps the one
    living factory in gPluginFactory, which the factory clears when its last
    reference goes, so that the next request builds a new one. */
class CPluginFactory : public IPluginFactory3
{
public:
    /** Creates one instance of a class: its FUnknown with a count of 1, or
        null on failure. */
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();

    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    /** Appends a class; false when the record or the function is missing. */
    bool registerClass(const PClassInfo2* info, CreateFunction createFunction, void* context = nullptr);

    //--- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    //--- IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    /** Creates the class and asks the new object for the interface. */
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;

    //--- IPluginFactory2
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;

    //--- IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct ClassEntry
    {
        PClassInfo2 info;
        CreateFunction createFunction;
        void* context;
    };

    const ClassEntry* Find(const TUID cid) const;
    /** The record at the index, or null. */
    const PClassInfo2* At(int32 index) const;

    std::atomic<uint32> mRefCount{1};
    PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;
};

/** The module's living factory, or null. Not guarded: hosts ask for the
    factory from one thread. */
extern IPluginFactory* gPluginFactory;

} // namespace Steinberg
