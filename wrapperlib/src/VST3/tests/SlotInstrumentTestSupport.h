#pragma once

// Instruments for the part slots as files of a temporary resource tree: their
// parameter files, their actions files and copies of the fake engine module
// whose library paths name them. A controller over a fixture main instrument
// counts the parameter files it parses and stands in for the editor's
// objects with recording fakes.

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/dialogs/tests/MessagePopupInCode.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/tests/HandlerTestSupport.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/actions/tests/ActionsTestSupport.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

// The main instrument of slot 0 (registered directly): "Volume", the
// slot-active run of three and a parameter after it. kBareMain has no
// slot-active parameters.
inline constexpr std::int32_t kSlotMain = 70;
inline constexpr std::int32_t kBareMain = 69;

// Part instruments, named "Instrument <id>" by the instrument table.
inline constexpr std::int32_t kPartA = 71;       // parameters, actions (a forcer), own engine
inline constexpr std::int32_t kBroken = 72;      // a parameter file that does not read
inline constexpr std::int32_t kShared = 73;      // read by two controllers at once
inline constexpr std::int32_t kNoEngine = 74;    // no library path names it
inline constexpr std::int32_t kMissing = 75;     // no parameter file
inline constexpr std::int32_t kPartF = 76;       // other parameters, no actions file, own engine
inline constexpr std::int32_t kReadTwice = 77;   // read twice by one controller
inline constexpr std::int32_t kSampled = 78;     // two samples managers, a limiter and an engine cache
inline constexpr std::int32_t kLimited = 79;     // a discrete "Voices" its poly limiter watches, own engine

inline std::string FullName(std::int32_t instrument)
{
    return "Instrument " + std::to_string(instrument);
}

/** The file of a part instrument: "Cutoff", "Level" (kept in the
    preferences), "Bypass" (the host's bypass flag), the well-known "Mono"
    and an internal parameter of the given name. */
inline std::string PartParameterFile(const std::string& internalName)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode version="1.0.0">
  <vst>
    <param name="Cutoff" defaultvalnorm="0.25" transmittedtoprocessor="0"/>
    <param name="Level" defaultvalnorm="0.5" transmittedtoprocessor="0" savedinpreffile="1"/>
    <param name="Bypass" bypass="1" transmittedtoprocessor="0"/>
  </vst>
  <internal>
    <param name="Mono" defaultvalnorm="0" transmittedtoprocessor="0"/>
    <param name=")" + internalName + R"(" defaultvalnorm="0" transmittedtoprocessor="0"/>
  </internal>
</rootnode>
)";
}

inline std::string ActionsFile(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<rootnode syntax_version=\"2\">\n" + body + "\n</rootnode>\n";
}

/** The tree, written once per process: the registry of files read is
    process-wide, so each path keeps its state for the program's life. */
class SlotInstrumentTree
{
public:
    static SlotInstrumentTree& Get()
    {
        static SlotInstrumentTree tree;
        return tree;
    }

    std::string Resources() const { return mFolder / "resources/"; }
    std::string Engine(std::int32_t instrument) const
    {
        return mFolder / ("resources/" + EngineRelative(instrument));
    }
    static std::string EngineRelative(std::int32_t instrument)
    {
        return "engines/" + FullName(instrument) + "/libpart.so";
    }
    std::string ParameterFile(std::int32_t instrument) const { return Resources() + FullName(instrument) + ".xml"; }

