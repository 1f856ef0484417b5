// The missing-sample popup built from GUI files: its rows following the
// statuses a samples manager reports, locating and re-importing a file
// through the chooser seam, and rows scaling with the popup's width.

#include "jucecorvanelib/src/dialogs/LocateMessage.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** A manager of samples 1 to 3 that answers relocations with a set status,
    and tells its listeners during the call when asked to. */
class FakeSamplesManager : public ISamplesManager
{
public:
    // Like the other one-line overrides below, this returns a fixed value. The tests steer the
    // fake through SetSampleFromPath, Tell and the public fields.
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    // Records the request, then may tell the listeners before returning. With `notifies` set, the
    // popup hears the status inside its own call and gets the same status again as the result, and
    // it has to act on it once.
    std::int32_t SetSampleFromPath(const std::string& path, std::uint32_t id, bool sendPath) override
    {
        relocated.emplace_back(id, path);
        EXPECT_TRUE(sendPath);
        if (notifies)
            Tell(id, answer, path);
        return answer;
    }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return {}; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return ids; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }

    // Plays the part of a manager reporting a status, so a test can add, update or remove rows
    // without any real sample.
    void Tell(std::uint32_t id, std::int32_t status, const std::string& path)
    {
        for (IListener* listener : GetListeners())
            listener->OnSampleResolved(id, status, path);
    }
    // Lets a test see that registering twice adds one listener.
    std::size_t ListenerCount() const { return GetListeners().size(); }

    std::vector<std::uint32_t> ids{1, 2, 3};
    std::vector<std::string> extensions{"wav", "aif"};
    // The status given to every relocation; 0 is success and makes the row go.
    std::int32_t answer = 0;
    bool notifies = false;
    std::vector<std::pair<std::uint32_t, std::string>> relocated;
};

std::string PopupXml(const std::string& attributes = {}, const std::string& children = {})
{
    return "<sample-missing-popup title=\"SampleMissingPopup\" x=\"50\" y=\"50\" w=\"400\" h=\"200\" " +
           attributes + ">" + children + "</sample-missing-popup>";
}

// Top and Bottom are 60 high each. The 80 between them in the file is not kept: the popup's height
// comes from these two parts and the rows.
const std::string kParts = "<smartcomponent title=\"SampleMissingPopup Top\" x=\"0\" y=\"0\" w=\"400\" h=\"60\"/>"
                           "<smartcomponent title=\"SampleMissingPopup Bottom\" x=\"0\" y=\"140\" w=\"400\" h=\"60\"/>"
                           "<button title=\"SampleMissingPopup Ok Button\" x=\"150\" y=\"150\" w=\"100\" h=\"30\"/>";

// Joins the popup to a fake manager and replaces the file chooser, so that a whole locate runs
// without a dialog. `chosen` is the file the user would pick, and `requests` keeps what the popup
// asked for.
class SampleMissingPopupTest : public PopupBuilderTest
{
protected:
    void SetUp() override
    {
        PopupBuilderTest::SetUp();
        // The chooser is set on the class, not on one navigator, and captures this fixture.
        // TearDown has to clear it, or a later test could call into a fixture that is gone.
        FileNavigator::SetChooser([this](const FileNavigator::Request& request, FileNavigator::Answer answer) {
            requests.push_back(request);
            juce::Array<juce::File> files;
            // An empty `chosen` answers with no file, which stands for a cancelled dialog.
            if (!chosen.empty())
                files.add(juce::File(juce::String::fromUTF8(chosen.c_str())));
            // Answers before the chooser call returns, so the results of Locate can be checked on
            // the next line.
            answer(files);
        });
    }
    void TearDown() override
    {
        FileNavigator::SetChooser({});
        PopupBuilderTest::TearDown();
    }
    // Builds a new popup and registers the fixture's manager with it. Null means a failed build or
    // a component of another class.
    SampleMissingPopup* Popup(const std::string& attributes = {})
    {
        if (!BuildInParent(PopupXml(attributes, kParts)))
            return nullptr;
        auto* popup = Get<SampleMissingPopup>("SampleMissingPopup");
        if (popup != nullptr)
            popup->RegisterSamplesManager(manager);
        return popup;
    }
    // Keeps the popup's row order, so comparisons check the order as well as the content.
    static std::vector<std::uint32_t> Ids(const SampleMissingPopup& popup)
    {
        std::vector<std::uint32_t> ids;
        for (const auto& row : popup.GetRows())
            ids.push_back(row.sampleId);
        return ids;
    }
    // Throws for an unknown id because a reference has to refer to something. The row lives in the
    // popup's list, so do not hold the reference across a status that adds or removes rows.
    static const SampleMissingPopup::Row& RowOf(const SampleMissingPopup& popup, std::uint32_t id)
    {
        for (const auto& row : popup.GetRows())
            if (row.sampleId == id)
                return row;
        throw std::runtime_error("no row");
    }

