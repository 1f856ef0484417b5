// Processors, the main processor, the reserved parameters every instrument
// gets and the final check.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <gmock/gmock.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using ReservedTest = ContentReadTest;

// Numbers run from 1 to count inclusive; a count of 0 gives an empty string.
std::string NumberedParams(const std::string& base, int count)
{
    std::string params;
    for (int i = 1; i <= count; ++i)
        params += "<param name=\"" + base + std::to_string(i) + "\"/>";
    return params;
}

TEST_F(ReservedTest, VstListLayoutWithMidiCcHelpers)
{
    ASSERT_EQ(Read(Document(R"(<param name="Cutoff"/>)")), 1);
    const InstrumentParamDesc& d = Descriptors();
    // One declared parameter, then the reserved groups of 16, 29 and 49, then 16 channels times
    // 130 controllers = 2080 helpers. The groups start at 1, 17 and 46, and 1 + 16 + 29 + 49 = 95
    // is the index of the first helper.
    ASSERT_EQ(d.mVstParamDescriptors.size(), 1u + 16u + 29u + 49u + 2080u);
    EXPECT_EQ(d.mFirstMIDIHelper, 95u);
    EXPECT_EQ(d.mVstParamDescriptors[1].mName, "VST_ProgramChange_0");
    EXPECT_EQ(d.mVstParamDescriptors[17].mName, "Select Preset Timeout");
    EXPECT_EQ(d.mVstParamDescriptors[46].mName, "MPE_PitchBend_0");
    EXPECT_EQ(d.mVstParamDescriptors[94].mName, "MPE_GlobalBrightness");
    EXPECT_EQ(d.mVstParamDescriptors[95].mName, "MIDI CC helper 0 [1]");
    // Controllers are counted from 0 and channels from 1, so the last of the 2080 helpers is
    // controller 129 on channel 16.
    EXPECT_EQ(d.mVstParamDescriptors.back().mName, "MIDI CC helper 129 [16]");
    // Channel-major: channel 3, controller 7.
    EXPECT_EQ(d.mVstParamDescriptors[95 + 2 * 130 + 7].mName, "MIDI CC helper 7 [3]");
    const ParamDescriptor& helper = d.mVstParamDescriptors.back();
    EXPECT_EQ(helper.mVstFlags, VstFlags::kMidiCcHelper);
    EXPECT_EQ(helper.mDefaultValue, ParamValue(-1.0f));
    EXPECT_EQ(helper.mResetValueNorm, -1.0f);
    EXPECT_EQ(helper.mFlags, 0u);
    EXPECT_EQ(helper.mTransmission, Transmission::kNotTransmitted);
}

TEST_F(ReservedTest, NoMidiCcHelpersWithoutProcessors)
{
    ASSERT_EQ(Read(Document(R"(<param name="Cutoff"/>)"), false), 1);
    // The three reserved groups (16 + 29 + 49 = 94) are added even without processors; only the
    // helpers depend on them.
    EXPECT_EQ(Descriptors().mVstParamDescriptors.size(), 1u + 94u);
    // With no helpers in the list, the index holds the largest unsigned value, which can't be
    // mistaken for a real position.
    EXPECT_EQ(Descriptors().mFirstMIDIHelper, ~0u);
}

