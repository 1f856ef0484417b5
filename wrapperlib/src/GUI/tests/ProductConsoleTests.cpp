// The console over the product's editor: a command comes in on the
// console's socket, runs on the message thread and clicks what a user
// clicks, with the effect that click has. The Presets page is built from a
// copy that adds what the product places nowhere: a button bound to a
// two-value control and type rows that hold a title button.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"
#include "wrapperlib/src/GUI/tests/HostEditCounter.h"

#include "ipc/LocalSocketClient.h"
#include "ipc/tests/IpcTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;

// Sends text commands to a RemoteController over its local socket and checks both the reply and
// what the click changed in the product's editor. The runtime folder, JUCE, the rig and the
// console are built once for the suite, so editor state left by one test is still there for the
// next. Ask() sends from a second thread while the test's thread runs the message loop that
// carries out the command. Effects that arrive later are awaited with PumpUntil() before they are
// checked.
constexpr const char* kServerName = "product-console-test";
constexpr const char* kButton = "Console Steps Button";
constexpr const char* kButtonParam = "KeyFollower1_Steps";

/** The rig's linked GUI folder made real, with the Presets page's copy. */
void PlacePresetsPageCopy(const ProductGuiRig& rig)
{
    const fs::path linked = rig.ProductFolder() / "gui";
    // The target has to be read before the link is removed, as the link is what tells where the
    // bundle's folder is. Removing a symbolic link leaves its target untouched.
    const fs::path bundleGui = fs::read_symlink(linked);
    fs::remove(linked);
    fs::create_directories(linked);
    // Linking entry by entry keeps the other files those of the bundle while one page can be
    // replaced.
    for (const auto& entry : fs::directory_iterator(bundleGui))
        fs::create_symlink(entry.path(), linked / entry.path().filename());

    std::ifstream in(bundleGui / "page-presets.xml");
    std::stringstream read;
    read << in.rdbuf();
    std::string page = read.str();
    const std::string types = R"(<smartfilledcomponent title="List Types Filter")";
    const auto at = page.find(types);
    // A fatal assertion leaves only this function; the suite's set-up carries on from the call.
    ASSERT_NE(at, std::string::npos);
    // Inserted directly behind the title attribute, so the new attributes land in the same opening
    // tag.
    page.insert(at + types.size(),
                R"( display-title-out-of-element="1" is-title-button="1" title-bounds="0,0,120,20")");
    const std::string liked = R"(<button title="Liked Sounds Button")";
    // Searched after the first insertion, which may have moved the text; an offset taken earlier
    // could point to the wrong place.
    const auto before = page.find(liked);
    ASSERT_NE(before, std::string::npos);
    page.insert(before, std::string("<buttoncontrolled title=\"") + kButton + "\" param=\"" + kButtonParam +
                            "\" x=\"DP*(10)\" y=\"DP*(610)\" w=\"DP*(60)\" h=\"DP*(22)\"/>\n          ");
    // This entry is still a link to the bundle's page. Writing through it would change the bundle
    // itself, so the link goes first and a real file takes its place. The temporary stream closes
    // at the end of its statement, before the editor reads the page.
    fs::remove(linked / "page-presets.xml");
    std::ofstream(linked / "page-presets.xml") << page;
}

class ProductConsole : public ::testing::Test
{
protected:
    // The order matters: the runtime folder is set before the console opens its socket, JUCE runs
    // before the rig creates components, and the page copy is in place before Open() builds the
    // editor from it. Without an open editor no console is made.
    static void SetUpTestSuite()
    {
        sRuntime = std::make_unique<Corvane::Test::TempFolder>();
        sRuntimeVariable = std::make_unique<IPC::Test::ScopedEnvironment>("XDG_RUNTIME_DIR", sRuntime->Path());
        sLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sRig = std::make_unique<ProductGuiRig>(TRELLION_PLUGIN_BUNDLE);
        PlacePresetsPageCopy(*sRig);
        sOpen = sRig->Open();
        if (sOpen)
            sConsole = std::make_unique<RemoteController>(&sRig->Controller(), kServerName);
    }
    // Takes things down in reverse: the console holds a pointer to the rig's controller, the rig's
    // components need JUCE, and the variable is restored before its folder disappears.
    static void TearDownTestSuite()
    {
        sConsole.reset();
        sRig.reset();
        sLibrary.reset();
        sRuntimeVariable.reset();
        sRuntime.reset();
    }
    void SetUp() override { ASSERT_TRUE(sOpen) << "the product's editor was built over the page's copy"; }

