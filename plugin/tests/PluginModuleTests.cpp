// The built bundle driven as a host drives it: through its exports and the
// VST3 interfaces only.

#include "plugin/tests/TestHost.h"
#include "platform/nks/INKS1Plugin.h"
#include "platform/nks/INKSMetadataPlugin.h"
#include "platform/vst2/Vst2Types.h"
#include "platform/vst3/IPluginCompatibility.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstring>
#include <string>

using Corvane::Test::TestHost;
using namespace Steinberg;

namespace
{
// A TUID is 16 raw chars with no terminator, so the string is built from a range of exactly 16. A
// zero byte inside an id is kept, and "qnvCXEWOTRL3Proc" fills it to the last char.
std::string Bytes(const TUID id)
{
    return std::string(id, id + 16);
}

// A module entered for the test and left again, with the factory released.
class PluginModule : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(host.ModuleEntry());
        factory = host.GetPluginFactory();
        ASSERT_NE(factory, nullptr);
    }
    // The factory goes back before ModuleExit, as its code lives in the module. The pointer is
    // still null when SetUp stopped before fetching it.
    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();
        EXPECT_TRUE(host.ModuleExit());
    }

    // Asks the factory for its second interface version, and the smart pointer drops that extra
    // reference on return, so reference counts checked in the tests are not disturbed. The check
    // is an EXPECT because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    PClassInfo2 ClassInfo(int32 index)
    {
        FUnknownPtr<IPluginFactory2> factory2(factory);
        PClassInfo2 info;
        EXPECT_EQ(factory2->getClassInfo2(index, &info), kResultOk);
        return info;
    }

    // One host object serves every test in the process, so each test has to leave the module's
    // entry count as it found it.
    TestHost& host = TestHost::Instance();
    IPluginFactory* factory = nullptr;
};
} // namespace

TEST_F(PluginModule, OneSharedFactoryWithTwoClasses)
{
    IPluginFactory* second = host.GetPluginFactory();
    EXPECT_EQ(second, factory);
    // The count is SetUp's reference, the one in second and the one added here, 3 in all. The two
    // releases below bring it back to 1, which TearDown gives up.
    EXPECT_EQ(factory->addRef(), 3u) << "two references handed out";
    factory->release();
    second->release();

    PFactoryInfo factoryInfo;
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Corvane");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 2);

    const PClassInfo2 module = ClassInfo(0);
    EXPECT_EQ(Bytes(module.cid), "qnvCXEWOTRL3Proc");
    EXPECT_EQ(module.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(module.category, "Audio Module Class");
    EXPECT_STREQ(module.name, "Trellion 3");
    EXPECT_EQ(module.classFlags, 0u);
    EXPECT_STREQ(module.subCategories, "Instrument|Synth");
    EXPECT_STREQ(module.vendor, "");
    EXPECT_STREQ(module.version, "3.0.0.0");
    EXPECT_STREQ(module.sdkVersion, "VST 3.7.5");

    const PClassInfo2 compatibility = ClassInfo(1);
    // The interface id as a host built on the SDK lays it out on Linux.
    const unsigned char expected[16] = {0x4A, 0xFD, 0x4B, 0x6A, 0x35, 0xD7, 0xC2, 0x40,
                                        0xA5, 0xC3, 0x14, 0x14, 0xFB, 0x7D, 0x15, 0xE6};
    EXPECT_EQ(std::memcmp(compatibility.cid, expected, 16), 0);
    EXPECT_STREQ(compatibility.category, "Plugin Compatibility Class");
    EXPECT_STREQ(compatibility.name, "Trellion 3");
    EXPECT_EQ(compatibility.cardinality, 0x7FFFFFFF);

    FUnknownPtr<IPluginFactory3> factory3(factory);
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    // Going through std::u16string compares the text up to its terminator; comparing the arrays
    // directly would compare addresses.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.name)), u"Trellion 3");
}

TEST_F(PluginModule, FactoryBuiltAgainAfterItsLastRelease)
{
    // This drops SetUp's only reference, so the old pointer must not be used again. The next line
    // replaces it at once, and TearDown then releases the new factory.
    EXPECT_EQ(factory->release(), 0u);
    factory = host.GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->countClasses(), 2);
    // A new factory starts at 1 and this call makes it 2. A higher number would mean that a
    // reference from the earlier factory had survived.
    EXPECT_EQ(factory->addRef(), 2u) << "a fresh factory with one reference";
    factory->release();
}

