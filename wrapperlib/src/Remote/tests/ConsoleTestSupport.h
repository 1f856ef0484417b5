/*
 * Builds a controller around fakes, so that console commands can be run and their effects read
 * back without a real preset library, editor or recorder. The fakes answer from containers and
 * switches the tests fill, and note the calls they get in public vectors and counters. ConsoleTest
 * joins them: it describes the instrument, builds two slots, and hands the browser and the console
 * to the controller, keeping plain pointers to both. The GUI and recorder fakes are not installed
 * by the fixture; a test sets mGui or mRecorder itself. Commands go in through Run directly, or
 * over the socket while PumpUntil turns the message loop.
 */
#pragma once

#include "basictools/exception/CException.h"
#include "ipc/tests/IpcTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/tests/DescriptorTestSupport.h"
#include "wrapperlib/src/Remote/IPerformanceRecorder.h"
#include "wrapperlib/src/Remote/IRemoteComponent.h"
#include "wrapperlib/src/Remote/IRemoteGuiAccess.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::WrapperLib::Test
{

// A fixture instrument with the parameters the console's examples name, the
// preset browser, widgets and performance recorder as fakes, and a
// controller that hands them to the console.

// The product's own type: show_macro looks plain names up there.
inline constexpr std::int32_t kConsoleInstrument = 2;
inline const std::vector<std::string> kWaves = {"Sine", "Triangle", "Saw", "Square"};

// Describes the instrument on the first call and returns the same descriptors afterwards. The
// registry is a singleton shared by the tests of one process, so a filled list means that an
// earlier fixture did the work.
inline InstrumentParamDesc& ConsoleInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // Every controller enters the product's type, empty, when it is new.
    if (!registry.HasInstrument(kConsoleInstrument))
        registry.CreateInstrumentDesc(kConsoleInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kConsoleInstrument);
    // Without this exit the next fixture would add the same parameters a second time.
    if (!desc.mVstParamDescriptors.empty())
        return desc;
    // The range turns normalized values into the plain ones the console prints: 0.25 becomes 20 +
    // 0.25 * 20000 = 5020.
    Described(desc, "Cutoff", false, 0.5f).mMapping.SetRange(20.0f, 20020.0f);
    Described(desc, "Master Volume", false, 0.5f).mMapping.SetRange(-60.0f, 6.0f);
    Described(desc, "Curve", false, 0.5f);
    Listed(desc, "Wave", false, kWaves);
    // The names count from 1, so they run from KeyboardNote1 to KeyboardNote128 and there is no
    // KeyboardNote0.
    for (int note = 1; note <= 128; ++note)
        Described(desc, "KeyboardNote" + std::to_string(note), false, 0.0f);
    Described(desc, "Label", true, Bytes(8));
    return desc;
}

/** The browser's side the console reads: a result list, preset files by
    name, banks, and what was loaded, saved and deleted. */
class ConsoleBrowser : public FakeBrowser
{
public:
    // The arguments of one LoadPresetFromPath call. That method fills it from a brace list, so the
    // field order must match there.
    struct PathLoad
    {
        bool asynchronous;
        std::int32_t marker;
        std::string path;
        std::int32_t flags;
    };
    // One row of the pretend library. The find and filter methods below scan these rows; no file
    // on disk is involved.
    struct File
    {
        std::string name;
        std::string bank;
        std::string path;
        std::int32_t instrument;
    };

    ConsoleBrowser() : FakeBrowser("", {}) {}

