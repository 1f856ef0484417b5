// The mini file browser built by the UI builder over temporary folders: its
// listings and menu, stepping, Save As with the shared popups, Delete, Open
// through the dialog seam, the declaration errors, and the parameter-bound
// form over recording data parameters.
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowserControlled.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/UnprivilegedScope.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Builds a browser named "W" together with the popup panel it asks its questions in, then drives
// it the way a user would: a press fills the recorded menu, an answer runs the chosen item, and
// the signal log shows what was announced and in which order. Signals stay in the log until Take
// is called, so a test takes them before the step it wants to judge.
class MiniFileBrowserTest : public UtilityBuildTest
{
protected:
    void TearDown() override
    {
        // The chooser is set through a static function and so outlives the test object. An empty
        // one is put back, or the next test would still get the lambda of this one.
        FileNavigator::SetChooser({});
        UtilityBuildTest::TearDown();
    }
    static std::string Popups()
    {
        // The name becomes the title, which is what TextInput and Messages look the popups up by.
        const auto popup = [](const std::string& tag, const std::string& name, const std::string& children) {
            return "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" + children + "</" +
                   tag + ">";
        };
        return "<smartcomponent title=\"P\" x=\"0\" y=\"100\" w=\"400\" h=\"300\">" +
               popup("message-popup", "MessagePopup", PopupParts("MessagePopup")) +
               popup("text-input-popup", "TextInputPopup",
                     PopupParts("TextInputPopup", "12", 200,
                                "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"140\" w=\"300\" "
                                "h=\"20\" editable=\"1\"/>")) +
               "</smartcomponent>";
    }
    /** The browser "W" over the sub-nodes, with the shared popups. */
    MiniFileBrowser* Build(const std::string& attributes, const std::string& children)
    {
        // The attributes land inside the opening tag and the children become sub-nodes, so either
        // may be empty. The popups follow as a sibling element, not as children of the browser.
        const std::string element = R"(<mini_file_browser title="W" x="0" y="0" w="200" h="30" )" + attributes +
                                    ">" + children + "</mini_file_browser>";
        // Listening starts only after the build, so nothing announced while building is in the
        // log. A null result is passed on without touching it, which lets the caller's ASSERT_NE
        // report it.
        auto* browser = BuildOne<MiniFileBrowser>(element + Popups());
        if (browser != nullptr)
            for (const char* signal : {"FilePathChanged", "FileNameWithExtensionChanged", "FileNameChanged",
                                       "SaveFile"})
                signals.Listen(*browser, signal);
        return browser;
    }
    std::string Failure(const std::string& attributes, const std::string& children)
    {
        // The same markup as in Build, but the build is expected to fail and its error text is the
        // result.
        return BuildFailure(R"(<mini_file_browser title="W" x="0" y="0" w="200" h="30" )" + attributes + ">" +
                            children + "</mini_file_browser>" + Popups());
    }
    // Hands back the path that Write returns, which tests compare with the browser's current file.
    // The content is the same for every file because only names and places matter here.
    std::string File(const std::string& relative) { return Write(relative, "data"); }
    /** The texts of the menu a press opens. */
    std::vector<std::string> Menu(MiniFileBrowser& browser)
    {
        // Each call presses again, so the texts show the browser's present state. The recorded
        // items remain afterwards, which lets a test answer one of them by its index right after
        // calling this.
        browser.mouseDown(MouseAt(browser));
        std::vector<std::string> texts;
        for (const MenuEntry& item : menus.Items())
            texts.push_back(item.text);
        return texts;
    }
    /** Presses the browser and chooses the item of that text. */
    void Choose(MiniFileBrowser& browser, const std::string& text)
    {
        browser.mouseDown(MouseAt(browser));
        for (const MenuEntry& item : menus.Items())
            if (item.text == text)
            {
                // Items are matched by text but answered by id. Returning here means that the
                // first of two equal texts would win, and that the loop does not go on over the
                // items once the answer has run.
                menus.Answer(item.id);
                return;
            }
        // Reached when no item has that text. The failure is not fatal, so the test goes on with
        // the selection unchanged.
        ADD_FAILURE() << "no item " << text;
    }
    // Looked up by title on each call. The result is null when no such component was built or it
    // is of another type, so tests check it before use.
    TextInputPopup* TextInput() const { return dynamic_cast<TextInputPopup*>(recording->FindComponent("TextInputPopup")); }
    MessagePopup* Messages() const { return dynamic_cast<MessagePopup*>(recording->FindComponent("MessagePopup")); }
    static void Press(IMessagePopup& popup, int slot)
    {
        // The click goes through the popup's own handler with the button of that slot. Slot 0 is
        // the confirming button in these tests. A failed ASSERT_NE leaves only this helper, and
        // the test itself continues.
        DeclarativeUI::SmartComponent* button = popup.GetButtonSlot(slot).button;
        ASSERT_NE(button, nullptr);
        popup.GetComponent().onSmartComponentClicked(button, DeclarativeUI::Test::EventOn(*button));
    }
    /** Types the name into the Save As popup and confirms it. */
    void ConfirmSaveAs(const std::string& name)
    {
        // The popup must already have been opened through the Save As item, since this only fills
        // in the text and presses the button. Whether the name was accepted shows in the popup's
        // visibility afterwards.
        TextInputPopup* popup = TextInput();
        ASSERT_NE(popup, nullptr);
        popup->SetText(name);
        Press(*popup, 0);
    }
    // Only joins the paths. Nothing is created or checked, so it also serves for folders that are
    // meant to be missing.
    std::string Folder(const std::string& relative) const { return mFolder / relative; }