    FakeSamplesManager manager;
    std::vector<FileNavigator::Request> requests;
    std::string chosen;
};

TEST_F(SampleMissingPopupTest, BuildErrorsAndTheRememberedPopup)
{
    struct Case
    {
        std::string xml;
        std::string error;
    };
    // In turn: a wrong title, both Top and Bottom absent, and an Ok part with the right name that
    // is a plain component rather than a button, which counts as missing.
    const Case cases[] = {
        {"<sample-missing-popup title=\"X\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" + kParts + "</sample-missing-popup>",
         "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {PopupXml({}, "<button title=\"SampleMissingPopup Ok Button\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"),
         "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {PopupXml({}, "<smartcomponent title=\"SampleMissingPopup Top\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"
                      "<smartcomponent title=\"SampleMissingPopup Bottom\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"
                      "<smartcomponent title=\"SampleMissingPopup Ok Button\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"),
         "Missing mandatory Ok Button in SampleMissingPopup"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildInParent(c.xml));
        EXPECT_NE(Message().find(c.error), std::string::npos) << Error();
    }

    SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_EQ(builder->sampleMissingPopup, popup);
    // Compared as a whole, so an additional flag would fail the test too.
    EXPECT_EQ(popup->GetFlags(), ZTopLevelComponent::kDarkeningParent | ZTopLevelComponent::kCenterOnOpening);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->IsCopyMode());
    EXPECT_EQ(popup->getHeight(), 120) << "no row: the top and bottom parts";
}

