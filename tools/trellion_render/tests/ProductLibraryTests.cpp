// The product's editor through the built bundle in JUCE's VST3 hosting over
// a library the user cannot use or cannot change, a home per case: a
// directory where the preset database should be, a file where the data
// folder should be, a disk that fills while the user works (the instance's
// writer made to fail as a full disk fails it, through the project's own
// probe), a data folder that cannot be written, a library another
// instance holds as this one starts, and one another program holds while
// the user saves. The editor opens whole and its sound pages look as ever;
// without a library the Presets page and the stage say why; Save As keeps
// its popup with the reason above it, looks as the user left it once the
// reason is closed (the keys go on into the name) and writes nothing
// anywhere; a tag that cannot be written says so; a read-only library lists
// every preset, the message bar says once that saving is off and the
// Presets page goes on saying it; a lock met at the start is waited out,
// logged as no error; a save or a new playlist under another program's
// lock returns at once, says the library is busy and lands once it lets go.
// What the editor shows is read through its own words (IEditorTexts) where
// pixels cannot tell it.

#include "tools/trellion_render/tests/ComponentInterface.h"
#include "tools/trellion_render/tests/LinkedBundle.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/HomeWithoutLibrary.h"
#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"
#include "wrapperlib/src/VST3/IFileWriteProbe.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IEditorTexts)
DEF_CLASS_IID(IFileWriteProbe)
} // namespace Corvane::WrapperLib

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr const char* kLibraryModule = "trellion_plugin";
constexpr int kLibrarySettleMs = 10000;
constexpr int kLibraryTopBarHeight = 40;
constexpr int kLibraryRowHeight = 24;
// A read-only library is listed from its rows alone: no population.
constexpr int kReadOnlySettleMs = 20000;
constexpr const char* kLibraryProductFolder = "Trellion 3";
constexpr const char* kSaveNameEditor = "PresetSavePopup Save Preset Name Editor";

/** What the session's open editor shows in the named component. */
std::string ShownText(EditorSession& session, const char* component)
{
    auto* texts = FindComponentInterface<Corvane::WrapperLib::IEditorTexts>(session.Plugin());
    if (texts == nullptr)
        return "<no IEditorTexts>";
    char text[1024] = {};
    texts->GetShownText(component, text, static_cast<std::int32_t>(sizeof text));
    texts->release();
    return text;
}

/** The preset files of the library below the data folder, as the header
    counts them ("13 presets"). */
std::string LibraryCount(const fs::path& presets)
{
    int count = 0;
    for (const char* group : {"Factory", "User"})
    {
        std::error_code error;
        const fs::path folder = presets / kLibraryProductFolder / group;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            count += it->is_regular_file() && it->path().extension().empty() ? 1 : 0;
    }
    return std::to_string(count) + " preset" + (count > 1 ? "s" : "");
}

/** The folder and everything in it read-only (and readable by all, up from
    the folder to the temporary home, for a user other than the owner)
    while it lives; the modes as they were afterwards. */
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const fs::path& folder, const fs::path& home)
    {
        for (fs::path up = folder.parent_path(); !up.empty(); up = up.parent_path())
        {
            Change(up, 0755);
            if (up == home.parent_path() || up == up.root_path())
                break;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            Change(entry.path(), entry.is_directory() ? 0555 : 0444);
        Change(folder, 0555);
    }
    ~ReadOnlyFolder()
    {
        for (auto it = mModes.rbegin(); it != mModes.rend(); ++it)
            ::chmod(it->first.c_str(), it->second);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    void Change(const fs::path& path, mode_t mode)
    {
        struct stat status{};
        if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode))
            return;
        mModes.emplace_back(path, status.st_mode & 07777);
        ::chmod(path.c_str(), mode);
    }

    std::vector<std::pair<fs::path, mode_t>> mModes;
};

/** The instance's file writes, made to fail as a full disk fails them. */
class HostedWriteProbe
{
public:
    explicit HostedWriteProbe(juce::AudioPluginInstance& plugin)
        : mProbe(FindComponentInterface<Corvane::WrapperLib::IFileWriteProbe>(plugin))
    {
    }
    ~HostedWriteProbe()
    {
        if (mProbe == nullptr)
            return;
        mProbe->SetFileWriteFault(0);
        mProbe->release();
    }
    HostedWriteProbe(const HostedWriteProbe&) = delete;
    HostedWriteProbe& operator=(const HostedWriteProbe&) = delete;

    bool IsReady() const { return mProbe != nullptr; }
    void Fail(int error) { mProbe->SetFileWriteFault(error); }

private:
    Corvane::WrapperLib::IFileWriteProbe* mProbe = nullptr;
};

