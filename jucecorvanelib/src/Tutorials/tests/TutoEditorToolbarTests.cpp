// The tutorial editor's toolbar over a real controller and tutorial engine:
// the menu answered from a queue, the folder chooser answered by the test,
// the user's parser played by shell scripts in a temporary home, and the
// migration of the zones of every tutorial.

#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorToolbar.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoEditorPanelSupport.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"

#include "basictools/resources/Resources.h"

#include <sys/stat.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

namespace fs = std::filesystem;
using TutoEditor::ContentWindow;
using TutoEditor::TutoEditorToolbar;

// Exercises the toolbar by clicking its buttons and then looking at its labels, the files on disk
// and the controller. Build makes the GUI and controller first and the content window over them
// second; menu choices come from a queue of ids and the folder chooser answers with chosenFolder.
// The parser fixture adds a dialog and a shell script that runs beside the test, so a run is
// started with Parse and its end is awaited by turning the message loop. The migration fixture
// lowers the log threshold so that progress lines can be checked. Throughout, the content window
// has to go before the controller.
class TutoEditorToolbarTest : public TutoEditorPanelTest
{
protected:
    void SetUp() override
    {
        TutoEditorPanelTest::SetUp();
        FileNavigator::SetChooser([this](const FileNavigator::Request& request, FileNavigator::Answer answer) {
            // Recorded whatever the answer is, so a test can check the title of a request it
            // cancels.
            requests.push_back(request);
            juce::Array<juce::File> chosen;
            // With no folder set the answer is an empty list, which is how a test plays a
            // cancelled chooser.
            if (!chosenFolder.empty())
                chosen.add(juce::File(chosenFolder));
            answer(chosen);
        });
    }
    void TearDown() override
    {
        // The chooser is set on the class, not on an object, and captures this fixture, so it has
        // to be taken out before the fixture is gone.
        FileNavigator::SetChooser({});
        // The base TearDown destroys the controller, which the content still points to.
        content.reset();
        TutoEditorPanelTest::TearDown();
    }
    TutoEditorToolbar& Build(bool skinMode = false)
    {
        // The window's content goes before the controller it watches.
        content.reset();
        Open(skinMode);
        content = std::make_unique<ContentWindow>(controller.get());
        content->setSize(900, 600);
        // The content is made after Open has already run the controller's initialisation, so it is
        // told by hand once to show the present state.
        content->OnTutoChanged();
        return content->GetToolbar();
    }
    /** The menu shown with the answer queued. */
    void Choose(int id)
    {
        // Queued before the click, since the menu takes its answer when it is shown. A click with
        // nothing queued counts as a dismissed menu.
        menus.answers.push_back(id);
        ClickButton(content->GetToolbar().GetMenuButton());
    }
    void Name(const std::string& name)
    {
        TutoEditorToolbar& t = content->GetToolbar();
        // The text is set without a change message, so the save button's click is what makes the
        // toolbar read it.
        t.GetTitleField().setText(juce::String::fromUTF8(name.c_str()), false);
        ClickButton(t.GetTitleSaveButton());
    }
    // The mode is read from one widget that stands for it: the title field here, the menu button
    // for the normal bar.
    bool InTitleMode() { return content->GetToolbar().GetTitleField().isVisible(); }
    bool InNormalMode() { return content->GetToolbar().GetMenuButton().isVisible(); }

    MenuAnswers menus;
    std::vector<FileNavigator::Request> requests;
    std::string chosenFolder;
    std::unique_ptr<ContentWindow> content;
};

