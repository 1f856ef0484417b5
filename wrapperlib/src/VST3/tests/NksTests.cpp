// NKS hosts: the parameter metadata as a host decodes it, the NKS2 viewer's
// file and menu, and the notifier's messages and answers to host requests.

#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

#include "platform/nks/INKSHostExtension.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Params/tests/DescriptorTestSupport.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/tests/PresetLoaderTestSupport.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <msgpack.hpp>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Corvane::WrapperLib::Test
{
namespace
{
// Has to be an id with a name in the instrument table: the viewer test builds its file name from
// it.
constexpr std::int32_t kNksInstrument = 36;

/** Parameters of every kind the metadata tells apart, in two sections. */
void NksInstrument()
{
    // The registry is a singleton that outlives each fixture, so the first SetUp fills it and
    // later ones return early with the same descriptors.
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kNksInstrument))
        return;
    registry.CreateInstrumentDesc(kNksInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kNksInstrument);
    // The section given here becomes the outer group of the metadata and the group its inner
    // section: "Osc" and "Wave" come out as Osc > Wave. Two empty names come out as Master > Main.
    const auto place = [&desc](std::uint32_t id, const char* section, const char* group) -> ParamDescriptor& {
        ParamDescriptor& d = desc.GetDescriptor(id);
        d.mParentGroupName = section;
        d.mGroupName = group;
        return d;
    };
    const auto ranged = [&](const char* name, float min, float max) -> ParamDescriptor& {
        ParamDescriptor& d = place(AddParam(desc, name), "", "");
        d.mMapping.SetRange(min, max);
        return d;
    };
    // Ids follow the order of adding, from 0 here to 9 for Noise Shape, and the expected texts
    // below use them. A new parameter belongs at the end, or the ids in those texts shift.
    place(AddListParam(desc, "Osc1 Wave", {"Sine", "Saw Up", "Saw Down", "Square", "Noise"}), "Osc", "Wave");
    // One entry more than Osc1 Wave, "Off", and this list gets no drawing hint at all; it is only
    // listed in the navigation.
    place(AddListParam(desc, "Osc2 Wave", {"Sine", "Saw Up", "Saw Down", "Square", "Noise", "Off"}), "Osc", "Wave");
    place(AddListParam(desc, "LFO Shape", {"Tri", "S&H"}), "", "");
    ranged("Pan", -1.0f, 1.0f);
    // Unlike Pan's, this range is not symmetric around zero, and the parameter gets no drawing
    // hint.
    ranged("Offset", -1.0f, 2.0f);
    // The metadata shortens this name to "Chorus", while the next parameter, whose whole name is
    // "On/Off", keeps it.
    ranged("Chorus On/Off", 0.0f, 1.0f);
    ranged("On/Off", 0.0f, 1.0f);
    // Helper and Hidden share Pan's range, so their absence from both the metadata and the viewer
    // comes from their flags.
    ranged("Helper", -1.0f, 1.0f).mVstFlags = 1024;
    ranged("Hidden", -1.0f, 1.0f).mFlags = ParamFlags::kMidiAssignable;
    // The name begins with its group's name, and the metadata and viewer list it as "Shape".
    place(AddListParam(desc, "Noise Shape", {"Sawtooth", "Random Saw", "S & H"}), "Osc", "Noise");
}

/** Messages to the host, as a host's vendor extension receives them. */
class HostExtension : public nks::INKSHostExtension
{
public:
    // The value argument is the byte count of data. The bytes are copied, so tests can look at
    // them after the sender's buffer is gone, and the call is recorded even when the answer is a
    // refusal.
    Steinberg::TPtrInt PLUGIN_API vendorSpecific(Steinberg::int32 index, Steinberg::TPtrInt value, void* data,
                                                 float) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        mCalls.push_back({index, std::vector<unsigned char>(bytes, bytes + value)});
        return mAnswer;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override
    {
        return Steinberg::kNoInterface;
    }
    // Constant counts, because the object lives on a test's stack and a release must not delete
    // it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    struct Call
    {
        Steinberg::int32 index;
        std::vector<unsigned char> data;
    };
    std::vector<Call> mCalls;
    // Handed back to the notifier for each message; 0 makes its send functions return false.
    Steinberg::TPtrInt mAnswer = 1;
};

