// One "param" element into one descriptor: every rule as a row of element and
// expected descriptor or exact failure text.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "basictools/mapping/InversePotardMapping.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentTables.h"

#include <cstring>
#include <functional>

namespace Corvane::WrapperLib::Test
{
namespace
{

using namespace ParamFlags;

// Copies the raw bytes of a data value out as floats, so a row can compare a data default with
// plain numbers. memcpy is used because the bytes come back as an untyped pointer, which need not
// be aligned for float.
std::vector<float> FloatsOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    value.GetData(bytes, size);
    // Whole floats only: the division drops a remainder, so 8 bytes give two floats and 6 would
    // give one. A row that cares about the exact byte count has to use BytesOf.
    std::vector<float> floats(size / sizeof(float));
    std::memcpy(floats.data(), bytes, floats.size() * sizeof(float));
    return floats;
}

// Returns the bytes of a data value as a string built with an explicit length, so zero bytes
// inside it are kept and a comparison covers the size as well as the content.
std::string BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    value.GetData(bytes, size);
    return std::string(static_cast<const char*>(bytes), size);
}

// One passing row: the element to read, the section it is read in and the checks on the result.
struct ParamCase
{
    // Becomes the last part of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* mCase;
    std::string mXml;
    // True reads the element as a host-visible parameter, false as an internal one. The same XML
    // gives other defaults and other failures in the two sections: a bare name is MIDI assignable
    // only when this is true.
    bool mVstSection;
    // Runs the row's own expectations. They are EXPECT checks, so one mismatch does not hide the
    // others in the row.
    std::function<void(const ParamDescriptor&)> mCheck;
};

class ParamElementTest : public ContentElementTest, public ::testing::WithParamInterface<ParamCase>
{
};

TEST_P(ParamElementTest, ReadsTheDescriptor)
{
    // The check runs inside the same full expression as the read, so even a temporary descriptor
    // is still alive while mCheck holds its reference.
    GetParam().mCheck(ReadParam(GetParam().mXml, GetParam().mVstSection));
}