    SignalLog signals;
};

TEST_F(MiniFileBrowserTest, ListsDefaultFirstAndStepsThroughTheFilesInPathOrder)
{
    // Each name tests one rule: ".txt" has nothing before its extension and "c.wav" has another
    // extension, so neither may appear in the menu. The mixed case of the others makes byte order
    // differ from menu order.
    for (const char* name : {"files/b.txt", "files/Default.txt", "files/A.txt", "files/.txt", "files/c.wav"})
        File(name);
    // A folder whose name ends in the right extension must not be listed as a file.
    fs::create_directories(Folder("files/sub.txt"));
    MiniFileBrowser* browser = Build(R"(extension=".txt")", R"(<folder path="files"/>)");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"Default", "A", "b"}));

    // Index 1 is "A", as the menu is Default, A, b.
    menus.Answer(menus.Items()[1].id);
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/A.txt"));
    // One choice gives three signals in a fixed order: the full path, the name with extension,
    // then the bare name.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"FilePathChanged:" + Folder("files/A.txt"),
                                                         "FileNameWithExtensionChanged:A.txt",
                                                         "FileNameChanged:A"}));

    // The known files are in byte order of their paths: A, Default, b.
    browser->SetFile("next");
    // Stepping does not follow the menu: 'D' sorts before 'b' in bytes, so the file after A.txt is
    // Default.txt.
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/Default.txt"));
    // The first step back goes from Default.txt to A.txt. The second is taken at the first file
    // and wraps round to the last, b.txt.
    browser->SetFile("prev");
    browser->SetFile("prev");
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/b.txt"));
}

/** Answers only its two folders. */
class FolderSamplesManager : public ISamplesManager
{
public:
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::uint32_t, bool) override { return 0; }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return factory; }
    std::string GetSamplesFolder() const override { return samples; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    // This and the next method return references, so the lists are members that live as long as
    // the manager does.
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return ids; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }
    std::string factory;
    std::string samples;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> extensions;
};

TEST_F(MiniFileBrowserTest, SamplePathFoldersAreUnderTheSamplesRootTheGuiStoresPathsAgainst)
{
    FolderSamplesManager manager;
    // The factory folder exists but has no "kit" in it. Resolving the path there would find a
    // missing folder, which fails the build.
    fs::create_directories(Folder("factory"));
    manager.factory = Folder("factory");
    manager.samples = Folder("samples");
    // Has to be set before Build so that the builder can hand the manager on. It is cleared right
    // after, because the manager is a local of this test and is destroyed before the fixture.
    samplesManager = &manager;
    File("samples/kit/a.txt");
    MiniFileBrowser* browser = Build(R"(extension=".txt")", R"(<folder path="kit" is-sample-path="1"/>)");
    samplesManager = nullptr;
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"a"}));
}