    /** The processors of the tree's content: the main one, then one per
        part instrument with an engine. */
    static void DescribeProcessors()
    {
        auto& processors = CSingleton<ProcessorDescriptors>::GetInstance();
        processors.GetEntries().clear();
        processors.AddProcessorDescriptor("Main", "engines/main/libmain.so", true);
        for (const std::int32_t instrument : {kPartA, kPartF, kSampled, kLimited})
            processors.AddProcessorDescriptor("Part" + std::to_string(instrument), EngineRelative(instrument), false);
    }
    /** The processor id of a part instrument's engine. */
    static std::int32_t ProcessorOf(std::int32_t instrument)
    {
        for (const ProcessorDescriptor& entry : CSingleton<ProcessorDescriptors>::GetInstance().GetEntries())
            if (entry.mType == EngineRelative(instrument))
                return entry.mProcessorId;
        return -1;
    }

private:
    SlotInstrumentTree()
    {
        const auto write = [this](const std::string& relative, const std::string& text) {
            mFolder.WriteFile("resources/" + relative, text);
        };
        for (const std::int32_t instrument : {kPartA, kShared, kNoEngine, kReadTwice, kSampled})
            write(FullName(instrument) + ".xml", PartParameterFile("Mode"));
        write(FullName(kPartF) + ".xml", PartParameterFile("Shape"));
        write(FullName(kLimited) + ".xml", R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode version="1.0.0">
  <item_list name="Voices">
    <item text="Mono"/><item text="Legato"/><item text="4 Voices"/><item text="8"/><item text="16"/>
  </item_list>
  <vst>
    <param name="Cutoff" defaultvalnorm="0.25" transmittedtoprocessor="0"/>
  </vst>
  <internal>
    <param name="Voices" defaultvalnorm="0"><item_list name="Voices"/></param>
  </internal>
</rootnode>
)");
        write(FullName(kLimited) + "_actions.xml", ActionsFile(R"(<poly_limiter>
  <instrument name=")" + FullName(kLimited) + R"(" poly_param="Voices" max_voices_single="8" max_voices_multi="2"/>
</poly_limiter>)"));
        write(FullName(kBroken) + ".xml", "<rootnode><vst><param name=\"Cutoff\"></vst></rootnode>");
        write(FullName(kPartA) + "_actions.xml",
              ActionsFile(R"(<param_forcer val="0.5"><multiple_params param="Mode"/></param_forcer>)"));
        write(FullName(kSampled) + "_actions.xml", ActionsFile(R"(<samplesmanager tag="s1"/>
<samplesmanager tag="s2"/>
<poly_limiter tag="p"/>
<engine_cache tag="c"/>
<param_forcer val="1"><multiple_params param="Mode"/></param_forcer>)"));
        std::filesystem::create_directories(mFolder / "resources/engines/main");
        std::filesystem::copy_file(FAKE_ENGINE_PATH, mFolder / "resources/engines/main/libmain.so");
        for (const std::int32_t instrument : {kPartA, kPartF, kSampled, kLimited})
        {
            std::filesystem::create_directories(std::filesystem::path(Engine(instrument)).parent_path());
            std::filesystem::copy_file(FAKE_ENGINE_PATH, Engine(instrument));
        }
    }

    Corvane::Test::TempFolder mFolder;
};

/** Parameter files read so far, per instrument. */
inline std::atomic<int>& ParseCount(std::int32_t instrument)
{
    static std::array<std::atomic<int>, 105> counts{};
    return counts.at(static_cast<std::size_t>(instrument));
}

class CountingLoader : public ContentLoader
{
public:
    using ContentLoader::ContentLoader;
    int ReadContent(const std::string& hostName) override
    {
        ParseCount(mInstrumentId).fetch_add(1);
        return ContentLoader::ReadContent(hostName);
    }
};

/** The editor's shared message popup, counting its showings and closings
    and recording the kind it is given. */
class RecordingPopup : public JuceCorvaneLib::MessagePopup
{
public:
    RecordingPopup() : MessagePopup("MessagePopup") {}
    void SetKind(int kind) override
    {
        mKind = kind;
        MessagePopup::SetKind(kind);
    }
    void Show() override
    {
        ++mShown;
        MessagePopup::Show();
    }
    void Hide() override
    {
        ++mClosed;
        MessagePopup::Hide();
    }
    std::string Message() const { return GetMessageComponent()->GetText(); }
    bool MessageVisible() const { return GetMessageComponent()->isVisible(); }
    JuceCorvaneLib::ButtonSlot& Slot(int index) { return GetButtonSlot(index); }
    std::string ButtonText(int index) { return Slot(index).button->GetText(); }
    bool ButtonVisible(int index) { return Slot(index).button->isVisible(); }
    /** Forgets what building it did. */
    void ResetCounts()
    {
        mKind = -1;
        mShown = 0;
        mClosed = 0;
    }

    int mKind = -1;
    int mShown = 0;
    int mClosed = 0;
};

struct FakeUIBuilderRoot
{
    JuceCorvaneLib::DeclarativeUI::SmartComponent mRoot{"root"};
};

/** The editor's builder with the GUI's "MessagePopup" (made in code) among
    its named components, or without it. */
class FakeUIBuilder : private FakeUIBuilderRoot, public JuceCorvaneLib::DeclarativeUI::UIBuilder
{
public:
    FakeUIBuilder() : UIBuilder(nullptr, nullptr, &mRoot, 0)
    {
        mRoot.setSize(600, 400);
        mPopupOwner = JuceCorvaneLib::Test::MakeMessagePopupInCode<RecordingPopup>(mRoot);
        mPopup = mPopupOwner.get();
        mPopup->ResetCounts();
        SetHasPopup(true);
    }
    void SetHasPopup(bool has)
    {
        if (has)
            GetContext().components["MessagePopup"] = mPopup;
        else
            GetContext().components.erase("MessagePopup");
    }
    RecordingPopup& Popup() { return *mPopup; }
    // It builds nothing: no parameter controllers.
    std::unique_ptr<JuceCorvaneLib::IParameterController> CreateParameterController(
        int, JuceCorvaneLib::DeclarativeUI::SmartComponent*, JuceCorvaneLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void ChangeControllerParamId(JuceCorvaneLib::IParameterController&, int,
                                 JuceCorvaneLib::DeclarativeUI::IViewControlled*) override
    {
    }

private:
    std::unique_ptr<RecordingPopup> mPopupOwner;
    RecordingPopup* mPopup = nullptr;
};

/** The actions controller counting its parameter-file reads, with the
    editor's objects as fakes (none until a test gives them). */
class SlotController : public ActionsController
{
public:
    std::unique_ptr<ContentLoader> CreateContentLoader(std::int32_t instrumentId, std::int32_t kind,
                                                       const std::vector<std::string>& names) override
    {
        return std::make_unique<CountingLoader>(instrumentId, kind == 1, names);
    }

    using BaseController::InitProcessing;
    using BaseController::mHighestSampleRate;
    using BaseController::mLowestSampleRate;
    using BaseController::mSampleRateSupported;
    using BaseController::RefreshSlotActivity;
    /** The work deferred until an editor exists runs now, in order. */
    void RunDeferredCalls() { mEditor.RunDeferredCalls(*this); }
    using BaseController::SetSlotActive;

    FakeUIBuilder* mBuilder = nullptr;
    bool mRootView = false;
    /** Messages to the editor view's notifier, in order. */
    std::vector<std::int32_t> mEditorMessages;
    std::function<void(std::int32_t)> mEditorMessageSink;
    std::vector<std::pair<std::uint32_t, bool>> mUnloadedGuis;

protected:
    JuceCorvaneLib::DeclarativeUI::UIBuilder* GetSlotUIBuilder(std::uint32_t slot) override
    {
        return slot == 0 ? mBuilder : nullptr;
    }
    bool HasRootViewComponent() const override { return mRootView; }
    void SendEditorViewMessage(std::int32_t code) override
    {
        mEditorMessages.push_back(code);
        if (mEditorMessageSink)
            mEditorMessageSink(code);
    }
    void UnloadSlotGUI(std::uint32_t slot, bool flag) override { mUnloadedGuis.emplace_back(slot, flag); }
};

/** The main instruments of slot 0. */
inline void SlotMainInstruments()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kSlotMain))
        return;
    for (const std::int32_t id : {kSlotMain, kBareMain})
    {
        registry.CreateInstrumentDesc(id);
        InstrumentParamDesc& desc = registry.GetInstrumentDesc(id);
        AddParam(desc, "Volume");
        if (id == kSlotMain)
            for (const char* name : {"SlotActive1", "SlotActive2", "SlotActive3", "AfterTheRun"})
                AddParam(desc, name, true);
        for (ParamDescriptor& d : desc.mInternalParamDescriptors)
            d.mTransmission = Transmission::kNotTransmitted;
        for (ParamDescriptor& d : desc.mVstParamDescriptors)
            d.mTransmission = Transmission::kNotTransmitted;
    }
}