    /** Asks the console from another thread while this (message) thread runs
        the command, as a developer's terminal does. */
    static std::string Ask(const std::string& line)
    {
        // Waiting for the reply on this thread would block the loop that the command needs in
        // order to run, so the client gets its own thread.
        auto answer = std::async(std::launch::async, [line] {
            IPC::LocalSocketClient client("test", kServerName, nullptr, 10000, false);
            std::string text;
            // Failures come back as text, so the caller's comparison shows them in place of the
            // expected reply.
            if (!client.Request(line, true).IsSuccess())
                return std::string("no connection");
            const IPC::IPCErrorCode result = client.WaitReply(text);
            return result.IsSuccess() ? text : std::string(IPC::IPCErrorCode::Name(result.code));
        });
        // Runs the loop in 2 ms slices and polls the future with a zero wait in between. The check
        // is not fatal because gtest's fatal assertions need a function returning void.
        EXPECT_TRUE(Corvane::Test::WaitUntil([&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }, std::chrono::seconds(30))) << "the console's answer to " << line;
        return answer.get();
    }

    template <typename Predicate>
    static bool PumpUntil(Predicate predicate)
    {
        // The predicate runs on the message thread between two slices of the loop, so it can read
        // editor state directly.
        return Corvane::Test::WaitUntil(
            [&] {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
                return predicate();
            },
            std::chrono::seconds(30));
    }

    static JuceCorvaneLib::DeclarativeUI::SmartComponent* Find(const std::string& name)
    {
        // Yields null both without a builder and for an unknown name; callers assert on the result
        // before they use it.
        auto* builder = sRig->Controller().GetEditorUIBuilder();
        return builder != nullptr ? builder->FindComponent(name) : nullptr;
    }

    static JuceCorvaneLib::PresetBrowserController& Browser()
    {
        // A browser controller must already exist. One of another type makes the reference cast
        // throw std::bad_cast.
        return dynamic_cast<JuceCorvaneLib::PresetBrowserController&>(
            *sRig->Controller().GetPresetManager()->FindPresetBrowserController());
    }

    static std::unique_ptr<Corvane::Test::TempFolder> sRuntime;
    static std::unique_ptr<IPC::Test::ScopedEnvironment> sRuntimeVariable;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sLibrary;
    static std::unique_ptr<ProductGuiRig> sRig;
    static std::unique_ptr<RemoteController> sConsole;
    static bool sOpen;
};

std::unique_ptr<Corvane::Test::TempFolder> ProductConsole::sRuntime;
std::unique_ptr<IPC::Test::ScopedEnvironment> ProductConsole::sRuntimeVariable;
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ProductConsole::sLibrary;
std::unique_ptr<ProductGuiRig> ProductConsole::sRig;
std::unique_ptr<RemoteController> ProductConsole::sConsole;
bool ProductConsole::sOpen = false;

