// The file browser built from GUI files over factory and user folders in the
// test's temporary resources and data folders: its attributes, the scan, the
// filters and the order, the initial node, removal, "Save As" and the user
// folder list.

#include "MCBBrowserTestSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowserTreeNode.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Starts with a blank because the tests put the browser's title in front of it: "FB" plus this
// text is the logged line.
const char* const kLegacyWarning = " MCBFileBrowser uses legacy attribute \"wildcards\", should be ported to "
                                   "\"extensions\" and format should be adapted.";

// Every browser here comes out of MakeFileBrowser, and its tree is read straight after the build.
// The files, the folder list and the parameters a test needs must therefore be in place before
// that call; later changes on disk need RefreshData or another rebuild to show. Browser and popups
// are siblings below the fixture's root, so a popup can outlive the browser that opened it.
class MCBFileBrowserTest : public MCBBrowserTest
{
protected:
    // The base setup has to run first, as the user data folder is asked for afterwards. An empty
    // answer stops the test before its body: User("a.wav") would otherwise become the relative
    // path "Samples/User/a.wav" and the test would write into the working directory.
    void SetUp() override
    {
        MCBBrowserTest::SetUp();
        userData = Resources::GetInstance().GetUserDataFolder();
        ASSERT_FALSE(userData.empty());
    }

    /** The factory root (below the resources folder) and the user root
        (below the user data folder) of root folder "Samples". */
    std::string Factory(const std::string& relative) const { return mFolder / ("Samples/Factory/" + relative); }
    // Joined as plain text, so userData has to end with a separator; the tests append
    // "folders.json" to it in the same way.
    std::string User(const std::string& relative) const { return userData + "Samples/User/" + relative; }
    // Creates missing parent folders and replaces an existing file's content. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before a browser
    // reads it.
    static void Touch(const std::string& path, const std::string& text = "x")
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    /** A file browser "FB" with the given attributes and the two popups;
        params binds the five positions. */
    MCBFileBrowser* MakeFileBrowser(const std::string& attributes, bool params = false)
    {
        // The attributes land inside the opening tag and must be complete name="value" pairs. Both
        // popups follow the closing tag of the browser, which makes them its siblings and lets the
        // tests find them by title.
        const std::string gui =
            "<MCBFileBrowser title=\"FB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" list-template=\"LT\" "
            "item-template=\"IT\" animation-duration-ms=\"0\" " +
            attributes + ">" + (params ? Params() : std::string()) + kRowTemplate +
            "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
            "<MCBBrowserlistcontainer title=\"LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
            "</MCBFileBrowser>" +
            std::string(kMessagePopup) +
            "<text-input-popup title=\"TextInputPopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
            "<smartcomponent title=\"TextInputPopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
            "<smartcomponent title=\"TextInputPopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"60\"/>"
            "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"110\" w=\"260\" h=\"20\" editable=\"1\"/>"
            "<button title=\"TextInputPopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
            "<button title=\"TextInputPopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
            "</text-input-popup>";
        // Tests call this several times. The former views are cleared first, so a title finds the
        // new ones, and browser, node or popup pointers from an earlier call must not be used
        // afterwards.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        // A failed build gives null, and so does a view of another class under the title "FB".
        // Tests of failing attributes compare with null and then read the builder's text through
        // Message().
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        return dynamic_cast<MCBFileBrowser*>(Find("FB"));
    }

