// What the GUI, the actions and the hardware code change and ask of single
// parameters: titles, mappings, raw values, description flags, the macro
// check, and the hardware output manager's place among the undo listeners.

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstring>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Steinberg::Vst::kParamTitlesChanged;

// Changes or queries one parameter at a time through the controller, then compares the parameter,
// its shared description and the restart requests the fake host recorded. Tests on this fixture
// use the ready-made EditIds parameters. Those on DescriptionFlagTest use an instrument registered
// further down, whose flags, item counts and defaults are picked to suit the checks. Whether the
// host is asked to reread depends on controller state, namely initialisation and the loading mark,
// so the title and mapping tests set what they rely on before the call.
class ParamAttributeTest : public EditTest
{
protected:
    // Counts requests equal to this flag exactly; one that combined it with others would not
    // match, which is why callers also compare the total number of requests.
    std::size_t Restarts(Steinberg::int32 flag) const
    {
        return static_cast<std::size_t>(std::count(mHost.mRestarts.begin(), mHost.mRestarts.end(), flag));
    }
    const std::string& NameOf(std::uint32_t id) { return mController.GetParam(id)->GetName(); }
};

TEST_F(ParamAttributeTest, AnEmptyTitleRestoresTheDescribedNameAndTheHostRereadsOnlyWhenItMay)
{
    struct Case
    {
        const char* what;
        std::uint32_t id;
        bool initialised;
        bool presetLoading;
        std::size_t restarts;
    };
    const Case cases[] = {
        {"host-visible, initialised, no load", EditIds::kPlain, true, false, 1},
        {"during a preset load", EditIds::kPlain, true, true, 0},
        {"before initialisation", EditIds::kPlain, false, false, 0},
        {"internal", EditIds::kMidiAssign, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The expected name comes from the description, which renaming leaves alone: the display
        // name if there is one, otherwise the plain name.
        const ParamDescriptor& built = mController.GetLiveDescriptor(c.id);
        const std::string described = built.mDisplayName.empty() ? built.mName : built.mDisplayName;
        mController.SetParamTitle(c.id, "Renamed");
        ASSERT_EQ(NameOf(c.id), "Renamed");
        mController.mInitialised = c.initialised;
        mController.SetLoadingMark(c.presetLoading);
        // Forgets whatever the renaming above may have asked of the host, so the counts below
        // belong to the empty title alone.
        mHost.mRestarts.clear();

        mController.SetParamTitle(c.id, "");
        EXPECT_EQ(NameOf(c.id), described);
        EXPECT_EQ(Restarts(kParamTitlesChanged), c.restarts);
        // The total equals the count of title requests, so no other kind of restart was slipped
        // in.
        EXPECT_EQ(mHost.mRestarts.size(), c.restarts);

        mController.SetParamTitle(c.id, "");
        EXPECT_EQ(mHost.mRestarts.size(), c.restarts) << "an unchanged title asks nothing";
        // Both marks go back so that the next case's renaming starts from the same state, whatever
        // this case had set.
        mController.mInitialised = false;
        mController.SetLoadingMark(false);
    }
}

TEST_F(ParamAttributeTest, TitlesOfUnknownIdsChangeNothing)
{
    // Without this the test would prove little: before initialisation even a valid title change
    // asks nothing of the host.
    mController.mInitialised = true;
    mController.SetParamTitle(kNoParamId, "X");
    mController.SetParamTitle(5000000, "X");
    EXPECT_TRUE(mHost.mRestarts.empty());
}

TEST_F(ParamAttributeTest, AMappingReachesHostVisibleParametersOnly)
{
    ParamValueMapping mapping = MakeValueMapping("linear");
    mapping.SetRange(20.0f, 400.0f);
    // Taken as a copy, since a reference into the live description would change along with it and
    // the comparison below would hold regardless.
    const ParamValueMapping descriptorBefore = mController.GetLiveDescriptor(EditIds::kMidiAssign).mMapping;

    mController.SetParamMapping(EditIds::kMidiAssign, mapping);
    EXPECT_TRUE(mHost.mRestarts.empty());
    EXPECT_EQ(mController.GetLiveDescriptor(EditIds::kMidiAssign).mMapping.GetMax(), descriptorBefore.GetMax())
        << "descriptions are shared by every instance and stay as read";

    mController.SetParamMapping(EditIds::kPlain, mapping);
    const auto* param = dynamic_cast<VstParam*>(mController.GetParam(EditIds::kPlain));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetMapping().GetMin(), 20.0f);
    EXPECT_EQ(param->GetMapping().GetMax(), 400.0f);
    // Comparing the whole list shows that the host-visible parameter caused exactly one request
    // and the internal one before it none.
    EXPECT_EQ(mHost.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged});

    // A load announces its parameters again, re-setting their mappings: a
    // read-back then would have a host take back the edits it has on their
    // way, and the value itself stays.
    mController.SetLoadingMark(true);
    mapping.SetRange(30.0f, 300.0f);
    mController.SetParamMapping(EditIds::kPlain, mapping);
    // Read through the pointer fetched before the load, so the parameter object stays in place and
    // only its mapping is replaced.
    EXPECT_EQ(param->GetMapping().GetMax(), 300.0f);
    // The one request left is from the first mapping; the second added none.
    EXPECT_EQ(mHost.mRestarts.size(), 1u) << "no read-back during a load";
}