/** A controller over the tree, its engines loaded, slot 0 playing the main
    fixture instrument; the user's folders in a temporary folder. */
class SlotInstrumentTest : public ::testing::Test
{
protected:
    SlotInstrumentTest()
        : mTree(SlotInstrumentTree::Get()), mEngineA(mTree.Engine(kPartA)), mEngineF(mTree.Engine(kPartF)),
          mVerbose({"param", "description", "timing", "audio_engine", "parameters", "preset", "init"})
    {
        SlotMainInstruments();
        SlotInstrumentTree::DescribeProcessors();
        mController = std::make_unique<SlotController>();
        UseTree();
        mController->BuildLiveSlot(0, kSlotMain);
        mController->MakeCollaborators();
    }
    ~SlotInstrumentTest() override
    {
        mController->terminate();
        mController.reset();
        CSingleton<ProcessorDescriptors>::GetInstance().GetEntries().clear();
        Resources::GetInstance().SetResourcesFolder("");
    }

    /** The tree is the resources folder (a new controller forgets it: it
        finds no product files of its own). */
    void UseTree() { Resources::GetInstance().SetResourcesFolder(mTree.Resources()); }

    SlotController& Controller() { return *mController; }
    InstrumentSlot& Live(std::uint32_t slot) { return mController->GetLiveSet().GetSlot(slot); }
    InstrumentSlot& Loading(std::uint32_t slot) { return mController->GetLoadingSet().GetSlot(slot); }
    PlugInsManager& Engines() { return *mController->GetPlugInsManager(); }
    /** The id of a parameter of a part instrument in a slot. */
    static std::uint32_t IdIn(std::int32_t instrument, const std::string& name, std::uint32_t slot)
    {
        return GetParamIdFromName(instrument, static_cast<int>(slot), name).value();
    }

    TemporaryUserFolders mUserFolders;
    SlotInstrumentTree& mTree;
    FakeModule mEngineA;
    FakeModule mEngineF;
    VerboseLog mVerbose;
    Corvane::Test::CapturingLogSink mLog;
    std::unique_ptr<SlotController> mController;
};

} // namespace Corvane::WrapperLib::Test
