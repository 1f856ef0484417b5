// Playlists through the built bundle in JUCE's VST3 hosting under a virtual
// X server, used with the pointer and the keyboard as a user keeps one: "+ NEW"
// makes it, presets dragged from the list onto its row join it, a click on
// the row shows it in place of the list, its rows are reordered by dragging,
// copied, pasted and deleted, a click loads a preset and "ALL SOUNDS" gives
// the list back; the Perform page plays it on stage, and says so when there
// is none. What it holds is read from its file in the temporary home, what
// a menu offers through the editor's own words (IEditorTexts).

#include "tools/trellion_render/tests/ComponentInterface.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"
#include "wrapperlib/src/VST3/IEditorStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IEditorTexts)
} // namespace Corvane::WrapperLib

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 20000;
constexpr int kPresetsPage = 3;
constexpr int kPerformPage = 5;
/** The heights of a list row and of a playlist editor row at 100 %. */
constexpr int kListRow = 24;
constexpr int kEditorRow = 24;
/** The height of a stage button at 100 %. */
constexpr int kStageButton = 40;

/** One entry of a playlist file, in song and position order. */
struct Entry
{
    std::string name;
    std::string uuid;
    std::string path;
};

/** The entries of the named playlist's file, wherever the instance keeps
    its user data in the temporary home; none when there is no such file. */
std::vector<Entry> PlaylistEntries(const std::string& playlist, bool* found = nullptr)
{
    if (found != nullptr)
        *found = false;
    std::vector<Entry> entries;
    for (const char* variable : {"XDG_DATA_HOME", "HOME"})
    {
        const char* root = std::getenv(variable);
        std::error_code error;
        if (root == nullptr || !fs::is_directory(root, error))
            continue;
        for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error))
        {
            const fs::path& path = it->path();
            if (path.filename() != playlist + ".json" || path.parent_path().parent_path().filename() != "Playlists")
                continue;
            const juce::var file = juce::JSON::parse(juce::File(path.string()));
            if (found != nullptr)
                *found = file.isObject();
            const juce::Array<juce::var>* songs = file["songs"].getArray();
            if (songs == nullptr)
                return entries;
            std::vector<juce::var> ordered(songs->begin(), songs->end());
            const auto byIdx = [](const juce::var& a, const juce::var& b) {
                return static_cast<int>(a["idx"]) < static_cast<int>(b["idx"]);
            };
            std::sort(ordered.begin(), ordered.end(), byIdx);
            for (const juce::var& song : ordered)
                if (const juce::Array<juce::var>* presets = song["presets"].getArray())
                {
                    std::vector<juce::var> rows(presets->begin(), presets->end());
                    std::sort(rows.begin(), rows.end(), byIdx);
                    for (const juce::var& row : rows)
                        entries.push_back({row["name"].toString().toStdString(), row["uuid"].toString().toStdString(),
                                           row["path"].toString().toStdString()});
                }
            return entries;
        }
    }
    return entries;
}

/** The items of the popup menu the session's open editor shows, one a line. */
std::string ShownMenu(EditorSession& session)
{
    auto* texts = FindComponentInterface<Corvane::WrapperLib::IEditorTexts>(session.Plugin());
    if (texts == nullptr)
        return "<no IEditorTexts>";
    char text[1024] = {};
    texts->GetShownText(Corvane::WrapperLib::IEditorTexts::kShownMenu, text, static_cast<std::int32_t>(sizeof text));
    texts->release();
    return text;
}

