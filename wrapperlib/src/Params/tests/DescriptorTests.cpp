/*
 * Exercises the parameter descriptions of one instrument, the registry that keeps them by
 * instrument id, the free lookup functions and the proxy that splits a host id into slot and local
 * id. Plain cases build a description on the stack, while the registry cases share a process-wide
 * singleton that is destroyed after each of them. The ids follow one scheme: index + slot *
 * 1000000, with 0x80000000 added for internal parameters. Refusals are largely checked through
 * captured log lines, so a sink has to exist before the call whose lines it should see.
 */
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "DescriptorTestSupport.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"

#include "basictools/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::MessageOf;
using Corvane::WrapperLib::Test::AddListParam;
using Corvane::WrapperLib::Test::AddParam;

TEST(ParamDescriptor, DefaultsAreAutomatableSavedAssignableAndUnbound)
{
    const ParamDescriptor descriptor;
    EXPECT_EQ(descriptor.mVstFlags, VstFlags::kCanAutomate);
    EXPECT_TRUE(descriptor.HasFlag(ParamFlags::kSavedInState));
    EXPECT_TRUE(descriptor.HasFlag(ParamFlags::kSavedInPreset));
    EXPECT_TRUE(descriptor.HasFlag(ParamFlags::kMidiAssignable));
    // The exact value catches what the flag checks above cannot: a further flag that becomes a
    // default.
    EXPECT_EQ(descriptor.mFlags, 0x10003u);
    EXPECT_EQ(descriptor.mEngineParamId.Load(), 0xffffffffu);
    EXPECT_FALSE(descriptor.mPreProcessorParamId.Load());
    EXPECT_EQ(descriptor.mDefaultValue, ParamValue(0.5f));
    // An untouched mapping leaves the normalized value as it is.
    EXPECT_EQ(descriptor.mMapping.NormalizedToPlain(0.25f), 0.25f);
    EXPECT_EQ(descriptor.GetItemCount(), 0u);
}

TEST(InstrumentParamDesc, DescriptorsByIdAndOutOfRange)
{
    InstrumentParamDesc desc;
    AddParam(desc, "Cutoff");
    AddParam(desc, "Hidden", true);
    EXPECT_EQ(desc.GetDescriptor(0).mName, "Cutoff");
    // Internal parameters are counted from 0 in a list of their own; the top bit of the id selects
    // that list.
    EXPECT_EQ(desc.GetDescriptor(0x80000000u).mName, "Hidden");

    CapturingLogSink sink;
    // A bad id yields the shared default descriptor instead of an exception. Addresses are
    // compared because a real descriptor could hold the same contents.
    EXPECT_EQ(&desc.GetDescriptor(7), &desc.GetDefaultDescriptor());
    ASSERT_EQ(sink.Count(), 1);
    const std::string line = sink.Lines()[0];
    EXPECT_NE(line.find("| internal | error | ParameterDescriptors.cpp:"), std::string::npos) << line;
    EXPECT_NE(line.find(" [GetDescriptor] out of range vst param id \n[LOG] ## inId = 7\n"
                        "[LOG] ## mVstParamDescriptors.size() = 1"),
              std::string::npos)
        << line;

    // The internal bit is taken off before the range check, so the log reports index 5 and the
    // size of the internal list.
    EXPECT_EQ(&desc.GetDescriptor(0x80000005u), &desc.GetDefaultDescriptor());
    EXPECT_TRUE(sink.Contains("out of range internal param idx \n[LOG] ## param_idx = 5\n"
                              "[LOG] ## mInternalParamDescriptors.size() = 1"));

    // In contrast to GetDescriptor, this accessor throws on a bad index, and its message is the
    // bare function name.
    EXPECT_EQ(MessageOf([&] { desc.GetDescriptorForCorvaneMandatoryParameter(3); }),
              "GetDescriptorForCorvaneMandatoryParameter");
    EXPECT_EQ(desc.GetDescriptorForCorvaneMandatoryParameter(0).mName, "Cutoff");
}