TEST_F(ReservedTest, ReservedVstParameters)
{
    ASSERT_EQ(Read(Document(R"(<param name="VST3_PitchBend" midicc="1"/>)")), 1);
    const ParamDescriptor& browse = Vst("Browse Preset");
    EXPECT_EQ(browse.mDisplayName, "Navigate through presets");
    EXPECT_EQ(browse.mVstFlags, VstFlags::kReadOnly);
    EXPECT_EQ(browse.mFlags, ParamFlags::kIgnoreOnLoad | ParamFlags::kMidiAssignable);
    EXPECT_EQ(browse.mDefaultValue, ParamValue(0.5f));
    EXPECT_EQ(Vst("HW Controller Shift").mFlags, ParamFlags::kIgnoreOnLoad);
    EXPECT_EQ(Vst("HW Controller Shift").mDefaultValue, ParamValue(0.0f));

    const ParamDescriptor& bend = Vst("MPE_PitchBend_3");
    EXPECT_EQ(bend.mTransmission, Transmission::kToProcessor);
    // The reserved parameter is bound to the main processor, which is entry 0 of the processor
    // list here.
    EXPECT_EQ(bend.mProcessorId, 0);
    EXPECT_EQ(bend.mProcessorParamName, "MPE_PitchBend_3");
    // The mapping is bipolar: the bottom of the normalized range is plain -1, not 0.
    EXPECT_EQ(bend.mMapping.NormalizedToPlain(0.0f), -1.0f);
    const auto& assignments = Descriptors().GetMidiControllerAssignments();
    // Keys are {channel, controller}. MPE_PitchBend_3 belongs to channel 3, while parameters not
    // tied to one channel use -1, so both kinds of pitch bend can share controller 129 without
    // colliding.
    EXPECT_EQ(assignments.at({3, 129}), *Descriptors().GetParamIdFromName("MPE_PitchBend_3"));
    EXPECT_EQ(assignments.at({-1, 74}), *Descriptors().GetParamIdFromName("MPE_GlobalBrightness"));
    EXPECT_EQ(assignments.at({-1, 129}), *Descriptors().GetParamIdFromName("VST3_PitchBend"));
    EXPECT_EQ(Descriptors().GetMidiChannelGroups().at(129).size(), 1u);
}

TEST_F(ReservedTest, ReservedInternalParameters)
{
    // Declaring a reserved name yourself is tolerated: a message asks for its removal, but the
    // declared version, with its text_desc, is kept and no second one is added.
    ASSERT_EQ(Read(Document("", R"(<param name="CPU" text_desc="mine"/>)"), true, {"Keys 61", "Pads"}), 1);
    EXPECT_TRUE(Logged("Internal parameter CPU is automatically added on the ContentLoader - please remove it from "
                       "the param xml file"));
    EXPECT_EQ(Internal("CPU").mTextDesc, "mine");

    const InstrumentParamDesc& d = Descriptors();
    // The document declares three parameters, its two standard ones plus CPU. Of the 63 reserved
    // ones, CPU already exists, so 3 + 63 - 1 = 65.
    EXPECT_EQ(d.mInternalParamDescriptors.size(), 3u + 63u - 1u);
    // The items come from the device names passed to Read.
    EXPECT_EQ(Internal("MIDI Controller").GetItemList().mItems, (std::vector<std::string>{"Keys 61", "Pads"}));
    EXPECT_EQ(Internal("MIDI Channel").GetItemCount(), 17u);
    EXPECT_EQ(Internal("MIDI Channel").mFlags,
              ParamFlags::kSavedInState | ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified);
    EXPECT_EQ(Internal("PluginHostType").GetItemList().mItems[38], "Studio One");
    EXPECT_EQ(Internal("PolyLimiter").GetItemList().mProcessorValues.back(), 512);
    EXPECT_EQ(Internal("GUI Visible").mProcessorParamName, "GUI Visible");
    EXPECT_EQ(Internal("GUI Visible").mProcessorId, 0);
    EXPECT_EQ(Internal("__HW_Mapped__19").mMappingRoles, MappingRoles::kIsMappingParam);
    EXPECT_EQ(Internal("MIDITakeOverMode").mDisplayName, "Fader Pick-Up Mode");
    EXPECT_EQ(Internal("HardwareSendSoftConnect").mVstFlags, VstFlags::kReadOnly);
    EXPECT_EQ(d.mInternalParamDescriptors.back().mName, "GlobalInputMidiChannel");
    EXPECT_FALSE(d.GetParamIdFromName("STATE").has_value());
}

TEST_F(ReservedTest, WithoutOmnirackParamsTheMappingParametersAreLeftOut)
{
    ASSERT_EQ(Read(Document("", "", "", R"(omnirack_params="0")")), 1);
    EXPECT_FALSE(Descriptors().GetParamIdFromName("__Mapped__0").has_value());
    // The two parameters of the standard document plus 23 reserved ones: turning the option off
    // leaves out 40 of the usual 63.
    EXPECT_EQ(Descriptors().mInternalParamDescriptors.size(), 2u + 23u);
    EXPECT_EQ(Descriptors().mInternalParamDescriptors.back().mName, "GlobalInputMidiChannel");
}