TEST_F(ParamAttributeTest, RawValuesGiveTheSizeAsTypeAndTheChangedFlag)
{
    ASSERT_TRUE(mController.SetParamValue(ParamOrigin::kSystem, EditIds::kBlobAnySize, Bytes(20)));
    ASSERT_TRUE(mController.SetParamValue(ParamOrigin::kSystem, EditIds::kPlain, 0.75f));
    mController.GetParam(EditIds::kPlain)->SetChangePending(true);
    mController.GetParam(EditIds::kBlobAnySize)->SetChangePending(false);

    // The starting values differ from the expected results (99 against 20, null against a pointer,
    // true against false), so an output the call failed to write would show.
    std::uint32_t type = 99;
    const void* bytes = nullptr;
    bool changed = true;
    mController.GetParamRawValue(EditIds::kBlobAnySize, type, bytes, changed);
    EXPECT_EQ(type, 20u);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), 20), std::string(20, 'x'));
    EXPECT_FALSE(changed);

    mController.GetParamRawValue(EditIds::kPlain, type, bytes, changed);
    // The type is the size of the value in bytes, so a float reports 4 as the 20-byte block
    // reported 20.
    EXPECT_EQ(type, 4u);
    float value = 0.0f;
    // The bytes come back untyped, so they are copied into a float, which needs no assumption
    // about their alignment.
    std::memcpy(&value, bytes, sizeof value);
    EXPECT_EQ(value, 0.75f);
    EXPECT_TRUE(changed);

    // An unknown id still writes every output. The values left from the previous call, 4, a
    // pointer and true, are replaced by 0, null and false.
    mController.GetParamRawValue(5000000, type, bytes, changed);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_FALSE(changed);
    type = 99;
    // The flag argument may be left out; the size is reported the same way.
    mController.GetParamRawValue(kNoParamId, type, bytes);
    EXPECT_EQ(type, 0u);
}

TEST_F(ParamAttributeTest, FloatValueWithFlagLeavesTheFlagAloneWhenAbsent)
{
    mController.GetParam(EditIds::kPlain)->SetChangePending(true);
    bool changed = false;
    EXPECT_EQ(mController.GetParamFloatValueAndFlag(EditIds::kPlain, changed), 0.0f);
    EXPECT_TRUE(changed);

    // Three ways of having no float to give: no id, an id nobody has, and a parameter that holds
    // data. Each answers -1, which lies outside the normalised range 0 to 1 and so cannot be taken
    // for a value.
    for (const std::uint32_t id : {kNoParamId, 5000000u, EditIds::kBlob})
    {
        bool untouched = true;
        EXPECT_EQ(mController.GetParamFloatValueAndFlag(id, untouched), -1.0f) << id;
        EXPECT_TRUE(untouched) << id;
    }
}

//--- Over an instrument of its own: description flags and the shell's settings ----------

// Instrument descriptions are per process: this id is this file's alone (the
// slot-building tests describe 21 and 22 differently).
constexpr std::int32_t kFlagInstrument = 25;