TEST_F(MiniFileBrowserTest, ExtensionsMatchWithoutCaseAndABareWordMatchesFilesWithoutExtension)
{
    for (const char* name : {"files/take", "files/a.aif", "files/b.AIF", "files/c.wav"})
        File(name);
    MiniFileBrowser* browser = Build(R"(extension="WAV;.Aif")", R"(<folder path="files"/>)");
    ASSERT_NE(browser, nullptr);
    // An entry without a dot becomes the empty extension, so "WAV" stands for files with no
    // extension and does not match c.wav. An entry with a dot is kept in lower case, ".Aif"
    // becoming ".aif".
    EXPECT_EQ(browser->GetExtensions(), (std::vector<std::string>{"", ".aif"}));
    // "take" comes in through the empty extension, while a.aif and b.AIF both match ".aif".
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"a", "b", "take"}));
}

TEST_F(MiniFileBrowserTest, ABackslashIsAnOrdinaryNameCharacter)
{
    // The name holds a single backslash, which POSIX file systems allow. Treating it as a
    // separator would cut the menu text down to "b".
    File("files/a\\b.txt");
    MiniFileBrowser* browser = Build(R"(extension=".txt")", R"(<folder path="files"/>)");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"a\\b"}));
}

TEST_F(MiniFileBrowserTest, SaveAndDeleteAreOfferedOnlyForAFileTheyMayWrite)
{
    File("files/A.txt");
    const std::string outside = File("elsewhere/O.txt");
    MiniFileBrowser* browser =
        Build(R"(extension=".txt")", R"(<folder path="files"/><separator/><save/><delete/><open text="Open"/>)");
    ASSERT_NE(browser, nullptr);
    // With no file selected, Save and Delete are left out although both are declared. The
    // separator adds no text to the list.
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"A", "Open"}));

    // A path from another widget is shown and announced but never written.
    browser->SetFilePath(outside);
    EXPECT_EQ(browser->GetCurrentFile(), outside);
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"A", "Open"}));
    browser->SaveCurrentFile();
    // The three signals come from SetFilePath. A fourth would be SaveFile, so the count shows that
    // SaveCurrentFile did nothing.
    EXPECT_EQ(signals.Take().size(), 3u);

    // The same file chosen by the user through the dialog may be saved.
    FileNavigator::SetChooser([outside](const FileNavigator::Request& request, FileNavigator::Answer answer) {
        EXPECT_EQ(request.title, "Find a file");
        // The extension ".txt" reaches the dialog as the pattern "*.txt".
        EXPECT_EQ(request.patterns, "*.txt");
        // Answered within the call, so the file is already applied when Choose returns. The path
        // is captured by value because the chooser stays installed until TearDown, when the test's
        // locals are gone.
        answer({juce::File(outside)});
    });
    Choose(*browser, "Open");
    EXPECT_EQ(browser->GetCurrentFile(), outside);
    // Choosing a file in the dialog allows saving it, but Delete is still not offered because the
    // file lies outside the declared folders.
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"A", "Save", "Open"}));
    // Drops the signals of opening the file, so that the next check sees only what Save announces.
    signals.Take();
    // Index 1 is "Save" in the list A, Save, Open.
    menus.Answer(menus.Items()[1].id);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SaveFile:" + outside}));

    Choose(*browser, "A");
    // A file from a declared writable folder gets both items.
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"A", "Save", "Delete", "Open"}));
}

TEST_F(MiniFileBrowserTest, DeleteRemovesTheFileAfterConfirmationAndEmptiesTheSelection)
{
    const std::string file = File("files/A.txt");
    MiniFileBrowser* browser =
        Build(R"(extension=".txt" empty-selection-text="none")", R"(<folder path="files"/><delete/>)");
    ASSERT_NE(browser, nullptr);
    Choose(*browser, "A");
    Choose(*browser, "Delete");
    ASSERT_NE(Messages(), nullptr);
    EXPECT_EQ(Messages()->GetTitleText(), "Delete");
    // The choice of "A" left its signals in the log. They are dropped so that only those of the
    // deletion remain.
    signals.Take();
    Press(*Messages(), 0);
    EXPECT_FALSE(fs::exists(file));
    // The empty selection text "none" is not reported as a file: the path is empty, and the three
    // signals carry empty values as well.
    EXPECT_EQ(browser->GetCurrentFile(), "");
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"FilePathChanged:", "FileNameWithExtensionChanged:",
                                                         "FileNameChanged:"}));
}