TEST_F(ReservedTest, MandatoryCheck)
{
    // KeyboardNote parameters are all or nothing: 128 pass, as do documents with none, but a
    // partial set fails.
    ASSERT_EQ(Read(Document("", NumberedParams("KeyboardNote", 128) + R"(<param name="PresetLoading"/>)")), 1);
    // The XML gives no load attribute, yet kIgnoreOnLoad ends up as the only flag, so the flags of
    // this name are set by the loader.
    EXPECT_EQ(Internal("PresetLoading").mFlags, ParamFlags::kIgnoreOnLoad);
    EXPECT_EQ(Internal("VST3_CtrlAllSoundsOff").mFlags, ParamFlags::kIgnoreOnLoad);

    // The second read starts from empty descriptors; otherwise these 127 names would collide with
    // the 128 registered above.
    EXPECT_EQ(Read(Document("", NumberedParams("KeyboardNote", 127))), 2);
    EXPECT_TRUE(Logged("[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
                       "gui automatically"));
    EXPECT_TRUE(Logged("[XML] CheckCorvaneMandatoryParameterDescriptors failed, exit." + mPath));
}

TEST_F(ReservedTest, MissingMandatoryHelper)
{
    std::string document = Document("");
    // The literal must match the element in the standard document character for character, because
    // its length decides how much is erased. If the start isn't found, erase receives npos and
    // throws.
    document.erase(document.find("<param name=\"VST3_CtrlAllSoundsOff\""),
                   std::string("<param name=\"VST3_CtrlAllSoundsOff\" transmittedtoprocessor=\"0\"/>").size());
    EXPECT_EQ(Read(document), 2);
    EXPECT_TRUE(Logged("[XML] Cannot find mandatory parameter VST3_CtrlAllSoundsOff"));
    // Without processors the helpers are not required.
    EXPECT_EQ(Read(document, false), 1);
}

TEST_F(ReservedTest, ProcessorEntries)
{
    ASSERT_EQ(Read(Document("")), 1);
    ASSERT_EQ(Processors().GetEntries().size(), 1u);
    const ProcessorDescriptor& main = Processors().GetEntries()[0];
    EXPECT_EQ(main.mType, "engines/libtrellionEngine.so");
    EXPECT_TRUE(main.mIsMain);
    EXPECT_EQ(mLoader->mMainProcessorName, "Main");
    EXPECT_TRUE(Logged("Processor : id=Main, name=engines/libtrellionEngine.so"));
}

TEST_F(ReservedTest, TwoProcessorsWithoutMainLeaveTheMainNameEmpty)
{
    // Neither entry has is_main, and with two candidates the loader doesn't pick one, so the name
    // stays empty and the read fails.
    const std::string document = R"(<rootnode version="1.0.0">
        <processor instance="A" libname="a" libpath="." libpath64="x"/>
        <processor instance="B" libname="b" libpath="." libpath64="x"/><vst/><internal/></rootnode>)";
    EXPECT_EQ(Read(document), 2);
    EXPECT_TRUE(Logged("ProcessorDescriptors: main processor not found."));
    EXPECT_EQ(mLoader->mMainProcessorName, "");
    EXPECT_TRUE(Logged("No main processor !"));

    // This document also declares the two mandatory helper parameters, without which a read with
    // processors would return 2.
    const std::string chosen = R"(<rootnode version="1.0.0">
        <processor instance="A" libname="a" libpath="." libpath64="x" is_main="false"/>
        <processor instance="B" libname="b" libpath="." libpath64="x" is_main="true"/>
        <vst/><internal><param name="VST3_CtrlAllSoundsOff"/><param name="VST3_CtrlAllNotesOff"/></internal>
        </rootnode>)";
    EXPECT_EQ(Read(chosen), 1);
    EXPECT_EQ(mLoader->mMainProcessorName, "B");
    // Processor ids are list positions, so B has id 1. The helper names no processor of its own
    // and is bound to the main one.
    EXPECT_EQ(Internal("VST3_CtrlAllNotesOff").mProcessorId, 1);
}