TEST_F(TutoEditorToolbarTest, TheNormalBarAndItsLayout)
{
    TutoEditorToolbar& t = Build(true);
    t.setSize(300, 30);
    EXPECT_EQ(t.GetMenuButton().getBounds(), juce::Rectangle<int>(0, 0, 60, 30));
    EXPECT_EQ(t.GetMigrationButton().getBounds(), juce::Rectangle<int>(65, 0, 60, 30));
    // The label fills the space between the menu and save buttons: 300 - 60 - 60 = 180 wide, from
    // 60 to 240.
    EXPECT_EQ(t.GetNameLabel().getBounds(), juce::Rectangle<int>(60, 0, 180, 30));
    EXPECT_EQ(t.GetSaveButton().getBounds(), juce::Rectangle<int>(240, 0, 60, 30));
    EXPECT_EQ(t.GetCancelButton().getBounds(), juce::Rectangle<int>(460, 0, 60, 30));
    EXPECT_TRUE(t.GetMigrationButton().isVisible()) << "skin mode";
    EXPECT_FALSE(t.GetSaveButton().isVisible());
    // This second Build deletes the toolbar that t refers to, so t must not be used after it.
    EXPECT_FALSE(Build(false).GetMigrationButton().isVisible());
}

TEST_F(TutoEditorToolbarTest, NewAndDuplicateAskForAnAllowedFreeName)
{
    WriteTutorial("Intro.xml", Screen("title=\"one\""));
    TutoEditorToolbar& t = Build(true);
    // Nothing is queued yet, so the menu is shown and dismissed.
    ClickButton(t.GetMenuButton());
    EXPECT_EQ(menus.shown, 1);
    EXPECT_TRUE(InNormalMode()) << "a dismissed menu changes nothing";

    Choose(TutoEditorToolbar::kNew);
    EXPECT_TRUE(InTitleMode());
    EXPECT_FALSE(t.IsDuplicate());
    EXPECT_FALSE(t.GetMigrationButton().isVisible());
    EXPECT_FALSE(content->GetStepViewport().isVisible());

    Name("a/b");
    // The refusal is written into the title field itself, and the next call of Name overwrites it.
    // A name already taken is reported by a separate label instead.
    EXPECT_EQ(t.GetTitleField().getText(), "Wrong character in tutorial name !");
    EXPECT_TRUE(InTitleMode());
    Name("Intro");
    EXPECT_TRUE(t.GetExistsLabel().isVisible());
    EXPECT_TRUE(InTitleMode());
    Name("Fresh");
    EXPECT_TRUE(InNormalMode());
    EXPECT_FALSE(t.GetExistsLabel().isVisible());
    EXPECT_EQ(t.GetNameLabel().getText(), "Fresh");
    EXPECT_TRUE(fs::exists(TutorialFolder() + "/Fresh.xml"));
    EXPECT_TRUE(content->GetStepViewport().isVisible());

    // Cancelling has to clear the duplicate flag as well as the mode, or the next new tutorial
    // would be taken for a copy.
    Choose(TutoEditorToolbar::kDuplicate);
    EXPECT_TRUE(t.IsDuplicate());
    ClickButton(t.GetCancelButton());
    EXPECT_FALSE(t.IsDuplicate());
    EXPECT_TRUE(InNormalMode());
}

TEST_F(TutoEditorToolbarTest, ADuplicateNamedAfterARefusalIsStillACopy)
{
    WriteTutorial("Intro.xml", Screen("title=\"original\""));
    Build();
    controller->LoadTutoFromName("Intro");
    Choose(TutoEditorToolbar::kDuplicate);
    // Two different refusals in a row, a forbidden character and a name already taken, must both
    // leave the duplicate pending.
    Name("bad:name");
    Name("Intro");
    EXPECT_TRUE(content->GetToolbar().IsDuplicate());
    Name("Copy");
    ASSERT_TRUE(fs::exists(TutorialFolder() + "/Copy.xml"));
    // The title "original" can only come from Intro.xml, so finding it shows that the file is a
    // copy and not a fresh tutorial.
    EXPECT_NE(ReadWhole(TutorialFolder() + "/Copy.xml").find("original"), std::string::npos);
}