TEST_F(MiniFileBrowserTest, SaveAsRefusesBadNamesAndAsksBeforeReplacingAFile)
{
    File("files/x.txt");
    MiniFileBrowser* browser =
        Build(R"(extension=".txt")", R"(<folder path="ro" is-read-only="1" create-if-doesnt-exist="1"/>)"
                                     R"(<folder path="files"/><save_as/>)");
    ASSERT_NE(browser, nullptr);
    Choose(*browser, "Save as...");
    ASSERT_NE(TextInput(), nullptr);
    EXPECT_TRUE(TextInput()->isVisible());
    EXPECT_EQ(TextInput()->GetTitleText(), "Save As");
    // A reserved Windows device name, a name ending in a dot and an empty name. Each must leave
    // the popup open for another try, and none may announce anything.
    for (const char* bad : {"CON", "x.", ""})
    {
        ConfirmSaveAs(bad);
        EXPECT_TRUE(TextInput()->isVisible()) << bad;
    }
    // The text box cannot take a separator; the check refuses it as well.
    EXPECT_FALSE(browser->ValidateSaveAsName("a/b", ".txt", Folder("files")));
    EXPECT_TRUE(signals.Take().empty());

    // The file x.txt exists, so the name popup closes and the message popup asks first. Nothing is
    // announced until its button in slot 0 is pressed.
    ConfirmSaveAs("x");
    EXPECT_FALSE(TextInput()->isVisible());
    ASSERT_TRUE(Messages()->isVisible());
    EXPECT_TRUE(signals.Take().empty());
    Press(*Messages(), 0);
    const std::string path = Folder("files/x.txt");
    // SaveFile comes before the signals of the new selection, so a listener hears of the save
    // before the path changes.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SaveFile:" + path, "FilePathChanged:" + path,
                                                         "FileNameWithExtensionChanged:x.txt", "FileNameChanged:x"}));

    // A new name is announced at once, in the last writable folder.
    Choose(*browser, "Save as...");
    ConfirmSaveAs("y");
    EXPECT_EQ(signals.Take().front(), "SaveFile:" + Folder("files/y.txt"));
}

TEST_F(MiniFileBrowserTest, SetFileTakesANameInTheFoldersAndNeverLeavesThem)
{
    File("files/A.txt");
    // This file really exists one level above the browser's folder, so "../x.txt" is refused for
    // leaving the folder and not for being missing.
    File("x.txt");
    MiniFileBrowser* browser = Build(R"(extension=".txt")", R"(<folder path="files"/>)");
    ASSERT_NE(browser, nullptr);
    for (const char* name : {"../x.txt", "..", "sub/A.txt", "missing.txt"})
        browser->SetFile(name);
    EXPECT_EQ(browser->GetCurrentFile(), "");
    // A plain name with its extension is looked up in the declared folders and becomes a full
    // path.
    browser->SetFile("A.txt");
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/A.txt"));
}

TEST_F(MiniFileBrowserTest, DeclarationErrorsFailTheBuild)
{
    File("plain");
    const std::string missing = Folder("nowhere");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with this
    // text". Anything else gives npos.
    EXPECT_EQ(Failure("", R"(<folder path="nowhere"/>)").rfind("MiniFileBrowser : folder path " + missing +
                                                                  " doesn't exist. Add create-if-doesnt-exist=\"1\" "
                                                                  "to this node to force creating the folder at "
                                                                  "runtime.",
                                                              0),
              0u);
    EXPECT_EQ(Failure("", R"(<folder path="plain"/>)")
                  .rfind("MiniFileBrowser : folder path " + Folder("plain") + " is not a directory.", 0),
              0u);
    // The folder must exist here, or the build would already stop at the missing folder and never
    // reach the rule for read-only ones.
    fs::create_directories(Folder("files"));
    EXPECT_EQ(Failure(R"(extension=".txt")", R"(<folder path="files" is-read-only="1"/><save_as/>)")
                  .rfind("[MiniFileBrowser] You're adding a SaveAs option but all folders are read only.", 0),
              0u);
    EXPECT_EQ(Failure("", "<foo/>").rfind("MiniFileBrowser : invalid sub-node foo", 0), 0u);
    // The browser has its extension attribute, but with two values, and Save As then needs to be
    // told which one to use. The text is searched for anywhere in the error, as its beginning is
    // not part of the check.
    EXPECT_NE(Failure(R"(extension=".txt;.wav")", R"(<folder path="files"/><save_as/>)")
                  .find("Attribute (extension) required not defined"),
              std::string::npos);
}