    MessagePopup* Popup() const { return dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    /** The display names of a node's children, in order. */
    static std::vector<std::string> Names(const MCBTreeNode* node)
    {
        // A null node yields an empty list, so a folder missing from the tree shows up as a failed
        // comparison rather than a crash.
        std::vector<std::string> names;
        if (node != nullptr)
            for (const auto& child : node->GetChildren())
                if (child)
                    names.emplace_back(child->GetDisplayName());
        return names;
    }
    // Looks at the top level only and returns the first match by display name, or null. The tree
    // keeps ownership of the node, so it has to be looked up again after a rebuild.
    MCBTreeNode* Top(MCBFileBrowser& browser, const std::string& name) const
    {
        for (const auto& child : browser.GetDataTree()->GetChildren())
            if (child && child->GetDisplayName() == name)
                return child.get();
        return nullptr;
    }

    std::string userData;
    // Collects log lines for the whole test. Tests that build or refresh repeatedly clear it in
    // between, so that a hit belongs to the latest step.
    Corvane::Test::CapturingLogSink logSink;
};

// Pins how the two attribute forms become one list of extensions, and when the warning about the
// older form is logged.
TEST_F(MCBFileBrowserTest, ExtensionAttributesAreSplitAsWritten)
{
    struct Case
    {
        std::string attributes;
        std::vector<std::string> extensions;
        bool legacyWarning;
    };
    // The split is at ";" alone: ".wav;;.aif" loses its empty piece, while ".wav; .aif" keeps the
    // blank in " .aif". Of the wildcards, "*.wav" becomes ".wav" and "README", which has no "*."
    // form, is dropped. With neither attribute the list is empty and the warning still appears.
    const Case cases[] = {
        {"extensions=\".wav;;.aif\"", {".wav", ".aif"}, false},
        {"extensions=\".wav; .aif\"", {".wav", " .aif"}, false},
        {"wildcards=\"*.wav;*.aif;README\"", {".wav", ".aif"}, true},
        {"", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Without this the last case would pass on the warning left by the one before it.
        logSink.Clear();
        MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" " + c.attributes);
        ASSERT_NE(browser, nullptr) << Error();
        EXPECT_EQ(browser->GetExtensions(), c.extensions);
        EXPECT_EQ(logSink.Contains(std::string("FB") + kLegacyWarning), c.legacyWarning);
    }
}

// Both refusals end the build with a null browser; the message tells them apart. The second call
// makes a new builder, so its message is not mixed with the first one.
TEST_F(MCBFileBrowserTest, CreationFailsWithoutRootFolderOrWithBothExtensionForms)
{
    EXPECT_EQ(MakeFileBrowser("extensions=\".wav\""), nullptr);
    EXPECT_EQ(Message(), "Attribute (root-folder) required not defined");
    EXPECT_EQ(MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\" wildcards=\"*.wav\""), nullptr);
    EXPECT_EQ(Message(), "[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer "
                         "using attribute extensions");
}

TEST_F(MCBFileBrowserTest, TheScanTakesListedExtensionsInAnyCaseAndDropsFoldersWithoutFiles)
{
    // FILE.WAV matches ".wav" in spite of its case, while file.wav.bak does not, since its last
    // suffix counts. Notes holds no listed file, .hidden starts with a dot and Skip is named by
    // ignore-folder, so none of the three may appear.
    Touch(Factory("Drums/FILE.WAV"));
    Touch(Factory("Drums/file.wav.bak"));
    Touch(Factory("Notes/readme.txt"));
    Touch(Factory(".hidden/a.wav"));
    Touch(Factory("Skip/a.wav"));
    Touch(User("Mine.wav"));
    MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\" ignore-folder=\"Skip\"");
    ASSERT_NE(browser, nullptr) << Error();
    // The contents of both roots share one top level: neither "Factory" nor "User" is a node, and
    // Mine.wav from the user root stands beside the factory folder Drums. Display names leave out
    // the extension.
    EXPECT_EQ(Names(browser->GetDataTree()), (std::vector<std::string>{"Drums", "Mine"}));
    EXPECT_EQ(Names(Top(*browser, "Drums")), (std::vector<std::string>{"FILE"}));
    // By origin: the factory root's content is factory, the user root's is not.
    EXPECT_TRUE(Top(*browser, "Drums")->isFactory);
    EXPECT_TRUE(Top(*browser, "Drums")->GetChild(0)->isFactory);
    EXPECT_FALSE(Top(*browser, "Mine")->isFactory);
    // The path keeps the spelling found on disk, upper-case extension included, although the
    // comparison with ".wav" ignores case.
    EXPECT_EQ(Top(*browser, "Drums")->GetChild(0)->GetFullPath(false), Factory("Drums/FILE.WAV"));
}