// Each row becomes its own test, named by the lambda at the end from mCase, for example
// Cases/ParamElementTest.ReadsTheDescriptor/VstNameOnly. Rows are independent: each one gets a
// fresh fixture, so no context carries over from one to the next.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamElementTest,
    ::testing::Values(
        ParamCase{"VstNameOnly", R"(<param name="Cutoff"/>)", true,
                  [](const ParamDescriptor& d) {
                      // These are the defaults the other host-visible rows start from: a float at
                      // the middle of the range, with the reset value following the default.
                      EXPECT_TRUE(d.mDefaultValue.IsFloat());
                      EXPECT_EQ(d.mDefaultValue, ParamValue(0.5f));
                      EXPECT_EQ(d.mResetValueNorm, 0.5f);
                      // The whole flag word is compared, not single bits, so a new default flag in
                      // the reader fails this row and the others that use equality.
                      EXPECT_EQ(d.mFlags, kSavedInState | kSavedInPreset | kMidiAssignable);
                      EXPECT_EQ(d.mVstFlags, VstFlags::kCanAutomate);
                      EXPECT_EQ(d.mTransmission, Transmission::kToProcessor);
                      EXPECT_EQ(d.mProcessorId, 0);
                      // With no display_name and no processor_paramname, both the shown name and
                      // the engine name fall back on the name.
                      EXPECT_EQ(d.mProcessorParamName, "Cutoff");
                      EXPECT_EQ(d.mDisplayName, "Cutoff");
                  }},
        ParamCase{"InternalNameOnly", R"(<param name="Cutoff"/>)", false,
                  [](const ParamDescriptor& d) {
                      // The element of the previous row in the internal section: it gets no host
                      // flags at all and loses MIDI assignment.
                      EXPECT_EQ(d.mVstFlags, 0u);
                      EXPECT_FALSE(d.HasFlag(kMidiAssignable));
                  }},
        ParamCase{
            "UnknownAndInertAttributes",
            R"(<param name="A" colour="red" sendatendloading="1" is_file_indexer="1" indexer_max_paths_count="x"/>)",
            true,
            [](const ParamDescriptor& d) { EXPECT_EQ(d.mFlags, kSavedInState | kSavedInPreset | kMidiAssignable); }},
        ParamCase{"NotAutomatable", R"(<param name="A" automatable="0"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, VstFlags::kReadOnly); }},
        ParamCase{"AutomatableTwoOnlyLogs", R"(<param name="A" automatable="2" bypass="1"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, VstFlags::kBypass | VstFlags::kCanAutomate); }},
        ParamCase{"MidiCcAndMeter", R"(<param name="A" ismetervalue="1"/>)", true,
                  [](const ParamDescriptor& d) {
                      // A meter value is not automatable and is not saved: the two saved bits of
                      // the bare parameter give way to kNotSetModified. MIDI assignment is
                      // untouched.
                      EXPECT_EQ(d.mVstFlags, VstFlags::kMeterValue);
                      EXPECT_EQ(d.mFlags, kNotSetModified | kMidiAssignable);
                  }},
        ParamCase{"ProgramChangeAndNoFlag", R"(<param name="A" isprogramchange="true"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_EQ(d.mVstFlags, VstFlags::kProgramChange); }},
        ParamCase{"DataFloats", R"(<param name="A" datasize="8" datainitval="0.25"/>)", false,
                  [](const ParamDescriptor& d) {
                      // A single datainitval is repeated to fill the data: 8 bytes hold two 4-byte
                      // floats, so 0.25 appears twice.
                      EXPECT_EQ(FloatsOf(d.mDefaultValue), (std::vector<float>{0.25f, 0.25f}));
                  }},
        ParamCase{
            "DataBytes", R"(<param name="A" datasize="3" datainittype="bytes" datainitval="1,2,255"/>)", false,
            [](const ParamDescriptor& d) { EXPECT_EQ(BytesOf(d.mDefaultValue), std::string("\x01\x02\xff", 3)); }},
        ParamCase{"DataZeros", R"(<param name="A" datasize="2*2"/>)", false,
                  [](const ParamDescriptor& d) { EXPECT_EQ(BytesOf(d.mDefaultValue), std::string(4, '\0')); }},
        ParamCase{"StringData", R"(<param name="A" datainittype="string" datainitval="abc"/>)", false,
                  [](const ParamDescriptor& d) { EXPECT_EQ(BytesOf(d.mDefaultValue), "abc"); }},
        ParamCase{"StringWithoutValueIsEmpty", R"(<param name="A" datainittype="string"/>)", false,
                  [](const ParamDescriptor& d) {
                      // A string needs no datasize. Without a value it is still data, of size 0,
                      // and does not fall back on the float default.
                      EXPECT_TRUE(d.mDefaultValue.IsData());
                      EXPECT_EQ(d.mDefaultValue.GetSize(), 0u);
                  }},
        ParamCase{"UnknownKindWithoutSize", R"(<param name="A" datainittype="word" variablesize="1"/>)", true,
                  [](const ParamDescriptor& d) {
                      // Without datasize the element is no data parameter, so the unknown kind is
                      // not refused and variablesize has no effect. With a datasize the same kind
                      // "word" is an error, as the UnknownKind row shows.
                      EXPECT_TRUE(d.mDefaultValue.IsFloat());
                      EXPECT_FALSE(d.HasFlag(kVariableSize));
                  }},
        ParamCase{"NormDefaultReplacesData", R"(<param name="A" datasize="4" defaultvalnorm="0.3"/>)", false,
                  [](const ParamDescriptor& d) {
                      // A normalized default turns the value back into a float even though
                      // datasize is present, and the reset value takes the same number.
                      EXPECT_EQ(d.mDefaultValue, ParamValue(0.3f));
                      EXPECT_EQ(d.mResetValueNorm, 0.3f);
                  }},
        ParamCase{"MappedDefault", R"(<param name="A" mapping-min="0" mapping-max="10" defaultvalmapped="2.5"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_EQ(d.mDefaultValue, ParamValue(0.25f)); }},
        ParamCase{"UntransmittedEngineName", R"(<param name="A" transmittedtoprocessor="0" processor_paramname="X"/>)",
                  true,
                  [](const ParamDescriptor& d) {
                      // An untransmitted parameter has no engine name: the "X" given in the
                      // element is dropped, not kept unused.
                      EXPECT_EQ(d.mTransmission, Transmission::kNotTransmitted);
                      EXPECT_EQ(d.mProcessorParamName, "");
                  }},
        ParamCase{
            "SharedWithoutPreprocessor",
            R"(<param name="A" preprocessor="0" shared_by_pre_and_processor="1"
                      send_to_prepro_during_transition="0"/>)",
            true,
            [](const ParamDescriptor& d) {
                // preprocessor="0" does not conflict with the shared attribute; with "1" the pair
                // is refused, as the PreprocessorAndShared row shows. The parameter then goes to
                // both the preprocessor and the processor.
                EXPECT_EQ(d.mTransmission, Transmission::kToPreAndProcessor);
                EXPECT_TRUE(d.mSendToPreproDuringTransition);
            }},
        ParamCase{"PrefFileThenState", R"(<param name="A" savedinpreffile="1" savedinstate="1"/>)", true,
                  [](const ParamDescriptor& d) {
                      // Saving in the preference file takes the parameter out of presets and marks
                      // it kNotSetModified. savedinstate="1" brings back the state bit only, so
                      // kSavedInPreset stays absent from the result.
                      EXPECT_EQ(d.mFlags, kSavedInState | kSavedInPrefFile | kNotSetModified | kMidiAssignable);
                  }},
        ParamCase{"StreamIsNeverSaved", R"(<param name="A" stream="2" savedinstate="1"/>)", true,
                  [](const ParamDescriptor& d) {
                      // The stream number is kept beside a separate flag saying that one was
                      // given. A stream wins over savedinstate="1": no saved bit is left, and both
                      // history-ignore bits are set.
                      EXPECT_TRUE(d.mHasStream);
                      EXPECT_EQ(d.mStream, 2);
                      EXPECT_EQ(d.mFlags, kHistoryIgnoreFromUI | kHistoryIgnoreFromProcessor | kMidiAssignable);
                  }},
        ParamCase{"OptimiseBoth", R"(<param name="A" optimizesaveload="1"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_TRUE(d.HasFlag(kOptimizeSave) && d.HasFlag(kOptimizeLoad)); }},
        ParamCase{"MidiAssignableFalse", R"(<param name="A" midiassignable="0" unit="noUnit"/>)", true,
                  [](const ParamDescriptor& d) {
                      // The attribute takes away a flag that a host-visible parameter has by
                      // default. The word "noUnit" is read as an empty unit, not shown as text.
                      EXPECT_FALSE(d.HasFlag(kMidiAssignable));
                      EXPECT_EQ(d.mUnit, "");
                  }},
        ParamCase{"MappingGroup", R"(<param name="A" mappable="1" mapping_param="M" nb_mapping="3" mapped_slot="2"/>)",
                  true,
                  [](const ParamDescriptor& d) {
                      // The single attribute mappable="1" sets both roles.
                      EXPECT_EQ(d.mMappingRoles, MappingRoles::kMappable | MappingRoles::kMapAssignable);
                      EXPECT_EQ(d.mMappingParam, "M");
                      EXPECT_EQ(d.mNbMapping, 3);
                      EXPECT_EQ(d.mMappedSlot, 2);
                  }},
        ParamCase{"MappingParam", R"(<param name="A" is_mapping_param="1" mappable_param="B" savedinstate="0"/>)",
                  false,
                  [](const ParamDescriptor& d) {
                      // The element gives no datasize, yet the default is data of four 0xff bytes:
                      // the mapping role supplies it. savedinstate="0" clears the state bit, and
                      // an internal parameter has no MIDI bit, so only kSavedInPreset is left.
                      EXPECT_EQ(d.mMappingRoles, MappingRoles::kIsMappingParam);
                      EXPECT_EQ(d.mFlags, kSavedInPreset);
                      EXPECT_EQ(BytesOf(d.mDefaultValue), std::string(4, '\xff'));
                  }},
        ParamCase{"MappingAmount",
                  R"(<param name="A" is_mapping_amount_param="1" mappable_param="B" mapping_index="2+1"/>)", true,
                  [](const ParamDescriptor& d) {
                      EXPECT_EQ(d.mMappingRoles, MappingRoles::kIsMappingAmountParam);
                      // This attribute is evaluated as an expression, so "2+1" gives 3, just as
                      // datasize="2*2" gives 4 bytes in the DataZeros row. The strict integer
                      // attributes tested further down refuse such leniency.
                      EXPECT_EQ(d.mMappingIndex, 3);
                  }},
        ParamCase{"AudioSampleObject", R"(<param name="A" is_audio_sample_object="1" transmittedtoprocessor="0"/>)",
                  false,
                  [](const ParamDescriptor& d) {
                      // The expected bytes are built in pieces because they contain zeros:
                      // character lists and append with a count keep them, while a plain C string
                      // would end at the first one. The total is 2 + 22 + 5 + 256 + 5 = 290 bytes,
                      // and all of them must match.
                      std::string expected = {'\x01', '\x16'};
                      expected += "serialization::archive";
                      expected += {'\x01', '\x0a', '\x00', '\x00', '\x00'};
                      expected.append(256, '\0');
                      expected += {'\x00', '\xff', '\x01', '\xff', '\x01'};
                      EXPECT_EQ(BytesOf(d.mDefaultValue), expected);
                      // The variable size comes with the sample object role itself; the element
                      // has no variablesize attribute.
                      EXPECT_TRUE(d.HasFlag(kAudioSampleObject) && d.HasFlag(kVariableSize));
                  }},
        ParamCase{"AudioSamplePath", R"(<param name="A" is_audio_sample_path="1"/>)", false,
                  [](const ParamDescriptor& d) {
                      // The role alone fixes the size: 260 zero bytes without a datasize in the
                      // element.
                      EXPECT_EQ(BytesOf(d.mDefaultValue), std::string(260, '\0'));
                      EXPECT_TRUE(d.HasFlag(kAudioSamplePath));
                  }},
        ParamCase{"RpnAndRealtime",
                  R"(<param name="A" rpnscalefactor="0" realtimemidi="1" param-transfer-target="1"/>)", true,
                  [](const ParamDescriptor& d) {
                      // A scale factor of 0 is not taken over; the descriptor holds 1.0 instead.
                      EXPECT_EQ(d.mRpnScaleFactor, 1.0f);
                      EXPECT_TRUE(d.HasFlag(kRealtimeMidi) && d.HasFlag(kParamTransferTarget));
                  }},
        ParamCase{"LaterDuplicateAttributeWins", R"(<param name="A" unit="dB" unit="Hz"/>)", true,
                  [](const ParamDescriptor& d) { EXPECT_EQ(d.mUnit, "Hz"); }}),
    [](const auto& info) { return std::string(info.param.mCase); });

// One failing row: the element, its section and the text the read must fail with.
struct ParamFailure
{
    const char* mCase;
    std::string mXml;
    bool mVstSection;
    // Compared as a whole, including punctuation and spelling, so rewording a message in the
    // reader means changing its row here too.
    std::string mMessage;
};

// A separate fixture class, because a GoogleTest parameterized fixture carries one parameter type
// and these rows are ParamFailure, not ParamCase.
class ParamFailureTest : public ContentElementTest, public ::testing::WithParamInterface<ParamFailure>
{
};

TEST_P(ParamFailureTest, FailsWithTheRuleText)
{
    EXPECT_EQ(ParamError(GetParam().mXml, GetParam().mVstSection), GetParam().mMessage);
}

// Several rules depend on an attribute being present, not on its value: mappable="0" still
// requires mapping_param, and optimizesaveload="0" still clashes with ignoreonload. Numeric rows
// sit just outside a limit: 256 for a byte, and 1048577, which is 1024 * 1024 + 1, for datasize.
// Some rows differ from an accepted one only in the section: datasize="4" fails as host-visible,
// while data sizes are read in internal rows above. Each element should break one rule only, or
// the order of the reader's checks decides which text appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamFailureTest,
    ::testing::Values(
        ParamFailure{"NoName", R"(<param display_name="A"/>)", true, "Attribute (name) required not defined"},
        ParamFailure{"UnknownProcessor", R"(<param name="A" processor_instance="Pre"/>)", true,
                     "Processor name not defined Pre"},
        ParamFailure{"TwoHostFlags", R"(<param name="A" vstnoflag="1" automatable="1"/>)", true,
                     "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
        ParamFailure{"InternalHostFlag", R"(<param name="A" midicc="1"/>)", false,
                     "Internal parameter A can't have vst flags."},
        ParamFailure{"UselessNoFlag", R"(<param name="A" vstnoflag="0"/>)", true, "Useless parameters vstnoflag"},
        ParamFailure{"UselessMidiCc", R"(<param name="A" midicc="0"/>)", true, "Useless parameters IsMidiCCHelper"},
        ParamFailure{"DataSizeNotMultipleOfFour", R"(<param name="A" datasize="6" datainitval="0.25"/>)", false,
                     "A: When using datainitval, the datasize should be a multiple of 4"},
        ParamFailure{"DataInVst", R"(<param name="A" datasize="4"/>)", true, "Param Data not allowed in vst params A"},
        ParamFailure{"StringInVst", R"(<param name="A" datainittype="string"/>)", true,
                     "Param Data not allowed in vst params A"},
        ParamFailure{"NegativeDataSize", R"(<param name="A" datasize="-1"/>)", false, "A: datasize out of range."},
        ParamFailure{"HugeDataSize", R"(<param name="A" datasize="1048577"/>)", false, "A: datasize out of range."},
        ParamFailure{"ByteAbove255", R"(<param name="A" datasize="2" datainittype="byte" datainitval="256"/>)", false,
                     "A: byte datainitval must be between 0 and 255."},
        ParamFailure{"NegativeByte", R"(<param name="A" datasize="2" datainittype="byte" datainitval="-1"/>)", false,
                     "A: byte datainitval must be between 0 and 255."},
        ParamFailure{
            "BytesCount", R"(<param name="A" datasize="3" datainittype="bytes" datainitval="1,2"/>)", false,
            "A: you need to provide as many values as there are bytes in the data. Expected `3` but found `2`"},
        ParamFailure{"UnknownKind", R"(<param name="A" datasize="3" datainittype="word" datainitval="1"/>)", false,
                     "A: unknown value `word` for attribute `datainittype`"},
        ParamFailure{"VariableSizeTransmitted", R"(<param name="A" datasize="3" variablesize="1"/>)", false,
                     "A: variablesize param MUST have transmittedtoprocessor=\"0\""},
        ParamFailure{"PreprocessorAndShared", R"(<param name="A" shared_by_pre_and_processor="1" preprocessor="1"/>)",
                     true, "A: `shared_by_pre_and_processor=\"1\"` and `processor=\"1\"` are exclusive"},
        ParamFailure{"PreprocessorUntransmitted", R"(<param name="A" preprocessor="0" transmittedtoprocessor="0"/>)",
                     true, "A: `preprocessor` param MUST have transmittedtoprocessor=\"1\""},
        ParamFailure{"TransitionWithoutPre", R"(<param name="A" send_to_prepro_during_transition="0"/>)", true,
                     "A: `send_to_prepro_during_transition=\"1\"` requires to have `preprocessor=\"1\"` or "
                     "`shared_by_pre_and_processor=\"1\"`"},
        ParamFailure{"OptimiseAndIgnore", R"(<param name="A" optimizesaveload="0" ignoreonload="1"/>)", true,
                     "A: Can't have optimizeload and ignoreonload on a parameter."},
        ParamFailure{"OptimiseTwice", R"(<param name="A" optimizesaveload="1" optimizesave="1"/>)", true,
                     "A: Can't have optimizesave if optimizesaveload is present."},
        ParamFailure{"TableWithRange", R"(<param name="A" mapping-table="T" mapping-max="1"/>)", true,
                     "mapping-table is not compatible with mapping, mapping-min, and mapping-max."},
        ParamFailure{"UnknownTable", R"(<param name="A" mapping-table="T"/>)", true, "mapping-table 'T' not found."},
        ParamFailure{"MissingMappingMax", R"(<param name="A" mapping="Exponential" mapping-min="1"/>)", true,
                     "A: Attribute (mapping-max) required not defined"},
        ParamFailure{"UnknownCurve", R"(<param name="A" mapping="Wobbly"/>)", true, "Potard Mapping not found Wobbly"},
        ParamFailure{"InverseAcrossZero", R"(<param name="A" mapping="Inverse" mapping-min="-1" mapping-max="1"/>)",
                     true, "Inverse Mapping range should not cross 0 value"},
        ParamFailure{"BadFlip",
                     R"(<param name="A" mapping="linear" mapping-min="0" mapping-max="1" mapping-flipped="2"/>)", true,
                     "Invalid argument for attribute mapping-flipped in node param: required one of 0, false, 1, true "
                     "instead of : 2"},
        ParamFailure{"MappingOrder",
                     R"(<param name="A"><mapping version="1.2.0" mapping="linear" mapping-min="0" mapping-max="1"/>
                        <mapping version="1.1.5" mapping="linear" mapping-min="0" mapping-max="2"/></param>)",
                     true, "Versionned mappings must be ordered by version number"},
        ParamFailure{"MappingChildWithAttributes",
                     R"(<param name="A" mapping-min="0" mapping-max="2"><mapping version="1.0.0" mapping-min="0"
                        mapping-max="1"/></param>)",
                     true, "A: can't have <mapping> child node if the param already has mapping attributes"},
        ParamFailure{"MappingChildWithoutMapping",
                     R"(<param name="A"><mapping version="1.0.0" mapping-precision="2"/></param>)", true,
                     "A: missing mapping info in <mapping> child node."},
        ParamFailure{"BadBoolean", R"(<param name="A" resetable="yes"/>)", true,
                     "Invalid argument for attribute resetable in node A: required one of 0, false, 1, true instead of "
                     ": yes"},
        ParamFailure{"InternalMidiAssignable", R"(<param name="A" midiassignable="1"/>)", false,
                     "An internal parameter cannot be midiassignable : A"},
        ParamFailure{"BothDefaults", R"(<param name="A" defaultvalnorm="0.1" defaultvalnormeval="0.2"/>)", true,
                     "Param A: can't have both defaultvalnorm and defaultvalnormeval."},
        ParamFailure{"NormAndMapped", R"(<param name="A" defaultvalnormeval="0.2" defaultvalmapped="3"/>)", true,
                     "Param A: can't have both defaultvalnorm and defaultvalmapped."},
        ParamFailure{"MappableWithoutParam", R"(<param name="A" mappable="0"/>)", true,
                     "Attribute (mapping_param) required not defined"},
        ParamFailure{"MappingAndAmount",
                     R"(<param name="A" is_mapping_param="1" is_mapping_amount_param="1" mappable_param="B"/>)", false,
                     "Param A can't have is_mapping_param and is_mapping_amount_param at the same time."},
        ParamFailure{"AmountWithoutIndex", R"(<param name="A" is_mapping_minvalue_param="0" mappable_param="B"/>)",
                     true, "Attribute (mapping_index) required not defined"},
        ParamFailure{"MacroNameNotData", R"(<param name="A" is_macro_name_param="0"/>)", true,
                     "Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"},
        ParamFailure{"SampleObjectTransmitted", R"(<param name="A" is_audio_sample_object="1"/>)", false,
                     "A: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        ParamFailure{"SamplePathWithDefault",
                     R"(<param name="A" is_audio_sample_path="1" default_sample_path="x.wav"/>)", false,
                     "A: default_sample_path must be on the audio_sample_object, not on the audio_sample_path."}),
    [](const auto& info) { return std::string(info.param.mCase); });

using ParamReaderTest = ContentElementTest;

// Elsewhere automatable="0" gives kReadOnly, as the NotAutomatable row shows. Under this host type
// the parameter ends with no host flags at all.
TEST_F(ParamReaderTest, NotAutomatableUnderStudioOneOnlyLosesAutomation)
{
    mHostType = ContentLoader::kStudioOneHostType;
    EXPECT_EQ(ReadParam(R"(<param name="A" automatable="0"/>)").mVstFlags, 0u);
    // The fixture keeps its settings between reads, so the host type is put back before the second
    // half.
    mHostType = 0;
    // Automatable is already the default here, so stating it is only logged as useless. The read
    // itself succeeds, which is why the log is checked and not a failure.
    ReadParam(R"(<param name="A" automatable="1"/>)");
    EXPECT_TRUE(mLog.Contains("Useless parameters CanAutomate for param A"));
}

// The text must be used up completely and fit 32 bits. "2x" is not read as 2, "1.5" is not cut to
// 1, and 99999999999, being above 2147483647, is not clamped.
TEST_F(ParamReaderTest, StrictIntegersAreTheWholeTextOrTheDescriptionIsRefused)
{
    // The middle part shared by the messages. Each expected text is the attribute name, this part
    // and the offending text in quotes.
    const std::string range = " is not a whole number from -2147483648 to 2147483647: ";
    const std::pair<std::string, std::string> cases[] = {
        {R"(stream="two")", "A: attribute stream" + range + "\"two\""},
        {R"(stream="2x")", "A: attribute stream" + range + "\"2x\""},
        {R"(singleid="x")", "A: attribute singleid" + range + "\"x\""},
        {R"(singleid="99999999999")", "A: attribute singleid" + range + "\"99999999999\""},
        {R"(mappable="1" mapping_param="M" mapped_slot="1.5")", "A: attribute mapped_slot" + range + "\"1.5\""},
    };
    // The attributes are pasted into a fresh element for each pair and also printed on failure,
    // since the loop would not otherwise tell which pair went wrong.
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(MessageOf([&] { ReadParam("<param name=\"A\" " + attributes + "/>"); }), message) << attributes;
    // The counterpart of the refusals: the same attribute with a clean number is accepted.
    EXPECT_EQ(ReadParam(R"(<param name="A" stream="2"/>)").mStream, 2);
}

TEST_F(ParamReaderTest, RootFlagsDecideMidiAssignment)
{
    // Without this default a host-visible parameter that says nothing about MIDI loses the flag it
    // has in the VstNameOnly row.
    mMidiAssignableByDefault = false;
    EXPECT_FALSE(ReadParam(R"(<param name="A"/>)").HasFlag(ParamFlags::kMidiAssignable));
    // Lifts the rule of the InternalMidiAssignable row: the same attribute on an internal
    // parameter is refused there and accepted here.
    mAllowAssignableInternalParam = true;
    EXPECT_TRUE(ReadParam(R"(<param name="A" midiassignable="1"/>)", false).HasFlag(ParamFlags::kMidiAssignable));
}

// One naming context is changed step by step over three reads, so each block builds on the
// settings left by the one before.
TEST_F(ParamReaderTest, NamesGroupsAndEngineNamesTakeTheNamingContext)
{
    mNaming.mNamePrefix = "Osc2";
    mNaming.mDisplayPrefix = "Oscillator 2";
    mNaming.mParentGroup = "Oscillators";
    mNaming.mGroup = "Osc 2";
    const ParamDescriptor d = ReadParam(
        R"(<param name="Freq" display_name="Freq IDX_Osc" short_display_name="F" processor_paramname="FREQ"/>)");
    // The prefix and the name are joined with an underscore: "Osc2" and "Freq" give "Osc2_Freq".
    // The engine name below is joined in the same way from its own attribute.
    EXPECT_EQ(d.mName, "Osc2_Freq");
    // The display prefix is put in front with a blank, and the IDX_Osc placeholder inside the text
    // has become "2".
    EXPECT_EQ(d.mDisplayName, "Oscillator 2 Freq 2");
    // The short name is taken as written, without the display prefix.
    EXPECT_EQ(d.mShortDisplayName, "F");
    EXPECT_EQ(d.mParentGroupName, "Oscillators");
    EXPECT_EQ(d.mGroupName, "Osc 2");
    EXPECT_EQ(d.mProcessorParamName, "Osc2_FREQ");

    // Switches off the underscore for joined names, so "Osc2" and "Fine" become "Osc2Fine".
    mNaming.mUnderscore = false;
    mNaming.mEngineNamePrefix = "FREQ_OSC2";
    const ParamDescriptor joined = ReadParam(R"(<param name="Fine" processor_paramname=""/>)");
    EXPECT_EQ(joined.mName, "Osc2Fine");
    EXPECT_EQ(joined.mDisplayName, "Oscillator 2 Fine"); // display parts always take a blank
    // With an engine prefix set and an empty processor_paramname, the prefix alone is the engine
    // name. It replaces "Osc2" there and does not add to it.
    EXPECT_EQ(joined.mProcessorParamName, "FREQ_OSC2");

    // Cleared first, so that the last read shows the effect of mNoPrefix alone. mNamePrefix is
    // still "Osc2", yet the engine name stays "FINE".
    mNaming.mEngineNamePrefix.clear();
    mNaming.mNoPrefix = true;
    EXPECT_EQ(ReadParam(R"(<param name="Fine" processor_paramname="FINE"/>)").mProcessorParamName, "FINE");
}

TEST_F(ParamReaderTest, ValueMappings)
{
    const ParamDescriptor inverse = ReadParam(R"(<param name="A" mapping="Inverse" mapping-min="20" mapping-max="20000"
                                                 mapping-precision="2"/>)");
    EXPECT_EQ(inverse.mMapping.GetKind(), MappingTools::PotardMappingVariant::kInverse);
    // The curve runs over the parameter's range: 20000 at 0, 20 at 1.
    EXPECT_FLOAT_EQ(inverse.mMapping.NormalizedToPlain(0.0f), 20000.0f);
    EXPECT_FLOAT_EQ(inverse.mMapping.NormalizedToPlain(1.0f), 20.0f);
    // The curve object itself holds 20000 as its second parameter, so the range reaches the curve
    // and is not merely applied around it.
    EXPECT_EQ(inverse.mMapping.GetCurveHolder().GetIf<MappingTools::InversePotardMapping>()->GetSecondParameter(),
              20000.0f);
    // One mapping-precision attribute sets both the display precision and the fine-tune precision.
    EXPECT_EQ(inverse.mMapping.GetDisplayPrecision(), 2);
    EXPECT_EQ(inverse.mMapping.GetFineTunePrecision(), 2);

    // Precision or flip alone is no mapping.
    const ParamDescriptor precisionOnly = ReadParam(R"(<param name="A" mapping-precision="3" mapping-flipped="1"/>)");
    // Without a mapping, a range or a table, the two attributes are ignored: the precision stays
    // at -1 although the element says 3, and the flip is not taken.
    EXPECT_EQ(precisionOnly.mMapping.GetDisplayPrecision(), -1);
    EXPECT_FALSE(precisionOnly.mMapping.IsInverted());

    // Tables have to be in the context before a parameter names one; otherwise the read fails as
    // in the UnknownTable row.
    ReadMappingTables(Parse(R"(<r><mapping-table name="Steps" values="1 2 4 8"/></r>)"), mContext);
    const ParamDescriptor table = ReadParam(R"(<param name="A" mapping-table="Steps" mapping-flipped="true"/>)");
    // A table's curve yields plain values itself, and the range comes from the table: "1 2 4 8"
    // gives 1 to 8. Flipping sets the inverted mark but does not swap the two ends.
    EXPECT_TRUE(table.mMapping.CurveGivesPlainValues());
    EXPECT_EQ(table.mMapping.GetMin(), 1.0f);
    EXPECT_EQ(table.mMapping.GetMax(), 8.0f);
    EXPECT_TRUE(table.mMapping.IsInverted());
}

TEST_F(ParamReaderTest, VersionedMappingsEndOnTheLastChild)
{
    // Lets a version be written as a constant: "V2" in the children below is resolved to 2.0.0 and
    // must be defined before the read.
    mContext.mStringConstants = {{"V2", "2.0.0"}};
    const ParamDescriptor d = ReadParam(R"(<param name="A">
        <mapping version="1.0.0" mapping-min="0" mapping-max="1"/>
        <mapping version="V2" mapping-min="0" mapping-max="10"/>
        <mapping version="V2" mapping-min="0" mapping-max="20"/></param>)");
    // An ASSERT, because the next line indexes the list. Two children with the same version are
    // both kept; only a falling version is an ordering error, such as 1.1.5 after 1.2.0 in the
    // MappingOrder row.
    ASSERT_EQ(d.mVersionedMappings.size(), 3u);
    EXPECT_EQ(d.mVersionedMappings[1].mVersion, VersionTriple(2, 0, 0));
    // The active mapping is the last child's: 20, not the 10 of the earlier child with the same
    // version.
    EXPECT_EQ(d.mMapping.GetMax(), 20.0f);
}

TEST_F(ParamReaderTest, AudioSampleObjectWithDefaultPath)
{
    // The value "yes" on is_audio_sample_path does not fail this read, although a bad boolean is
    // refused in the BadBoolean row: here the sample object role decides.
    const ParamDescriptor d = ReadParam(R"(<param name="A" is_audio_sample_object="1" default_sample_path="Kick.wav"
                     transmittedtoprocessor="0" is_audio_sample_path="yes"/>)",
                                        false);
    using Samples = JuceCorvaneLib::ISamplesManager;
    // The expected bytes come from the samples manager's own serializer, so this test checks that
    // the path reaches the default. The byte layout itself is pinned by the AudioSampleObject row.
    EXPECT_EQ(BytesOf(d.mDefaultValue), Samples::SerializeAudioSample(Samples::AudioSample("Kick.wav", 0)));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