TEST_F(MiniFileBrowserTest, AFolderCreatedOnDemandOrGoneAfterLoadingIsHandledAtThePress)
{
    Corvane::Test::CapturingLogSink log;
    File("files/A.txt");
    File("locked/B.txt");
    MiniFileBrowser* browser = Build(R"(extension=".txt")", R"(<folder path="later" create-if-doesnt-exist="1"/>)"
                                                            R"(<folder path="files"/><folder path="locked"/>)");
    ASSERT_NE(browser, nullptr);
    // The folder "later" is still empty and adds nothing. The files of the other two are listed in
    // one menu.
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(fs::is_directory(Folder("later")));

    // The folder was valid when the browser was built. Its files must drop out at the next press,
    // with a log entry, while the remaining folder is still listed.
    fs::remove_all(Folder("files"));
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(log.Contains("[MiniFileBroswer] Trying to read in an invalid path " + Folder("files")));

    fs::permissions(Folder("locked"), fs::perms::none);
    {
        // Root can read a folder whatever its mode bits say, so the reads run in this scope for
        // the missing permission to take effect.
        Corvane::Test::UnprivilegedScope unprivileged;
        // Emptied so that the count below covers only the two calls that follow.
        log.Clear();
        EXPECT_NO_THROW(Menu(*browser));
        EXPECT_NO_THROW(browser->SetFile("next"));
        EXPECT_GT(log.Count(), 0);
    }
    // Gives the owner access again, as the temporary folder could otherwise not be emptied by an
    // ordinary user.
    fs::permissions(Folder("locked"), fs::perms::owner_all);
}

// -- The parameter-bound browser ------------------------------------------------------------

class BoundMiniFileBrowserTest : public MiniFileBrowserTest
{
protected:
    void SetUp() override
    {
        MiniFileBrowserTest::SetUp();
        // The plug-in's parameters call the writing widget back.
        generator.echo = true;
        Data(7, 256);
        // Only four bytes, so that a name such as "Alpha" has to be cut.
        Data(8, 4);
        File("files/Alpha.txt");
    }
    std::string Text(int id) const
    {
        const auto& bytes = generator.params.at(id).bytes;
        std::string text(bytes.begin(), bytes.end());
        // Ends the text at the first zero byte. When the bytes are filled to the end there is
        // none, find gives npos and the whole text is kept, as with "Alph" in parameter 8.
        return text.substr(0, text.find('\0'));
    }
};

TEST_F(BoundMiniFileBrowserTest, TheSingleParamKeepsThePathAndTheNameIsShownDirectly)
{
    // The same element gives the bound type when a parameter is declared. The cast is null for a
    // plain browser, which the assertion catches.
    auto* browser = dynamic_cast<MiniFileBrowserControlled*>(
        Build(R"(extension=".txt" param="7")", R"(<folder path="files"/>)"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsBound(MiniFileBrowserControlled::kFilePath));
    EXPECT_FALSE(browser->IsBound(MiniFileBrowserControlled::kFileName));
    Choose(*browser, "Alpha");
    // The path goes into the parameter, and the browser's own file follows it.
    EXPECT_EQ(Text(7), Folder("files/Alpha.txt"));
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/Alpha.txt"));
    EXPECT_EQ(signals.Take().back(), "FileNameChanged:Alpha");
}

TEST_F(BoundMiniFileBrowserTest, TheNameAloneIsWrittenCutToItsSizeAndTheFileAppliedDirectly)
{
    auto* browser = dynamic_cast<MiniFileBrowserControlled*>(
        Build(R"(extension=".txt")", R"(<folder path="files"/><multiple_params title="file-name" param="8"/>)"));
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->IsBound(MiniFileBrowserControlled::kFilePath));
    Choose(*browser, "Alpha");
    EXPECT_EQ(browser->GetCurrentFile(), Folder("files/Alpha.txt"));
    // The last recorded write is that of the name. With the path unbound, no parameter holds the
    // path and the browser keeps the file itself.
    EXPECT_EQ(generator.data.back().paramId, 8);
    // Five letters into four bytes: the last one is dropped and no terminating zero is added.
    EXPECT_EQ(generator.data.back().bytes, (std::vector<std::uint8_t>{'A', 'l', 'p', 'h'}));
}