    JuceCorvaneLib::PresetBrowserModel* GetModel() override { return &mModel; }
    /** The result list holds presets of these names; the first is current. */
    void SetResults(const std::vector<std::string>& names)
    {
        // Replaces the earlier list. currentPreset in the model stays as it was, since only
        // LoadResultAtIndex sets it.
        mModel.results.clear();
        for (const std::string& name : names)
        {
            JuceCorvaneLib::PresetListEntry entry;
            entry.id.name = name;
            entry.filePath = "/p/" + name;
            mModel.results.push_back(entry);
        }
        // -1 stands for no current result; Step and the range check in LoadResultAtIndex both cope
        // with it.
        mModel.currentIndex = names.empty() ? -1 : 0;
    }
    /** Steps from the current result, as the browser does. */
    void NextPreset(bool) override { Step(1); }
    void PreviousPreset(bool) override { Step(-1); }
    void Step(std::int32_t step)
    {
        const auto count = static_cast<std::int32_t>(mModel.results.size());
        // Wraps at both ends. With three results, stepping -1 from index 0 gives (-1 % 3 + 3) % 3
        // = 2, and +1 from 2 gives 0. Adding count is needed because % keeps the sign of a
        // negative left side. A current index of -1 counts as 0, so +1 then loads index 1. An
        // empty list loads nothing and records nothing.
        if (count > 0)
            LoadResultAtIndex(((std::max(mModel.currentIndex, 0) + step) % count + count) % count);
    }
    bool LoadResultAtIndex(std::int32_t index) override
    {
        // Recorded before the range check, so refused indexes show up in the list as well.
        mResultLoads.push_back(index);
        if (index < 0 || static_cast<std::size_t>(index) >= mModel.results.size())
            return false;
        mModel.currentIndex = index;
        mModel.currentPreset = mModel.results[static_cast<std::size_t>(index)].id;
        return true;
    }
    bool LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path, std::int32_t flags,
                            bool) override
    {
        mPathLoads.push_back({asynchronous, marker, path, flags});
        return true;
    }
    bool SaveCurrentPreset(bool) override
    {
        // Counts attempts, including those that mSaveSucceeds makes fail.
        ++mSaves;
        return mSaveSucceeds;
    }
    /** A saved preset's row: a key while the library lists saves. */
    std::int64_t AddOrUpdatePreset(const PresetDataId&, const std::string&, std::uint64_t, bool) override
    {
        // The same key 1 serves for every preset; 0 tells the caller that the save was not listed.
        return mListsSaves ? 1 : 0;
    }
    std::vector<PresetDataId> GetFilteredPresets(std::int32_t mode, const std::string& bank, std::int32_t kind,
                                                 const std::string&, std::int32_t instrument, const std::string&,
                                                 const std::vector<std::string>&, bool useList) override
    {
        // The query is recorded even when nothing matches. Mode, kind and useList are only
        // recorded and do not narrow the result.
        mQueries.emplace_back(mode, bank, kind, instrument, useList);
        std::vector<PresetDataId> found;
        // An empty bank matches every bank, but the instrument must match exactly; 0 is no
        // wildcard here, unlike in FindPresetFiles.
        for (const File& file : mFiles)
            if (file.instrument == instrument && (bank.empty() || file.bank == bank))
            {
                PresetDataId preset = Preset(file.name, static_cast<std::uint32_t>(instrument));
                preset.pack = file.bank;
                found.push_back(preset);
            }
        return found;
    }
    std::vector<std::pair<std::string, std::int32_t>> FindPresetFiles(const std::string& name, const std::string& bank,
                                                                      std::int32_t instrument) override
    {
        // Matches come back in the order of mFiles, as pairs of path and instrument, and the same
        // name in two banks gives two entries.
        std::vector<std::pair<std::string, std::int32_t>> found;
        for (const File& file : mFiles)
            if (file.name == name && (bank.empty() || file.bank == bank) &&
                (instrument == 0 || file.instrument == instrument))
                found.emplace_back(file.path, file.instrument);
        return found;
    }
    std::vector<std::string> FindPresetNames(const std::string& prefix, const std::string& bank,
                                             std::int32_t) override
    {
        // The set sorts the names and merges duplicates, so a preset kept in two banks is offered
        // once.
        std::set<std::string> names;
        // rfind with position 0 tests only the start of the name, which makes it a prefix test; an
        // empty prefix matches every name.
        for (const File& file : mFiles)
            if (file.name.rfind(prefix, 0) == 0 && (bank.empty() || file.bank == bank))
                names.insert(file.name);
        return {names.begin(), names.end()};
    }
    std::vector<std::string> FindBankNames(const std::string& prefix, const std::string& preset, std::int32_t) override
    {
        // The mirror of FindPresetNames: here the bank is completed and the preset name, when
        // given, must match in full.
        std::set<std::string> banks;
        for (const File& file : mFiles)
            if (file.bank.rfind(prefix, 0) == 0 && (preset.empty() || file.name == preset))
                banks.insert(file.bank);
        return {banks.begin(), banks.end()};
    }
    bool PresetNameExists(const std::string& name) override
    {
        return std::any_of(mFiles.begin(), mFiles.end(), [&](const File& file) { return file.name == name; });
    }
    bool PackExists(const std::string& bank) override
    {
        return std::any_of(mFiles.begin(), mFiles.end(), [&](const File& file) { return file.bank == bank; });
    }
    bool DeleteBank(const std::string& bank) override
    {
        // The request is noted first, so a refused deletion of "Factory" is recorded too.
        mDeletedBanks.push_back(bank);
        return bank != "Factory";
    }
    std::string GetPlaylistArchiveExtension() const override { return ".zplst"; }
    bool ImportPlaylist(const std::string& path) override
    {
        mPlaylistImports.push_back(path);
        return true;
    }

    JuceCorvaneLib::PresetBrowserModel mModel{"", {}};
    std::vector<std::int32_t> mResultLoads;
    std::vector<PathLoad> mPathLoads;
    int mSaves = 0;
    bool mSaveSucceeds = true;
    bool mListsSaves = true;
    std::vector<File> mFiles;
    // Mode, bank, kind, instrument and useList of each GetFilteredPresets call, in that order.
    std::vector<std::tuple<std::int32_t, std::string, std::int32_t, std::int32_t, bool>> mQueries;
    std::vector<std::string> mDeletedBanks;
    std::vector<std::string> mPlaylistImports;
};