/** The controller with its own key-colour sending and a recorded viewer menu. */
class NksController : public StateController
{
public:
    // The qualified call goes straight to BaseController, so a colour takes the real path to the
    // notifier and on to the host extension.
    void SendKeyColour(std::uint8_t key, std::uint8_t colour) override { BaseController::SendKeyColour(key, colour); }
    void ShowNks2ViewerMenu(juce::PopupMenu& menu) override
    {
        // Keeps a copy instead of opening the menu, which would need a user to choose from it.
        mMenu = menu;
        ++mMenusShown;
    }
    using BaseController::mLiveSet;
    juce::PopupMenu mMenu;
    // Counts empty menus too, which tells "shown empty" apart from "not shown".
    int mMenusShown = 0;
};

/** A MessagePack value as text: maps {k:v,...} in their order, arrays [..]. */
std::string Show(const msgpack::object& o)
{
    // Recurses through arrays and maps. Strings are printed without quotes, so the text 1 and the
    // number 1 look alike, and a type not handled below becomes '?', which makes a comparison fail
    // instead of passing unnoticed.
    std::ostringstream text;
    switch (o.type)
    {
        case msgpack::type::POSITIVE_INTEGER:
            text << o.via.u64;
            break;
        case msgpack::type::STR:
            // MessagePack strings carry a length and no terminating zero, so the size must be
            // passed.
            text << std::string(o.via.str.ptr, o.via.str.size);
            break;
        case msgpack::type::ARRAY:
            text << '[';
            for (std::uint32_t i = 0; i < o.via.array.size; ++i)
                text << (i > 0 ? "," : "") << Show(o.via.array.ptr[i]);
            text << ']';
            break;
        case msgpack::type::MAP:
            text << '{';
            for (std::uint32_t i = 0; i < o.via.map.size; ++i)
                text << (i > 0 ? "," : "") << Show(o.via.map.ptr[i].key) << ':' << Show(o.via.map.ptr[i].val);
            text << '}';
            break;
        default:
            text << '?';
    }
    return text.str();
}

// Takes half of what it is offered, 5 bytes of 10, and reports that count while passing on the
// base's result. A writer notices the loss only by comparing the count with what it asked for.
class ShortStream : public Steinberg::MemoryStream
{
public:
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override
    {
        return MemoryStream::write(buffer, numBytes / 2, numBytesWritten);
    }
};

class NksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered first, so that slot 0 is built for an instrument the registry knows.
        NksInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kNksInstrument);
    }

    NksController mController;
};

TEST_F(NksTest, MetadataDecodesToThePagesAndTheDrawingHints)
{
    // The second number of each pair is a parameter id. The performance page must list 3 before 0,
    // so sorting the knobs upwards by either number would fail the test.
    mController.mMidi.mKnobs = {{74, 3}, {71, 0}};
    Steinberg::MemoryStream stream;
    JuceCorvaneLib::Test::VerboseLogSink log;
    ASSERT_EQ(mController.getMetadata(&stream), 0);
    EXPECT_TRUE(log.Contains("| parameters | info | [NKS] Performance: Pan"));
    EXPECT_TRUE(log.Contains("| parameters | info | [NKS] Group: Master Section:Main Parameter:Chorus"));

    const std::string bytes(stream.getData(), static_cast<std::size_t>(stream.getSize()));
    ASSERT_GE(bytes.size(), 10u);
    // Ten bytes: a map of three entries, a string header of length 7, the seven letters and the
    // number 1. Unpacking accepts wider encodings as well, so only this check pins the compact
    // form.
    EXPECT_EQ(bytes.substr(0, 10), std::string("\x83\xA7version\x01", 10)) << "smallest encodings";
    // The handle owns the memory of the decoded tree and has to live until Show has walked it.
    const msgpack::object_handle decoded = msgpack::unpack(bytes.data(), bytes.size());
    // Hints exist for ids 0, 3, 5, 6 and 9. Ids 1, 2 and 4 appear in the navigation alone, and 7
    // and 8 nowhere.
    EXPECT_EQ(Show(decoded.get()),
              "{version:1,"
              "parameter_descriptive_info:{"
              "0:{type:3,style:6,value_count:5,display_values:[sine,saw,saw2,square,noise]},"
              "3:{type:1,style:0,value_count:0,display_values:[]},"
              "5:{type:2,style:0,value_count:2,display_values:[Off,On]},"
              "6:{type:2,style:0,value_count:2,display_values:[Off,On]},"
              "9:{type:3,style:6,value_count:3,display_values:[saw3,Rand,S&H]}},"
              "parameter_navigation:{"
              "performance_mode:[{name:Main,parameters:[{id:3,name:Pan},{id:0,name:Osc1 Wave}]}],"
              "groups:[{name:Master,sections:[{name:Main,parameters:[{id:2,name:LFO Shape},{id:3,name:Pan},"
              "{id:4,name:Offset},{id:5,name:Chorus},{id:6,name:On/Off}]}]},"
              "{name:Osc,sections:[{name:Wave,parameters:[{id:0,name:Osc1 Wave},{id:1,name:Osc2 Wave}]},"
              "{name:Noise,parameters:[{id:9,name:Shape}]}]}]}}");
}