// The registry is a singleton for the whole process, so the description is made by the first test
// to need it and found by the later ones. The order of the entries matters, because tests also
// address them by number: "Plain" is 0 and "Everything" is 1 among the host-visible ones, and
// "Data" is the first internal one.
void FlagInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kFlagInstrument))
        return;
    registry.CreateInstrumentDesc(kFlagInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kFlagInstrument);
    Described(desc, "Plain", false, 0.5f).mFlags = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;
    Described(desc, "Everything", false, 0.25f).mFlags =
        ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kOptimizeSave |
        ParamFlags::kResetOnLoad | ParamFlags::kSavedInPresetIfUserChangeMacro;
    Described(desc, "Data", true, Bytes(4)).mFlags = ParamFlags::kSavedInState;
    // The number of items is what counts here: three items mean that macros 0 to 2 exist.
    Listed(desc, "Macro Edited", true, {"1", "2", "3"});
    // The default of 0.5 is neither of the values the tests expect, 0 and 1, so a parameter that
    // was never written cannot pass for one that was.
    for (const char* name : {"Mono", "MonoInput", "MonoOutput", "PluginHostType"})
        Described(desc, name, true, 0.5f);
    Listed(desc, "GUI Size", true, {"75%", "100%", "125%"});
}

// Makes the two inherited members callable from the tests.
class SettingsController : public TestController
{
public:
    using BaseController::FinishCreateView;
    using BaseController::FitEditorToScreen;
};

class DescriptionFlagTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FlagInstrument();
        // FlagInstrument returns early if the id is already registered, by whomever. Looking for
        // one of its own names tells a foreign description apart and stops before a slot is built
        // from it.
        ASSERT_TRUE(CSingleton<InstrumentParamDescArray>::GetInstance()
                        .GetInstrumentDesc(kFlagInstrument)
                        .GetParamIdFromName("PluginHostType")
                        .has_value())
            << "another test described the flag instrument's id otherwise";
        mController.MakeCollaborators();
        // Only slot 0 is filled; the queries for slots 1 and 3 count on those being empty.
        mController.BuildLiveSlot(0, kFlagInstrument);
    }
    // A name that does not resolve gives -100, so a failed lookup is not mistaken for a parameter
    // standing at 0.
    float Value(const std::string& name)
    {
        const auto id = GetParamIdFromName(kFlagInstrument, 0, name);
        return id ? mController.GetParamFloatValue(*id) : -100.0f;
    }
    SettingsController mController;
};

TEST_F(DescriptionFlagTest, FlagsOfAParameterNamedOrNumberedInASlot)
{
    enum Query
    {
        kDefined,
        kSaveOptimized,
        kInState,
        kInPreset,
        kResetOnLoad
    };
    struct Case
    {
        const char* param;
        std::uint32_t slot;
        Query query;
        bool expected;
        float defaultOut; // -7: left as it was
    };
    // A parameter may be given by name or by its number as text: "1" finds "Everything" and its
    // default 0.25. The default is handed out whenever a float parameter is found, even if the
    // answer is no, as with "Plain", which is not save-optimised but still gives 0.5.
    const Case cases[] = {
        {"Plain", 0, kDefined, true, -7.0f},
        {"0", 0, kDefined, true, -7.0f},
        {"2147483648", 0, kDefined, true, -7.0f}, // internal index 0: "Data"
        {"Nothing", 0, kDefined, false, -7.0f},
        {"7", 0, kDefined, false, -7.0f},
        {"", 0, kDefined, false, -7.0f},
        {"Plain", 1, kDefined, false, -7.0f}, // an empty part
        {"Plain", 3, kDefined, false, -7.0f},
        {"Plain", 0, kInPreset, true, 0.5f},
        {"Everything", 0, kInPreset, false, 0.25f}, // only with edited macros
        {"1", 0, kSaveOptimized, true, 0.25f},
        {"Plain", 0, kSaveOptimized, false, 0.5f},
        {"Plain", 0, kInState, true, 0.5f},
        {"Data", 0, kInState, true, -7.0f}, // a data default gives nothing back
        {"Everything", 0, kResetOnLoad, true, -7.0f},
        {"Plain", 0, kResetOnLoad, false, -7.0f},
        {"Nothing", 0, kInState, false, -7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.param) + " in slot " + std::to_string(c.slot) + ", query " +
                     std::to_string(c.query));
        // -7 is no default of this instrument, so finding it afterwards means the query wrote
        // nothing. The defined and reset-on-load queries take no such argument and leave it at
        // that.
        float defaultValue = -7.0f;
        bool result = false;
        switch (c.query)
        {
        case kDefined: result = mController.IsParamDefined(c.param, c.slot); break;
        case kSaveOptimized: result = mController.IsParamSaveOptimized(c.param, c.slot, defaultValue); break;
        case kInState: result = mController.IsParamSavedInState(c.param, c.slot, defaultValue); break;
        case kInPreset: result = mController.IsParamSavedInPreset(c.param, c.slot, defaultValue); break;
        case kResetOnLoad: result = mController.IsParamResetOnLoad(c.param, c.slot); break;
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(defaultValue, c.defaultOut);
    }
}