/** A write lock another program holds on the database file while it lives
    (taken at once, or not at all). */
class AnotherInstancesLock
{
public:
    explicit AnotherInstancesLock(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &mConnection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            mHeld = sqlite3_exec(mConnection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~AnotherInstancesLock()
    {
        if (mHeld)
            sqlite3_exec(mConnection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(mConnection);
    }
    AnotherInstancesLock(const AnotherInstancesLock&) = delete;
    AnotherInstancesLock& operator=(const AnotherInstancesLock&) = delete;

    bool IsHeld() const { return mHeld; }

private:
    sqlite3* mConnection = nullptr;
    bool mHeld = false;
};

/** The share of pixels below the top bar that match the reference picture
    within 8 per channel. */
double AlikeBelowTheTopBar(const Corvane::Test::CapturedPixels& shown, const std::string& reference)
{
    const juce::Image expected =
        juce::ImageFileFormat::loadFrom(juce::File(juce::String(TRELLION_EDITOR_PICTURES) + "/" + reference + ".png"));
    if (!expected.isValid() || expected.getWidth() != shown.width || expected.getHeight() != shown.height)
        return 0.0;
    long alike = 0;
    for (int y = kLibraryTopBarHeight; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
        {
            const juce::Colour p(shown.At(x, y));
            const juce::Colour q = expected.getPixelAt(x, y);
            alike += std::abs(p.getRed() - q.getRed()) <= 8 && std::abs(p.getGreen() - q.getGreen()) <= 8 &&
                             std::abs(p.getBlue() - q.getBlue()) <= 8
                         ? 1
                         : 0;
        }
    return static_cast<double>(alike) / static_cast<double>(shown.width * (shown.height - kLibraryTopBarHeight));
}

/** How many pixels of an area are white (a selection's ground). */
long LibraryWhitePixels(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area)
{
    long white = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            white += c.getRed() >= 0xF0 && c.getGreen() >= 0xF0 && c.getBlue() >= 0xF0 ? 1 : 0;
        }
    return white;
}

/** Files of that name anywhere below the folder. */
std::vector<fs::path> LibraryFilesNamed(const std::string& folder, const std::string& name)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end && !error; it.increment(error))
        if (it->is_regular_file(error) && it->path().stem() == name)
            found.push_back(it->path());
    return found;
}

/** The tag files below the folder with their bytes. */
std::map<std::string, std::string> LibraryTagFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end && !error; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json" &&
            it->path().string().find("/Tags/") != std::string::npos)
            files[it->path().string()] = Corvane::Test::TempFolder::ReadFile(it->path().string());
    return files;
}

/** Another program's hold on the preset database: a connection of its own
    with the write lock, waiting (up to its busy timeout) for the
    instance's own population to let go first. */