/** A widget that records what the console did to it; its slot "Slot"
    counts its runs. */
class FakeComponent : public IRemoteComponent
{
public:
    explicit FakeComponent(std::string name) : mName(std::move(name))
    {
        // The slot keeps a pointer to this object, so a component must stay at its address;
        // FakeGuiAccess holds them through unique_ptr for that.
        mSlots.RegisterSlot<void()>("Slot", [this] { mEvents.push_back("slot"); });
    }
    std::string GetName() const override { return mName; }
    bool IsVisible() const override { return mVisible; }
    void SetHovered(bool hovered) override
    {
        mHovered = hovered;
        mEvents.push_back(hovered ? "hover" : "unhover");
    }
    void Repaint() override { mEvents.push_back("repaint"); }
    void SimulateMouseDown() override { mEvents.push_back("down"); }
    void SimulateMouseUp() override { mEvents.push_back("up"); }
    JuceCorvaneLib::DeclarativeUI::Slots* GetSlots() override { return &mSlots; }

    std::string mName;
    bool mVisible = true;
    bool mHovered = false;
    // Hover changes, repaints, mouse presses and slot runs share one list, so a test can check
    // their order, such as "down" before "up".
    std::vector<std::string> mEvents;
    JuceCorvaneLib::DeclarativeUI::Slots mSlots;
};

/** The editor's component table and root view. */
class FakeGuiAccess : public IRemoteGuiAccess
{
public:
    bool HasUIBuilder() const override { return true; }
    IRemoteComponent* FindComponent(const std::string& name) override
    {
        // Looked up with find, since operator[] would enter a null component under an unknown
        // name.
        const auto found = mComponents.find(name);
        return found != mComponents.end() ? found->second.get() : nullptr;
    }
    IRemoteComponent* FindComponentForSignal(const std::string& name) override
    {
        // Gives tests a lookup that throws instead of returning null. FindComponent does not treat
        // this name specially.
        if (name == "Broken")
            throw CException("lookup failed", __FILE__, __LINE__);
        return FindComponent(name);
    }
    bool HasRootView() const override { return true; }
    bool IsShowingRepaintZones() const override { return mZones; }
    void SetShowRepaintZones(bool show) override { mZones = show; }
    void RepaintRootView() override { ++mRootRepaints; }