TEST_F(TutoEditorToolbarTest, DeleteAsksFirst)
{
    WriteTutorial("Intro.xml", Screen("title=\"one\""));
    TutoEditorToolbar& t = Build();
    controller->LoadTutoFromName("Intro");
    Choose(TutoEditorToolbar::kDelete);
    EXPECT_TRUE(t.GetYesButton().isVisible());
    ClickButton(t.GetNoButton());
    EXPECT_TRUE(InNormalMode());
    EXPECT_TRUE(fs::exists(TutorialFolder() + "/Intro.xml"));

    // Set by hand so that the empty label checked after the deletion is a real change.
    t.GetNameLabel().setText("Intro", juce::dontSendNotification);
    Choose(TutoEditorToolbar::kDelete);
    ClickButton(t.GetYesButton());
    EXPECT_FALSE(fs::exists(TutorialFolder() + "/Intro.xml"));
    EXPECT_EQ(t.GetNameLabel().getText(), "");
    EXPECT_TRUE(InNormalMode());
}

TEST_F(TutoEditorToolbarTest, LoadAndExportFromTheMenu)
{
    WriteTutorial("A.xml", Screen("title=\"a\""));
    WriteTutorial("B.xml", Screen("title=\"b\""));
    TutoEditorToolbar& t = Build(true);
    // A tutorial's menu id is kFirstTutorial plus its index in the list: A is 0 and B is 1, so
    // this loads B.
    Choose(TutoEditorToolbar::kFirstTutorial + 1);
    EXPECT_EQ(controller->GetTutoPath(), TutorialFolder() + "/B.xml");
    EXPECT_EQ(t.GetNameLabel().getText(), "B");
    EXPECT_TRUE(t.GetSaveButton().isVisible());
    EXPECT_FALSE(t.GetMigrationButton().isVisible());

    // Index 5 lies past the list of two. The id is logged, and the tutorial already open stays
    // open.
    Choose(TutoEditorToolbar::kFirstTutorial + 5);
    EXPECT_TRUE(log.Contains("[ButtonClicked] id 5 not found"));
    EXPECT_EQ(controller->GetTutoPath(), TutorialFolder() + "/B.xml");

    const std::string folder = mFolder / "exports";
    fs::create_directories(folder);
    chosenFolder = folder;
    Choose(TutoEditorToolbar::kExport);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileNavigator::Mode::kFolder);
    EXPECT_EQ(requests[0].title, "Export current tutorial into: ");
    EXPECT_TRUE(fs::exists(folder + "/B.xml"));
    chosenFolder.clear();
    Choose(TutoEditorToolbar::kExportAll);
    EXPECT_EQ(requests.back().title, "Export all tutorials into: ");
    // The folder still holds just the B.xml exported before. Had the cancelled export gone ahead,
    // A.xml would be there too and the count would be 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "cancelled: nothing";
}

TEST_F(TutoEditorToolbarTest, RunTutoRunsOnlyATutorialOfTheList)
{
    WriteTutorial("A.xml", Screen("title=\"a\"") + Screen("title=\"a2\""));
    WriteTutorial("B.xml", Screen("title=\"b\"") + Screen("title=\"b2\""));
    Build();
    Choose(TutoEditorToolbar::kRun);
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1) << "no tutorial open";

    const std::string outside = Write("elsewhere/C.xml", "<rootnode>" + Screen("title=\"c\"") + "</rootnode>");
    // Loading by path opens a file that the editor can edit but the engine's list does not
    // contain, so there is no index to run and the current one stays -1.
    controller->LoadTutoFromPath(outside);
    ASSERT_TRUE(controller->IsTutoOpen());
    Choose(TutoEditorToolbar::kRun);
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1) << "a tutorial outside the list does not run";

    controller->LoadTutoFromName("B");
    Choose(TutoEditorToolbar::kRun);
    // Looked up by name, so the test does not depend on the order of the list.
    EXPECT_EQ(action->GetCurrentTutoIndex(), action->GetTutoIdFromName("B"));
}