class HeldDatabase
{
public:
    explicit HeldDatabase(const fs::path& file)
    {
        if (sqlite3_open_v2(file.c_str(), &mConnection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(mConnection, kLibrarySettleMs);
        mHeld = sqlite3_exec(mConnection, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldDatabase()
    {
        Release();
        sqlite3_close_v2(mConnection);
    }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    bool IsHeld() const { return mHeld; }
    void Release()
    {
        if (mHeld)
            sqlite3_exec(mConnection, "ROLLBACK", nullptr, nullptr, nullptr);
        mHeld = false;
    }

private:
    sqlite3* mConnection = nullptr;
    bool mHeld = false;
};

class ProductLibrary : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The host's toolkit and its X connection live as long as the host,
        // as in a real one: with none between two sessions, the next one
        // connects anew and may take the window ids the instrument's last
        // connection had, after which that instrument's editor took no
        // pointer or key events under load.
        sHostToolkit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite()
    {
        sLayout.reset();
        sHostToolkit.reset();
    }
    void SetUp() override { ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors; }
    void TearDown() override { mSession.reset(); }

    static const ProbedWidget& Widget(const std::string& name)
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    juce::Point<int> At(const std::string& name) const { return mSession->ScreenCentre(Widget(name)); }
    bool Open(Tours tours)
    {
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE, tours);
        // The pointer's clicks land once the editor's window is on the screen.
        return mSession->IsReady() && mSession->OpenEditor(0) &&
               PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kLibrarySettleMs);
    }
    /** Clicks the page's button, then rests the pointer where nothing
        reacts to it; the caller waits for what the page shows. */
    void ShowPage(const std::string& button)
    {
        mSession->Click(At(button));
        mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
    }
    /** Each sound page shows when its button is clicked and looks as its
        reference picture below the top bar (once the cables' sag settled). */
    void ExpectTheSoundPages()
    {
        for (const auto& [button, picture] : {std::pair<const char*, const char*>{"Page Effects Button", "effects-100"},
                                              {"Page MIDI Button", "midi-100"},
                                              {"Page Patch Button", "patch-100"}})
        {
            ShowPage(button);
            PumpUntil([&] { return AlikeBelowTheTopBar(mSession->Capture(), picture) >= 0.99; }, kLibrarySettleMs);
            EXPECT_GE(AlikeBelowTheTopBar(mSession->Capture(), picture), 0.99) << picture;
        }
    }
    /** The save popup's name editor shows the text, and a frame drawn since
        is on the screen. */
    void WaitForTheName(const std::string& shown)
    {
        ASSERT_TRUE(PumpUntil([&] { return ShownText(*mSession, kSaveNameEditor) == shown; }, kLibrarySettleMs))
            << "the name editor shows \"" << shown << "\": " << ShownText(*mSession, kSaveNameEditor);
        const std::int64_t frames = mSession->FramesDrawn();
        // The name editor's caret blinks: the editor keeps drawing.
        ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > frames; }, kLibrarySettleMs))
            << "a frame is drawn after the name shows";
    }
    /** Save As with a new name from the top bar: the popup, the name typed
        (shown as the field keeps it), Ok, the reason's popup. The picture
        with the name typed, before Ok. */
    Corvane::Test::CapturedPixels SaveAs(const std::string& name, const std::string& shown,
                                         const std::string& reason = {})
    {
        const Corvane::Test::CapturedPixels before = mSession->Capture();
        mSession->Click(At("Toolbar_SaveAs_Button"));
        const juce::Rectangle<int> popup = Widget("PresetSavePopup").bounds;
        EXPECT_TRUE(PumpUntil([&] { return AreaAlike(before, mSession->Capture(), popup) < 0.9; }, kLibrarySettleMs))
            << "the save popup shows";
        // The popup gives the name editor the keys a moment after it opens,
        // the whole name selected (drawn on white) so that typing replaces it.
        const juce::Rectangle<int> nameEditor = Widget(kSaveNameEditor).bounds;
        EXPECT_TRUE(PumpUntil([&] { return LibraryWhitePixels(mSession->Capture(), nameEditor) >= 40; },
                              kLibrarySettleMs))
            << "the name editor takes the keys, its name selected";
        const std::string offered = ShownText(*mSession, kSaveNameEditor);
        EXPECT_TRUE(mSession->Type(name));
        WaitForTheName(shown);
        const Corvane::Test::CapturedPixels typed = mSession->Capture();
        mSession->Click(At("PresetSavePopup Save Buttons Ok"));
        EXPECT_TRUE(PumpUntil(
            [&] {
                const std::string text = ShownText(*mSession, "MessagePopup Message");
                return !text.empty() && text.find(reason) != std::string::npos;
            },
            kLibrarySettleMs))
            << "the reason shows: " << ShownText(*mSession, "MessagePopup Message") << " (the name editor offered \""
            << offered << "\")";
        const juce::Rectangle<int> message = Widget("MessagePopup").bounds.withHeight(28);
        EXPECT_TRUE(PumpUntil([&] { return AreaAlike(typed, mSession->Capture(), message) < 0.9; }, kLibrarySettleMs))
            << "the reason's popup shows";
        return typed;
    }
    /** Closes the reason's popup: the editor looks as it did before Ok
        again, the save popup open over it. */
    void CloseTheReason(const Corvane::Test::CapturedPixels& typed)
    {
        ClickPopupButton(*mSession, Widget("MessagePopup").bounds, Widget("MessagePopup Buttons 1").bounds);
        const juce::Rectangle<int> whole{0, 0, typed.width, typed.height};
        PumpUntil([&] { return AreaAlike(typed, mSession->Capture(), whole) >= 0.99; }, kLibrarySettleMs);
        EXPECT_GE(AreaAlike(typed, mSession->Capture(), whole), 0.99)
            << "the editor as before Ok, the save popup open over it";
    }
    /** Cancel closes the save popup: where its grey type selector was (in
        the picture with the name typed), the editor shows again. */
    void CancelTheSave(const Corvane::Test::CapturedPixels& typed)
    {
        mSession->Click(At("PresetSavePopup Save Buttons Cancel"));
        const juce::Rectangle<int> selector = Widget("PresetSavePopup Save Type Selector").bounds;
        ASSERT_TRUE(PumpUntil([&] { return AreaAlike(typed, mSession->Capture(), selector) < 0.5; }, kLibrarySettleMs))
            << "the save popup closes: " << AreaAlike(typed, mSession->Capture(), selector) << " alike";
    }
    /** The save popup is still open as the user left it, the reason's
        popup above it; once that is closed, the editor looks as it did
        before Ok (no darkening left behind, every field of the popup on its
        ground, the name still edited as typed) and typing goes on in the
        name. */
    void ExpectTheSavePopupKeptWithTheReason(const Corvane::Test::CapturedPixels& typed)
    {
        const std::string name = ShownText(*mSession, kSaveNameEditor);
        CloseTheReason(typed);
        const std::vector<const char*> fields{kSaveNameEditor, "PresetSavePopup Save Pack Selector",
                                              "PresetSavePopup Save Type Selector",
                                              "PresetSavePopup Save Author Name Editor",
                                              "PresetSavePopup Save Comment Name Editor"};
        // The name editor takes the focus back (its outline and caret) in a
        // later turn of the message loop than the popup's close.
        const auto fieldsAsLeft = [&] {
            const Corvane::Test::CapturedPixels now = mSession->Capture();
            return std::all_of(fields.begin(), fields.end(), [&](const char* field) {
                return AreaAlike(typed, now, Widget(field).bounds) >= 0.97;
            });
        };
        PumpUntil(fieldsAsLeft, kLibrarySettleMs);
        const Corvane::Test::CapturedPixels after = mSession->Capture();
        for (const char* field : fields)
            EXPECT_GE(AreaAlike(typed, after, Widget(field).bounds), 0.97) << field << " as the user left it";
        EXPECT_TRUE(mSession->Type(" Two"));
        EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, kSaveNameEditor) == name + " Two"; }, kLibrarySettleMs))
            << "the keys go on into the name: " << ShownText(*mSession, kSaveNameEditor);
    }

    /** The shown Presets page's line under the list says that saving is off,
        in the text's light colour. */
    static void ExpectSavingIsOffOnThePresetsPage(EditorSession& session)
    {
        const std::string line = "Saving is off: the preset library is read-only (its folder cannot be written).";
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "PRL Library State") == line; }, kReadOnlySettleMs))
            << "the Presets page says: " << ShownText(session, "PRL Library State");
        const juce::Rectangle<int> area = Widget("PRL Library State").bounds;
        const auto written = [&] {
            const Corvane::Test::CapturedPixels shown = session.Capture();
            long light = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const juce::Colour c(shown.At(x, y));
                    light += c.getRed() >= 0x90 && c.getGreen() >= 0x90 && c.getBlue() >= 0x90 ? 1 : 0;
                }
            return light >= 40;
        };
        EXPECT_TRUE(PumpUntil(written, kReadOnlySettleMs)) << "the line is drawn under the list";
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sHostToolkit;
    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ProductLibrary::sHostToolkit;