    bool SelectPlaylist(const std::string& menu, int index) override
    {
        if (menu != mPlaylistMenu)
            return false;
        // The index is noted unchecked; only the menu name decides whether the call succeeds.
        mSelectedPlaylists.push_back(index);
        return true;
    }
    std::optional<std::size_t> CountListItems(const std::string& list) override
    {
        // An unknown list gives no value, which differs from a known list with zero items.
        const auto found = mLists.find(list);
        return found != mLists.end() ? std::optional<std::size_t>(found->second.size()) : std::nullopt;
    }
    IRemoteComponent* FindListItem(const std::string& list, std::size_t index, bool firstChild) override
    {
        const auto found = mLists.find(list);
        // An unknown list and an index past its end both give null, as does asking below for the
        // child of an item added without one.
        if (found == mLists.end() || index >= found->second.size())
            return nullptr;
        ListItem& item = found->second[index];
        return firstChild ? item.child.get() : item.item.get();
    }
    bool SetTextBoxText(const std::string& name, const std::string& text) override
    {
        // Only boxes already entered in mTextBoxes take a text, so a test has to add the name
        // first.
        const auto found = mTextBoxes.find(name);
        if (found == mTextBoxes.end())
            return false;
        found->second = text;
        return true;
    }

    FakeComponent& Add(const std::string& name)
    {
        // Adding a name again destroys the earlier component, and references returned for it then
        // dangle.
        return *(mComponents[name] = std::make_unique<FakeComponent>(name));
    }
    /** An item of a data-filled list, with a child button when named. */
    void AddListItem(const std::string& list, const std::string& name, const std::string& child = {})
    {
        ListItem item;
        item.item = std::make_unique<FakeComponent>(name);
        if (!child.empty())
            item.child = std::make_unique<FakeComponent>(child);
        mLists[list].push_back(std::move(item));
    }

    // The methods above may use this type before its declaration, because their bodies are
    // compiled with the class complete; mLists below may not.
    struct ListItem
    {
        std::unique_ptr<FakeComponent> item;
        std::unique_ptr<FakeComponent> child;
    };
    std::map<std::string, std::unique_ptr<FakeComponent>> mComponents;
    std::map<std::string, std::vector<ListItem>> mLists;
    std::map<std::string, std::string> mTextBoxes;
    std::string mPlaylistMenu;
    std::vector<int> mSelectedPlaylists;
    bool mZones = false;
    int mRootRepaints = 0;
};

/** Records what the console asks of the performance recorder. */
class FakeRecorder : public IPerformanceRecorder
{
public:
    void StartRecording(const std::string& name) override { mCalls.push_back("start " + name); }
    void StopRecording() override { mCalls.push_back("stop"); }
    void WriteReport(const std::string& path, const PerformanceDumpOptions& options) override
    {
        // Kept apart from mCalls, so the order of a report relative to start, stop and clean is
        // not recorded.
        mReports.emplace_back(path, options);
    }
    void ClearNamedDataPoints() override { mCalls.push_back("clean"); }
    std::optional<float> GetNamedDataPoint(const std::string& name) const override
    {
        // "load" is the one data point that exists; other names give no value, which covers the
        // missing case.
        return name == "load" ? std::optional<float>(0.25f) : std::nullopt;
    }

    std::vector<std::string> mCalls;
    std::vector<std::pair<std::string, PerformanceDumpOptions>> mReports;
};

/** Mapping trees set by the test: source → targets in order. */
class MacroMapping : public FakeMapping
{
public:
    bool GetMappedParam(std::uint32_t source, std::uint32_t& target, std::uint32_t index) const override
    {
        const auto found = mTargets.find(source);
        // An index past the last target returns false and leaves target untouched, so a caller can
        // count up from 0 until the call fails.
        if (found == mTargets.end() || index >= found->second.size())
            return false;
        target = found->second[index];
        return true;
    }
    std::vector<std::uint32_t> GetMappingSources(std::uint32_t slot) const override
    {
        std::vector<std::uint32_t> sources;
        // The map is ordered by parameter id, so the sources come out ascending whatever order the
        // test entered them in.
        for (const auto& entry : mTargets)
            if (GetSlotFromParamId(entry.first) == slot)
                sources.push_back(entry.first);
        return sources;
    }

