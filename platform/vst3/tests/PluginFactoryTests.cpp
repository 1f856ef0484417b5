/*
 * Tests the plug-in factory through a helper that registers two classes, one whose create function
 * makes an object and one whose function returns null. The tests cover the cutting of long texts,
 * the result codes of object creation and the reference count that governs the global factory
 * pointer. A last test checks the byte layout and text of an interface id. Each factory test
 * releases the factory it made.
 */
#include "platform/vst3/IPluginCompatibility.h"
#include "platform/vst3/PluginFactory.h"

#include <base/source/fobject.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
const TUID kClassId = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
// Differs from the id above in the first byte only, so a lookup has to compare that byte to tell
// the classes apart.
const TUID kOtherId = {'z', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};

// Counts calls of CreateObject across tests, so a test that reads it sets it to zero first.
int gCreated = 0;

// The new object starts with one reference, which passes to the caller.
FUnknown* CreateObject(void*)
{
    ++gCreated;
    return static_cast<FUnknown*>(new FObject());
}

FUnknown* CreateNothing(void*)
{
    return nullptr;
}

const std::string kLong(300, 'x');

// The caller owns the one reference of the returned factory. Registration order sets the class
// indexes: 0 has the long texts, 1 is the class that creates nothing.
CPluginFactory* MakeFactory()
{
    auto* factory = new CPluginFactory(PFactoryInfo("Vendor", "", "", PFactoryInfo::kUnicode));
    const PClassInfo2 info(kClassId, PClassInfo::kManyInstances, kLong.c_str(), kLong.c_str(), 0, kLong.c_str(),
                           "", kLong.c_str(), kLong.c_str());
    factory->registerClass(&info, &CreateObject);
    const PClassInfo2 broken(kOtherId, 1, "Broken", "Broken", 0, "", "", "1.0.0.0", "VST");
    factory->registerClass(&broken, &CreateNothing);
    return factory;
}
} // namespace

TEST(PluginFactory, LongTextsAreCutToTheirFieldsWithATerminatingZero)
{
    CPluginFactory* factory = MakeFactory();
    PClassInfo2 info;
    ASSERT_EQ(factory->getClassInfo2(0, &info), kResultOk);
    EXPECT_EQ(std::strlen(info.category), PClassInfo::kCategorySize - 1);
    EXPECT_EQ(std::strlen(info.name), PClassInfo::kNameSize - 1);
    EXPECT_EQ(std::strlen(info.subCategories), PClassInfo2::kSubCategoriesSize - 1);
    EXPECT_EQ(std::strlen(info.version), PClassInfo2::kVersionSize - 1);
    EXPECT_EQ(std::strlen(info.sdkVersion), PClassInfo2::kVersionSize - 1);
    // Two classes are registered, so 2 is the first index out of range.
    EXPECT_EQ(factory->getClassInfo2(2, &info), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(-1, &info), kInvalidArgument);
    EXPECT_EQ(factory->release(), 0u);
}

TEST(PluginFactory, CreatesRegisteredClassesOnly)
{
    CPluginFactory* factory = MakeFactory();
    gCreated = 0;
    // Starting from a non-null pointer keeps the check below from passing on a leftover value.
    void* object = &object;
    EXPECT_EQ(factory->createInstance(kClassId, FUnknown::iid, &object), kResultOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<FUnknown*>(object)->release(), 0u) << "the factory kept no reference";

    const TUID unknown = {};
    // The pointer still holds the address of the released object, so the null check proves that a
    // failed call overwrites it.
    EXPECT_EQ(factory->createInstance(unknown, FUnknown::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->createInstance(kOtherId, FUnknown::iid, &object), kResultFalse);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->createInstance(kClassId, IPluginFactory::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // The first and the last call each made an object, the last one only to find that it lacks the
    // requested interface. The unknown id and CreateNothing add nothing to the count.
    EXPECT_EQ(gCreated, 2);
    EXPECT_EQ(factory->release(), 0u);
}

TEST(PluginFactory, LastReleaseClearsTheModulesFactory)
{
    CPluginFactory* factory = MakeFactory();
    gPluginFactory = factory;
    // The count goes to 2, back to 1 with the global pointer kept, and to 0 with the second
    // release, which must clear it.
    factory->addRef();
    factory->release();
    EXPECT_EQ(gPluginFactory, factory);
    factory->release();
    EXPECT_EQ(gPluginFactory, nullptr);
}

TEST(InterfaceIds, CompatibilityIdHasTheSdkLayoutOfThisPlatform)
{
    // The words 4AFD4B6A 35D7C240 A5C31414 FB7D15E6 in memory order: what a
    // host built on the SDK asks a Linux factory for.
    const unsigned char linuxBytes[16] = {0x4A, 0xFD, 0x4B, 0x6A, 0x35, 0xD7, 0xC2, 0x40,
                                          0xA5, 0xC3, 0x14, 0x14, 0xFB, 0x7D, 0x15, 0xE6};
    EXPECT_EQ(std::memcmp(IPluginCompatibility::iid.toTUID(), linuxBytes, 16), 0);
    // Room for 32 hexadecimal digits and the terminating zero.
    char text[33] = {};
    IPluginCompatibility::iid.toString(text);
    EXPECT_STREQ(text, "4AFD4B6A35D7C240A5C31414FB7D15E6");
}