std::unique_ptr<ProbedLayout> ProductLibrary::sLayout;

TEST_F(ProductLibrary, WithADirectoryInTheDatabasesPlaceTheEditorOpensWholeAndItsSoundPagesWork)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    fs::create_directories(home / (std::string("Corvane/") + kLibraryModule + "/preset/db.db3/inside"));
    ASSERT_TRUE(Open(Tours::kOffered));
    ExpectTheSoundPages();

    // The Presets page stands for the browser: something is written there
    // (the library is unavailable, and why), over the page's own ground.
    const Corvane::Test::CapturedPixels patch = mSession->Capture();
    ShowPage("Page Presets Button");
    EXPECT_TRUE(PumpUntil([&] { return AreaAlike(patch, mSession->Capture(), Widget("PRL Body").bounds) < 0.9; },
                          kLibrarySettleMs))
        << "the Presets page shows";
    EXPECT_TRUE(fs::is_directory(home / (std::string("Corvane/") + kLibraryModule + "/preset/db.db3/inside")))
        << "the user's directory is left as it was";
}

TEST_F(ProductLibrary, ADamagedDatabaseIsToldOnceByTheEditorAfterTheHostsScanInstanceMetIt)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    const fs::path presets = home / (std::string("Corvane/") + kLibraryModule + "/preset");
    {
        // The library as the instrument leaves it.
        ASSERT_TRUE(Open(Tours::kOffered));
        EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); },
                              kLibrarySettleMs));
        mSession.reset();
    }
    for (const char* suffix : {"-wal", "-shm"})
        fs::remove(presets / (std::string("db.db3") + suffix));
    {
        std::ofstream damage(presets / "db.db3", std::ios::binary | std::ios::trunc);
        damage << std::string(8192, '\x5A');
    }

    // JUCE's hosting makes and destroys an instance before the editor's.
    ASSERT_TRUE(Open(Tours::kOffered));
    const std::string told = "The preset library's database was damaged: it was kept as ";
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "Message Manager").find(told) != std::string::npos; },
                          kLibrarySettleMs))
        << "the message bar shows: " << ShownText(*mSession, "Message Manager");
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); }, kLibrarySettleMs))
        << "rebuilt from the files: " << ShownText(*mSession, "PRL Header");
    mSession.reset();

    ASSERT_TRUE(Open(Tours::kOffered));
    // The notice would come with the database's opening, which the listing follows.
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); }, kLibrarySettleMs))
        << "listed again: " << ShownText(*mSession, "PRL Header");
    EXPECT_EQ(ShownText(*mSession, "Message Manager").find(told), std::string::npos) << "told once";
}