TEST_F(PluginModule, CompatibilityTextIsByteExact)
{
    IPluginCompatibility* compatibility = nullptr;
    ASSERT_EQ(factory->createInstance(ClassInfo(1).cid, IPluginCompatibility::iid,
                                      reinterpret_cast<void**>(&compatibility)),
              kResultOk);
    ASSERT_NE(compatibility, nullptr);
    MemoryStream stream;
    EXPECT_EQ(compatibility->getCompatibilityJSON(&stream), kResultOk);
    // The length comes from the stream, so a missing or an additional byte fails the comparison as
    // well as a changed one.
    EXPECT_EQ(std::string(stream.getData(), static_cast<std::size_t>(stream.getSize())),
              "[{\"New\": \"716E76435845574F54524C3350726F63\",\"Old\": [\"56535454524C337472656C6C696F6E20\"],},]");
    EXPECT_EQ(compatibility->release(), 0u);
}

TEST_F(PluginModule, AudioModuleAnswersItsInterfacesAndDiesWithItsLastReference)
{
    Vst::IComponent* component = nullptr;
    ASSERT_EQ(factory->createInstance(ClassInfo(0).cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    ASSERT_NE(component, nullptr);

    // Every interface is asked of the same component pointer, including the one it was created
    // with.
    const TUID* interfaces[] = {&Vst::IEditController::iid.toTUID(), &Vst::IAudioProcessor::iid.toTUID(),
                                &Vst::IMidiMapping::iid.toTUID(), &Vst::IUnitInfo::iid.toTUID(),
                                &Vst::IComponent::iid.toTUID(), &nks::INKS1Plugin::iid.toTUID(),
                                &nks::INKSMetadataPlugin::iid.toTUID()};
    for (const TUID* iid : interfaces)
    {
        FUnknown* answer = nullptr;
        EXPECT_EQ(component->queryInterface(*iid, reinterpret_cast<void**>(&answer)), kResultOk);
        ASSERT_NE(answer, nullptr);
        // A successful queryInterface hands out a reference. Each is returned here, or the final
        // release at the end of the test could not reach 0.
        answer->release();
    }
    // Starts as a non-null dummy, its own address, so the null check below proves that the refused
    // query cleared the pointer.
    FUnknown* none = reinterpret_cast<FUnknown*>(&none);
    EXPECT_EQ(component->queryInterface(IPluginCompatibility::iid, reinterpret_cast<void**>(&none)), kNoInterface);
    EXPECT_EQ(none, nullptr);

    EXPECT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->release(), 0u);
}

TEST_F(PluginModule, NksHostsGetTheProductsMetadataAndAnswers)
{
    Vst::IComponent* component = nullptr;
    ASSERT_EQ(factory->createInstance(ClassInfo(0).cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    ASSERT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())), kResultOk);
    {
        // The inner block ends the lives of both smart pointers before terminate and release; a
        // reference still held by either would keep the last count above 0.
        FUnknownPtr<nks::INKSMetadataPlugin> metadata(component);
        ASSERT_TRUE(metadata);
        MemoryStream stream;
        ASSERT_EQ(metadata->getMetadata(&stream), 0);
        // The handle owns the memory of the decoded objects, and top only refers into it, so the
        // handle has to stay alive through the checks below.
        const msgpack::object_handle decoded =
            msgpack::unpack(stream.getData(), static_cast<std::size_t>(stream.getSize()));
        const msgpack::object& top = decoded.get();
        // The type is checked first because via is a union, and its map member means something
        // only for a map.
        ASSERT_EQ(top.type, msgpack::type::MAP);
        ASSERT_EQ(top.via.map.size, 3u);
        // Entries are read by position, so the order of the three keys is checked along with their
        // names.
        EXPECT_EQ(top.via.map.ptr[0].key.as<std::string>(), "version");
        EXPECT_EQ(top.via.map.ptr[1].key.as<std::string>(), "parameter_descriptive_info");
        EXPECT_EQ(top.via.map.ptr[2].key.as<std::string>(), "parameter_navigation");
        EXPECT_GT(top.via.map.ptr[2].val.via.map.ptr[1].val.via.array.size, 0u) << "the product's pages";

        FUnknownPtr<nks::INKS1Plugin> requests(component);
        ASSERT_TRUE(requests);
        std::uint32_t value = 0;
        // The request answers twice: through its return value, 1, and through the buffer. Since
        // value began as 0, the 3 must have been written by the call.
        EXPECT_EQ(requests->vendorSpecific(0x4E49000C, sizeof(value), &value), 1);
        EXPECT_EQ(value, 3u);
    }
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->release(), 0u);
}