TEST(InstrumentParamDesc, DuplicateNameThrowsAndKeepsTheFirst)
{
    InstrumentParamDesc desc;
    AddParam(desc, "Cutoff");
    try
    {
        desc.RegisterParamName("Cutoff", 9);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        // rfind with position 0 tests for a prefix; the message may go on after it.
        EXPECT_EQ(std::string(e.what()).rfind("Cutoff: duplicate parameter name.", 0), 0u) << e.what();
    }
    // The refused registration carried id 9, so reading 0 here proves that the first entry was not
    // overwritten.
    EXPECT_EQ(desc.GetParamIdFromName("Cutoff"), 0u);
    // An unknown name gives an empty optional, which keeps it apart from the valid id 0.
    EXPECT_FALSE(desc.GetParamIdFromName("Resonance"));
}

TEST(InstrumentParamDesc, MidiChannelGroups)
{
    InstrumentParamDesc desc;
    const std::uint32_t lonely = AddParam(desc, "Lonely");
    const std::uint32_t pitch = AddParam(desc, "Pitch");
    for (int channel = 1; channel <= 4; ++channel)
        AddParam(desc, "Channel" + std::to_string(channel) + "_Pitch");
    // Channel 5 is left out on purpose: the gap shows where the search for copies ends.
    AddParam(desc, "Channel6_Pitch");

    CapturingLogSink sink;
    desc.SetupMidiChannelGroup("Lonely", 7);
    desc.SetupMidiChannelGroup("Unknown", 8);
    EXPECT_EQ(sink.Count(), 0) << "no copy at all, or no parameter, is not an error";
    // A parameter without channel copies still gets a group, holding just itself. The assertion
    // comes first because at() would throw on a missing key.
    ASSERT_EQ(desc.GetMidiChannelGroups().count(7), 1u);
    EXPECT_EQ(desc.GetMidiChannelGroups().at(7), InstrumentParamDesc::MidiChannelGroup{lonely});
    EXPECT_EQ(desc.GetMidiChannelGroups().count(8), 0u);

    // The copies are collected from channel 1 upwards until a name is missing. Channels 1 to 4
    // exist, so the group has the base plus four copies, 5 entries, and one error names channel 5.
    desc.SetupMidiChannelGroup("Pitch", 129);
    const auto& group = desc.GetMidiChannelGroups().at(129);
    ASSERT_EQ(group.size(), 5u);
    EXPECT_EQ(group[0], pitch);
    EXPECT_EQ(group[4], desc.GetParamIdFromName("Channel4_Pitch"));
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_TRUE(sink.Contains("| parameters | error | A MIDI channel VST3 param is missing: Channel5_Pitch"));

    // Joining a group changes the descriptors themselves, the base parameter's included: they lose
    // the host flags and MIDI assignability and are marked as channel parameters.
    for (const auto& id : group)
    {
        const ParamDescriptor& descriptor = desc.GetDescriptor(*id);
        EXPECT_EQ(descriptor.mVstFlags, 0u);
        EXPECT_FALSE(descriptor.HasFlag(ParamFlags::kMidiAssignable));
        EXPECT_TRUE(descriptor.mIsMidiChannelParam);
    }
    // The copy beyond the gap is not reached, so its descriptor keeps its defaults.
    EXPECT_FALSE(desc.GetDescriptor(*desc.GetParamIdFromName("Channel6_Pitch")).mIsMidiChannelParam);
}