TEST_F(ProductConsole, APlaylistClickMakesThatPlaylistCurrent)
{
    auto* playlists = dynamic_cast<JuceCorvaneLib::IPlaylistController*>(Browser().GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    for (std::string name : {"Live", "Studio"})
    {
        std::string error;
        ASSERT_TRUE(playlists->CreatePlaylist(name, error, false, {})) << error;
    }
    // The list is filled while the loop runs, hence the wait; the fatal size check then guards
    // GetPlaylist(1).
    playlists->RefreshPlaylists();
    EXPECT_TRUE(PumpUntil([&] { return playlists->playlists.size() == 2u; })) << "the refreshed playlists";
    ASSERT_EQ(playlists->playlists.size(), 2u);
    // Names are read back by index, so the test does not depend on how the list is sorted.
    const std::string first = playlists->GetPlaylist(0).name;
    const std::string second = playlists->GetPlaylist(1).name;

    // Row 1 goes first so that the click on row 0 has a real change to make.
    EXPECT_EQ(Ask("click playlist 1"), "Selected playlist 1");
    EXPECT_EQ(playlists->currentPlaylist, second);
    EXPECT_EQ(Ask("click playlist 0"), "Selected playlist 0");
    EXPECT_EQ(playlists->currentPlaylist, first) << "the menu's first row";
    // The range in the reply is fixed at 0-9 and does not reflect the two playlists that exist.
    EXPECT_EQ(Ask("click playlist 12"), "Error, should be a number between 0-9");
}

TEST_F(ProductConsole, ATypeClickFiltersTheListAndATitleButtonIsTheItemsFirstChild)
{
    auto* types = dynamic_cast<JuceCorvaneLib::SmartFilledComponent*>(Find("List Types Filter"));
    ASSERT_NE(types, nullptr);
    // The factory presets go into a fresh database on a worker; the list
    // shows them once that is done, as a first start's user sees it.
    ASSERT_TRUE(PumpUntil([&] { return types->GetItems().size() >= 2 && !Browser().Model().results.empty(); }))
        << "the factory presets have types: " << types->GetItems().size() << " types, "
        << Browser().Model().results.size() << " presets listed";
    // A reference to the live model, so the waits below see the list change, while the count is a
    // copy taken before the filter.
    const std::vector<JuceCorvaneLib::PresetListEntry>& results = Browser().Model().results;
    const std::size_t all = results.size();
    const std::string item = types->GetItems()[0]->getName().toStdString();
    const std::string type = types->GetItems()[0]->GetText();

    EXPECT_EQ(Ask("click smartfilled \"List Types Filter\" 0"), "MouseClick " + item);
    // An emptied list is also shorter than before, so it is ruled out and cannot pass for the
    // filtered one.
    EXPECT_TRUE(PumpUntil([&] { return !results.empty() && results.size() < all; })) << "the list filtered by the type";
    ASSERT_FALSE(results.empty());
    EXPECT_LT(results.size(), all);
    for (const JuceCorvaneLib::PresetListEntry& entry : results)
        EXPECT_EQ(entry.id.GetType(), type) << entry.id.name;

    // The same item's title button: a second click of that type lifts the filter.
    JuceCorvaneLib::DeclarativeUI::SmartComponent* title = types->GetItem(0)->GetNamedChildAt(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Ask("click smartfilledchild \"List Types Filter\" 0"), "MouseClick " + title->getName().toStdString());
    EXPECT_TRUE(PumpUntil([&] { return results.size() == all; })) << "the filter lifted";
    EXPECT_EQ(results.size(), all) << "the title button toggled the type off";
    EXPECT_EQ(Ask("click smartfilledchild \"List Types Filter\" 99"), "Error: Component not found");
}

TEST_F(ProductConsole, ATextBoxTakesTheTextAndAControlButtonTogglesItsParameterWithOneHostEditEach)
{
    auto* artist = dynamic_cast<JuceCorvaneLib::TextBox*>(Find("Preset Artist Editor"));
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(Ask("click textbox \"Preset Artist Editor\" Nobody"), "Preset Artist Editor");
    EXPECT_EQ(artist->GetText(), "Nobody");
    EXPECT_EQ(Ask("click textbox Nowhere x"), "Error: Component Nowhere doesn't exists");

    const auto id = sRig->ParamId(kButtonParam);
    ASSERT_TRUE(id);
    // The two clicks are traced as 0 to 1 and back to 0, so the start value has to be 0.
    ASSERT_EQ(sRig->GetNormalised(kButtonParam), 0.0f);
    HostEditCounter host;
    sRig->Controller().setComponentHandler(&host);
    // A host that runs blocks: edits are told to it then.
    Steinberg::Vst::ProcessData block;
    ASSERT_EQ(sRig->Controller().process(block), Steinberg::kResultOk);
    EXPECT_EQ(Ask(std::string("click \"") + kButton + "\""), std::string("MouseClick ") + kButton);
    EXPECT_EQ(sRig->GetNormalised(kButtonParam), 1.0f);
    // Counts add up over the test: 1 after the first click and 2 after the second, so each toggle
    // is told to the host once.
    EXPECT_EQ(host.edits[*id], 1);
    EXPECT_EQ(Ask(std::string("click \"") + kButton + "\""), std::string("MouseClick ") + kButton);
    EXPECT_EQ(sRig->GetNormalised(kButtonParam), 0.0f);
    EXPECT_EQ(host.edits[*id], 2);
    // The counter lives on this stack and ignores reference counts, while the controller lives on
    // with the suite, so the pointer is withdrawn before the counter is gone.
    sRig->Controller().setComponentHandler(nullptr);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