TEST_F(MCBFileBrowserTest, AllTakesOnlyTopFolders)
{
    Touch(Factory("Kits/a.wav"));
    Touch(Factory("Kits/Deep/b.wav"));
    MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\"all\"");
    ASSERT_NE(browser, nullptr) << Error();
    // With "all" alone no file counts as listed, so Kits has nothing to show and goes like other
    // empty folders.
    EXPECT_TRUE(Names(browser->GetDataTree()).empty());
    browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\"all;.wav\"");
    ASSERT_NE(browser, nullptr) << Error();
    // Adding ".wav" brings back Kits with its direct file a. Deep lies one level further down and
    // stays out together with b.wav.
    EXPECT_EQ(Names(browser->GetDataTree()), (std::vector<std::string>{"Kits"}));
    EXPECT_EQ(Names(Top(*browser, "Kits")), (std::vector<std::string>{"a"}));
}

TEST_F(MCBFileBrowserTest, EveryLevelSortsFactoryFirstUserLastFoldersBeforeFilesInNaturalOrder)
{
    // Written in an order unlike the expected one, and with "take 2" in lower case, so that
    // neither creation order nor plain byte order would give the right result.
    for (const char* file : {"Lib/User/a.wav", "Lib/Zed/a.wav", "Lib/Factory/a.wav", "Lib/Alpha/Take 10.wav",
                             "Lib/Alpha/Take 9.wav", "Lib/Alpha/Take 10/a.wav", "Lib/Alpha/take 2.wav"})
        Touch(mFolder / file);
    // With uses-factory-user-path off, Lib itself is scanned. Factory and User then show up as
    // ordinary folders whose names decide their places at the two ends.
    MCBFileBrowser* browser =
        MakeFileBrowser("root-folder=\"Lib\" uses-factory-user-path=\"0\" extensions=\".wav\"");
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(Names(browser->GetDataTree()), (std::vector<std::string>{"Factory", "Alpha", "Zed", "User"}));
    const MCBTreeNode* alpha = Top(*browser, "Alpha");
    // The first "Take 10" is the folder, the last one the file Take 10.wav. Among the files the
    // numbers compare as 2, 9, 10 and case is ignored; comparing characters would put 10 before 9.
    EXPECT_EQ(Names(alpha), (std::vector<std::string>{"Take 10", "take 2", "Take 9", "Take 10"}));
    EXPECT_FALSE(alpha->GetChild(0)->IsLeaf());
    // The stored index has to be the place after sorting, not the one in which the scan came
    // across the entry.
    for (std::uint64_t i = 0; i < alpha->GetChildCount(); ++i)
        EXPECT_EQ(alpha->GetChild(i)->GetIndexInParent(), i);
}

TEST_F(MCBFileBrowserTest, AUserFolderGoneFromDiskWarnsAtEveryBuildAndStaysListed)
{
    Touch(Factory("a.wav"));
    const std::string gone = mFolder / "gone";
    // The list holds a folder that does not exist and the number 3. The number is skipped without
    // failing the build, which leaves one user folder.
    Touch(userData + "folders.json", "{\"user-folders\": [\"" + gone + "\", 3]}");
    MCBFileBrowser* browser =
        MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\" user-folders-file=\"folders.json\"");
    ASSERT_NE(browser, nullptr) << Error();
    const std::string warning = "Folder \"" + gone + "\" not found on disk. Did not add it to the data-tree.";
    EXPECT_TRUE(logSink.Contains(warning));
    // Cleared so that the second hit has to come from the refresh, which looks for the folder on
    // disk again.
    logSink.Clear();
    browser->RefreshData();
    EXPECT_TRUE(logSink.Contains(warning));
    // Being absent keeps the folder out of the tree only: the list in memory and the JSON file
    // both still name it.
    EXPECT_EQ(browser->GetUserFolders(), (std::vector<fs::path>{gone}));
    EXPECT_NE(Corvane::Test::TempFolder::ReadFile(userData + "folders.json").find(gone), std::string::npos);
}