/** The user's parser: a shell script in the parser folder of the home. */
class TutoParserTest : public TutoEditorToolbarTest
{
protected:
    void SetUp() override
    {
        TutoEditorToolbarTest::SetUp();
        // Written before Build, because the controller is opened over the tutorials that exist at
        // that moment.
        WriteTutorial("Old.xml", Screen("title=\"old\""));
        Build();
        dialog = std::make_unique<CorvaneDialog>("TEST", 500, 150, nullptr, true);
        // The first text editor and the first button are addressed by index 0 below: Parse fills
        // the one, and the run disables the other.
        dialog->AddTextEditor("tuto_id", "Tuto ID", "Tuto ID", 75, 150, [](CorvaneDialog&) { return true; });
        dialog->AddButton("Parse", [](CorvaneDialog&) { return false; });
    }
    void TearDown() override
    {
        dialog.reset();
        TutoEditorToolbarTest::TearDown();
    }
    // File names are appended to this directly, so it has to end with a separator.
    std::string Folder() const { return TutoEditorToolbar::ParserFolder(); }
    void WriteParser(const std::string& body, mode_t mode = 0700)
    {
        fs::create_directories(Folder());
        const std::string path = Folder() + "parse_tuto";
        // The script first writes its arguments to args.txt, one per line, so that file's
        // existence proves it ran. The body can use "$4" as the output folder, because the
        // arguments start with -id, the id and -o. The temporary stream is closed at the end of
        // this statement, so the script is complete before it is made executable.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << Folder() << "args.txt\"\n" << body << "\n";
        ::chmod(path.c_str(), mode);
    }
    // The result is false both for a refused run and for one that has started. IsParsing and the
    // dialog's description tell the two apart.
    bool Parse(const std::string& id)
    {
        dialog->GetTextEditor(0).setText(juce::String::fromUTF8(id.c_str()), false);
        return content->GetToolbar().ParseTutorials(*dialog);
    }
    /** Runs the message loop until the parser's end was handled. */
    void WaitForParser()
    {
        // Waits for at most 2000 turns of 5 ms, about ten seconds. The parser's end is handled on
        // this thread, so sleeping here without turning the loop would never see it.
        for (int i = 0; i < 2000 && content->GetToolbar().IsParsing(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        // A fatal assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_FALSE(content->GetToolbar().IsParsing());
    }
    std::string Description() const { return dialog->GetDescription().getText().toStdString(); }
    // The backups lie beside the tutorials folder, and rfind at position 0 matches only names that
    // begin with the prefix. Directory iteration has no set order, so callers must not expect the
    // oldest or newest first.
    std::vector<std::string> Backups() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(mFolder / "gui_xml"))
            if (entry.path().filename().string().rfind("tutorials_backup_", 0) == 0)
                found.push_back(entry.path().string());
        return found;
    }

    std::unique_ptr<CorvaneDialog> dialog;
};

TEST_F(TutoParserTest, RefusedRunsLeaveTheTutorialsAlone)
{
    // An empty id is refused before the parser is looked for: there is no parser at this point
    // either, yet the message is the other one.
    EXPECT_FALSE(Parse(""));
    EXPECT_EQ(Description(), "Error parsing the tutorial (internal).");
    EXPECT_FALSE(Parse("doc"));
    EXPECT_EQ(Description(), "The parser hasn't been found in : " + Folder());

    // Mode 0770 lets the group write to the script, which is enough for a refusal even though the
    // test's user owns it.
    WriteParser("touch \"$4/Planted.xml\"", 0770);
    EXPECT_FALSE(Parse("doc"));
    EXPECT_EQ(Description(), "The parser at " + Folder() + "parse_tuto is not owned by you or is writable by others");
    EXPECT_FALSE(fs::exists(Folder() + "args.txt")) << "not run";
    // The refusal comes before the tutorials are moved, so there is neither a backup to restore
    // nor a file missing.
    EXPECT_TRUE(Backups().empty());
    EXPECT_TRUE(fs::exists(TutorialFolder() + "/Old.xml"));
}