    std::map<std::uint32_t, std::vector<std::uint32_t>> mTargets;
};

/** The controller with the console's collaborators set by the test. */
class ConsoleController : public TestController
{
public:
    ConsoleController()
    {
        mMappingManager = std::make_unique<MacroMapping>();
        PrepareAudioMappingManager();
    }
    // The cast holds only while the manager is the one made in the constructor; putting another
    // type there would make it undefined.
    MacroMapping& Macros() { return static_cast<MacroMapping&>(*mMappingManager); }

    /** The fake when set, else the controller's own over its editor GUI. */
    IRemoteGuiAccess* GetRemoteGuiAccess() override
    {
        // The base is named explicitly, as an unqualified call would land in this override again
        // and recurse.
        return mGui != nullptr ? mGui : BaseController::GetRemoteGuiAccess();
    }
    /** Builds the editor GUI from a file, as the first createView does. */
    bool LoadEditorGui(const std::string& path)
    {
        SetGUIXMLPath(path);
        return LoadGUI(false);
    }
    IPerformanceRecorder* GetPerformanceRecorder() override { return mRecorder; }
    using BaseController::mRemoteController;

    // Both pointers are borrowed: the test owns the fakes and must keep them alive as long as the
    // console may use them.
    IRemoteGuiAccess* mGui = nullptr;
    IPerformanceRecorder* mRecorder = nullptr;
};

/** Runs the message loop of the calling (message) thread until the predicate holds. */
template <typename Predicate>
bool PumpUntil(Predicate predicate)
{
    // At most 2000 turns of about 5 ms, so roughly ten seconds before giving up. A predicate that
    // already holds returns without dispatching anything.
    for (int pump = 0; pump < 2000 && !predicate(); ++pump)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    // Asked once more, so that the last turn counts. The predicate can thus run again after it was
    // true and must not consume what it tests.
    return predicate();
}

/** A controller playing the console's instrument in the main slot and part
    1, its collaborators' fakes, private socket and data folders, and a
    console on its own server name. */
class ConsoleTest : public ::testing::Test
{
protected:
    static constexpr const char* kServerName = "console.test";

    void SetUp() override
    {
        // The parameters have to be described before the slots are built from this instrument.
        ConsoleInstrument();
        mController.AttachMessageListener();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kConsoleInstrument);
        mController.BuildLiveSlot(1, kConsoleInstrument);
        mController.JoinReservedParams();
        auto browser = std::make_unique<ConsoleBrowser>();
        // The plain pointer is taken before the move below empties the unique_ptr; the controller
        // owns the browser from then on.
        mBrowser = browser.get();
        mController.Presets().SetPresetBrowserController(std::move(browser));
        // Owned by the controller, as host event 2 makes it: the shell tells
        // it the held notes.
        mController.mRemoteController = std::make_unique<RemoteController>(&mController, kServerName);
        mConsole = mController.mRemoteController.get();
    }

    // Runs the command on the calling thread and returns its text, without socket or message loop.
    std::string Run(const std::string& line) { return mConsole->ParseCommandLine(line); }
    std::uint32_t Id(const std::string& name, int slot = 0) const
    {
        // The lookup result is dereferenced unchecked, so the name must be a parameter of the
        // console's instrument.
        return *GetParamIdFromName(kConsoleInstrument, slot, name);
    }
    float Value(const std::string& name, int slot = 0) { return mController.Value(Id(name, slot)); }

    // Declared before the controller, so the folders are made first and removed last, after the
    // console the controller owns has gone.
    IPC::Test::SocketFolders mFolders;
    ConsoleController mController;
    ConsoleBrowser* mBrowser = nullptr;
    RemoteController* mConsole = nullptr;
};

} // namespace Corvane::WrapperLib::Test
