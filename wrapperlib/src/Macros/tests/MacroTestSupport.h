#pragma once

// A controller with the real mapping manager over fixture instruments read
// by the content reader, and mapping configurations written into a
// temporary resources folder.

#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** The records the manager builds, open to the tests that stand in for the
    slot loading. */
class ParamMappingMgrTestAccess
{
public:
    static MappingSlot& Slot(ParamMappingMgr& manager, std::uint32_t slot) { return manager.mSlots.at(slot); }
    static MappingSlot& Pending(ParamMappingMgr& manager, std::uint32_t slot)
    {
        return manager.mPendingSlots.at(slot);
    }
    static std::vector<std::pair<std::uint32_t, float>>& BaseValues(ParamMappingMgr& manager)
    {
        return manager.mBaseValues;
    }
    /** The next publication builds a new snapshot. */
    static void MarkSnapshotDirty(ParamMappingMgr& manager) { manager.MarkSnapshotDirty(); }
};

namespace Test
{

/** Fixture instruments: the main one (4 macros with names), three that
    differ from it in the macro bookkeeping only, and two copies of it. */
inline constexpr std::int32_t kMacroInstrument = 3;
inline constexpr std::int32_t kUnnamedMacrosInstrument = 4;
inline constexpr std::int32_t kThreeNamesInstrument = 5;
inline constexpr std::int32_t kNoMacroEditedInstrument = 6;
/** Instruments whose curve parameters a slot cannot be built from. */
inline constexpr std::int32_t kCurveWithoutAmountInstrument = 40;
inline constexpr std::int32_t kLongCurveInstrument = 41;
/** Types whose macro ids older multi presets stored differently. */
inline constexpr std::int32_t kLegacyPart22Instrument = 22;
inline constexpr std::int32_t kLegacyMacroIndexInstrument = 77;

/** The content description of a fixture instrument. Host-visible "Cutoff",
    "Resonance", "Drive"; internal "Mode" (4 value names), "Orphan" (a source
    of no definition), the macros "__Macro1".."__Macro4" with holders
    "Macro<n>_Mapped1".."3", the macros' name parameters, macro 1's first
    mapping's amount, range, base and total and a 4-point curve, its second
    mapping's amount and 4-point curve, macro 2's
    first mapping's amount and 2-point curve, the single sources "Knob" and
    "Relay", the on/off "GateA" and "GateB", "MacroShape" (saved only with mappings), "SampleSlot" (a
    sample reference) and "Macro Edited" (4 value names). */
inline std::string ThirtyThreeItems()
{
    std::string list = "<item_list name=\"ThirtyThree\">";
    for (int i = 0; i < 33; ++i)
        list += "<item text=\"" + std::to_string(i) + "\"/>";
    return list + "</item_list>\n";
}

enum class CurveVariant
{
    kPlain,
    /** Macro 2's curve without its amount parameter. */
    kWithoutAmount,
    /** Macro 3 with a curve of 33 points. */
    kTooLong,
};
inline std::string MacroContent(int nameParams, bool macroEdited, CurveVariant variant = CurveVariant::kPlain)
{
    std::string internal;
    const auto param = [&internal](const std::string& text) { internal += "<param " + text + "/>\n"; };
    param(R"(name="Orphan" mappable="1" mapping_param="Nowhere1" transmittedtoprocessor="0")");
    // The macros are consecutive, as the mapped ids of older versions expect.
    for (int n = 1; n <= 4; ++n)
        param("name=\"__Macro" + std::to_string(n) + "\" mappable=\"1\" mapping_param=\"Macro" + std::to_string(n) +
              "_Mapped1\" nb_mapping=\"3\" savedinpreset=\"1\" transmittedtoprocessor=\"0\"");
    for (int n = 1; n <= 4; ++n)
    {
        const std::string macro = "__Macro" + std::to_string(n);
        for (int k = 1; k <= 3; ++k)
            param("name=\"Macro" + std::to_string(n) + "_Mapped" + std::to_string(k) +
                  "\" is_mapping_param=\"1\" mappable_param=\"" + macro + "\" transmittedtoprocessor=\"0\"");
        if (n <= nameParams)
            param("name=\"Macro" + std::to_string(n) +
                  "_Name\" is_macro_name_param=\"1\" datasize=\"32\" transmittedtoprocessor=\"0\"");
    }
    const auto perMapping = [&param](const std::string& name, const std::string& role, const std::string& norm) {
        param("name=\"" + name + "\" " + role + "=\"1\" mappable_param=\"__Macro" + name.substr(5, 1) +
              "\" mapping_index=\"0\" defaultvalnorm=\"" + norm + "\" transmittedtoprocessor=\"0\"");
    };
    perMapping("Macro1_Amount1", "is_mapping_amount_param", "1");
    perMapping("Macro1_Min1", "is_mapping_minvalue_param", "0");
    perMapping("Macro1_Max1", "is_mapping_maxvalue_param", "1");
    perMapping("Macro1_Base1", "is_mapping_basevalue_param", "0");
    perMapping("Macro1_Total1", "is_mapping_totalvalue_param", "0");
    // A curve's point count is the value-name count of its first (steps)
    // parameter; its x parameters come before its y parameters in id order.
    const auto curve = [&param, &internal](int macro, int mapping, int points, const std::string& steps,
                                           auto&& pointValue) {
        const std::string stem = "Macro" + std::to_string(macro) + "_Env" + std::to_string(mapping + 1) + "_";
        const std::string attributes = "is_mapping_amount_env_param=\"1\" mappable_param=\"__Macro" +
                                       std::to_string(macro) + "\" mapping_index=\"" + std::to_string(mapping) +
                                       "\" transmittedtoprocessor=\"0\"";
        const std::string list = points == 4 ? "Four" : points == 2 ? "Two" : "ThirtyThree";
        internal += "<param name=\"" + stem + "Steps\" " + attributes + " defaultvalnorm=\"" + steps +
                    "\"><item_list name=\"" + list + "\"/></param>\n";
        for (const char axis : {'X', 'Y'})
            for (int i = 0; i < points; ++i)
                param("name=\"" + stem + axis + std::to_string(i) + "\" " + attributes + " defaultvalnorm=\"" +
                      pointValue(i) + "\"");
    };
    const auto identity = [](int i) { return std::string(i == 1 ? "1" : "0"); };
    curve(1, 0, 4, "0.25", identity);
    param(R"(name="Macro1_Amount2" is_mapping_amount_param="1" mappable_param="__Macro1" mapping_index="1" )"
          R"(defaultvalnorm="1" transmittedtoprocessor="0")");
    curve(1, 1, 4, "0.25", identity);
    if (variant != CurveVariant::kWithoutAmount)
        perMapping("Macro2_Amount1", "is_mapping_amount_param", "1");
    curve(2, 0, 2, "0.5", [](int i) { return std::to_string(i); });
    if (variant == CurveVariant::kTooLong)
    {
        perMapping("Macro3_Amount1", "is_mapping_amount_param", "1");
        curve(3, 0, 33, "0.5", identity);
    }
    // Single sources: "Knob" forwards to one destination, "Relay" too, so
    // that Knob -> Relay -> destination is a chain; "GateA" and "GateB" are
    // on/off destinations.
    param(R"(name="Knob" mappable="1" mapping_param="Knob_Mapped1" nb_mapping="1" savedinpreset="1" transmittedtoprocessor="0")");
    param(R"(name="Knob_Mapped1" is_mapping_param="1" mappable_param="Knob" transmittedtoprocessor="0")");
    param(R"(name="Relay" mappable="1" mapping_param="Relay_Mapped1" nb_mapping="1" savedinpreset="1" transmittedtoprocessor="0")");
    param(R"(name="Relay_Mapped1" is_mapping_param="1" mappable_param="Relay" transmittedtoprocessor="0")");
    for (const char* gate : {"GateA", "GateB"})
        internal += std::string("<param name=\"") + gate + "\" transmittedtoprocessor=\"0\"><item_list name=\"Two\"/></param>\n";
    // The parameters of the mapping pages and the hardware's slot buttons.
    for (const char* name : {"MapAssignModeOn", "MapControllerTab", "SplitPointMode", "ControllerTabSelect1",
                             "ControllerTabSelect2", "ControllerTabSelect3", "CurrentMapAssignTargetParamId"})
        param(std::string("name=\"") + name + "\" defaultvalnorm=\"0\" transmittedtoprocessor=\"0\"");
    param(R"(name="MacroShape" savedinpresetifuserchangemacro="1" defaultvalnorm="0.3" transmittedtoprocessor="0")");
    param(R"(name="SampleSlot" datasize="512" transmittedtoprocessor="0")");
    internal += "<param name=\"Mode\" transmittedtoprocessor=\"0\"><item_list name=\"Four\"/></param>\n";
    if (macroEdited)
        internal += "<param name=\"Macro Edited\" transmittedtoprocessor=\"0\"><item_list name=\"Four\"/></param>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n"
           "<processor instance=\"Main\" libname=\"libtrellionEngine\" libpath=\".\" libpath64=\"engines\"/>\n"
           "<item_list name=\"Four\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/><item text=\"D\"/>"
           "</item_list>\n<item_list name=\"Two\"><item text=\"Off\"/><item text=\"On\"/></item_list>\n" +
           ThirtyThreeItems() +
           "<vst><param name=\"Cutoff\"/><param name=\"Resonance\"/><param name=\"Drive\"/></vst>\n<internal>" +
           internal +
           "<param name=\"VST3_CtrlAllSoundsOff\" transmittedtoprocessor=\"0\"/>"
           "<param name=\"VST3_CtrlAllNotesOff\" transmittedtoprocessor=\"0\"/></internal>\n</rootnode>\n";
}

/** Reads the fixture instruments once per process. */
inline void ReadMacroInstruments()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const Corvane::Test::TempFolder folder;
        CSingleton<ProcessorDescriptors>::GetInstance().AddProcessorDescriptor("Main", "engines/libtrellionEngine.so",
                                                                                true);
        const std::map<std::int32_t, std::string> contents{
            {kMacroInstrument, MacroContent(4, true)},
            {kUnnamedMacrosInstrument, MacroContent(0, true)},
            {kThreeNamesInstrument, MacroContent(3, true)},
            {kNoMacroEditedInstrument, MacroContent(4, false)},
            {kLegacyMacroIndexInstrument, MacroContent(4, true)},
            {kLegacyPart22Instrument, MacroContent(4, true)},
            {kCurveWithoutAmountInstrument, MacroContent(4, true, CurveVariant::kWithoutAmount)},
            {kLongCurveInstrument, MacroContent(4, true, CurveVariant::kTooLong)}};
        for (const auto& [id, content] : contents)
        {
            const std::string path = folder.WriteFile("content" + std::to_string(id) + ".xml", content);
            ContentLoader loader(id, false, {});
            ASSERT_EQ(MultiThreadLoader::Load(loader, path, "Test Host"), 1) << "fixture instrument " << id;
        }
    });
}