TEST(InstrumentParamDesc, EngineBindingAndTransmission)
{
    InstrumentParamDesc desc;
    const std::uint32_t cutoff = AddParam(desc, "Cutoff");
    const std::uint32_t hidden = AddParam(desc, "Hidden", true);
    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(cutoff, std::nullopt, 40));
    EXPECT_TRUE(desc.SetDescriptorPlugInsBinding(hidden, 7u, 41));
    EXPECT_EQ(desc.GetDescriptor(cutoff).mEngineParamId.Load(), 40u);
    EXPECT_EQ(desc.GetDescriptor(hidden).mPreProcessorParamId.Load(), 7u);
    // The optional pre-processor id and the engine id are both keys of the same map, so 7 and 41
    // lead to the one internal parameter. Cutoff was bound without a pre-processor id and has a
    // single key.
    EXPECT_EQ(desc.GetEngineIdMap(), (std::map<std::uint32_t, std::uint32_t>{{7, hidden}, {40, cutoff}, {41, hidden}}));

    EXPECT_TRUE(desc.SetShouldBeSentToEngine(cutoff));
    EXPECT_EQ(desc.GetDescriptor(cutoff).mTransmission, Transmission::kNotTransmitted);

    CapturingLogSink sink;
    // One VST and one internal parameter exist, so index 5 and internal index 3 are both outside
    // their lists.
    EXPECT_FALSE(desc.SetDescriptorPlugInsBinding(5, std::nullopt, 50));
    EXPECT_FALSE(desc.SetShouldBeSentToEngine(0x80000003u));
    // A refused binding must leave no key behind, or a later engine id lookup would lead to a
    // parameter that does not exist.
    EXPECT_EQ(desc.GetEngineIdMap().count(50), 0u);
    EXPECT_TRUE(sink.Contains("| parameters | error | ParameterDescriptors.cpp:"));
    EXPECT_TRUE(sink.Contains("[SetDescriptorPlugInsBinding] out of range vst param index \n[LOG] ## inParamId = 5"));
    EXPECT_TRUE(
        sink.Contains("[SetShouldBeSentToEngine] out of range internal param index \n[LOG] ## param_index = 3"));
}

TEST(InstrumentParamDesc, MidiCcHelpers)
{
    InstrumentParamDesc desc;
    CapturingLogSink sink;
    // All ones marks an index that was not set. It is still returned, and the call logs a single
    // error holding the condition, the text and the function name.
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), 0xffffffffu);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_TRUE(sink.Contains("Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>(~0)\nin file : "
                              "ParameterDescriptors.cpp:"));
    EXPECT_TRUE(sink.Contains("First midi helper index is not initialized ParameterDescriptors.cpp:"));
    EXPECT_TRUE(sink.Contains("[GetFirstMIDICCHelperVstIndex] "));

    desc.mFirstMIDIHelper = 95;
    EXPECT_EQ(desc.GetFirstMIDICCHelperVstIndex(), 95u);
    // The count is still the one from the unset call: reading a set index logs nothing.
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_FALSE(InstrumentParamDesc::IsMidiCCHelperParam(95, 94));
    EXPECT_TRUE(InstrumentParamDesc::IsMidiCCHelperParam(95, 95));
    // The helpers fill a half-open range of 2080 ids. Starting at 95, the last one is 95 + 2079 =
    // 2174, and 2175 is already outside.
    EXPECT_TRUE(InstrumentParamDesc::IsMidiCCHelperParam(95, 95 + 2079));
    EXPECT_FALSE(InstrumentParamDesc::IsMidiCCHelperParam(95, 95 + 2080));
    // Without a check for the unset marker, the id would equal the start of the range and pass as
    // the first helper.
    EXPECT_FALSE(InstrumentParamDesc::IsMidiCCHelperParam(0xffffffffu, 0xffffffffu)) << "unset: no helpers";
}

TEST(InstrumentParamDesc, SlotParamNames)
{
    // Slot 0 keeps the plain name; other slots put their number in front, in the form that
    // ResolveParamIdFromString takes apart again.
    EXPECT_EQ(InstrumentParamDesc::MakeSlotParamName(0, "Cutoff"), "Cutoff");
    EXPECT_EQ(InstrumentParamDesc::MakeSlotParamName(2, "Cutoff"), "_Slot2_Cutoff");
}