TEST_F(SampleMissingPopupTest, StatusesAddAndRemoveRowsAndTheLastRowGoneHidesThePopup)
{
    SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    // Popup() has already registered this manager; the second call must not add a second listener,
    // or each status would arrive twice.
    popup->RegisterSamplesManager(manager);
    EXPECT_EQ(manager.ListenerCount(), 1u);

    // Every status but success, a bad name and an empty sample is missing.
    for (const std::int32_t status : {1, 2, 3, 4, 5, 6, 8, 10})
    {
        manager.Tell(1, status, "/s/a.wav");
        EXPECT_EQ(Ids(*popup), std::vector<std::uint32_t>{1}) << status;
        EXPECT_TRUE(popup->isVisible()) << status;
    }
    manager.Tell(2, 6, "/s/b.wav");
    // Reported after sample 2, yet sample 1 keeps its place: an update changes the row where it is
    // and does not append.
    manager.Tell(1, 6, "/s/c.wav");
    EXPECT_EQ(Ids(*popup), (std::vector<std::uint32_t>{1, 2})) << "a second report updates the row";
    EXPECT_EQ(RowOf(*popup, 1).path, "/s/c.wav");
    EXPECT_EQ(RowOf(*popup, 1).textBox->GetText(), "/s/c.wav");
    EXPECT_EQ(RowOf(*popup, 1).button->GetText(), "Locate");
    EXPECT_EQ(RowOf(*popup, 1).button->getParentComponent(), popup);

    for (const std::int32_t status : {0, 7, 9})
    {
        // The previous pass ended with no rows and a hidden popup, so both rows are made anew
        // here, and the popup has to come back by itself.
        manager.Tell(1, 6, "/s/a.wav");
        manager.Tell(2, 6, "/s/b.wav");
        manager.Tell(1, status, "/s/a.wav");
        EXPECT_EQ(Ids(*popup), std::vector<std::uint32_t>{2}) << status;
        // One row is left, so the popup stays open; it hides when the last one goes.
        EXPECT_TRUE(popup->isVisible()) << status;
        manager.Tell(2, status, "/s/b.wav");
        EXPECT_TRUE(popup->GetRows().empty()) << status;
        EXPECT_FALSE(popup->isVisible()) << status;
    }

    // Ok hides the popup with its rows; a manager that goes takes its rows.
    manager.Tell(3, 6, "/s/d.wav");
    Click(*popup, *Find("SampleMissingPopup Ok Button"));
    EXPECT_FALSE(popup->isVisible());
    // Ok dismisses the popup without resolving anything, so the row of sample 3 remains.
    EXPECT_EQ(popup->GetRows().size(), 1u);
    {
        // The block ends the second manager's life while it is registered. Its row for sample 7
        // must go with it, and the row of sample 3, from the other manager, must stay.
        FakeSamplesManager other;
        other.ids = {7};
        popup->RegisterSamplesManager(other);
        other.Tell(7, 6, "/s/e.wav");
        EXPECT_EQ(popup->GetRows().size(), 2u);
    }
    EXPECT_EQ(Ids(*popup), std::vector<std::uint32_t>{3});
}