TEST_F(NksTest, MetadataFailuresAnswer1AndWriteNothing)
{
    EXPECT_EQ(mController.getMetadata(nullptr), 1);

    Steinberg::MemoryStream empty;
    // Having no knobs is not a failure: the performance page stays, with an empty parameter list.
    mController.mMidi.mKnobs.clear();
    ASSERT_EQ(mController.getMetadata(&empty), 0);
    const msgpack::object_handle decoded =
        msgpack::unpack(empty.getData(), static_cast<std::size_t>(empty.getSize()));
    // Entries are taken by position: the third of the root is parameter_navigation, and its first
    // is performance_mode. Reordering the written keys breaks this access.
    const msgpack::object& navigation = decoded.get().via.map.ptr[2].val;
    EXPECT_EQ(Show(navigation.via.map.ptr[0].val), "[{name:Main,parameters:[]}]") << "no knob assigned";

    mController.mMidi.mKnobs = {{74, 999}}; // no parameter of the instrument
    Steinberg::MemoryStream rejected;
    {
        Corvane::Test::CapturingLogSink log;
        EXPECT_EQ(mController.getMetadata(&rejected), 1);
        EXPECT_TRUE(log.Contains("| parameters | error | [NKS] Failed to write"));
    }
    // The bad id must be found before the first byte goes out, so the host never gets half a
    // document.
    EXPECT_EQ(rejected.getSize(), 0);

    // Without the bad knob, the short write is the one reason left for the failure.
    mController.mMidi.mKnobs.clear();
    ShortStream shortStream;
    EXPECT_EQ(mController.getMetadata(&shortStream), 1) << "a stream that took fewer bytes";
}