TEST_F(ProductLibrary, SaveAsRefusesANameTheLibraryWouldNotListAndSaysWhatTheNameFieldLeftOut)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    const fs::path presets = home / (std::string("Corvane/") + kLibraryModule + "/preset");
    ASSERT_TRUE(Open(Tours::kOffered));
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); }, kLibrarySettleMs))
        << ShownText(*mSession, "PRL Header");

    // A name the library would hide once it is rebuilt: refused, with why.
    const Corvane::Test::CapturedPixels dotted = SaveAs(".Intro", ".Intro", "The preset name cannot start or end with a dot.");
    ExpectTheSavePopupKeptWithTheReason(dotted);
    // Refused before anything is written: the reason shown says it is done.
    EXPECT_TRUE(LibraryFilesNamed(presets.string(), ".Intro").empty());
    CancelTheSave(dotted);

    // What the name field left out is said before anything is saved; the
    // next Ok saves under the name shown.
    const Corvane::Test::CapturedPixels slashed = SaveAs("a/b", "ab", "\"/\" was left out");
    const std::string told = ShownText(*mSession, "MessagePopup Message");
    EXPECT_NE(told.find("Press Ok again to save \"ab\""), std::string::npos) << told;
    EXPECT_TRUE(LibraryFilesNamed(presets.string(), "ab").empty()) << "nothing saved yet";
    CloseTheReason(slashed);
    mSession->Click(At("PresetSavePopup Save Buttons Ok"));
    EXPECT_TRUE(PumpUntil([&] { return !LibraryFilesNamed(presets.string(), "ab").empty(); }, kLibrarySettleMs))
        << "saved as ab";
}

TEST_F(ProductLibrary, WithAFileInTheDataFoldersPlaceSaveAsRefusesNamingTheFolderAndWritesNothingAnywhere)
{
    // The working folder stands for the host's: nothing may land there.
    const Corvane::Test::HomeWithoutLibrary home(kLibraryModule);
    // The opening preset's values, as a host restores them: there is no
    // library to open it from.
    mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE, Tours::kAsInTheHome);
    ASSERT_TRUE(mSession->IsReady());
    ASSERT_TRUE(mSession->LoadPresetFile(FactoryPreset(TRELLION_FACTORY_PRESETS, "Init")));
    ASSERT_TRUE(mSession->OpenEditor(0));
    ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kLibrarySettleMs)) << "the editor draws";
    // The message bar says why the Presets page is empty.
    const std::string why = "The presets folder " + home.PresetsFolder() + " could not be made: ";
    const std::string what = ": no preset is listed and none can be saved.";
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::string shown = ShownText(*mSession, "Message Manager");
            return shown.rfind(why, 0) == 0 && shown.size() > why.size() + what.size() &&
                   shown.compare(shown.size() - what.size(), what.size(), what) == 0;
        },
        kReadOnlySettleMs))
        << "the message bar shows: " << ShownText(*mSession, "Message Manager");
    // Nothing remembers that the tours were offered: the welcome may come
    // up, and then covers the Patch page until it is answered.
    mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
    if (!PumpUntil([&] { return AlikeBelowTheTopBar(mSession->Capture(), "patch-100") >= 0.99; }, kLibrarySettleMs))
        ClickPopupButton(*mSession, Widget("First Start MessagePopup").bounds,
                         Widget("First Start MessagePopup Buttons 2").bounds);
    ExpectTheSoundPages();

    // The Presets page and the stage say why they show no preset, as they
    // do without a browser.
    const std::string reason = "\nThe presets folder " + home.PresetsFolder() + " could not be made: ";
    for (const auto& [page, place, headline] :
         {std::tuple<const char*, const char*, const char*>{"Page Presets Button", "Preset Browser",
                                                            "The preset library is unavailable"},
          {"Page Perform Button", "Live Playlist Panel", "Library unavailable"}})
    {
        ShowPage(page);
        const std::string told = std::string(headline) + reason;
        EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, place).rfind(told, 0) == 0; }, kLibrarySettleMs))
            << place << " shows: " << ShownText(*mSession, place);
    }
    ShowPage("Page Patch Button");
    PumpUntil([&] { return AlikeBelowTheTopBar(mSession->Capture(), "patch-100") >= 0.99; }, kLibrarySettleMs);

    ExpectTheSavePopupKeptWithTheReason(SaveAs("Nowhere", "Nowhere"));
    EXPECT_TRUE(fs::is_regular_file(home.DataFolder())) << "nothing was made in the data folder's place";
    EXPECT_EQ(home.WrittenInTheWorkingFolder(), std::vector<std::string>{});
    EXPECT_TRUE(LibraryFilesNamed(fs::path(home.DataFolder()).parent_path().parent_path().string(), "Nowhere").empty());
}

