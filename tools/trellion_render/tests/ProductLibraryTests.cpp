// The preset library of a home whose data folder cannot be written, through
// the built bundle in JUCE's VST3 hosting under a virtual X server: the
// browser lists every preset of the library, and the editor's message bar
// says once that saving is off and why; asked for, the session's log says it
// cannot be written. What the editor shows is read
// through its own words (IEditorTexts): a screen reads as pixels only.

#include "tools/trellion_render/tests/ComponentInterface.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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

constexpr int kLibrarySettleMs = 20000;
constexpr const char* kLibraryProductFolder = "Trellion 3";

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
} // namespace

TEST(ProductLibrary, AReadOnlyHomeListsEveryPresetAndTheEditorSaysOnceThatSavingIsOff)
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
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "PRL Header") == LibraryCount(presets); }, kLibrarySettleMs))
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
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "Message Manager") == notice; }, kLibrarySettleMs))
            << "the message bar shows: " << ShownText(session, "Message Manager");
        EXPECT_EQ(ShownText(session, "PRL Header"), listed) << "every preset of the library";

        // Asked for, the session's log cannot be written there either: said
        // where it was asked (the keyboard strip's bare edge takes the keys).
        const std::string noLog = "The session's log cannot be written in " + (folder / "logs/").string();
        session.Click(session.ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
        ASSERT_TRUE(Corvane::Test::XTestKeyboard().PressKey("l", "Alt_L"));
        EXPECT_TRUE(PumpUntil([&] { return ShownText(session, "Message Manager") == noLog; }, kLibrarySettleMs))
            << "the message bar shows: " << ShownText(session, "Message Manager");

        // Once: the editor opened again does not bring the notice back.
        session.CloseEditor();
        ASSERT_TRUE(session.OpenEditor());
        EXPECT_NE(ShownText(session, "Message Manager"), notice);
        EXPECT_EQ(ShownText(session, "PRL Header"), listed);
    }
}

} // namespace Corvane::Tools::Test