TEST_F(NksTest, TheViewerWritesTheLinesAndShowsTheSameEntriesAsAMenu)
{
    // Takes the place of the desktop through an environment variable. That variable belongs to the
    // whole process, so the test unsets it at its end.
    Corvane::Test::TempFolder desktop;
    ::setenv("XDG_DESKTOP_DIR", desktop.Path().c_str(), 1);
    mController.mMidi.mKnobs = {{74, 3}, {71, 0}};
    mController.GetPresetManager()->OpenNks2Viewer();
    ASSERT_EQ(mController.mMenusShown, 1) << "the preset manager reaches the viewer";

    const std::string name = JuceCorvaneLib::GetInstrumentTypeName(kNksInstrument);
    // An empty name would give "_NKS2.txt", the same file the unnamed case further down expects.
    ASSERT_FALSE(name.empty());
    std::ifstream file(desktop / (name + "_NKS2.txt"));
    std::stringstream text;
    text << file.rdbuf();
    // The viewer keeps "Chorus On/Off" in full where the metadata shortens it.
    EXPECT_EQ(text.str(), "# PERFORMANCE\n--- 3 Pan\n--- 0 Osc1 Wave\n# GROUPS\n# Master\n=== Main\n"
                          "----- 2 LFO Shape\n----- 3 Pan\n----- 4 Offset\n----- 5 Chorus On/Off\n----- 6 On/Off\n"
                          "# Osc\n=== Wave\n----- 0 Osc1 Wave\n----- 1 Osc2 Wave\n=== Noise\n----- 9 Shape\n");

    std::vector<std::string> top;
    // Without the second argument the iterator stays on the top level; with true, as below, it
    // also enters submenus.
    for (juce::PopupMenu::MenuItemIterator it(mController.mMenu); it.next();)
        top.push_back(it.getItem().text.toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{"Performance", "Master", "Osc"}));
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it(mController.mMenu, true); it.next();)
        if (it.getItem().subMenu == nullptr)
        {
            EXPECT_TRUE(it.getItem().isEnabled);
            EXPECT_FALSE(it.getItem().isTicked);
            ids.push_back(it.getItem().itemID);
        }
    // Two performance entries, five of Master and three of Osc make ten. The numbering runs on
    // across submenus and is independent of parameter ids: Pan is listed twice and has two item
    // ids. It starts at 1 because JUCE returns 0 for a dismissed menu.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const auto submenu = [this](int index) {
        juce::PopupMenu::MenuItemIterator it(mController.mMenu);
        // The iterator starts before the first item, so index 1 takes two steps to reach Master.
        for (int i = 0; i <= index; ++i)
            it.next();
        // The submenu stays owned by its item in mMenu, so this pointer is valid only until the
        // viewer is opened again and replaces the menu.
        return it.getItem().subMenu.get();
    };
    juce::PopupMenu::MenuItemIterator master(*submenu(1));
    ASSERT_TRUE(master.next());
    EXPECT_EQ(master.getItem().subMenu, nullptr) << "a one-group section lists its entries";
    EXPECT_EQ(master.getItem().text.toStdString(), "2 LFO Shape");
    juce::PopupMenu::MenuItemIterator osc(*submenu(2));
    ASSERT_TRUE(osc.next());
    EXPECT_EQ(osc.getItem().text.toStdString(), "Wave");
    EXPECT_NE(osc.getItem().subMenu, nullptr);

    // This id yields an empty name, so the file is called just "_NKS2.txt".
    mController.mLiveSet.GetSlot(0).mInstrumentId = 105; // past the instrument table
    mController.OpenNks2Viewer();
    EXPECT_TRUE(std::ifstream(desktop / "_NKS2.txt").good());
    mController.mLiveSet.GetSlot(0).mInstrumentId = kNksInstrument;

    ::setenv("XDG_DESKTOP_DIR", (desktop / "missing/folder").c_str(), 1);
    mController.OpenNks2Viewer();
    // Opened once through the preset manager and twice directly; the last menu counts although its
    // file could not be opened.
    EXPECT_EQ(mController.mMenusShown, 3);
    EXPECT_EQ(mController.mMenu.getNumItems(), 0) << "an unopenable file: an empty menu";
    ::unsetenv("XDG_DESKTOP_DIR");
}

TEST_F(NksTest, KeyColoursGoToTheVst3ExtensionOnePerKey)
{
    NKSHostNotifier& notifier = mController.GetNksHostNotifier();
    HostExtension extension;
    // Sent before the extension is linked, so it is dropped, not kept for later: the count of 128
    // below would otherwise be 129.
    mController.SendKeyColour(1, 2);
    EXPECT_TRUE(extension.mCalls.empty());
    notifier.SetVst3Interface(&extension);
    EXPECT_TRUE(notifier.IsNKSHost());
    mController.UpdateKeyColours(kNoParamId);
    ASSERT_EQ(extension.mCalls.size(), 128u) << "one per key";
    // The low byte is the message number: 0x14 is 20, and 0x13 below is 19, as in SendMessage19.
    EXPECT_EQ(extension.mCalls[0].index, 0x4B490014);
    // The key comes first in the two-byte message, and the last message carries key 127.
    EXPECT_EQ(extension.mCalls[127].data[0], 127);
    EXPECT_EQ(extension.mCalls[127].data.size(), 2u);
    // A refusal turns the result to false, yet the message has still reached the extension.
    extension.mAnswer = 0;
    EXPECT_FALSE(notifier.SendMessage19(60, 1));
    EXPECT_EQ(extension.mCalls.back().index, 0x4B490013);
    // The notifier belongs to the fixture's controller and outlives this local extension, so it
    // must let go of the pointer here.
    notifier.SetVst3Interface(nullptr);
}

TEST(NksHostNotifier, WithoutAHostLinkNothingIsSent)
{
    NKSHostNotifier notifier;
    EXPECT_FALSE(notifier.IsNKSHost());
    EXPECT_FALSE(notifier.SendMessage20(1, 2));
    EXPECT_FALSE(notifier.SendMessage22(1));
    std::uint8_t byte = 0;
    EXPECT_FALSE(notifier.SendVendorMessage(19, &byte, 1));
}

