// The designers' colour window on a desktop inside the test's own virtual X
// server, writing into a temporary desktop folder.

#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/panels/ColorSelector.h"

#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// A file that cannot be opened yields an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ColorSelectorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before JUCE's GUI is initialised, because JUCE connects to
        // it. The initialiser is shared by the suite, so it outlives the windows made inside the
        // tests.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        const char* saved = std::getenv("XDG_DESKTOP_DIR");
        // Copied into a string because setenv may invalidate the pointer from getenv. The separate
        // bool tells an unset variable from one set to an empty text, so TearDown can restore
        // either.
        mSaved = saved != nullptr ? saved : "";
        mHadSaved = saved != nullptr;
        std::filesystem::create_directories(desktop);
        setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    }
    void TearDown() override
    {
        if (mHadSaved)
            setenv("XDG_DESKTOP_DIR", mSaved.c_str(), 1);
        else
            unsetenv("XDG_DESKTOP_DIR");
    }
    std::string File() const { return desktop + "/corvane-color.txt"; }

    Corvane::Test::TempFolder folder;
    // Built from folder, so it has to be declared after it.
    std::string desktop = folder / "Desktop";
    std::set<int> keysDown;
    // Replaces the real keyboard: a key counts as held while its code is in keysDown, which is
    // looked up at each call.
    ColorSelector::KeyState keys = [this](int code) { return keysDown.count(code) != 0; };

private:
    std::string mSaved;
    bool mHadSaved = false;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

/** What a user's pick does: the picker takes the colour and reports it. */
void Pick(ColorSelector& window, juce::Colour colour)
{
    // Set silently and then announced synchronously, so listeners hear of the pick once and have
    // finished when Pick returns, without a running message loop.
    window.GetPicker().setCurrentColour(colour, juce::dontSendNotification);
    window.GetPicker().sendSynchronousChangeMessage();
}

/** Counts the window's "ColorChanged". */
class ChangeCounter : public DeclarativeUI::Slots
{
public:
    explicit ChangeCounter(ColorSelector& window)
    {
        RegisterSlot<void()>("Count", [this] { ++count; });
        // The tests create the counter after the window, so it is destroyed first and the window
        // never outlasts its own connection's slot by accident of order.
        DeclarativeUI::SignalConnector(&window, this).Connect("ColorChanged", "Count");
    }
    int count = 0;
};

TEST_F(ColorSelectorTest, EveryChangeRewritesItsOwnFileAndLeavesAColorTxtAlone)
{
    {
        // The inner scope closes the stream, so the text is on disk before the window exists.
        std::ofstream designer(desktop + "/color.txt");
        designer << "mine\n";
    }
    ColorSelector window(keys);
    EXPECT_TRUE(window.isOnDesktop());
    EXPECT_EQ(window.getName(), "Color Selector : MyColor");
    ChangeCounter changes(window);

    Pick(window, juce::Colour(0xFFFF0000u));
    // The colour is written in hexadecimal with alpha first.
    EXPECT_EQ(Read(File()), "MyColor : ffff0000\n");
    Pick(window, juce::Colour(0x00000000u));
    // The value is not padded, so zero is a single digit. The earlier line is gone, which shows
    // that the file is rewritten and not appended to.
    EXPECT_EQ(Read(File()), "MyColor : 0\n");
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(Read(desktop + "/color.txt"), "mine\n");
}

TEST_F(ColorSelectorTest, AnUnwritableDesktopWritesNothingButTheChangeIsAnnounced)
{
    // A regular file takes the folder's place, so nothing can be created under that path, even by
    // a user whom permission bits would not stop.
    std::filesystem::remove_all(desktop);
    {
        std::ofstream blocker(desktop);
        blocker << "a file where the folder should be";
    }
    ColorSelector window(keys);
    ChangeCounter changes(window);
    Pick(window, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(window.SaveColours());
    // The blocking file must still be there: a failed save may not replace it with a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(desktop));
}

TEST_F(ColorSelectorTest, BackspaceAndSpaceWithOneEntryReapplyIt)
{
    ColorSelector window(keys);
    Pick(window, juce::Colour(0xFF0000FFu));
    // With one entry there is nothing to step to in either direction, so both keys must stay at
    // index 0 and keep its colour and title.
    for (const int key : {static_cast<int>(juce::KeyPress::backspaceKey), static_cast<int>(juce::KeyPress::spaceKey)})
    {
        // Assigning replaces the whole set, so just one key is held in each round.
        keysDown = {key};
        EXPECT_TRUE(window.keyStateChanged(true));
        EXPECT_EQ(window.GetCurrentEntry(), 0);
        EXPECT_EQ(window.GetPicker().getCurrentColour(), juce::Colour(0xFF0000FFu));
        EXPECT_EQ(window.getName(), "Color Selector : MyColor");
    }
}

class ColorSelectorBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }
    void SetUp() override
    {
        // The base fixture is set up first, and its folder is then used for the desktop path.
        BuilderTest::SetUp();
        std::filesystem::create_directories(mFolder / "Desktop");
        setenv("XDG_DESKTOP_DIR", (mFolder / "Desktop").c_str(), 1);
    }
    void TearDown() override
    {
        BuilderTest::TearDown();
        unsetenv("XDG_DESKTOP_DIR");
    }
    // The test gets no pointer to a window the builder makes, so it searches JUCE's list of
    // desktop components by type.
    static int Windows()
    {
        int found = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<ColorSelector*>(juce::Desktop::getInstance().getComponent(i)) != nullptr)
                ++found;
        return found;
    }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(ColorSelectorBuildTest, TheBuilderMakesTheWindowOnlyWhereAGuiFileDeclaresIt)
{
    EXPECT_TRUE(Build(DeclarativeUI::Test::Gui("")));
    EXPECT_EQ(Windows(), 0);
    // The first builder is removed before the second build, so the count of 1 comes from the
    // second GUI file alone.
    builder.reset();
    EXPECT_TRUE(Build(DeclarativeUI::Test::Gui(
        "", "<sharedcomponents><color_selector title=\"Colours\"/></sharedcomponents>"))) << Error();
    EXPECT_EQ(Windows(), 1);
    // The window goes away with its builder, which shows that nothing else keeps it alive.
    builder.reset();
    EXPECT_EQ(Windows(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