TEST_F(SampleMissingPopupTest, OneLocateRelocatesEveryRowOfThePath)
{
    SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    // Two samples share this path, so one answer should serve both. The backslashes also check
    // that the file name is cut out of a Windows path: the dialog's title names just kick.wav.
    manager.Tell(1, 6, "C:\\Samples\\kick.wav");
    manager.Tell(2, 6, "C:\\Samples\\kick.wav");
    manager.Tell(3, 6, "/s/other.wav");
    chosen = mFolder.WriteFile("found/kick.wav", "riff");

    // Sample 2's button is clicked, but sample 1 is relocated first, as the expected list below
    // shows.
    Click(*popup, *RowOf(*popup, 2).button);
    // The click only posts a message, so the message loop has to run before the chooser is asked.
    // The loop stops at the first request and gives up after 1000 short turns, so a lost message
    // fails the test and does not hang it.
    for (int i = 0; i < 1000 && requests.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    ASSERT_EQ(requests.size(), 1u) << "the click posts a LocateMessage";
    EXPECT_EQ(requests[0].title, "Locate Sample kick.wav");
    // Made from the manager's extensions, "wav" and "aif".
    EXPECT_EQ(requests[0].patterns, "*.wav;*.aif");
    EXPECT_EQ(requests[0].mode, FileNavigator::Mode::kFile);
    EXPECT_EQ(requests[0].initialLocation, juce::File()) << "a Windows path is no place to start from";

    EXPECT_EQ(manager.relocated,
              (std::vector<std::pair<std::uint32_t, std::string>>{{1, chosen}, {2, chosen}}));
    // The fake returned 0 without telling its listeners, so the two rows are gone because the
    // popup applied the returned status itself.
    EXPECT_EQ(Ids(*popup), std::vector<std::uint32_t>{3}) << "the popup reports the status itself";

    // A status told during the relocation is not reported again; a path
    // too long keeps the row with the new path.
    manager.notifies = true;
    manager.answer = 10;
    chosen = "/s/moved.wav";
    // Handed over directly, without the message queue, so the result is there at once.
    popup->handleMessage(LocateMessage(3, "/s/other.wav"));
    EXPECT_EQ(requests.back().initialLocation, juce::File("/s/other.wav"));
    EXPECT_EQ(Ids(*popup), std::vector<std::uint32_t>{3});
    EXPECT_EQ(RowOf(*popup, 3).path, "/s/moved.wav");
    EXPECT_EQ(RowOf(*popup, 3).textBox->GetText(), "/s/moved.wav");

    // A cancelled chooser relocates nothing.
    chosen.clear();
    // Emptied first, so that any relocation made by the cancelled call would show.
    manager.relocated.clear();
    popup->Locate(3, "/s/moved.wav");
    EXPECT_TRUE(manager.relocated.empty());
}

TEST_F(SampleMissingPopupTest, ReimportCopiesToTheExpectedPlaceAndNeverLosesTheOldFile)
{
    SampleMissingPopup* popup = Popup("copy-no-relocate=\"1\"");
    ASSERT_NE(popup, nullptr) << Error();
    ASSERT_TRUE(popup->IsCopyMode());
    // Sorted because a directory iterator gives no fixed order. Listing the whole folder also
    // reveals a temporary file left beside the sample.
    const auto filesIn = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // Copied where the sample was expected, replacing what was there.
    const std::string expected = mFolder.WriteFile("lib/a.wav", "old");
    chosen = mFolder.WriteFile("elsewhere/a.wav", "new");
    manager.Tell(1, 6, expected);
    EXPECT_EQ(RowOf(*popup, 1).button->GetText(), "Reimport");
    popup->Locate(1, expected);
    // The manager gets the expected path, not the chosen one, because the copy now lies where the
    // sample was looked for.
    EXPECT_EQ(manager.relocated.back(), std::make_pair(std::uint32_t{1}, expected));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(expected), "new");
    EXPECT_EQ(filesIn(mFolder / "lib"), std::vector<std::string>{"a.wav"});

    // Already at the expected place: nothing is copied.
    manager.Tell(1, 6, expected);
    // Source and target are the same file here; the manager must still be told, and the file must
    // still be there afterwards.
    chosen = expected;
    popup->Locate(1, expected);
    EXPECT_EQ(manager.relocated.back(), std::make_pair(std::uint32_t{1}, expected));
    EXPECT_EQ(filesIn(mFolder / "lib"), std::vector<std::string>{"a.wav"});

    // A missing folder is made.
    const std::string inNewFolder = mFolder / "made/b.wav";
    manager.Tell(2, 6, inNewFolder);
    chosen = mFolder.WriteFile("elsewhere/b.wav", "b");
    popup->Locate(2, inNewFolder);
    EXPECT_EQ(manager.relocated.back(), std::make_pair(std::uint32_t{2}, inNewFolder));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(inNewFolder), "b");

    // A copy that cannot land keeps what is there and uses the chosen file.
    const std::string blocked = mFolder / "blocked/c.wav";
    // Makes a folder called c.wav with a file in it where the copy should go, so the copy cannot
    // take that place.
    mFolder.WriteFile("blocked/c.wav/keep.txt", "kept");
    chosen = mFolder.WriteFile("elsewhere/c.wav", "c");
    manager.Tell(3, 6, blocked);
    popup->Locate(3, blocked);
    // With the copy refused, the sample is taken from where the user found it.
    EXPECT_EQ(manager.relocated.back(), std::make_pair(std::uint32_t{3}, chosen));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(blocked + "/keep.txt"), "kept");
    EXPECT_EQ(filesIn(mFolder / "blocked"), std::vector<std::string>{"c.wav"}) << "no temporary copy is left";
}