TEST(InstrumentParamDesc, ParamValueText)
{
    InstrumentParamDesc desc;
    const std::uint32_t wave = AddListParam(desc, "Wave", {"Sine", "Saw", "Square", "Noise"});
    desc.GetDescriptor(wave).mUnit = "shape";
    const std::uint32_t cutoff = AddParam(desc, "Cutoff");
    auto& descriptor = desc.GetDescriptor(cutoff);
    // The text shows the mapped value: 20 + 0.5 * 200 = 120 and 20 + 0.25 * 200 = 70, both with
    // one decimal.
    descriptor.mMapping.SetRange(20.0f, 220.0f);
    descriptor.mMapping.SetPrecisions(1, 3);
    descriptor.mUnit = "Hz";

    EXPECT_EQ(desc.GetParamValueText(wave, ParamValue(1.0f), false), "Noise");
    // The last argument appends the unit after a space, for list items as well as for numbers.
    EXPECT_EQ(desc.GetParamValueText(wave, ParamValue(0.3f), true), "Saw shape");
    // A value below 0 is held to the first item instead of indexing outside the list.
    EXPECT_EQ(desc.GetParamValueText(wave, ParamValue(-2.0f), false), "Sine");
    EXPECT_EQ(desc.GetParamValueText(cutoff, ParamValue(0.5f), true), "120.0 Hz");
    EXPECT_EQ(desc.GetParamValueText(cutoff, ParamValue(0.25f), false), "70.0");

    CapturingLogSink sink;
    ParamValue data;
    // A block of bytes has no float to show. It reads as 0, which the mapping turns into the lower
    // bound, 20.0, and the read leaves a log line.
    data.SetData(nullptr, 4);
    EXPECT_EQ(desc.GetParamValueText(cutoff, data, false), "20.0") << "data reads as 0";
    EXPECT_TRUE(sink.Contains("GetFloat called on a ParamValue containing data."));
}

TEST(InstrumentParamDesc, WriteParameterList)
{
    Corvane::Test::TempFolder folder;
    InstrumentParamDesc empty;
    // Both sections are written even when they have no entries.
    ASSERT_TRUE(empty.WriteParameterList(3, folder / "empty.xml"));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(folder / "empty.xml"),
              "<rootnode>\n<vst>\n</vst>\n<internal>\n</internal>\n</rootnode>\n\n");

    InstrumentParamDesc desc;
    AddParam(desc, "Cutoff", false, "Filter Cutoff");
    const std::uint32_t helper = AddParam(desc, "MIDI CC helper 0 [1]");
    // The helper flag keeps this parameter out of the file: the expected text goes from Cutoff
    // straight to the closing vst tag.
    desc.GetDescriptor(helper).mVstFlags = VstFlags::kMidiCcHelper;
    AddParam(desc, "Hidden", true, "Hidden");
    AddParam(desc, "Tom & \"Jerry\" <1>", true);
    ASSERT_TRUE(desc.WriteParameterList(3, folder / "list.xml"));
    const std::string text = Corvane::Test::TempFolder::ReadFile(folder / "list.xml");
    // The comparison stops before the last entry. Its name contains double quotes, so the
    // attribute is expected in single quotes; were that start not found, the whole text would be
    // compared and the check would fail.
    EXPECT_EQ(text.substr(0, text.find("<param name='Tom")),
              "<rootnode>\n<vst>\n<param name=\"Cutoff\" display_name=\"Filter Cutoff\"/>\n</vst>\n<internal>\n"
              "<param name=\"Hidden\" display_name=\"Hidden\"/>\n");

    // The awkward name is checked by parsing the file again, which proves that the escaping
    // survives a round trip without fixing its exact spelling.
    XmlDocument document(text, XmlParseMode::kDefault, folder / "list.xml");
    const auto* internal = document.RootNode()->first_node("internal");
    // Hidden was added first, so the name with special characters is the second internal entry.
    const auto* tom = internal->first_node("param")->next_sibling("param");
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(std::string(tom->first_attribute("name")->value()), "Tom & \"Jerry\" <1>");

    // The folder does not exist, and the writer reports failure instead of creating it.
    EXPECT_FALSE(desc.WriteParameterList(3, folder / "missing/list.xml"));
}

// Gives each registry case an empty table. Cases can therefore reuse instrument ids and count
// parameters from 0.
class RegistryTest : public ::testing::Test
{
protected:
    // The singleton outlives a test case, so descriptions left in it would show up in the next
    // one.
    void TearDown() override { CSingleton<InstrumentParamDescArray>::DestroyInstance(); }

    // Creates the description and returns the registry's own object, so parameters added through
    // the reference are visible to the free lookup functions. Use it with an accepted id: for a
    // refused one GetInstrumentDesc throws std::out_of_range.
    static InstrumentParamDesc& Create(std::int32_t instrumentId)
    {
        auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
        registry.CreateInstrumentDesc(instrumentId);
        return registry.GetInstrumentDesc(instrumentId);
    }
};