/** A selector that remembers what it was told to show. */
class RecordingSelector : public IMappingSelector
{
public:
    void ShowMappingText(const std::string& text) override { mTexts.push_back(text); }
    std::vector<std::string> mTexts;
};

/** The controller with the real mapping manager. */
class MacroController : public TestController
{
public:
    MacroController()
    {
        mMappingManager = std::make_unique<ParamMappingMgr>(*this, mMidiConfigManager, mDescProxy);
        PrepareAudioMappingManager();
    }
    ParamMappingMgr& Manager() { return static_cast<ParamMappingMgr&>(*mMappingManager); }
};

/** The user's folders lie in the test's temporary folder: the controllers
    give their preference files paths there. */
class UserFoldersInTemp
{
public:
    explicit UserFoldersInTemp(const Corvane::Test::TempFolder& folder)
    {
        ::setenv("XDG_DATA_HOME", (folder / "user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
};

/** A controller playing a fixture instrument in slots 0 and 1, whose
    resources folder is a temporary folder; "parameters" and "macro" lines
    are captured down to info. */
class MacroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadMacroInstruments();
        MakeController(kMacroInstrument);
    }
    void TearDown() override { Resources::GetInstance().SetResourcesFolder(""); }

    /** Replaces the controller; the new one is made first, so that the
        logger (configured while a controller lives) keeps the capture. */
    void MakeController(std::int32_t instrument)
    {
        auto controller = std::make_unique<MacroController>();
        mController = std::move(controller);
        for (const char* category : {"parameters", "macro"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        mController->MakeCollaborators();
        mController->BuildLiveSlot(0, instrument);
        mController->BuildLiveSlot(1, instrument);
        // Constructing the controller looked for the product files.
        Resources::GetInstance().SetResourcesFolder(mFolder.Path());
    }

    /** Writes the main mapping file. */
    std::string WriteMapping(const std::string& body)
    {
        return mFolder.WriteFile("mapping.pref.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + body + "\n</rootnode>\n");
    }
    std::string MappingPath() const { return mFolder.Path() + "/mapping.pref.xml"; }

    /** Init as the controller's initialisation runs it, then the slot swap. */
    bool Init(std::int32_t instrument = kMacroInstrument)
    {
        const bool result = Manager().Init(&mController->Presets(), instrument);
        Manager().SwapSlot(0);
        return result;
    }

    ParamMappingMgr& Manager() { return mController->Manager(); }
    std::vector<std::string> DefinitionNames()
    {
        std::vector<std::string> names;
        for (const MappingDefinition& definition : Manager().GetDefinitions())
            names.push_back(definition.mName);
        return names;
    }
    static std::uint32_t Id(const std::string& name, std::uint32_t slot = 0,
                            std::int32_t instrument = kMacroInstrument)
    {
        return GetParamIdFromName(instrument, static_cast<int>(slot), name).value();
    }
    float Value(const std::string& name, std::uint32_t slot = 0) { return mController->Value(Id(name, slot)); }
    void Set(const std::string& name, float value, std::uint32_t slot = 0)
    {
        mController->SetParamValue(2, Id(name, slot), ParamValue(value));
    }
    /** Whether a captured message is exactly the text. */
    bool Logged(const std::string& message) const
    {
        for (const std::string& line : mLog.Messages())
            if (line == message)
                return true;
        return false;
    }
    bool LoggedContaining(const std::string& text) const { return mLog.Contains(text); }

    Corvane::Test::TempFolder mFolder;
    UserFoldersInTemp mUserFolders{mFolder};
    Corvane::Test::CapturingLogSink mLog;
    std::unique_ptr<MacroController> mController;
};

/** The audio side's value arrays of the slots, sized for the instrument and
    holding the controller's current float values. */
inline void FillMirrors(ParameterMirrors& mirrors, BaseController& controller, std::uint32_t slots,
                        std::int32_t instrument = kMacroInstrument)
{
    const InstrumentParamDesc& descriptors = *FindInstrumentParamDesc(instrument);
    for (std::uint32_t slot = 0; slot < slots; ++slot)
    {
        mirrors.Resize(slot, descriptors.mVstParamDescriptors.size(), descriptors.mInternalParamDescriptors.size());
        const auto fill = [&](const std::vector<ParamDescriptor>& list, std::uint32_t bit) {
            for (std::size_t index = 0; index < list.size(); ++index)
                if (list[index].mDefaultValue.IsFloat())
                    if (const auto id = AddSlotToParamId(static_cast<std::uint32_t>(index) | bit, slot))
                        mirrors.Set(*id, controller.GetParamFloatValue(*id));
        };
        fill(descriptors.mVstParamDescriptors, 0);
        fill(descriptors.mInternalParamDescriptors, kInternalParamBit);
    }
}

/** The audio side's work lists as the process-data manager keeps them, and
    one block's propagation of a source change over them. */
class BlockPropagation
{
public:
    BlockPropagation()
    {
        mSources.reserve(256);
        mChanges.reserve(256);
    }
    /** What the propagation reads of the parameters; FillMirrors fills it. */
    ParameterMirrors& Mirrors() { return mMirrors; }
    /** One block: the newest mappings taken, then the changes (source, value) makes. */
    const MappedChangeList& Run(IAudioMappingManager& audio, std::uint32_t source, float value)
    {
        audio.TakeMappingsChanged();
        mSources.clear();
        mChanges.clear();
        audio.CopySourceList(mSources);
        audio.ComputeMappedChanges(source, value, mMirrors, mChanges, mSources, mMapA, mMapB);
        return mChanges;
    }
    const MappedChangeList& Changes() const { return mChanges; }

private:
    ParameterMirrors mMirrors;
    MappedChangeList mSources;
    MappedChangeList mChanges;
    MappingScratchMap mMapA;
    MappingScratchMap mMapB;
};

/** Definitions of the single sources and a "Cutoff" family. */
inline constexpr const char* kLiveDefinitions =
    R"(<param name="Cutoff" dest_slot="current"><dest name="Cutoff"/></param>)"
    R"(<param name="Knob_Mapped" dest_slot="current"><dest name="Drive"/></param>)"
    R"(<param name="Relay_Mapped" dest_slot="current"><dest name="Drive"/></param>)";

/** Slot 0 built and in service as the controller's initialisation leaves
    it: Init, the slot's index, the swap. */
class LiveMappingTest : public MacroTest
{
protected:
    void SetUp() override
    {
        MacroTest::SetUp();
        WriteMapping(MappingBody());
        ASSERT_TRUE(Manager().Init(&mController->Presets(), kMacroInstrument));
        ASSERT_TRUE(Manager().InitializeSlot(0, kMacroInstrument, kMacroInstrument));
        Manager().SwapSlot(0);
        Manager().SetEditedMacroIndex(0);
        // Every change lies far from the one before: none merges into another.
        mController->GetUndoHistory().SetClock([this] { return mClockNs += 10'000'000'000; });
    }

    virtual std::string MappingBody() const { return kLiveDefinitions; }

    /** An edit as the editor's control with that origin makes it. */
    void Edit(const std::string& name, float value, std::uint32_t origin = kEditorOrigin)
    {
        mController->SetParamValue(origin, Id(name), ParamValue(value));
    }
    void Map(const std::string& source, const std::string& destination, std::int64_t n = 0)
    {
        Manager().SetParamMapping(Id(source), destination.empty() ? kNoParamId : Id(destination), n);
    }
    std::int32_t Holder(const std::string& name) { return Manager().ReadHolderValue(Id(name)); }
    std::size_t UndoCount() { return mController->GetUndoHistory().GetTransactionCount(); }

    static constexpr std::uint32_t kEditorOrigin = 13;
    std::int64_t mClockNs = 0;
};

} // namespace Test
} // namespace Corvane::WrapperLib