TEST_F(ProductLibrary, AnInstanceThatMeetsAnotherInstancesLockAtItsStartWaitsItOutAndLogsNoError)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    // The bundle with the database's lines from the information level on.
    const Corvane::Test::TempFolder linked;
    const std::string bundle = LinkBundle(linked, TRELLION_PLUGIN_BUNDLE);
    std::ofstream(ReplaceInLinkedBundle(bundle, "Contents/Resources/log.conf"))
        << "output = trellion_plugin.log\nconsole = 0\nlevel.database = info\n";
    const fs::path data = home / (std::string("Corvane/") + kLibraryModule);
    const fs::path presets = data / "preset";
    {
        // The first instance makes the library.
        mSession = std::make_unique<EditorSession>(bundle, Tours::kOffered);
        ASSERT_TRUE(mSession->IsReady() && mSession->OpenEditor(0));
        ASSERT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); },
                              kLibrarySettleMs))
            << ShownText(*mSession, "PRL Header");
        mSession.reset();
    }
    const fs::path log = data / "logs/trellion_plugin.log";
    fs::remove(log);

    // Another instance's population holds the write lock as this one starts.
    auto other = std::make_unique<AnotherInstancesLock>((presets / "db.db3").string());
    ASSERT_TRUE(other->IsHeld());
    mSession = std::make_unique<EditorSession>(bundle, Tours::kOffered);
    ASSERT_TRUE(mSession->IsReady() && mSession->OpenEditor(0));
    const std::string held = "The preset library is being updated by another program";
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "Message Manager").find(held) != std::string::npos; },
                          kLibrarySettleMs))
        << "the message bar shows: " << ShownText(*mSession, "Message Manager");
    other.reset();
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); }, kLibrarySettleMs))
        << "listed once the lock went: " << ShownText(*mSession, "PRL Header");
    mSession.reset();

    int information = 0;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find("database is locked") == std::string::npos)
            continue;
        EXPECT_EQ(line.find(" | error | "), std::string::npos) << line;
        information += line.find(" | info | ") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(information, 0) << "the lock met is told as information";
}

TEST_F(ProductLibrary, OnAFullDiskSaveAsKeepsItsPopupWithTheReasonAndATagThatCannotBeWrittenSaysSo)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    ASSERT_TRUE(Open(Tours::kOffered));
    HostedWriteProbe writes(mSession->Plugin());
    ASSERT_TRUE(writes.IsReady());
    ShowPage("Page Presets Button");
    const juce::Rectangle<int> list = Widget("PRL Body").bounds;
    const fs::path presets = home / (std::string("Corvane/") + kLibraryModule + "/preset");
    // The library is made once its tags are written and its presets listed.
    ASSERT_TRUE(PumpUntil(
        [&] { return !LibraryTagFiles(home.Path()).empty() && ShownText(*mSession, "PRL Header") == LibraryCount(presets); },
        3 * kLibrarySettleMs))
        << "the library is made: " << LibraryTagFiles(home.Path()).size() << " tag files, "
        << ShownText(*mSession, "PRL Header");
    const std::map<std::string, std::string> tagsBefore = LibraryTagFiles(home.Path());

    writes.Fail(ENOSPC);
    const Corvane::Test::CapturedPixels typed = SaveAs("Full Disk", "Full Disk");
    ExpectTheSavePopupKeptWithTheReason(typed);
    EXPECT_TRUE(LibraryFilesNamed(home.Path(), "Full Disk").empty()) << "no file, not even a half-written one";
    CancelTheSave(typed);

    // Ctrl+1 on the first row tags it with the first tag: the tag's file
    // cannot be written, and the message says so. The keys reach the list
    // after the click that chose the row.
    const Corvane::Test::CapturedPixels chosen = mSession->Capture();
    mSession->Click(mSession->ScreenBounds().getPosition() +
                    juce::Point<int>(list.getX() + list.getWidth() / 4, list.getY() + kLibraryRowHeight / 2));
    ASSERT_TRUE(Corvane::Test::XTestKeyboard().PressKey("1", "Control_L"));
    EXPECT_TRUE(PumpUntil(
        [&] { return ShownText(*mSession, "MessagePopup Message").find("could not be tagged") != std::string::npos; },
        kLibrarySettleMs))
        << "the failure is told: " << ShownText(*mSession, "MessagePopup Message");
    const juce::Rectangle<int> message = Widget("MessagePopup").bounds.withHeight(28);
    EXPECT_TRUE(PumpUntil([&] { return AreaAlike(chosen, mSession->Capture(), message) < 0.9; }, kLibrarySettleMs))
        << "the failure shows";
    EXPECT_EQ(LibraryTagFiles(home.Path()), tagsBefore) << "the tag files are as they were";
    writes.Fail(0);
}

