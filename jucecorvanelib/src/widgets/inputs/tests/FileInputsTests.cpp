// The file navigator, the web view placeholder and the file drop target
// built from GUI files, with a dialog seam that answers at once and real
// files in a temporary folder.

// GCC 12 with the sanitizers reports the regular-expression library's
// states as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/FileDropTarget.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/WebBrowser.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SlotFunctionCall;
namespace fs = std::filesystem;

// Replaces the file dialog with a function that records each request and at once answers with the
// files in next. By the time a browser call returns, its signals have been sent and its parameter
// written, so tests need no message loop.
class FileNavigatorTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        InputBuilderTest::SetUp();
        // The chooser is static and captures this fixture, so TearDown must remove it before the
        // fixture is destroyed. Otherwise a later dialog would call into a dead object.
        FileNavigator::SetChooser([this](const FileNavigator::Request& request, FileNavigator::Answer answer) {
            requests.push_back(request);
            answer(next);
        });
    }
    void TearDown() override
    {
        FileNavigator::SetChooser({});
        InputBuilderTest::TearDown();
    }
    // Builds a navigator titled "C" and listens to its four signals. Siblings are placed before it
    // in the GUI text. The result is null when the build fails or "C" is of another type.
    FileNavigator* Navigator(const std::string& attributes, const std::string& siblings = {})
    {
        // The children of an earlier call are removed first, so that looking up "C" finds the new
        // navigator. Pointers from an earlier call must not be used after this.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        const std::string element = "<file_navigator title=\"C\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" " + attributes;
        if (!Build(DeclarativeUI::Test::Gui(siblings + element + "/>")))
            return nullptr;
        auto* navigator = dynamic_cast<FileNavigator*>(Find("C"));
        if (navigator != nullptr)
            for (const char* signal : {"FileChanged", "MultiFileChanged", "FolderChanged", "FileChangedVoid"})
                signals.Listen(*navigator, signal);
        return navigator;
    }
    // The raw data of parameter 1, with its zero padding.
    std::string Stored() const { return table.params.at(1).dataText; }

    std::vector<FileNavigator::Request> requests;
    // The files the next dialog returns; an empty array stands for a cancelled dialog.
    juce::Array<juce::File> next;
    SignalLog signals;
};

juce::File FileAt(const std::string& path)
{
    return juce::File(juce::String::fromUTF8(path.c_str()));
}

TEST_F(FileNavigatorTest, DialogsOpenWithTheirTitlePatternsAndFolder)
{
    // A wildcard made only of blanks counts as none, and the dialog gets "*".
    FileNavigator* navigator = Navigator("wildcard=\"  \"");
    ASSERT_NE(navigator, nullptr) << Error();
    EXPECT_TRUE(navigator->OpenFileBrowser(true));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].patterns, "*");
    EXPECT_EQ(requests[0].title, "Please select a file to load...");
    EXPECT_EQ(requests[0].mode, FileNavigator::Mode::kFile);

    const std::string second = mFolder / "shared/second";
    fs::create_directories(second);
    // Two default paths are given and the first folder does not exist, so the second one is used.
    // The program data placeholder resolves to the "shared" folder inside the test folder.
    navigator = Navigator("default-path=\"" + (mFolder / "none") +
                          "\" default-path=\"${__PROGRAM_DATA__}/second\" folder-navigator-title=\"Where?\" "
                          "wildcard=\"*.wav\"");
    ASSERT_NE(navigator, nullptr) << Error();
    SlotFunctionCall<void()>(*navigator, "OpenFolderBrowser");
    EXPECT_NE(requests.back().initialLocation, FileAt(second)) << "the last folder until asked";
    // Default paths have no effect until this slot turns them on: the request before it starts
    // elsewhere, the one after it in the second folder.
    SlotFunctionCall<void(int)>(*navigator, "UseDefaultPath", 1);
    SlotFunctionCall<void()>(*navigator, "OpenFolderBrowser");
    EXPECT_EQ(requests.back().initialLocation, FileAt(second));
    EXPECT_EQ(requests.back().title, "Where?");
    EXPECT_EQ(requests.back().patterns, "*.wav");
    EXPECT_EQ(requests.back().mode, FileNavigator::Mode::kFolder);
}