TEST_F(TutoParserTest, AParserThatWritesATutorialReplacesTheOldOnes)
{
    // The parser waits for the test's timer: the message thread runs meanwhile.
    WriteParser("while [ ! -e \"" + Folder() + "go\" ]; do sleep 0.01; done\n"
                "printf '<rootnode><screen cond=\"next\" title=\"new\"/></rootnode>' > \"$4/New.xml\"");
    struct Go : juce::Timer
    {
        // Called from the message loop, so the parser can finish only if that loop keeps turning
        // during the run. A toolbar that blocked until the parser ended would leave both waiting
        // for each other.
        void timerCallback() override
        {
            std::ofstream(path) << "go";
            // One call is enough to create the file the script waits for.
            stopTimer();
        }
        std::string path;
    } go;
    // Set before the timer starts, since the callback opens this path.
    go.path = Folder() + "go";

    // The id holds a space, and args.txt below shows it on a single line: it reached the script as
    // one argument.
    EXPECT_FALSE(Parse("doc id"));
    EXPECT_TRUE(content->GetToolbar().IsParsing());
    EXPECT_FALSE(dialog->GetButton(0).isEnabled());
    go.startTimer(1);
    WaitForParser();
    EXPECT_EQ(Description(), "Tutorials successfully parsed");
    EXPECT_TRUE(dialog->GetButton(0).isEnabled());
    const std::string output = Resources::GetInstance().GetResourcesFolder() + "gui_xml/tutorials/";
    EXPECT_EQ(ReadWhole(Folder() + "args.txt"),
              "-id\ndoc id\n-o\n" + output + "\n-token\n" + Folder() + "token.json\n");
    // The path is passed to the parser although no such file exists here; the run does not create
    // it.
    EXPECT_FALSE(fs::exists(Folder() + "token.json")) << "the token is the parser's to read";
    EXPECT_FALSE(fs::exists(TutorialFolder() + "/Old.xml"));
    EXPECT_EQ(Backups().size(), 1u);
    EXPECT_EQ(action->GetTutoNames(), std::vector<std::string>{"New"}) << "tutorials reloaded";
}

TEST_F(TutoParserTest, TheOpenTutorialIsSavedBeforeTheRunAndReadFromWhatTheParserWrote)
{
    // The parser regenerates the open tutorial.
    controller->LoadTutoFromName("Old");
    ASSERT_TRUE(controller->IsTutoOpen());
    const std::string parsed =
        "<rootnode><screen cond=\"next\" title=\"regenerated\"/><screen cond=\"next\" title=\"second\"/></rootnode>";
    // Writes a file of the same name as the open tutorial, the case in which a late save from the
    // editor would overwrite the parser's work.
    WriteParser("printf '%s' '" + parsed + "' > \"$4/Old.xml\"");
    EXPECT_FALSE(Parse("doc"));
    WaitForParser();
    EXPECT_EQ(Description(), "Tutorials successfully parsed");
    // Equality of every byte shows that the editor wrote nothing to the file after the run, not
    // even the same steps formatted its own way.
    EXPECT_EQ(ReadWhole(TutorialFolder() + "/Old.xml"), parsed) << "byte for byte the parser's output";
    ASSERT_EQ(controller->GetSteps().size(), 2u) << "the editor shows the regenerated steps";
    EXPECT_EQ(controller->GetSteps()[0]->title, "regenerated");

    // The parser writes another one: the edit made before the run is in the
    // open tutorial's file, which the run put in the backup.
    controller->GetSteps()[1]->title = "edited";
    WriteParser("printf '<rootnode/>' > \"$4/Other.xml\"");
    EXPECT_FALSE(Parse("doc"));
    WaitForParser();
    EXPECT_EQ(Description(), "Tutorials successfully parsed");
    const std::vector<std::string> backups = Backups();
    ASSERT_FALSE(backups.empty());
    bool edited = false;
    // The edit belongs to the second run while the first left a backup too, so every backup is
    // searched and one match is enough.
    for (const std::string& backup : backups)
        edited = edited || ReadWhole(backup + "/Old.xml").find("title=\"edited\"") != std::string::npos;
    EXPECT_TRUE(edited);
}