TEST_F(RegistryTest, CreatesOncePerIdAndRefusesIdsBeyondTheTable)
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    InstrumentParamDesc& first = Create(2);
    AddParam(first, "Cutoff");
    // Creating the same id again must not replace the object: references handed out earlier, such
    // as first, would dangle and the parameter would be lost.
    registry.CreateInstrumentDesc(2);
    EXPECT_EQ(&registry.GetInstrumentDesc(2), &first) << "an existing set stays";
    EXPECT_EQ(registry.GetInstrumentDesc(2).mVstParamDescriptors.size(), 1u);
    EXPECT_TRUE(registry.HasInstrument(2));
    EXPECT_FALSE(registry.HasInstrument(3));

    CapturingLogSink sink;
    // 104 is the highest id accepted. 105 and -1 are refused with one error each and leave no
    // entry.
    registry.CreateInstrumentDesc(104);
    EXPECT_TRUE(registry.HasInstrument(104));
    EXPECT_EQ(sink.Count(), 0);
    registry.CreateInstrumentDesc(105);
    registry.CreateInstrumentDesc(-1);
    EXPECT_FALSE(registry.HasInstrument(105));
    EXPECT_EQ(sink.Count(), 2);
    EXPECT_TRUE(sink.Contains("| internal | error | "));

    // Access to an id without a description throws, whether it was never created, like 3, or
    // refused, like 105 and -1.
    for (std::int32_t id : {3, 105, -1})
        EXPECT_EQ(MessageOf<std::out_of_range>([&] { registry.GetInstrumentDesc(id); }),
                  "invalid unordered_map<K, T> key");
}

TEST_F(RegistryTest, UnknownInstrumentsNeverThrow)
{
    Create(0); // id 0 is "no instrument" for every lookup
    CapturingLogSink sink;
    // Covers the reserved id 0, an id not created, one above the table and a negative one. They
    // have to behave alike: an empty or failing result, with no exception and no log line.
    for (std::int32_t id : {0, 9, 105, -4})
    {
        EXPECT_EQ(FindInstrumentParamDesc(id), nullptr);
        EXPECT_EQ(GetVstParamCount(id), 0u);
        EXPECT_EQ(GetInternalParamCount(id), 0u);
        EXPECT_EQ(GetFirstMIDICCHelperVstIndex(id), 0xffffffffu);
        EXPECT_FALSE(GetParamIdFromName(id, "Cutoff"));
        EXPECT_FALSE(GetParamIdFromName(id, 1, "Cutoff"));
        EXPECT_FALSE(ResolveParamIdFromString(id, "_Slot1_Cutoff"));
        std::uint32_t out = 123;
        EXPECT_FALSE(GetParamIdFromEngineId(id, 0, 4, out));
        EXPECT_FALSE(GetMidiChannelParam(id, 129, 0));
        EXPECT_EQ(GetMidiControllerParam(id, 0, 129, out), Steinberg::kResultFalse);
        EXPECT_TRUE(IsParamIndexOutOfRange(id, 0, true));
    }
    EXPECT_EQ(sink.Count(), 0);

    const InstrumentParamDescProxy proxy(3);
    // The log count has already been checked, so this call is held to its result alone: the
    // default descriptor, compared by address.
    EXPECT_EQ(&proxy.GetDescriptorInInstrument(9, 0), &proxy.GetDefaultDescriptor());
}