std::vector<std::string> Names(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

class ProductPlaylists : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sPresets = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPresetsPage, {}, true));
        sPerform = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPerformPage, {}, true));
    }
    static void TearDownTestSuite()
    {
        sPresets.reset();
        sPerform.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sPresets->ok && sPerform->ok)
            << "the probe built the bundle's editor: " << sPresets->errors << sPerform->errors;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    static const ProbedWidget& W(const std::string& name)
    {
        const ProbedWidget* widget = sPresets->Find(name);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    juce::Point<int> At(const std::string& name) const { return mSession->ScreenCentre(W(name)); }
    juce::Point<int> OnScreen(juce::Point<int> inEditor) const
    {
        return mSession->ScreenBounds().getPosition() + inEditor;
    }
    /** The middle of a row of the preset list. */
    juce::Point<int> ListRow(int row) const
    {
        const juce::Rectangle<int> list = W("PRL Body").bounds;
        return OnScreen({list.getX() + list.getWidth() / 3, list.getY() + kListRow * row + kListRow / 2});
    }
    /** A point of a row of the playlist editor, `down` pixels below its top. */
    juce::Point<int> EditorRow(int row, int down = kEditorRow / 2) const
    {
        const juce::Rectangle<int> editor = W("Playlist Editor").bounds;
        return OnScreen({editor.getX() + editor.getWidth() / 3, editor.getY() + kEditorRow * row + down});
    }
    /** The first row of the playlists menu. */
    juce::Point<int> PlaylistRow() const
    {
        const juce::Rectangle<int> menu = W("Playlist Titles").bounds;
        return OnScreen({menu.getCentreX(), menu.getY() + menu.getHeight() / 2});
    }
    bool Looks(const Corvane::Test::CapturedPixels& before, const std::string& widget, double share) const
    {
        return AreaAlike(mSession->Capture(), before, W(widget).bounds) >= share;
    }
    /** The editor's picture once a widget's area holds still. */
    Corvane::Test::CapturedPixels StillCapture(const std::string& widget) const
    {
        bool held = false;
        Corvane::Test::CapturedPixels last = Tools::Test::StillCapture(*mSession, W(widget).bounds, held, kSettleMs);
        EXPECT_TRUE(held) << widget << " holds still";
        return last;
    }
    bool EntriesBecome(const std::string& playlist, const std::function<bool(const std::vector<Entry>&)>& holds) const
    {
        return PumpUntil([&] { return holds(PlaylistEntries(playlist)); }, kSettleMs);
    }

    static const ProbedWidget& Stage(const std::string& name)
    {
        const ProbedWidget* widget = sPerform->Find(name);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    static std::unique_ptr<ProbedLayout> sPresets;
    static std::unique_ptr<ProbedLayout> sPerform;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductPlaylists::sPresets;
std::unique_ptr<ProbedLayout> ProductPlaylists::sPerform;

TEST_F(ProductPlaylists, APlaylistMadeFromTheListShowsInPlaceOfItKeepsItsOrderAndGivesTheListBack)
{
    EditorSession& session = *mSession;
    Corvane::Test::XTestKeyboard keys;
    ASSERT_TRUE(session.OpenEditor(0));
    // The Patch page drawn, its cables still where the list will be.
    ASSERT_TRUE(PumpUntil([&] { return session.FramesDrawn() > 0; }, kSettleMs)) << "the editor draws";
    const auto patch = StillCapture("PRL Viewport");
    session.Click(At("Page Presets Button"));
    ASSERT_TRUE(PumpUntil([&] { return !Looks(patch, "PRL Viewport", 0.9); }, kSettleMs)) << "the Presets page shows";
    // The list is filled and drawn whole before it stands for the page.
    const auto list = StillCapture("PRL Viewport");

    // "+ NEW" proposes "Playlist 1"; its Ok makes the playlist with a first song.
    session.Click(At("New Playlist Button"));
    ASSERT_TRUE(PumpUntil([&] { return !Looks(list, "TextInputPopup", 0.9); }, kSettleMs)) << "the name popup shows";
    session.Click(At("TextInputPopup Buttons 1"));
    bool made = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            PlaylistEntries("Playlist 1", &made);
            return made;
        },
        kSettleMs))
        << "the playlist's file is written";
    EXPECT_TRUE(PlaylistEntries("Playlist 1").empty());
    ASSERT_TRUE(PumpUntil([&] { return Looks(list, "TextInputPopup", 0.95); }, kSettleMs)) << "the popup closes";

    // Two presets of the list dragged onto its row join it. A drag that
    // rests on the row opens the playlist: the list is then brought back.
    for (const int row : {1, 2})
    {
        session.Drag(ListRow(row), PlaylistRow());
        ASSERT_TRUE(EntriesBecome("Playlist 1", [&](const auto& entries) { return entries.size() == std::size_t(row); }))
            << "row " << row << " joins the playlist";
        if (!Looks(list, "PRL Header", 0.95))
            session.Click(At("Playlist All Sounds Button"));
    }
    const std::vector<std::string> dropped = Names(PlaylistEntries("Playlist 1"));
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_NE(dropped[0], dropped[1]);

    // A click on the row shows its song and presets in place of the list.
    session.Click(PlaylistRow());
    ASSERT_TRUE(PumpUntil([&] { return !Looks(list, "PRL Viewport", 0.8); }, kSettleMs))
        << "the playlist editor shows in place of the list";

    // The second preset dragged above the first: the file has the new order.
    session.Drag(EditorRow(2), EditorRow(1, 3));
    ASSERT_TRUE(EntriesBecome("Playlist 1", [&](const auto& entries) {
        return Names(entries) == std::vector<std::string>{dropped[1], dropped[0]};
    })) << "the rows are reordered";

    // A click on a preset row loads it; Ctrl+C, Ctrl+V put a copy behind it,
    // its file in a folder of its own.
    const auto beforeLoad = session.Capture();
    session.Click(EditorRow(1));
    EXPECT_TRUE(PumpUntil([&] { return !Looks(beforeLoad, "Toolbar_Preset_Preset", 0.99); }, kSettleMs))
        << "the top bar names the loaded preset";
    ASSERT_TRUE(keys.PressKey("c", "Control_L"));
    ASSERT_TRUE(keys.PressKey("v", "Control_L"));
    ASSERT_TRUE(EntriesBecome("Playlist 1", [&](const auto& entries) { return entries.size() == 3; }))
        << "the pasted copy joins the playlist";
    const std::vector<Entry> pasted = PlaylistEntries("Playlist 1");
    EXPECT_EQ(Names(pasted), (std::vector<std::string>{dropped[1], dropped[1], dropped[0]}));
    EXPECT_EQ((std::set<std::string>{pasted[0].uuid, pasted[1].uuid, pasted[2].uuid}).size(), 3u);
    EXPECT_NE(fs::path(pasted[0].path).parent_path(), fs::path(pasted[1].path).parent_path());

    // Delete asks first; its Ok takes the selected copy away.
    session.Click(EditorRow(2));
    const auto beforeDelete = session.Capture();
    ASSERT_TRUE(keys.PressKey("Delete"));
    ASSERT_TRUE(PumpUntil([&] { return !Looks(beforeDelete, "MessagePopup", 0.9); }, kSettleMs))
        << "the confirmation shows";
    EXPECT_EQ(PlaylistEntries("Playlist 1").size(), 3u) << "nothing goes before Ok";
    ClickPopupButton(session, W("MessagePopup").bounds, W("MessagePopup Buttons 1").bounds);
    EXPECT_TRUE(EntriesBecome("Playlist 1", [&](const auto& entries) {
        return Names(entries) == std::vector<std::string>{dropped[1], dropped[0]};
    })) << "the copy is deleted";

    // "ALL SOUNDS" gives the list back.
    session.Click(At("Playlist All Sounds Button"));
    EXPECT_TRUE(PumpUntil([&] { return Looks(list, "PRL Viewport", 0.85); }, kSettleMs)) << "the list shows again";

    // On stage the open playlist's song shows with its presets: a click on
    // one loads it; from the song's button, Down loads the next.
    session.Click(At("Page Perform Button"));
    ASSERT_TRUE(PumpUntil([&] { return !Looks(list, "PRL Viewport", 0.9); }, kSettleMs)) << "the Perform page shows";
    const juce::Rectangle<int> songs = Stage("Live Playlist Panel").bounds;
    const juce::Rectangle<int> presets = Stage("Live Playlist Component").bounds;
    const auto stageButton = [&](juce::Rectangle<int> column, int index) {
        return OnScreen({column.getCentreX(), column.getY() + kStageButton * index + kStageButton / 2});
    };
    const auto onStage = session.Capture();
    session.Click(stageButton(presets, 1));
    ASSERT_TRUE(PumpUntil([&] { return !Looks(onStage, "Toolbar_Preset_Preset", 0.99); }, kSettleMs))
        << "the second preset loads";
    const auto second = session.Capture();
    session.Click(stageButton(songs, 0));
    ASSERT_TRUE(keys.PressKey("Up"));
    EXPECT_TRUE(PumpUntil([&] { return !Looks(second, "Toolbar_Preset_Preset", 0.99); }, kSettleMs))
        << "Up loads the song's first preset";
    ASSERT_TRUE(keys.PressKey("Down"));
    EXPECT_TRUE(PumpUntil([&] { return Looks(second, "Toolbar_Preset_Preset", 0.99); }, kSettleMs))
        << "Down loads the second again";
}

TEST_F(ProductPlaylists, WithoutAPlaylistTheStagesPlaylistsMenuSaysSoOnALineThatCannotBeChosen)
{
    EditorSession& session = *mSession;
    ASSERT_TRUE(session.OpenEditor(0));
    ASSERT_TRUE(PumpUntil([&] { return session.FramesDrawn() > 0; }, kSettleMs)) << "the editor draws";
    const juce::Rectangle<int> menuButton = Stage("Stage Choose Playlist Menu Button").bounds;
    const auto before = session.Capture();
    session.Click(At("Page Perform Button"));
    ASSERT_TRUE(PumpUntil([&] { return AreaAlike(session.Capture(), before, menuButton) < 0.9; }, kSettleMs))
        << "the Perform page shows";
    session.Click(OnScreen(menuButton.getCentre()));
    EXPECT_TRUE(PumpUntil([&] { return ShownMenu(session) == "No playlist (off)"; }, kSettleMs))
        << "the menu offers: \"" << ShownMenu(session) << "\"";
}

} // namespace
} // namespace Corvane::Tools::Test