TEST_F(TutoParserTest, EditsAndSavesDuringARunAreRefusedWithTheReasonAndAFailedSaveSaysSo)
{
    controller->LoadTutoFromName("Old");
    ASSERT_TRUE(controller->IsTutoOpen());
    // Kept so that the count can be compared twice: unchanged after the refused edit, one higher
    // after the edit that follows the run.
    const std::size_t steps = controller->GetSteps().size();
    // The parser waits for the test's word, then writes another tutorial.
    WriteParser("while [ ! -e \"" + Folder() + "go\" ]; do sleep 0.01; done\n"
                "printf '<rootnode/>' > \"$4/Other.xml\"");
    TutoEditorToolbar& toolbar = content->GetToolbar();
    EXPECT_FALSE(Parse("doc"));
    ASSERT_TRUE(toolbar.IsParsing());

    const std::string reason = "The tutorials are being parsed: editing waits until the run has ended.";
    // The status label and the controller's last save error carry the same sentence, so a refusal
    // reads alike wherever it is met.
    EXPECT_EQ(toolbar.GetStatusLabel().getText().toStdString(), reason);
    EXPECT_TRUE(toolbar.GetStatusLabel().isVisible());
    EXPECT_FALSE(toolbar.GetMenuButton().isEnabled());
    EXPECT_FALSE(toolbar.GetSaveButton().isEnabled());
    EXPECT_FALSE(content->GetStepEditor().isEnabled());
    EXPECT_FALSE(content->GetNewStepButton().isEnabled());
    controller->AddStep();
    EXPECT_EQ(controller->GetSteps().size(), steps) << "an edit is refused, not kept to be lost";
    EXPECT_FALSE(controller->SaveTuto());
    EXPECT_EQ(controller->GetLastSaveError(), reason);

    // Lets the script go on. Until this point the run cannot end, so the checks above do not race
    // with it.
    std::ofstream(Folder() + "go") << "go";
    WaitForParser();
    EXPECT_EQ(Description(), "Tutorials successfully parsed");
    EXPECT_TRUE(toolbar.GetMenuButton().isEnabled());
    EXPECT_TRUE(content->GetStepEditor().isEnabled());
    const std::vector<std::string> backups = Backups();
    // Must hold before front() is read below, and it also makes clear which folder the message
    // names.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(toolbar.GetStatusLabel().getText().toStdString(),
              "The run did not write Old.xml: its last save is in " + backups.front() + "/");

    // Its file is in the backup now: an edit is kept in the editor, and the
    // save that cannot write it says so.
    controller->AddStep();
    EXPECT_EQ(controller->GetSteps().size(), steps + 1);
    // Clicked like a user would, because the "Not saved: " prefix is put before the reason in the
    // toolbar's label.
    ClickButton(toolbar.GetSaveButton());
    EXPECT_EQ(toolbar.GetStatusLabel().getText().toStdString(),
              "Not saved: The file " + controller->GetTutoPath() +
                  " is no longer in the tutorials folder: the edits are not saved.");
    EXPECT_TRUE(toolbar.GetStatusLabel().isVisible());
    EXPECT_FALSE(fs::exists(controller->GetTutoPath())) << "not written anew behind the author's back";
}

TEST_F(TutoParserTest, AParserThatWritesNoFileBringsTheOldTutorialsBack)
{
    // The first body writes nothing at all and the second leaves a file only in a subfolder.
    // Neither counts as a generated tutorial.
    for (const std::string& body : {std::string("true"), std::string("mkdir -p \"$4/sub\" && touch \"$4/sub/x.xml\"")})
    {
        WriteParser(body);
        EXPECT_FALSE(Parse("doc"));
        WaitForParser();
        EXPECT_EQ(Description(), "Error parsing the tutorial, no file were generated. Check the Tuto ID.") << body;
        EXPECT_TRUE(fs::exists(TutorialFolder() + "/Old.xml")) << body;
        // Takes away what the second body left. For the first body there is nothing to remove,
        // which remove_all accepts.
        fs::remove_all(TutorialFolder() + "/sub");
    }
}