TEST_F(MCBFileBrowserTest, AStalePathFallsBackToTheFirstLeafAndNamesTheOldStem)
{
    Touch(Factory("Kits/Kick.wav"));
    Touch(Factory("Kits/Snare.wav"));
    // Parameter 1 holds the stored path. It names a file that was never created, in a folder that
    // does exist, so the lookup fails at the last step.
    table.params[1].dataText = Factory("Kits/Gone.wav");
    MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\"", true);
    ASSERT_NE(browser, nullptr) << Error();
    // The log listens from here on, after the build, so it holds just what the update below sends.
    log.Listen(*browser, "ItemPathChanged");
    log.Listen(*browser, "ItemNameChanged");
    log.Listen(*browser, "ParentItemNameChanged");
    log.Listen(*browser, "FirstColumnItemNameChanged");
    browser->UpdateViewFromModel(1);
    EXPECT_TRUE(browser->IsInitialNodeFallback());
    ASSERT_NE(browser->GetSelectedNode(), nullptr);
    EXPECT_EQ(browser->GetSelectedNode()->GetDisplayName(), "Kick");
    // The selection has moved to Kick, but the outside is not told so: the path is sent empty and
    // the name is "Gone", the stem of the stored path. Announcing Kick would make the fallback
    // look like the user's choice.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ItemPathChanged:", "ItemNameChanged:Gone",
                                                    "ParentItemNameChanged:", "FirstColumnItemNameChanged:"}));
    // A path in the tree, under another spelling, is found.
    table.params[1].dataText = mFolder / "Samples/Factory/./Kits/Snare.wav";
    browser->UpdateViewFromModel(1);
    // A successful lookup has to reset the flag the fallback had set.
    EXPECT_FALSE(browser->IsInitialNodeFallback());
    EXPECT_EQ(browser->GetSelectedNode()->GetDisplayName(), "Snare");
}

TEST_F(MCBFileBrowserTest, RemovalFollowsOriginAndSoundDesignMode)
{
    Touch(Factory("Kits/Kick.wav"));
    Touch(User("Mine/Pad.wav"));
    Touch(mFolder / "Extra/Loop.wav");
    Touch(userData + "folders.json", "{\"user-folders\": [\"" + (mFolder / "Extra") + "\"]}");
    MCBFileBrowser* browser = MakeFileBrowser(
        "root-folder=\"Samples\" extensions=\".wav\" user-folders-file=\"folders.json\" pre-selection=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    MCBTreeNode* tree = browser->GetDataTree();
    // The three origins share one level sorted by name, which fixes the row numbers used below: 0
    // is Extra, 1 is Kits, 2 is Mine.
    ASSERT_EQ(Names(tree), (std::vector<std::string>{"Extra", "Kits", "Mine"}));
    // Rows of column 0: the added folder, the factory folder, the user's folder.
    EXPECT_TRUE(browser->GetItemInfo(0, 0).isRemovable);
    EXPECT_FALSE(browser->GetItemInfo(0, 1).isRemovable);
    EXPECT_TRUE(browser->GetItemInfo(0, 2).isRemovable);

    // A forced removal of factory content outside sound-design mode deletes nothing.
    MCBTreeNode* kick = Top(*browser, "Kits")->GetChild(0);
    // RemoveNodeData checks the origin itself and does not rely on callers having looked at
    // isRemovable first.
    EXPECT_FALSE(browser->RemoveNodeData(kick));
    EXPECT_TRUE(fs::exists(Factory("Kits/Kick.wav")));
    EXPECT_TRUE(logSink.Contains("Failed to remove file" + Factory("Kits/Kick.wav") + "Error code:"));
    // A file inside an added folder is never deleted.
    EXPECT_FALSE(browser->RemoveNodeData(Top(*browser, "Extra")->GetChild(0)));
    EXPECT_TRUE(fs::exists(mFolder / "Extra/Loop.wav"));
    // The user's own file is.
    EXPECT_TRUE(browser->RemoveNodeData(Top(*browser, "Mine")->GetChild(0)));
    EXPECT_FALSE(fs::exists(User("Mine/Pad.wav")));

    // The added folder leaves the list only, after the question.
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // This call merely puts the question. The removal happens in the callback of the popup's first
    // button, so the texts can be checked before it is pressed.
    browser->ConfirmRemove(Top(*browser, "Extra"));
    EXPECT_EQ(popup->GetTitleText(), "Remove Folder");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(),
              "Are you sure you want to remove this folder (it will not be deleted from the disk) ?");
    popup->GetButtonSlot(0).callback();
    EXPECT_TRUE(browser->GetUserFolders().empty());
    EXPECT_TRUE(fs::exists(mFolder / "Extra/Loop.wav"));
    // The tree has been rebuilt by the confirmed removal, so nodes are fetched anew from here on
    // instead of using the earlier tree and kick pointers.
    EXPECT_EQ(Top(*browser, "Extra"), nullptr);

    // Sound-design mode opens the factory content to removal.
    Touch(userData + "sounddesignmode.txt", "1");
    // Row 0 is Kits now that Extra has left. The browser is not built again after the file is
    // written, so the mode has to be read afresh when the row is asked for.
    EXPECT_TRUE(browser->GetItemInfo(0, 0).isRemovable);
    // "Mine" lost its only file: empty folders are not shown.
    EXPECT_EQ(Names(browser->GetDataTree()), (std::vector<std::string>{"Kits"}));
    // The same kind of call that was refused above now deletes the factory file.
    EXPECT_TRUE(browser->RemoveNodeData(Top(*browser, "Kits")->GetChild(0)));
    EXPECT_FALSE(fs::exists(Factory("Kits/Kick.wav")));
}