TEST_F(ProductLibrary, AReadOnlyHomeListsEveryPresetAndTheEditorSaysOnceThatSavingIsOffThePresetsPageAsLongAsItHolds)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path folder = fs::path(data) / "Corvane" / fs::path(TRELLION_PLUGIN_BUNDLE).stem();
    const fs::path presets = folder / "preset";

    // The home as the instrument leaves it: the library installed and listed.
    std::string listed;
    {
        EditorSession session(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(session.IsReady());
        ASSERT_TRUE(session.OpenEditor());
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "PRL Header") == LibraryCount(presets); }, kReadOnlySettleMs))
            << ShownText(session, "PRL Header") << " where the library holds " << LibraryCount(presets);
        listed = ShownText(session, "PRL Header");
        EXPECT_EQ(ShownText(session, "Message Manager").find("saving is off"), std::string::npos);
    }
    ASSERT_NE(listed, "0 preset");

    // The data folder (presets, database, preferences, logs) read-only.
    const ReadOnlyFolder readOnly(folder, Corvane::Test::IsolatedEnvironment::HomePath());
    {
        // File modes bind root only as another user.
        const Corvane::Test::UnprivilegedScope unprivileged;
        EditorSession session(TRELLION_PLUGIN_BUNDLE, Tours::kAsInTheHome);
        ASSERT_TRUE(session.IsReady());
        ASSERT_TRUE(session.OpenEditor());
        const std::string notice = "The preset library is read-only (its folder cannot be written): your presets, "
                                   "tags and playlists are shown, saving is off.";
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "Message Manager") == notice; }, kReadOnlySettleMs))
            << "the message bar shows: " << ShownText(session, "Message Manager");
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "PRL Header") == listed; }, kReadOnlySettleMs))
            << "every preset of the library: " << ShownText(session, "PRL Header");

        // Asked for, the session's log cannot be written there either: said
        // where it was asked (the keyboard strip's bare edge takes the keys).
        const std::string noLog = "The session's log cannot be written in " + (folder / "logs/").string();
        session.Click(session.ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
        ASSERT_TRUE(Corvane::Test::XTestKeyboard().PressKey("l", "Alt_L"));
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "Message Manager") == noLog; }, kReadOnlySettleMs))
            << "the message bar shows: " << ShownText(session, "Message Manager");

        // The message bar's notice went; the Presets page says it on, under its list.
        session.Click(session.ScreenCentre(Widget("Page Presets Button")));
        ExpectSavingIsOffOnThePresetsPage(session);

        // Once: the editor opened again does not bring the notice back. The
        // notice is taken as the editor goes on the window, which its list
        // shown follows.
        session.CloseEditor();
        ASSERT_TRUE(session.OpenEditor());
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "PRL Header") == listed; }, kReadOnlySettleMs))
            << "listed again: " << ShownText(session, "PRL Header");
        EXPECT_NE(ShownText(session, "Message Manager"), notice);
        session.Click(session.ScreenCentre(Widget("Page Presets Button")));
        ExpectSavingIsOffOnThePresetsPage(session);
    }
}