TEST_F(TutoParserTest, ClosingTheEditorEndsARunningParser)
{
    // Never ends by itself, so a toolbar that waited for a normal end in its destructor would hang
    // the test.
    WriteParser("while true; do sleep 0.01; done");
    EXPECT_FALSE(Parse("doc"));
    EXPECT_TRUE(content->GetToolbar().IsParsing());
    content.reset();
    // The queued end finds no toolbar and does nothing.
    for (int i = 0; i < 5; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    // There is nothing left to compare: the test passes by getting here without a hang or a crash.
    SUCCEED();
}

/** The migration's progress lines, which are informational. */
class MigrationTest : public TutoEditorToolbarTest
{
protected:
    void SetUp() override
    {
        TutoEditorToolbarTest::SetUp();
        // Read before the level is changed. The log is a singleton shared with other tests, so
        // TearDown puts this value back.
        mSavedLevel = CLog::GetInstance().GetCategoryLevel("gui");
        CLog::GetInstance().SetCategoryLevel("gui", CLog::kInfo);
    }
    void TearDown() override
    {
        CLog::GetInstance().SetCategoryLevel("gui", mSavedLevel);
        TutoEditorToolbarTest::TearDown();
    }
    int mSavedLevel = 0;
};

TEST_F(MigrationTest, EveryReadZoneIsAnchoredAndTheRestKept)
{
    // The comment contains text that looks like a zone. It must survive unchanged and must not be
    // counted or anchored.
    const std::string a = WriteTutorial(
        "A.xml", "<!-- a <zone x=\"1\"/> kept -->" +
                     Screen("title=\"a1\"", "<zone x=\"10\" y=\"50\" w=\"20\" h=\"20\"/>") +
                     Screen("title=\"a2\"", "<zone x=\"30\" y=\"60\" w=\"20\" h=\"20\"/>"));
    const std::string b = WriteTutorial("B.xml", Screen("title=\"b1\"", "<zone x=\"40\" y=\"70\" w=\"10\" h=\"10\"/>"));
    TutoEditorToolbar& t = Build(true);
    // The button is visible only in skin mode, hence Build(true). The migration has ended when the
    // click returns, so no loop is turned before the checks.
    ClickButton(t.GetMigrationButton());
    EXPECT_FALSE(t.GetMigrationButton().isVisible());
    EXPECT_TRUE(log.Contains("MigrationStart migrating tuto: A"));
    EXPECT_TRUE(log.Contains("MigrationEnd migration of all tuto"));

    for (const std::string& path : {a, b})
    {
        // The files are parsed again from disk, so the checks cover what was saved and not what
        // the controller holds in memory.
        XmlDocument document;
        ASSERT_NO_THROW(document.Parse(ReadWhole(path), XmlParseMode::kKeepComments, path)) << path;
        int anchored = 0;
        for (XmlNode* s = document.RootNode()->first_node("screen"); s != nullptr; s = s->next_sibling("screen"))
            for (XmlNode* z = s->first_node("zone"); z != nullptr; z = z->next_sibling("zone"))
            {
                const XmlAttribute* parent = z->first_attribute("parent");
                ASSERT_NE(parent, nullptr) << path;
                EXPECT_EQ(std::string(parent->value(), parent->value_size()), "Main Viewport");
                EXPECT_NE(z->first_attribute("offset-y"), nullptr);
                ++anchored;
            }
        // Without the count a file that had lost its zones would pass, as the loop would then
        // check nothing. A has one zone in each of its two screens, B has one in all.
        EXPECT_EQ(anchored, path == a ? 2 : 1) << path;
    }
    EXPECT_NE(ReadWhole(a).find("<!-- a <zone x=\"1\"/> kept -->"), std::string::npos);
}

TEST_F(MigrationTest, WithoutTutorialsOnlyItsEndIsLogged)
{
    TutoEditorToolbar& t = Build(true);
    // Called directly, without a click. With an empty list no start line is logged, but the end is
    // still reported and the button hidden.
    t.RunMigration();
    EXPECT_FALSE(log.Contains("Start migrating tuto"));
    EXPECT_TRUE(log.Contains("MigrationEnd migration of all tuto"));
    EXPECT_FALSE(t.GetMigrationButton().isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