TEST_F(MCBFileBrowserTest, AConfirmedRemovalTakesTheEntryTheUserChoseOrNothing)
{
    // Reads the folder from disk rather than from the browser. Directory iteration has no fixed
    // order, so the names are sorted before they are compared.
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(User("Drums")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // One thing that happens between the question and the answer, the files that must be left
    // afterwards, and whether the log has to say that the entry was not found.
    struct Case
    {
        const char* between;
        std::function<void(MCBFileBrowser&)> change;
        std::vector<std::string> left;
        bool logged;
    };
    // The question is always about Kick 02, at position 0. Once Kick 01 is added it stands at
    // position 0, yet Kick 02 must be the one to go. After the rename no entry has the chosen
    // path: nothing is removed, and neither Kick 2b nor the new first entry may be taken instead.
    const std::vector<Case> cases{
        {"nothing", [](MCBFileBrowser&) {}, {"Kick 03.wav"}, false},
        {"Kick 01 added and the browser refreshed",
         [this](MCBFileBrowser& browser) {
             Touch(User("Drums/Kick 01.wav"));
             browser.RefreshData();
         },
         {"Kick 01.wav", "Kick 03.wav"}, false},
        {"Kick 02 renamed outside and the browser refreshed",
         [this](MCBFileBrowser& browser) {
             fs::rename(User("Drums/Kick 02.wav"), User("Drums/Kick 2b.wav"));
             browser.RefreshData();
         },
         {"Kick 03.wav", "Kick 2b.wav"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.between);
        // Removes what the previous case left, such as Kick 01.wav, so that position 0 is Kick 02
        // again.
        fs::remove_all(User("Drums"));
        Touch(User("Drums/Kick 02.wav"));
        Touch(User("Drums/Kick 03.wav"));
        logSink.Clear();
        MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\"");
        ASSERT_NE(browser, nullptr) << Error();
        MCBTreeNode* drums = Top(*browser, "Drums");
        ASSERT_NE(drums, nullptr);
        ASSERT_EQ(drums->GetChildCount(), 2u);
        MessagePopup* popup = Popup();
        ASSERT_NE(popup, nullptr);
        // The order is question, change, answer. A refresh in between may replace the node passed
        // here, so the answer has to find the entry again by what it is, not by this pointer or
        // its position.
        browser->ConfirmRemove(drums->GetChild(0));
        c.change(*browser);
        popup->GetButtonSlot(0).callback();
        EXPECT_EQ(files(), c.left);
        EXPECT_EQ(logSink.Contains("The entry to remove is no longer listed, nothing removed"), c.logged);
    }

    // The browser gone before the answer: nothing happens.
    fs::remove_all(User("Drums"));
    Touch(User("Drums/Kick 02.wav"));
    MCBFileBrowser* browser = MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\"");
    ASSERT_NE(browser, nullptr) << Error();
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    browser->ConfirmRemove(Top(*browser, "Drums")->GetChild(0));
    // The popup is a sibling and stays alive with its callback. Pressing the button must then
    // notice that the browser is gone instead of calling into it.
    root.DeleteNamedChild(browser);
    popup->GetButtonSlot(0).callback();
    EXPECT_EQ(files(), (std::vector<std::string>{"Kick 02.wav"}));
}