TEST_F(RegistryTest, NameLookupsAcrossSlots)
{
    InstrumentParamDesc& desc = Create(2);
    const std::uint32_t cutoff = AddParam(desc, "Cutoff");
    AddParam(desc, "_Slot2Cutoff");
    AddParam(desc, "_Slot_X");
    const std::uint32_t hidden = AddParam(desc, "Hidden", true);

    EXPECT_EQ(GetVstParamCount(2), 3u);
    EXPECT_EQ(GetInternalParamCount(2), 1u);
    EXPECT_EQ(GetParamIdFromName(2, "Hidden"), hidden);
    // Hidden has index 0 in the internal list, so its id in slot 2 is the internal bit plus 2 *
    // 1000000.
    EXPECT_EQ(GetParamIdFromName(2, 2, "Hidden"), 0x80000000u + 2000000u);
    EXPECT_EQ(GetParamIdFromName(2, 1, "Cutoff"), 1000000u + cutoff);

    EXPECT_EQ(ResolveParamIdFromString(2, "_Slot1_Cutoff"), cutoff + 1000000u);
    // The prefix is cut off, the rest is looked up as an ordinary name, and the slot offset is
    // added to the id found.
    EXPECT_EQ(ResolveParamIdFromString(2, "_Slot2_Hidden"), 0x80000000u + 2000000u);
    EXPECT_EQ(ResolveParamIdFromString(2, "Cutoff"), cutoff);
    // The slot number must be followed by an underscore; otherwise the text is no prefix, and a
    // parameter with such a name stays reachable.
    EXPECT_EQ(ResolveParamIdFromString(2, "_Slot2Cutoff"), 1u) << "looked up whole, in slot 0";
    EXPECT_EQ(ResolveParamIdFromString(2, "_Slot_X"), 2u);
    EXPECT_FALSE(ResolveParamIdFromString(2, "_Slot1"));
    EXPECT_FALSE(ResolveParamIdFromString(2, "_Slot99999999999_Cutoff")) << "number out of range: a whole name";
    // 3000 * 1000000 is 3000000000, above 0x7fffffff = 2147483647, so the sum would run into the
    // bit that marks internal parameters.
    EXPECT_FALSE(ResolveParamIdFromString(2, "_Slot3000_Cutoff")) << "beyond the id space";
}

TEST_F(RegistryTest, EngineIdsToSlotIds)
{
    InstrumentParamDesc& desc = Create(4);
    const std::uint32_t cutoff = AddParam(desc, "Cutoff");
    const std::uint32_t hidden = AddParam(desc, "Hidden", true);
    desc.SetDescriptorPlugInsBinding(cutoff, std::nullopt, 10);
    desc.SetDescriptorPlugInsBinding(hidden, std::nullopt, 11);

    std::uint32_t out = 0;
    // The map holds ids local to the instrument; the slot asked for is added afterwards, so one
    // binding serves all slots.
    EXPECT_TRUE(GetParamIdFromEngineId(4, 2, 10, out));
    EXPECT_EQ(out, 2000000u + cutoff);
    EXPECT_TRUE(GetParamIdFromEngineId(4, 1, 11, out));
    EXPECT_EQ(out, 0x80000000u + 1000000u);
    // No binding has engine id 12, so the lookup fails.
    EXPECT_FALSE(GetParamIdFromEngineId(4, 0, 12, out));

    // A binding whose descriptor went away is refused with the out-of-range log.
    desc.mInternalParamDescriptors.clear();
    CapturingLogSink sink;
    // The map still leads from 11 to the internal parameter, so the lookup has to check the index
    // against the list, now empty. On refusal it overwrites the earlier result with all ones.
    EXPECT_FALSE(GetParamIdFromEngineId(4, 0, 11, out));
    EXPECT_EQ(out, 0xffffffffu);
    EXPECT_TRUE(sink.Contains("| parameters | error | ParamIdLookups.cpp:"));
    EXPECT_TRUE(sink.Contains("InstrumentParamDescProxy: out of range internal param index \n"
                              "[LOG] ## inSlotParamIdx = 0\n[LOG] ## inInstrumentId = 4"));
}