TEST_F(BoundMiniFileBrowserTest, ARecalledOutsidePathIsShownButNeverOfferedForWriting)
{
    auto* browser = dynamic_cast<MiniFileBrowserControlled*>(
        Build(R"(extension=".txt")", R"(<folder path="files"/><save/><delete/>)"
                                     R"(<multiple_params title="file-path" param="7"/>)"
                                     R"(<multiple_params title="file-name" param="8"/>)"));
    ASSERT_NE(browser, nullptr);
    const std::string recalled = "/etc/hosts.txt";
    // The bytes are changed behind the browser's back, as a recalled state would do. It learns of
    // them only through the UpdateViewFromModel call that follows.
    generator.params[7].bytes.assign(recalled.begin(), recalled.end());
    browser->UpdateViewFromModel(7);
    EXPECT_EQ(browser->GetCurrentFile(), recalled);
    // The name is derived from the recalled path and written to its own parameter:
    // "/etc/hosts.txt" gives "hosts", cut to four bytes.
    EXPECT_EQ(Text(8), "host");
    EXPECT_EQ(signals.Take().front(), "FilePathChanged:" + recalled);
    // Save and Delete are both declared, yet a path that came in through the parameter does not
    // allow writing, unlike one chosen in the dialog.
    EXPECT_EQ(Menu(*browser), (std::vector<std::string>{"Alpha"}));
}

TEST_F(BoundMiniFileBrowserTest, DeletingEmptiesBothParameters)
{
    auto* browser = dynamic_cast<MiniFileBrowserControlled*>(
        Build(R"(extension=".txt")", R"(<folder path="files"/><delete/>)"
                                     R"(<multiple_params title="file-path" param="7"/>)"
                                     R"(<multiple_params title="file-name" param="8"/>)"));
    ASSERT_NE(browser, nullptr);
    Choose(*browser, "Alpha");
    // Shows that the parameter was filled before the deletion. Without it, the empty text expected
    // below would prove nothing.
    ASSERT_EQ(Text(7), Folder("files/Alpha.txt"));
    Choose(*browser, "Delete");
    Press(*Messages(), 0);
    EXPECT_FALSE(fs::exists(Folder("files/Alpha.txt")));
    EXPECT_EQ(Text(7), "");
    EXPECT_EQ(Text(8), "");
    EXPECT_EQ(browser->GetCurrentFile(), "");
}

TEST_F(BoundMiniFileBrowserTest, ABoundPlaceMustBeADataParameter)
{
    // The parameter gets a plain value and no bytes, so it is not a data parameter.
    generator.params[9].value = 0.5f;
    // Both places are wrong and the name is declared first, but the error names the path, so the
    // path is checked first.
    EXPECT_EQ(Failure("", R"(<folder path="files"/><multiple_params title="file-name" param="9"/>)"
                          R"(<multiple_params title="file-path" param="9"/>)")
                  .rfind("MiniFileBrowser : file path param must be a data.", 0),
              0u);
    EXPECT_EQ(Failure("", R"(<folder path="files"/><multiple_params title="file-name" param="9"/>)")
                  .rfind("MiniFileBrowser : file name param must be a data.", 0),
              0u);
    // Only the titles of known places are accepted. Parameter 7 is a proper data parameter, so the
    // title alone causes this error.
    EXPECT_NE(Failure("", R"(<folder path="files"/><multiple_params title="other" param="7"/>)")
                  .find("unsupported parameter other"),
              std::string::npos);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