// The parameter stores the folder of the chosen file, while the signals and GetSelectedPath carry
// the full path of the file.
TEST_F(FileNavigatorTest, AChosenFileIsAnnouncedAndItsFolderRemembered)
{
    table.params[1] = Data("Folder", 256);
    const std::string folder = mFolder / "x";
    mFolder.WriteFile("x/a.wav", "RIFF");
    FileNavigator* navigator = Navigator("param=\"1\"");
    ASSERT_NE(navigator, nullptr) << Error();
    next = {FileAt(folder + "/a.wav")};
    navigator->OpenFileBrowser(true);
    std::string expected = folder;
    // The data parameter has a fixed size of 256 bytes, so the stored path is filled up with zero
    // bytes and the comparison must include them.
    expected.resize(256, '\0');
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"FileChanged:" + folder + "/a.wav", "FileChangedVoid"}));
    EXPECT_EQ(navigator->GetSelectedPath(), folder + "/a.wav");
    navigator->OpenFileBrowser(true);
    EXPECT_EQ(requests.back().initialLocation, FileAt(folder));

    // A path cut at 256 bytes would name another folder.
    const std::string longFolder = mFolder.Path() + "/" + std::string(150, 'a') + "/" + std::string(150, 'b');
    // The two names of 150 characters alone exceed 256 bytes. The stored folder must stay as it
    // was, and the log says why.
    next = {FileAt(longFolder + "/a.wav")};
    Corvane::Test::CapturingLogSink log;
    navigator->OpenFileBrowser(true);
    EXPECT_EQ(Stored(), expected);
    EXPECT_TRUE(log.Contains("longer than 256 bytes"));
}

TEST_F(FileNavigatorTest, SeveralFilesAreListedAndFoldersOrCancelsAnnounceNothing)
{
    mFolder.WriteFile("a", "1");
    mFolder.WriteFile("b", "2");
    FileNavigator* navigator = Navigator("");
    ASSERT_NE(navigator, nullptr) << Error();
    // Every path in the list is followed by a semicolon, the last one too, so a reader of the
    // signal gets an empty piece at the end when splitting.
    next = {FileAt(mFolder / "a"), FileAt(mFolder / "b")};
    navigator->OpenMultiFileBrowser(true);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"MultiFileChanged:" + (mFolder / "a") + ";" +
                                                            (mFolder / "b") + ";",
                                                        "FileChangedVoid"}));
    // Four answers that must stay silent: a folder among several files, a folder given to the file
    // dialog, and a cancel in the file dialog and in the folder dialog. One folder in the list is
    // enough to drop the whole selection.
    next = {FileAt(mFolder / "a"), FileAt(mFolder.Path())};
    navigator->OpenMultiFileBrowser(true);
    next = {FileAt(mFolder.Path())};
    navigator->OpenFileBrowser(true);
    next = {};
    navigator->OpenFileBrowser(true);
    navigator->OpenFolderBrowser(true);
    EXPECT_TRUE(signals.Take().empty());
    next = {FileAt(mFolder.Path())};
    // The argument false suppresses the signals only; the chosen folder is still remembered as the
    // selected path.
    navigator->OpenFolderBrowser(false);
    EXPECT_TRUE(signals.Take().empty()) << "no notification asked";
    EXPECT_EQ(navigator->GetSelectedPath(), mFolder.Path());
}

// The selector is another component, found by its name. A full click, press and release, on it
// must open exactly one file dialog.
TEST_F(FileNavigatorTest, AClickOnTheSelectorOpensTheFileDialog)
{
    FileNavigator* navigator =
        Navigator("selector-name=\"Pick\"", "<smartcomponent title=\"Pick\" x=\"50\" y=\"0\" w=\"20\" h=\"20\"/>");
    ASSERT_NE(navigator, nullptr) << Error();
    SmartComponent* pick = Find("Pick");
    pick->mouseDown(DeclarativeUI::Test::EventOn(*pick));
    pick->mouseUp(DeclarativeUI::Test::EventOn(*pick));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileNavigator::Mode::kFile);
}

TEST_F(FileNavigatorTest, AnAnswerAfterTheNavigatorIsGoneChangesNothing)
{
    FileNavigator::Answer late;
    // This chooser replaces the one from SetUp and keeps the answer without calling it, as a real
    // dialog does while it is open.
    FileNavigator::SetChooser([&late](const FileNavigator::Request&, FileNavigator::Answer answer) {
        late = std::move(answer);
    });
    table.params[1] = Data("Folder", 256);
    FileNavigator* navigator = Navigator("param=\"1\"");
    ASSERT_NE(navigator, nullptr) << Error();
    EXPECT_TRUE(navigator->OpenFileBrowser(true));
    // The first dialog has not been answered, so a second one is refused and the call returns
    // false.
    EXPECT_FALSE(navigator->OpenFileBrowser(true)) << "one dialog at a time";
    root.DeleteAllNamedChildren();
    builder.reset();
    table.log.clear();
    // The navigator no longer exists when its answer arrives. It has a parameter so that a write
    // made by mistake would show up in the table's log.
    late({FileAt(mFolder / "a")});
    EXPECT_TRUE(table.log.empty());
}