TEST_F(ReservedTest, ProcessorFailures)
{
    const std::string twice = R"(<rootnode version="1.0.0">
        <processor instance="A" libname="a" libpath="." libpath64="x"/>
        <processor instance="A" libname="b" libpath="." libpath64="x"/><vst/><internal/></rootnode>)";
    EXPECT_EQ(Read(twice), 2);
    EXPECT_TRUE(Logged(" : Duplicate processor name A("));
    EXPECT_EQ(Processors().GetEntries().size(), 1u); // the first stays

    // The missing attribute makes the read fail on the processor element itself, so the document
    // needs no sections.
    EXPECT_EQ(Read(R"(<rootnode version="1.0.0"><processor instance="A" libname="a" libpath64="x"/></rootnode>)"), 2);
    EXPECT_TRUE(Logged(" : Attribute (libpath) required not defined("));

    const std::string nameless = R"(<rootnode version="1.0.0">
        <processor instance="" libname="a" libpath="." libpath64="x"/>
        <processor instance="B" libname="b" libpath="." libpath64="x" is_main="1"/><vst/><internal/></rootnode>)";
    // The result is left unchecked: this document declares no mandatory helpers, and only the
    // processor list matters here. An entry with an empty name is logged and skipped, and reading
    // goes on with B.
    Read(nameless);
    EXPECT_TRUE(Logged("processor descriptor could not be added\n[LOG] ## instance_name = "));
    ASSERT_EQ(Processors().GetEntries().size(), 1u);
    EXPECT_EQ(Processors().GetEntries()[0].mProcessorInstanceName, "B");
}

TEST(ProcessorDescriptorList, AddFindGetAndDump)
{
    Corvane::Test::CapturingLogSink log;
    ProcessorDescriptors& processors = Processors();
    // Processors() returns a list shared with the other tests, so it is emptied here and again at
    // the end.
    processors.GetEntries().clear();
    EXPECT_EQ(processors.DumpProcessorDescriptors(), "");
    EXPECT_TRUE(processors.AddProcessorDescriptor("Main", "engines/libtrellionEngine.so", true));
    EXPECT_TRUE(processors.AddProcessorDescriptor("Pre", "engines/libpre.so", false));
    // A rejected entry uses up no id: the dump below still shows ids 0 and 1, equal to the
    // positions.
    EXPECT_FALSE(processors.AddProcessorDescriptor("", "engines/x.so", false));
    EXPECT_TRUE(log.Contains("empty id or type of descriptor"));
    EXPECT_EQ(processors.DumpProcessorDescriptors(),
              "ProcessorDescriptor idx0 Type:engines/libtrellionEngine.so Name:Main Id:0\n"
              "ProcessorDescriptor idx1 Type:engines/libpre.so Name:Pre Id:1\n");
    EXPECT_EQ(processors.FindProcessorDescriptor("Pre").mProcessorId, 1);
    EXPECT_EQ(processors.GetProcessorDescriptor(0).mProcessorInstanceName, "Main");

    // A failed lookup returns a reference to the default entry, so callers recognise it by the id
    // -1 rather than by a null pointer.
    const ProcessorDescriptor& missing = processors.FindProcessorDescriptor("Post");
    EXPECT_EQ(missing.mProcessorId, -1);
    EXPECT_TRUE(missing.mProcessorInstanceName.empty());
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: processor not found: Post"));
    // With two entries, index 2 is the first one out of range. Comparing addresses shows that it
    // gives the shared default entry, as -1 does.
    EXPECT_EQ(&processors.GetProcessorDescriptor(2), &processors.GetDefaultEntry());
    EXPECT_EQ(&processors.GetProcessorDescriptor(-1), &processors.GetDefaultEntry());
    EXPECT_TRUE(log.Contains("parameter not found"));
    processors.GetEntries().clear();
}

} // namespace
} // namespace Corvane::WrapperLib::Test