TEST(NksHostNotifier, HostRequestsWriteOnlyWhatTheirBufferHolds)
{
    struct Case
    {
        std::int32_t opcode;
        std::int64_t size;
        int result;
        // Each list ends with a byte that must still be 0xEE. For example {3, 0, 0, 0, e} means a
        // little-endian 32-bit 3 and nothing written behind it.
        std::vector<unsigned char> written; // the first bytes of a buffer of 0xEE
    };
    const auto e = static_cast<unsigned char>(0xEE);
    // Opcodes starting 0x4E49 get a value, those starting 0x4E69 describe one. A description takes
    // 9 bytes: the value's size in eight, then a byte that is 1 for 0x0D and 0x20, the two values
    // the next test sets. For 0x20 it reads 8 and 1, and the matching get succeeds with 8 bytes
    // but writes nothing when offered 4.
    const Case cases[] = {
        {0x4E49000C, 4, 1, {3, 0, 0, 0, e}},
        {0x4E49000D, 4, 1, {0, 0, 0, 0, e}},
        {0x4E49001C, 1, 1, {1, e}},
        {0x4E490020, 8, 1, {2, 0, 0, 0, 0, 0, 0, 0, e}},
        {0x4E490020, 4, 0, {e, e, e, e, e}},
        {0x4E49000C, 3, 0, {e, e, e, e}},
        {0x4E490016, 8, 0, {e}},
        {0x4E69000C, 9, 1, {4, 0, 0, 0, 0, 0, 0, 0, 0, e}},
        {0x4E69000D, 9, 1, {4, 0, 0, 0, 0, 0, 0, 0, 1, e}},
        {0x4E690016, 9, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, e}},
        {0x4E69001C, 9, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, e}},
        {0x4E690020, 9, 1, {8, 0, 0, 0, 0, 0, 0, 0, 1, e}},
        {0x4E690020, 8, 0, {e, e, e, e, e, e, e, e, e}},
        {0x4E690021, 9, 0, {e}},
        {0x12340000, 8, 0, {e}},
    };
    for (const Case& c : cases)
    {
        NKSHostNotifier notifier;
        // Sixteen bytes hold the longest expected list, ten bytes, so the comparison stays inside
        // the buffer.
        std::vector<unsigned char> buffer(16, e);
        EXPECT_EQ(notifier.HandleHostRequest(c.opcode, c.size, buffer.data()), c.result) << std::hex << c.opcode;
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + static_cast<long>(c.written.size())),
                  c.written)
            << std::hex << c.opcode << " size " << c.size;
    }
    NKSHostNotifier notifier;
    EXPECT_EQ(notifier.HandleHostRequest(0x4E49000C, 4, nullptr), 0) << "a get needs a buffer";
    EXPECT_EQ(notifier.HandleHostRequest(0x4E69000C, 9, nullptr), 1) << "a describe without one writes nothing";
}

TEST(NksHostNotifier, SettingTheViewModePrintsItAndOnlyWithAFullValue)
{
    struct Case
    {
        std::int32_t mode;
        std::int64_t size;
        int result;
        std::string printed;
    };
    const Case cases[] = {{2, 4, 1, "Set the plugin to compact view\n"},
                          {1, 4, 1, "Set the plugin to big view\n"},
                          {0, 4, 1, "Set the plugin to not embedded view\n"},
                          {2, 2, 0, ""}};
    for (const Case& c : cases)
    {
        // A new notifier for each row, because an accepted mode would leave the flag set for the
        // refused one.
        NKSHostNotifier notifier;
        std::int32_t mode = c.mode;
        // Google Test allows one stdout capture at a time, so each needs its GetCapturedStdout
        // before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_EQ(notifier.HandleHostRequest(0x6E69000D, c.size, &mode), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        // Mode 0 sets the flag as well: it tells that a mode was accepted, not which. The row with
        // 2 bytes for a 4-byte value leaves it unset.
        EXPECT_EQ(notifier.IsViewModeSet(), c.result == 1);
    }
    NKSHostNotifier notifier;
    std::uint64_t version = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(notifier.HandleHostRequest(0x6E690020, 8, &version), 1);
    EXPECT_EQ(notifier.HandleHostRequest(0x6E690020, 8, nullptr), 0);
    // One capture spans both calls, so this also shows that the null request printed nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Current host version is: 7\n");
    // Accepting a host version must not count as setting a view mode.
    EXPECT_FALSE(notifier.IsViewModeSet());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
