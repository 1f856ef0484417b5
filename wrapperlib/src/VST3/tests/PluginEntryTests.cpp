/*
 * Checks the ways a host gets into the plug-in: the compatibility object, the VST2 entry
 * VSTPluginMain and the module entry functions. The compatibility tests create the object directly
 * and follow its reference count down to 0. The VST2 tests pass in a host callback that answers
 * from gVersion and records opcodes in gOpcodes, so a test sets gVersion before it calls the
 * entry. The module load count is shared by the whole process, which is why tests compare it with
 * a value read beforehand and pair what they enter with an exit.
 */
#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/ModulePaths.h"
#include "platform/vst3/ModuleEntry.h"
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

namespace
{
// The caller owns the one reference the new object starts with and has to release it.
Steinberg::IPluginCompatibility* MakeCompatibility()
{
    return static_cast<Steinberg::IPluginCompatibility*>(PluginCompatibility::createInstance(nullptr));
}

// A stream that refuses every write.
class FullStream : public Steinberg::MemoryStream
{
public:
    // Fails without touching the byte count. The stream itself is valid, so a caller gets past its
    // null check and reaches the write error.
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override { return kResultFalse; }
};
} // namespace

TEST(PluginCompatibility, TextNamesTheNewAndTheOldClass)
{
    // The audio module's id "qnvCXEWOTRL3Proc" byte by byte, as the SDK
    // prints class ids on Linux; "VST", 'TRL3' and "trellion " in hexadecimal.
    EXPECT_EQ(PluginCompatibility::GetCompatibilityText(),
              "[{\"New\": \"716E76435845574F54524C3350726F63\",\"Old\": [\"56535454524C337472656C6C696F6E20\"],},]");
}

TEST(PluginCompatibility, StreamFailuresAreReportedUnderParameters)
{
    // Must exist before the calls below, so that it captures what they log.
    Corvane::Test::CapturingLogSink log;
    Steinberg::IPluginCompatibility* compatibility = MakeCompatibility();
    EXPECT_EQ(compatibility->getCompatibilityJSON(nullptr), kResultFalse);
    EXPECT_TRUE(log.Contains("| parameters | error | [VST2 -> VST3] Failed to open the stream"));

    FullStream full;
    // Both failures return the same code; the logged message is what tells them apart.
    EXPECT_EQ(compatibility->getCompatibilityJSON(&full), kResultFalse);
    EXPECT_TRUE(log.Contains("| parameters | error | [VST2 -> VST3] Failed to write into the stream"));
    EXPECT_EQ(compatibility->release(), 0u);
}

TEST(PluginCompatibility, AnswersOnlyItsOwnInterfaces)
{
    Steinberg::IPluginCompatibility* compatibility = MakeCompatibility();
    // Starts as a non-null pointer, so the check for nullptr proves that a refused query clears
    // it.
    void* answer = &answer;
    EXPECT_EQ(compatibility->queryInterface(Steinberg::Vst::IComponent::iid, &answer), Steinberg::kNoInterface);
    EXPECT_EQ(answer, nullptr);
    // A successful query adds a reference. The count goes from 1 to 2, addRef makes it 3, and
    // three releases bring it to 0.
    EXPECT_EQ(compatibility->queryInterface(Steinberg::FUnknown::iid, &answer), kResultOk);
    EXPECT_EQ(answer, compatibility);
    EXPECT_EQ(compatibility->addRef(), 3u);
    EXPECT_EQ(compatibility->release(), 2u);
    EXPECT_EQ(compatibility->release(), 1u);
    EXPECT_EQ(compatibility->release(), 0u);
}

namespace
{
// What Host reports as its version; 0 acts as a host that gives none.
Vst2::VstIntPtr gVersion = 0;
std::vector<std::int32_t> gOpcodes;

Vst2::VstIntPtr Host(Vst2::AEffect*, std::int32_t opcode, std::int32_t, Vst2::VstIntPtr, void* ptr, float)
{
    gOpcodes.push_back(opcode);
    // The name is cut to 64 bytes with its terminating zero. The callback still returns 0 for this
    // opcode, as the text travels through ptr.
    if (opcode == Vst2::audioMasterGetProductString && ptr != nullptr)
        std::snprintf(static_cast<char*>(ptr), 64, "%s", "Raw Host");
    return opcode == Vst2::audioMasterVersion ? gVersion : 0;
}
} // namespace

TEST(VstPluginMain, HostWithoutVersionGetsNothingAndNoFactoryIsMade)
{
    // A factory left over from an earlier test would make the check after the call meaningless, so
    // the test stops here.
    ASSERT_FALSE(IsPluginFactoryCreated());
    gVersion = 0;
    gOpcodes.clear();
    EXPECT_EQ(VSTPluginMain(&Host), nullptr);
    // Exactly one callback: after a version of 0 the entry asks the host nothing more.
    EXPECT_EQ(gOpcodes, std::vector<std::int32_t>{Vst2::audioMasterVersion});
    EXPECT_FALSE(IsPluginFactoryCreated());
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
}

TEST(VstPluginMain, Version2400GivesTheSynthTrl3)
{
    const WrapperLib::Test::ScopedProductTree product; // the instrument initialises from its content
    gVersion = 2400;
    // Read before the effect exists, so the checks hold whatever the count was when the test
    // began.
    const std::int32_t loads = GetModuleLoadCount();
    Vst2::AEffect* effect = VSTPluginMain(&Host);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(GetModuleLoadCount(), loads + 1) << "the module counts as entered while the effect lives";
    // The bytes of 'TRL3', the same four that follow "VST" in the old class id above.
    EXPECT_EQ(effect->uniqueID, 0x54524C33);
    EXPECT_EQ(effect->version, 3000);
    EXPECT_EQ(effect->dispatcher(effect, Vst2::effGetVstVersion, 0, 0, nullptr, 0.0f), 2400);
    char text[Vst2::kVstMaxVendorStrLen] = {};
    effect->dispatcher(effect, Vst2::effGetVendorString, 0, 0, text, 0.0f);
    EXPECT_STREQ(text, "Corvane");
    effect->dispatcher(effect, Vst2::effGetProductString, 0, 0, text, 0.0f);
    EXPECT_STREQ(text, "Trellion 3");
    EXPECT_EQ(effect->numOutputs, 2) << "the stereo output bus";
    // Null buffers with 64 samples. There is no value to check; the call passes by returning.
    effect->processReplacing(effect, nullptr, nullptr, 64);
    // Closing ends the effect's life, so it must not be used after this call.
    EXPECT_EQ(effect->dispatcher(effect, Vst2::effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(GetModuleLoadCount(), loads) << "and left at its close";
    EXPECT_FALSE(IsPluginFactoryCreated()) << "the entry gave its factory reference back";
}

TEST(ModuleEntryPoints, SharedLoadCounter)
{
    const std::int32_t start = GetModuleLoadCount();
    int handle = 0;
    EXPECT_TRUE(ModuleEntry(&handle));
    EXPECT_EQ(Steinberg::GetModuleHandle(), &handle);
    // The folder is expected with its trailing slash, which GetDirectoryOfPath leaves off.
    EXPECT_EQ(Steinberg::GetModuleFolder(), GetDirectoryOfPath(GetCurrentBinaryPath()) + "/");
    EXPECT_TRUE(InitDll());
    // ModuleEntry and InitDll raise the same counter by one each, so both exits are needed to
    // return to the start value.
    EXPECT_EQ(GetModuleLoadCount(), start + 2);
    EXPECT_TRUE(ExitDll());
    EXPECT_TRUE(ModuleExit());
    EXPECT_EQ(GetModuleLoadCount(), start);
}