TEST_F(SampleMissingPopupTest, RowsScaleWithTheWidthAndNewRowsTakeTheScaledFonts)
{
    SampleMissingPopup* popup = Popup();
    ASSERT_NE(popup, nullptr) << Error();
    manager.Tell(1, 6, "/s/a.wav");
    manager.Tell(2, 6, "/s/b.wav");
    // Pointers: the row list grows.
    TextBox* firstBox = RowOf(*popup, 1).textBox.get();
    Button* firstButton = RowOf(*popup, 1).button.get();
    TextBox* secondBox = RowOf(*popup, 2).textBox.get();
    // Two rows of 100 between the parts of 60 make 320.
    EXPECT_EQ(popup->getHeight(), 2 * 100 + 60 + 60);
    EXPECT_EQ(secondBox->getY() - firstBox->getY(), 100);
    // Row 0 at the top part's bottom plus the inset; margin 400 × 70 / 2400.
    EXPECT_EQ(firstBox->getBounds(), juce::Rectangle<int>(11, 70, 320, 80));
    // The margin of 11 comes again after the box, 11 + 320 + 11 = 342, and at the right edge, 342
    // + 47 + 11 = 400.
    EXPECT_EQ(firstButton->getBounds(), juce::Rectangle<int>(342, 70, 47, 80));
    EXPECT_EQ(Find("SampleMissingPopup Bottom")->getY(), 260);
    const float loadedText = firstBox->GetTextDrawable().GetInheritedFontSize();
    const float loadedButton = firstButton->GetTextDrawable().GetInheritedFontSize();

    // Only the width changes; the popup works out its height itself. 600 / 400 scales by 1.5, so
    // rows become 150 and the parts 90, 480 in all.
    popup->setSize(600, popup->getHeight());
    EXPECT_EQ(popup->getHeight(), 2 * 150 + 90 + 90);
    EXPECT_EQ(secondBox->getY() - firstBox->getY(), 150);
    EXPECT_EQ(Find("SampleMissingPopup Top")->getHeight(), 90);
    manager.Tell(3, 6, "/s/c.wav");
    const auto& third = RowOf(*popup, 3);
    EXPECT_EQ(third.textBox->getY() - secondBox->getY(), 150);
    // A row made at the larger width starts with the font scaled by the same 1.5.
    EXPECT_NEAR(third.textBox->GetTextDrawable().GetInheritedFontSize(), 1.5f * loadedText, 0.01f);
    EXPECT_NEAR(third.button->GetTextDrawable().GetInheritedFontSize(), 1.5f * loadedButton, 0.01f);
    EXPECT_NEAR(firstBox->GetTextDrawable().GetInheritedFontSize(), loadedText, 0.01f)
        << "rows made earlier keep their font";
}

TEST_F(SampleMissingPopupTest, RowsTakeTheRowStyle)
{
    // The font name is asked from JUCE, so the test does not depend on a certain font being
    // installed. One size is written as a sum to check that expressions are worked out: 10 + 6
    // gives 16.
    SampleMissingPopup* popup = Popup("sample-text-color=\"ff112233\" sample-bg-color=\"ff445566\" "
                                      "sample-button-hover=\"ff778899\" sample-font=\"" +
                                      juce::Font::getDefaultSansSerifFontName().toStdString() +
                                      "\" sample-textbox-fontsize=\"20\" sample-button-fontsize=\"10 + 6\"");
    ASSERT_NE(popup, nullptr) << Error();
    manager.Tell(1, 6, "/s/a.wav");
    const auto& row = RowOf(*popup, 1);
    // One text colour serves both the box and the button of a row.
    EXPECT_EQ(row.textBox->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff112233u));
    EXPECT_EQ(row.button->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff112233u));
    EXPECT_EQ(row.button->GetBackground().GetInheritedColour(), juce::Colour(0xff445566u));
    EXPECT_EQ(row.button->GetHoverDrawable().GetBackground().GetInheritedColour(), juce::Colour(0xff778899u));
    // The popup still has its width from the file, so the sizes arrive unscaled.
    EXPECT_NEAR(row.textBox->GetTextDrawable().GetInheritedFontSize(), 20.0f, 0.01f);
    EXPECT_NEAR(row.button->GetTextDrawable().GetInheritedFontSize(), 16.0f, 0.01f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