TEST_F(InputBuilderTest, TheWebViewPlaceholderIsWhiteAndNamesTheMissingRuntimeFolder)
{
    Corvane::Test::CapturingLogSink log;
    auto* web = BuildOne<WebBrowser>("<webbrowser title=\"C\" x=\"0\" y=\"0\" w=\"100\" h=\"50\"/>");
    // A missing folder is only logged: the widget is still built, with an empty runtime path.
    ASSERT_NE(web, nullptr) << Error();
    EXPECT_TRUE(log.Contains("[WebBrowser] unable to find webview2 folder in ProgramData folder: " +
                             WebBrowser::RuntimeFolder()));
    EXPECT_TRUE(web->GetWebViewFolder().empty());
    EXPECT_EQ(web->GetText(), "Loading...");
    EXPECT_EQ(DeclarativeUI::Test::PaintOf(*web).getPixelAt(2, 2), juce::Colours::white);

    // The folder is looked up on every build, so creating it now is enough for the second widget
    // to receive its path.
    fs::create_directories(WebBrowser::RuntimeFolder());
    web = BuildOne<WebBrowser>("<webbrowser title=\"C\" x=\"0\" y=\"0\" w=\"100\" h=\"50\"/>");
    ASSERT_NE(web, nullptr) << Error();
    EXPECT_EQ(web->GetWebViewFolder(), WebBrowser::RuntimeFolder());
}

// Builds drop targets and records their signals. Tests call the drag callbacks directly with paths
// inside the temporary folder, so no real drag is involved.
class FileDropTargetTest : public InputBuilderTest
{
protected:
    FileDropTarget* Target(const std::string& attributes)
    {
        auto* target = BuildOne<FileDropTarget>("<filedroptarget title=\"C\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" " +
                                                attributes + "/>");
        if (target != nullptr)
            for (const char* signal : {"FileDropped", "FileDroppedCoords", "FileDroppedVoid", "MultipleFilesDropped"})
                signals.Listen(*target, signal);
        return target;
    }
    // Turns names relative to the test folder into full paths. It creates nothing, so a test can
    // also name files that do not exist.
    juce::StringArray Paths(std::initializer_list<std::string> names) const
    {
        juce::StringArray paths;
        for (const std::string& name : names)
            paths.add(juce::String::fromUTF8((mFolder / name).c_str()));
        return paths;
    }
    // Creates a small file below "drop/", which is why the cases name their paths with that
    // prefix.
    std::string File(const std::string& name) { return mFolder.WriteFile("drop/" + name, "x"); }

    SignalLog signals;
};

// Checks which drags are accepted, using real files because the decision depends on what a path is
// on disk. The names are picked so that a pattern read the wrong way would give another answer.
TEST_F(FileDropTargetTest, DragsAreAcceptedByKindCountAndPattern)
{
    File("a.wav");
    File("b.wav");
    File("A.WAV");
    File("a.aiff");
    File("awav");
    // Names holding characters a regular expression would read.
    File("a|b.wav");
    File("{x}.wav");
    File("x.wav");
    File("xx.wav");
    File("a");
    // The first link leads to an existing file and counts as one. The second leads nowhere and is
    // refused, as is the pipe below, which is neither a file nor a folder.
    fs::create_symlink(mFolder / "drop/a.wav", mFolder / "drop/link.wav");
    fs::create_symlink(mFolder / "drop/gone.wav", mFolder / "drop/broken.wav");
    ASSERT_EQ(::mkfifo((mFolder / "drop/pipe.wav").c_str(), 0600), 0);

    struct Case
    {
        std::string attributes;
        std::initializer_list<std::string> paths;
        bool accepted;
    };
    // A wildcard covers the whole path and ignores case: "*.aif" refuses "a.aiff", and "*.wav"
    // accepts "A.WAV". Its dot, bar and braces stand for themselves: "*.wav" refuses "awav",
    // "a|b.wav" does not accept "a", and "x{2}.wav" does not accept "xx.wav". Only the regex
    // attribute gives such characters their special meaning.
    const Case cases[] = {
        {"", {"drop/a.wav"}, true},
        {"", {"drop"}, false},
        {"", {"drop/a.wav", "drop/b.wav"}, false},
        {"accept-multiple=\"1\"", {"drop/a.wav", "drop/b.wav"}, true},
        {"accept-folder=\"1\" accept-file=\"0\"", {"drop"}, true},
        {"accept-folder=\"1\" accept-file=\"0\"", {"drop/a.wav"}, false},
        {"accept-file=\"0\"", {"drop/a.wav"}, false},
        {"wildcard=\"*.wav;*.aif\"", {"drop/A.WAV"}, true},
        {"wildcard=\"*.wav;*.aif\"", {"drop/a.aiff"}, false},
        {"wildcard=\"*.wav;*.aif\"", {"drop/awav"}, false},
        {"regex=\".*/a\\.(wav|aiff)\"", {"drop/a.aiff"}, true},
        {"wildcard=\"*/a|b.wav\"", {"drop/a|b.wav"}, true},
        {"wildcard=\"*/a|b.wav\"", {"drop/a"}, false},
        {"wildcard=\"*/{x}.wav\"", {"drop/{x}.wav"}, true},
        {"wildcard=\"*/{x}.wav\"", {"drop/x.wav"}, false},
        {"wildcard=\"*/x{2}.wav\"", {"drop/xx.wav"}, false},
        {"", {"drop/link.wav"}, true},
        {"", {"drop/pipe.wav"}, false},
        {"", {"drop/broken.wav"}, false},
    };
    // Taken by reference, because copying a Case would not copy the strings its initializer list
    // refers to.
    for (const Case& c : cases)
    {
        FileDropTarget* target = Target(c.attributes);
        ASSERT_NE(target, nullptr) << Error();
        EXPECT_EQ(target->isInterestedInFileDrag(Paths(c.paths)), c.accepted)
            << c.attributes << " " << *c.paths.begin();
    }
}