TEST_F(ProductLibrary, ASaveWhileAnotherProgramHoldsTheLibraryReturnsSaysSoAndIsListedOnceLetGo)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    const fs::path presets = home / (std::string("Corvane/") + kLibraryModule + "/preset");
    ASSERT_TRUE(Open(Tours::kOffered));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return !LibraryTagFiles(home.Path()).empty() && ShownText(*mSession, "PRL Header") == LibraryCount(presets);
        },
        3 * kLibrarySettleMs))
        << "the library is made: " << ShownText(*mSession, "PRL Header");
    const std::string listed = ShownText(*mSession, "PRL Header");

    HeldDatabase held(presets / "db.db3");
    ASSERT_TRUE(held.IsHeld());
    const Corvane::Test::CapturedPixels before = mSession->Capture();
    mSession->Click(At("Toolbar_SaveAs_Button"));
    const juce::Rectangle<int> popup = Widget("PresetSavePopup").bounds;
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(before, mSession->Capture(), popup) < 0.9; }, kLibrarySettleMs))
        << "the save popup shows";
    const juce::Rectangle<int> nameEditor = Widget(kSaveNameEditor).bounds;
    ASSERT_TRUE(PumpUntil([&] { return LibraryWhitePixels(mSession->Capture(), nameEditor) >= 40; }, kLibrarySettleMs))
        << "the name editor takes the keys, its name selected";
    ASSERT_TRUE(mSession->Type("Held"));
    WaitForTheName("Held");
    mSession->Click(At("PresetSavePopup Save Buttons Ok"));

    // The save returns at once: the file is written and the message bar
    // says what waits for the other program.
    const std::string told =
        "The preset library is busy (another program holds it): Held will be saved when it is free.";
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "Message Manager").find(told) != std::string::npos; },
                          kLibrarySettleMs))
        << "the message bar shows: " << ShownText(*mSession, "Message Manager");
    EXPECT_EQ(LibraryFilesNamed(presets.string(), "Held").size(), 1u) << "the file is saved";
    EXPECT_EQ(ShownText(*mSession, "PRL Header"), listed) << "not listed while the library is held";

    held.Release();
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "PRL Header") == LibraryCount(presets); },
                          2 * kLibrarySettleMs))
        << "listed once the other program let go: " << ShownText(*mSession, "PRL Header") << " for "
        << LibraryCount(presets);
}

TEST_F(ProductLibrary, APlaylistMadeWhileAnotherProgramHoldsTheLibraryReturnsSaysSoAndIsMadeOnceLetGo)
{
    const Corvane::Test::TempFolder home;
    const ScopedVariable dataHome("XDG_DATA_HOME", home.Path().c_str());
    const fs::path presets = home / (std::string("Corvane/") + kLibraryModule + "/preset");
    ASSERT_TRUE(Open(Tours::kOffered));
    ASSERT_TRUE(PumpUntil(
        [&] {
            return !LibraryTagFiles(home.Path()).empty() && ShownText(*mSession, "PRL Header") == LibraryCount(presets);
        },
        3 * kLibrarySettleMs))
        << "the library is made: " << ShownText(*mSession, "PRL Header");
    const fs::path file = presets / kLibraryProductFolder / "Playlists" / "Playlist 1" / "Playlist 1.json";
    const auto rows = [&] {
        sqlite3* reader = nullptr;
        long long count = -1;
        if (sqlite3_open_v2((presets / "db.db3").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(reader, "SELECT count(*) FROM Playlists_V2 WHERE name = 'Playlist 1'", -1,
                                   &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(reader);
        return count;
    };
    ASSERT_EQ(rows(), 0);
    const Corvane::Test::CapturedPixels patch = mSession->Capture();
    ShowPage("Page Presets Button");
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(patch, mSession->Capture(), Widget("PRL Viewport").bounds) < 0.9; },
                          kLibrarySettleMs))
        << "the Presets page shows";

    HeldDatabase held(presets / "db.db3");
    ASSERT_TRUE(held.IsHeld());
    const Corvane::Test::CapturedPixels before = mSession->Capture();
    mSession->Click(At("New Playlist Button"));
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(before, mSession->Capture(), Widget("TextInputPopup").bounds) < 0.9; },
                          kLibrarySettleMs))
        << "the name popup shows";
    mSession->Click(At("TextInputPopup Buttons 1"));

    // Its Ok returns at once and the message bar says what waits; nothing
    // of the playlist is written meanwhile.
    const std::string told = "The preset library is busy (another program holds it): the playlist Playlist 1 will be "
                             "saved when it is free.";
    EXPECT_TRUE(PumpUntil([&] { return ShownText(*mSession, "Message Manager").find(told) != std::string::npos; },
                          kLibrarySettleMs))
        << "the message bar shows: " << ShownText(*mSession, "Message Manager");
    EXPECT_FALSE(fs::exists(file)) << "no file without its rows";

    held.Release();
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(file) && rows() == 1; }, 2 * kLibrarySettleMs))
        << "made, file and rows, once the other program let go";
}

} // namespace
} // namespace Corvane::Tools::Test