TEST_F(MCBFileBrowserTest, SaveAsChecksTheNameAsksBeforeReplacingAndAnnouncesTheTarget)
{
    Touch(User("User/Pad.wav"));
    // With create-user-directory set, the targets below lie in a folder "User" inside the user
    // root, hence Samples/User/User. A bare name gets the first listed extension, ".wav" and not
    // ".aif".
    MCBFileBrowser* browser =
        MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav;.aif\" create-user-directory=\"1\"");
    ASSERT_NE(browser, nullptr) << Error();
    log.Listen(*browser, "SaveFile");
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // A device name reserved on Windows, a leading blank, a trailing dot and an empty name. Each
    // is refused with false and without a SaveFile notification.
    for (const char* refused : {"CON", " name", "name.", ""})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(browser->OnSaveAsConfirmed(refused));
    }
    EXPECT_TRUE(log.Take().empty());
    // True means that the name is accepted, not that saving has begun: as Pad.wav exists, SaveFile
    // waits for the first button of the popup.
    EXPECT_TRUE(browser->OnSaveAsConfirmed("Pad"));
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "File 'Pad' already exists. Do you want to replace it?");
    EXPECT_TRUE(log.Take().empty());
    popup->GetButtonSlot(0).callback();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SaveFile:" + User("User/Pad.wav")}));
    // No Lead.wav exists, so the target is announced at once without a question.
    EXPECT_TRUE(browser->OnSaveAsConfirmed("Lead"));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SaveFile:" + User("User/Lead.wav")}));

    auto* input = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    ASSERT_NE(input, nullptr);
    browser->OpenSaveAsPopup();
    EXPECT_EQ(input->GetTitleText(), "Save As");
}

TEST_F(MCBFileBrowserTest, TheUserFolderListChangesOnlyWhenItsContentDoes)
{
    Touch(Factory("a.wav"));
    const std::string added = mFolder / "Mine";
    Touch(added + "/b.wav");
    const std::string listFile = userData + "folders.json";
    // Written compactly on one line. The browser's own output has line breaks, so an untouched
    // file can be told from a rewritten one by its text.
    const std::string oneLine = "{\"user-folders\":[\"" + added + "\"]}";
    Touch(listFile, oneLine);
    MCBFileBrowser* browser =
        MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\" user-folders-file=\"folders.json\"");
    ASSERT_NE(browser, nullptr) << Error();
    // "Mine/../Mine" is another spelling of the listed folder. It must be recognised as a
    // duplicate and leave the file exactly as it was.
    browser->AddUserFolder(mFolder / "Mine/../Mine");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(listFile), oneLine);
    // The temporary folder is the parent of the listed one but not an entry itself. The file is
    // written again in the browser's layout, and the folder below it stays listed: an entry does
    // not go because its parent was named.
    browser->RemoveUserFolder(mFolder.Path(), true);
    const std::string rewritten = Corvane::Test::TempFolder::ReadFile(listFile);
    EXPECT_NE(rewritten, oneLine);
    EXPECT_NE(rewritten.find('\n'), std::string::npos);
    EXPECT_NE(rewritten.find(added), std::string::npos);
    browser->RemoveUserFolder(added, true);
    EXPECT_TRUE(browser->GetUserFolders().empty());
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(listFile).find(added), std::string::npos);
}

TEST_F(MCBFileBrowserTest, UnsupportedUserFoldersShowTheErrorAndAreNotAdded)
{
    MCBFileBrowser* browser =
        MakeFileBrowser("root-folder=\"Samples\" extensions=\".wav\" user-folders-file=\"folders.json\"");
    ASSERT_NE(browser, nullptr) << Error();
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Checked for null before use, because building a std::string from a null pointer is
    // undefined.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    // A folder that does not exist, the root of the file system and the home folder itself. None
    // may enter the list, and the log repeats the path as it was given.
    for (const std::string& path : {mFolder / "missing", std::string("/"), std::string(home)})
    {
        SCOPED_TRACE(path);
        logSink.Clear();
        popup->SetKind(IMessagePopup::kInfo);
        browser->AddUserFolder(path);
        EXPECT_EQ(popup->GetTitleText(), "User Folder Error");
        EXPECT_TRUE(logSink.Contains("Tried to add unsupported user path to MCB : FB. Error path is : " + path));
        EXPECT_TRUE(browser->GetUserFolders().empty());
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