TEST_F(DescriptionFlagTest, AMacroCountsOnlyBelowTheItemsOfMacroEdited)
{
    EXPECT_FALSE(mController.IsAnyMacroAssigned());
    // Index 3 is the first beyond the three items and does not count, although it is mapped; index
    // 2 is the last that does.
    mController.Mapping().mMappedMacros = {3};
    EXPECT_FALSE(mController.IsAnyMacroAssigned()) << "three macros: 0 to 2";
    mController.Mapping().mMappedMacros = {2};
    EXPECT_TRUE(mController.IsAnyMacroAssigned());
}

// This fixture's instrument lacks the parameter that gives the number of macros, so even macros 0
// and 1 lie beyond the limit.
TEST_F(ParamAttributeTest, NoMacroIsAssignedWithoutMacroEdited)
{
    mController.Mapping().mMappedMacros = {0, 1};
    EXPECT_FALSE(mController.IsAnyMacroAssigned());
}

//--- The hardware output manager and the undo history ------------------------------------

TEST_F(ParamAttributeTest, TheHardwareOutputFollowsTheUndoHistoryAndItsReplacementTakesOver)
{
    ASSERT_NE(mController.mFakeHardware, nullptr);
    // Holding the shared counter keeps it readable after the manager that owns it is replaced
    // below, so the test can still see whether the old one is told anything.
    const std::shared_ptr<int> first = mController.mFakeHardware->mUndoChanges;
    EXPECT_EQ(*first, 1) << "told once when installed";
    mController.GetUndoHistory().Clear();
    EXPECT_EQ(*first, 2);

    mController.InstallOutputHWManager();
    const std::shared_ptr<int> second = mController.mFakeHardware->mUndoChanges;
    ASSERT_NE(first, second);
    EXPECT_EQ(*second, 1);
    // One change of the history reaches the new manager, from 1 to 2, while the old counter stays
    // at the 2 it had before the replacement.
    mController.GetUndoHistory().Clear();
    EXPECT_EQ(*second, 2);
    EXPECT_EQ(*first, 2) << "the replaced manager left the listeners";
}

// The arguments are input, then output. "Mono" becomes 1 only when both are set, while the two
// separate parameters each follow their own argument.
TEST_F(DescriptionFlagTest, MonoInputWithoutMonoOutputIsNotMono)
{
    EXPECT_TRUE(mController.SetMonoIO(true, false));
    EXPECT_EQ(Value("Mono"), 0.0f);
    EXPECT_EQ(Value("MonoInput"), 1.0f);
    EXPECT_EQ(Value("MonoOutput"), 0.0f);
    EXPECT_TRUE(mController.SetMonoIO(true, true));
    EXPECT_EQ(Value("Mono"), 1.0f);
}

TEST_F(DescriptionFlagTest, TheHostTypeCodeIsPublishedInFortySevenths)
{
    // The two ends of the scale: 0/47 is 0 and 47/47 is 1.
    for (const auto& [code, expected] : {std::pair{0, 0.0f}, std::pair{47, 1.0f}})
    {
        // Set before the view is finished, because that call is what publishes the code to the
        // parameter.
        mController.mDetectedHostType = static_cast<std::uint8_t>(code);
        mController.FinishCreateView();
        EXPECT_FLOAT_EQ(Value("PluginHostType"), expected) << code;
    }
}

TEST_F(DescriptionFlagTest, AStoredGuiSizeGoesToItsParameter)
{
    // The preference has to be stored first, since fitting the editor is what carries it to the
    // parameter. With three sizes listed, 1.0 stands for the last, 125%.
    mController.SetPreferenceValue("GUI Size", 1.0f, false, 0);
    mController.FitEditorToScreen();
    EXPECT_EQ(Value("GUI Size"), 1.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