TEST_F(RegistryTest, MidiChannelAndControllerParams)
{
    InstrumentParamDesc& desc = Create(5);
    // The base parameter gets id 0 and the sixteen copies get 1 to 16 in channel order.
    const std::uint32_t bend = AddParam(desc, "VST3_PitchBend");
    std::vector<std::uint32_t> copies;
    for (int channel = 1; channel <= 16; ++channel)
        copies.push_back(AddParam(desc, "Channel" + std::to_string(channel) + "_VST3_PitchBend"));
    desc.SetupMidiChannelGroup("VST3_PitchBend", 129);

    // Channels are counted from 0 here but from 1 in the names: channel 0 gives the copy named
    // Channel1 and channel 15 the one named Channel16.
    EXPECT_EQ(GetMidiChannelParam(5, 129, 0), copies[0]);
    EXPECT_EQ(GetMidiChannelParam(5, 129, 15), copies[15]);
    EXPECT_EQ(GetMidiChannelParam(5, 129, 16), bend) << "channel 16 is beyond the copies";
    EXPECT_EQ(GetMidiChannelParam(5, 129, 17), bend);
    EXPECT_EQ(GetMidiChannelParam(5, 129, -3), bend);
    // Only controller 129 was given a group, so 128 finds nothing, not even a base parameter.
    EXPECT_FALSE(GetMidiChannelParam(5, 128, 0));

    desc.RegisterMidiControllerAssignment("VST3_PitchBend", -1, 129);
    // An assignment to an unknown name is not stored, so the query for the same pair of numbers
    // further down fails.
    desc.RegisterMidiControllerAssignment("Unknown", 0, 1);
    std::uint32_t out = 0;
    EXPECT_EQ(GetMidiControllerParam(5, -1, 129, out), Steinberg::kResultOk);
    EXPECT_EQ(out, bend);
    EXPECT_EQ(GetMidiControllerParam(5, 0, 1, out), Steinberg::kResultFalse);
    desc.RegisterMidiControllerAssignment("Channel1_VST3_PitchBend", -1, 129);
    EXPECT_EQ(GetMidiControllerParam(5, -1, 129, out), Steinberg::kResultOk);
    EXPECT_EQ(out, copies[0]) << "a later assignment replaces the earlier one";
}

TEST_F(RegistryTest, ProxyResolvesSlotsAndDescriptors)
{
    InstrumentParamDesc& desc = Create(6);
    AddParam(desc, "Cutoff");
    AddParam(desc, "Hidden", true);
    AddParam(desc, "Other", true);
    // The proxy is built for three slots, so slots 0 to 2 are valid.
    const InstrumentParamDescProxy proxy(3);

    std::uint32_t slot = 0;
    // The internal bit is ignored when the slot is worked out: 2000005 / 1000000 gives 2.
    EXPECT_TRUE(proxy.GetSlotIdFromParamId(0x80000000u | 2000005u, slot));
    EXPECT_EQ(slot, 2u);

    CapturingLogSink sink;
    EXPECT_FALSE(proxy.GetSlotIdFromParamId(0x80000000u | 3000004u, slot));
    // The computed slot is written even when it is refused, so callers must go by the return value
    // and not by the output.
    EXPECT_EQ(slot, 3u);
    EXPECT_TRUE(sink.Contains("| internal | error | InstrumentParamDescProxy.cpp:"));
    EXPECT_TRUE(sink.Contains("out of range slot id \n[LOG] ## outSlotId = 3\n[LOG] ## mSlotNb = 3"));

    // The slot offset is taken off before the list is indexed: 1000000 is index 0 of slot 1, and
    // 2000001 with the internal bit is index 1 of slot 2, the second internal parameter.
    EXPECT_EQ(proxy.GetDescriptor(1000000u, 6).mName, "Cutoff");
    EXPECT_EQ(proxy.GetDescriptor(0x80000000u + 2000001u, 6).mName, "Other");
    // Drops the lines of the refused slot above, so the next check can be met only by the call
    // that follows.
    sink.Clear();
    EXPECT_EQ(&proxy.GetDescriptor(3000000u, 6), &proxy.GetDefaultDescriptor());
    EXPECT_TRUE(sink.Contains("out of range param id 3000000. Deduced slot id :3"));
}

// Reads the shared instance and not a fresh one, so a test that fills it has to destroy it
// afterwards.
TEST(ProcessorDescriptors, StartsEmptyWithADefaultEntry)
{
    const auto& processors = CSingleton<ProcessorDescriptors>::GetInstance();
    EXPECT_TRUE(processors.GetEntries().empty());
    EXPECT_EQ(processors.GetDefaultEntry().mProcessorId, -1);
    EXPECT_TRUE(processors.GetDefaultEntry().mProcessorInstanceName.empty());
    EXPECT_TRUE(processors.GetDefaultEntry().mType.empty());
    EXPECT_FALSE(processors.GetDefaultEntry().mIsMain);
}