namespace
{
// The callback is a plain function pointer and can capture nothing, so the test sets its answer
// and reads its call count through these globals.
Corvane::Vst2::VstIntPtr gVersionAnswer = 0;
int gHostCalls = 0;

// Counts every call whatever its opcode, and answers 0 to all but the version request.
Corvane::Vst2::VstIntPtr HostCallback(Corvane::Vst2::AEffect*, std::int32_t opcode, std::int32_t,
                                      Corvane::Vst2::VstIntPtr, void*, float)
{
    ++gHostCalls;
    return opcode == Corvane::Vst2::audioMasterVersion ? gVersionAnswer : 0;
}
} // namespace

TEST(PluginModuleVst2, BothEntriesGiveTheSynthTrl3)
{
    using Entry = Corvane::Vst2::AEffect* (*)(Corvane::Vst2::audioMasterCallback);
    TestHost& host = TestHost::Instance();
    for (const char* name : {"VSTPluginMain", "MAIN"})
    {
        SCOPED_TRACE(name);
        const auto entry = host.Get<Entry>(name);
        ASSERT_NE(entry, nullptr);

        // Both are reset on each pass, since the pass for the first name leaves the version answer
        // at 2400.
        gVersionAnswer = 0;
        gHostCalls = 0;
        // A host answering version 0 is refused: the entry returns null after a single callback.
        EXPECT_EQ(entry(&HostCallback), nullptr);
        EXPECT_EQ(gHostCalls, 1) << "only the version request";

        gVersionAnswer = 2400;
        Corvane::Vst2::AEffect* effect = entry(&HostCallback);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->magic, Corvane::Vst2::kEffectMagic);
        EXPECT_EQ(effect->uniqueID, Corvane::Vst2::FourCharCode('T', 'R', 'L', '3'));
        EXPECT_NE(effect->flags & Corvane::Vst2::effFlagsIsSynth, 0);
        EXPECT_EQ(effect->dispatcher(effect, Corvane::Vst2::effGetPlugCategory, 0, 0, nullptr, 0.0f),
                  Corvane::Vst2::kPlugCategSynth);
        char effectName[Corvane::Vst2::kVstMaxEffectNameLen] = {};
        effect->dispatcher(effect, Corvane::Vst2::effGetEffectName, 0, 0, effectName, 0.0f);
        EXPECT_STREQ(effectName, "Trellion 3");
        effect->dispatcher(effect, Corvane::Vst2::effOpen, 0, 0, nullptr, 0.0f);
        // Closing is the last use of effect in the pass; the next name gets an effect of its own.
        EXPECT_EQ(effect->dispatcher(effect, Corvane::Vst2::effClose, 0, 0, nullptr, 0.0f), 1);
    }
}

// Each process loads the module once; the load counter starts at 0.
TEST(PluginModuleCounter, EveryExitBelowZeroFails)
{
    const TestHost& host = TestHost::Instance();
    // The counter runs 1, 0, -1, 0 through these four calls. The exit that takes it to -1 still
    // counts although it returns false, which is why one more InitDll is needed to restore it.
    EXPECT_TRUE(host.InitDll());
    EXPECT_TRUE(host.ExitDll());
    EXPECT_FALSE(host.ExitDll());
    EXPECT_TRUE(host.InitDll()); // back to 0

    // The same walk through the other pair of exports, again ending level so that tests running
    // later in this process start from 0.
    EXPECT_TRUE(host.ModuleEntry());
    EXPECT_TRUE(host.ModuleExit());
    EXPECT_FALSE(host.ModuleExit());
    EXPECT_TRUE(host.ModuleEntry()); // back to 0
}