// For each path in turn both single-file signals are sent, then one signal without data and one
// with the whole list. This list has semicolons only between the paths, unlike the one from the
// file navigator. The test creates no files, so a drop is announced without a look at the disk.
TEST_F(FileDropTargetTest, ADropAnnouncesEachPathThenAllOfThem)
{
    FileDropTarget* target = Target("accept-multiple=\"1\"");
    ASSERT_NE(target, nullptr) << Error();
    const juce::StringArray paths = Paths({"a", "b", "c"});
    target->filesDropped(paths, 5, 6);
    std::vector<std::string> expected;
    for (const juce::String& path : paths)
    {
        expected.push_back("FileDropped:" + path.toStdString());
        expected.push_back("FileDroppedCoords:" + path.toStdString() + ",5,6");
    }
    expected.push_back("FileDroppedVoid");
    expected.push_back("MultipleFilesDropped:" + paths.joinIntoString(";").toStdString());
    EXPECT_EQ(signals.Take(), expected);
}

TEST_F(FileDropTargetTest, TheDragLookComesAndGoesExactly)
{
    FileDropTarget* target = Target("fg-color-drag=\"80FF0000\" drag-text=\"Drop it\" text=\"Samples\"");
    ASSERT_NE(target, nullptr) << Error();
    // Whether the target had a colour of its own is noted first. Leaving the drag must restore
    // that state too, and not merely a colour that looks the same.
    const bool ownBefore = target->GetForeground().HasOwnColour();
    target->fileDragEnter(Paths({"a"}), 1, 1);
    EXPECT_EQ(target->GetForeground().GetInheritedColour(), juce::Colour(0x80FF0000u));
    EXPECT_EQ(target->GetText(), "Drop it");
    target->fileDragExit(Paths({"a"}));
    EXPECT_EQ(target->GetForeground().HasOwnColour(), ownBefore);
    EXPECT_EQ(target->GetText(), "Samples");

    // In this mode the drag colour goes to a separate overlay component that stays hidden until a
    // drag enters. A drop must hide it again just as leaving does, since no exit follows here.
    target = Target("use-opengl-overlay=\"1\" use-bg-color=\"1\" fg-color-drag=\"FF00FF00\" drag-text=\"Drop\"");
    ASSERT_NE(target, nullptr) << Error();
    SmartComponent* overlay = target->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "C_OpenGLOverlay");
    EXPECT_TRUE(overlay->IsOpenGLRendered()) << "drawn through the OpenGL pass from its cached texture";
    EXPECT_EQ(overlay->GetBackground().GetInheritedColour(), juce::Colour(0xFF00FF00u));
    EXPECT_FALSE(overlay->isVisible());
    target->fileDragEnter(Paths({"a"}), 1, 1);
    EXPECT_TRUE(overlay->isVisible());
    target->filesDropped(Paths({"a"}), 1, 1);
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(FileDropTargetTest, PatternErrorsStopTheBuild)
{
    EXPECT_EQ(Failure<FileDropTarget>("<filedroptarget title=\"C\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" wildcard=\"*\" "
                                      "regex=\".*\"/>"),
              "filedroptarget: pattern and regex are mutually exclusive.");
    // The wording of a regex error differs between standard libraries, so the expected text is
    // taken from the library itself by making the same mistake here.
    std::string library;
    try
    {
        std::regex("(", std::regex::ECMAScript | std::regex::icase);
    }
    catch (const std::regex_error& e)
    {
        library = e.what();
    }
    EXPECT_EQ(Failure<FileDropTarget>("<filedroptarget title=\"C\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" regex=\"(\"/>"),
              "Bad regex in filedroptarget: \"(\" : " + library);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
