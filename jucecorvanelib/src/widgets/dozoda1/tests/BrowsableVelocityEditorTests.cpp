// The legacy ".vel" curve browser built by the UI builder in a slot of the
// legacy instrument: the curve files read and written in a temporary
// resources tree, the menu with its delete glyphs, and the save-name checks.

#include "jucecorvanelib/src/widgets/dozoda1/tests/VelocityCurveTestSupport.h"

#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/widgets/LocalPresetPopupItem.h"

#include "testsupport/TempFolder.h"

#include <algorithm>
#include <clocale>
#include <set>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

/** The save dialog's OK action run on a dialog holding the typed name. */
bool SaveAs(BrowsableVelocityEditor& browser, const std::string& name)
{
    // The text must be in the field before CollectValues runs, so that the save sees the typed
    // name. Passing false to setText sends no change message.
    OkCancelDialog dialog("Save", "", {}, "", "", {}, "");
    dialog.AddTextField(BrowsableVelocityEditor::kNameField, "", "");
    dialog.GetTextEditor(0).setText(juce::String::fromUTF8(name.c_str()), false);
    dialog.CollectValues();
    return browser.SaveVelocityCurveFile(dialog);
}

TEST_F(VelocityCurveFilesTest, TheBuiltBrowserBindsItsChildrenAndReadsItsColours)
{
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    EXPECT_NE(browser->GetCurveEditor(), nullptr);
    EXPECT_NE(browser->GetListButton(), nullptr);
    EXPECT_EQ(browser->GetBrowserTextColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(browser->GetBrowserHoverColour(), juce::Colour(0xFF336699u));
    // -1 stands for "no current curve", which is the state before the first load.
    EXPECT_EQ(browser->GetCurrentCurveIndex(), -1);

    // The second layout holds only the list button, so the build has to fail and name the missing
    // child.
    EXPECT_FALSE(BuildLegacy(Xml(R"(<button title="B List Button" x="0" y="0" w="80" h="20"/>)")));
    EXPECT_EQ(BuildError(), "[SmartComponent] Mandatory child B Editor not found");
}

TEST_F(VelocityCurveFilesTest, SavingTheCentrePointWritesSixDecimalsWithTabsAndLineFeeds)
{
    WriteCurve("Factory", "centre.vel", Point("0.5", "0.5"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    browser->LoadProfile("centre", false, 0);
    // The editor area is 160 by 60 with y pointing up: 0.5 * 160 gives 80 and (1 - 0.5) * 60 gives
    // 30.
    ASSERT_EQ(Positions(*browser->GetCurveEditor()), (std::vector<juce::Point<int>>{{80, 30}}));
    EXPECT_EQ(browser->GetCurrentCurveName(), "centre");
    EXPECT_EQ(browser->GetCurrentCurveIndex(), 0);
    EXPECT_FALSE(browser->GetCurveEditor()->IsModifiedSinceLoad());
    EXPECT_TRUE(generator.values.empty()) << "loading writes no parameter";

    // The user folder does not exist yet, so the save below also has to create it.
    EXPECT_FALSE(fs::exists(CurvePath("User", "")));
    ASSERT_TRUE(SaveAs(*browser, "Mid"));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(CurvePath("User", "Mid.vel").string()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
              "\t<velocity-curve-point x=\"0.500000\" y=\"0.500000\"/>\n</rootnode>\n\n")
        << "the printer's default layout, a line break after the document too";
    EXPECT_EQ(browser->GetCurrentCurveName(), "centre") << "saving keeps the current curve";
}

TEST_F(VelocityCurveFilesTest, ACurveSavedUnderACommaLocaleReadsTheSameUnderC)
{
    // setlocale returns a pointer to storage that a later call may overwrite, hence the copy into
    // a string before the locale is changed.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    WriteCurve("Factory", "centre.vel", Point("0.5", "0.25"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    browser->LoadProfile("centre", false, 0);
    // These positions were read from a file with decimal points while the comma locale was active.
    // They serve as the reference for both later loads.
    const std::vector<juce::Point<int>> loaded = Positions(*browser->GetCurveEditor());
    ASSERT_TRUE(SaveAs(*browser, "Comma"));
    const std::string text = Corvane::Test::TempFolder::ReadFile(CurvePath("User", "Comma.vel").string());
    // The file has been written by now, so the earlier locale returns before the text is checked
    // and the curve is read back.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_NE(text.find("x=\"0.500000\" y=\"0.250000\""), std::string::npos) << text;
    browser->LoadProfile("Comma", true, 1);
    EXPECT_EQ(Positions(*browser->GetCurveEditor()), loaded) << "the same points under C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    browser->LoadProfile("centre", false, 0);
    // Restored before the check, so that a failing expectation cannot leave the comma locale to
    // the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(Positions(*browser->GetCurveEditor()), loaded) << "and read back under the comma locale";
}

TEST_F(VelocityCurveFilesTest, LoadedPointsAreClampedAndBadFilesLeaveTheCurve)
{
    // Both coordinates of the second point lie outside 0 to 1. x 1.5 becomes 1, which is pixel
    // 160, and y -0.2 becomes 0, which is pixel 60 because y points up.
    WriteCurve("Factory", "wide.vel", Point("0", "0") + Point("1.5", "-0.2"));
    WriteCurve("Factory", "noy.vel", Point("0", "0") + R"(<velocity-curve-point x="0.5"/>)");
    // Five points, against the three that other tests here load without trouble.
    WriteCurve("User", "many.vel",
               Point("0", "0") + Point("0.2", "0.2") + Point("0.4", "0.4") + Point("0.6", "0.6") +
                   Point("1", "1"));
    WriteCurve("User", "text.vel", Point("0", "0") + Point("high", "1"));
    WriteCurve("User", "tail.vel", Point("0", "0") + Point("1", "0.5x"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    DeprecatedVelocityCurveEditor& editor = *browser->GetCurveEditor();

    browser->LoadProfile("wide", false, 1);
    const std::vector<juce::Point<int>> wide{{0, 60}, {160, 60}};
    ASSERT_EQ(Positions(editor), wide) << "x 1.5 at the right edge, y -0.2 at the bottom";

    // A point without "y": nothing changes, nothing is logged.
    log.Clear();
    browser->LoadProfile("noy", false, 2);
    EXPECT_EQ(Positions(editor), wide);
    EXPECT_EQ(browser->GetCurrentCurveName(), "wide");
    EXPECT_TRUE(log.Lines().empty());

    // More points than pairs: logged, the current curve reset, the points kept.
    const std::string many = CurvePath("User", "many.vel").string();
    // Unlike the file without "y", this failure is logged and also drops the current name and
    // index, while the drawn points stay as they were.
    browser->LoadProfile("many", true, 3);
    EXPECT_TRUE(Logged("description", "[XML] Error on parse midi config file " + many +
                                          " : Velocity curve editor - Trying to load too many points"));
    EXPECT_EQ(browser->GetCurrentCurveName(), "");
    EXPECT_EQ(browser->GetCurrentCurveIndex(), -1);
    EXPECT_EQ(Positions(editor), wide);

    // The previous failure reset the current curve. Loading "wide" again gives the next failure
    // something to reset; otherwise the -1 check would pass without proving anything.
    browser->LoadProfile("wide", false, 1);
    browser->LoadProfile("text", true, 4);
    EXPECT_TRUE(Logged("description", "[XML] Error on parse midi config file " +
                                          CurvePath("User", "text.vel").string() +
                                          " : velocity-curve-point attribute x is not a finite number: \"high\""));
    EXPECT_EQ(browser->GetCurrentCurveIndex(), -1);
    EXPECT_EQ(Positions(editor), wide);
    // Once read as 0.5.
    browser->LoadProfile("wide", false, 1);
    // The whole attribute has to be a number. Had "0.5x" been taken as 0.5, the second point would
    // sit at (160, 30) and not at (160, 60), which the position check would show.
    browser->LoadProfile("tail", true, 4);
    EXPECT_TRUE(Logged("description", "[XML] Error on parse midi config file " +
                                          CurvePath("User", "tail.vel").string() +
                                          " : velocity-curve-point attribute y is not a finite number: \"0.5x\""));
    EXPECT_EQ(Positions(editor), wide);

    // Not XML: the opening error, the current curve kept.
    browser->LoadProfile("wide", false, 1);
    // The document is cut off inside a tag, so it fails as XML before any point is looked at. That
    // is why the current name survives here, in contrast to the files with bad values.
    Write("resources/vel_profiles/User/broken.vel", "<rootnode><velocity-curve-point");
    browser->LoadProfile("broken", true, 5);
    EXPECT_TRUE(Logged("midi", " Error on opening XML file : filename_plug_prefmidi = " +
                                   CurvePath("User", "broken.vel").string()));
    EXPECT_EQ(browser->GetCurrentCurveName(), "wide");
}

TEST_F(VelocityCurveFilesTest, WithoutAFactoryFolderTheMenuOnlyOffersSaveAs)
{
    // A user curve is on disk, yet it must not be listed, because the test creates no Factory
    // folder beside it.
    WriteCurve("User", "mine.vel", Point("0", "0") + Point("1", "1"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    ClickList(*browser);
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_EQ(MenuLines(), (std::vector<std::string>{"[Velocity Curve Presets]", "-", "Save As"}));
    EXPECT_EQ(menus.targets.back(), browser->GetListButton());
    // 0 is the answer of a menu closed without a choice; it must not open another one.
    menus.Answer(0);
    EXPECT_EQ(menus.menus.size(), 1u);
}

TEST_F(VelocityCurveFilesTest, OnlyVelFilesAreListedAndTheListedFileIsTheOneRead)
{
    // The two files named "a" differ in their number of points, three in a.txt and two in a.vel,
    // so the count checked at the end tells which one was read.
    WriteCurve("Factory", "a.txt", Point("0", "0") + Point("0.5", "0.5") + Point("1", "1"));
    WriteCurve("Factory", "a.vel", Point("0", "0") + Point("1", "1"));
    WriteCurve("Factory", "b.VEL", Point("0", "0") + Point("1", "1"));
    WriteCurve("User", "u.vel", Point("0", "0") + Point("1", "1"));
    // A directory whose name ends in .vel must not be listed as a curve.
    fs::create_directories(CurvePath("Factory", "dir.vel"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetCurveNames(), (std::vector<std::string>{"a", "u"}));
    EXPECT_EQ(browser->GetUserFlags(), (std::vector<bool>{false, true}));

    ClickList(*browser);
    // In these lines "x" marks a user curve, "*" the current one, brackets a header and "-" the
    // separator.
    EXPECT_EQ(MenuLines(), (std::vector<std::string>{"[Velocity Curve Presets]", "a", "u x", "-", "Save As"}));
    menus.Answer(EntryOf("a").id);
    EXPECT_EQ(browser->GetCurveEditor()->GetPointCount(), 2) << "a.vel, not a.txt";
    EXPECT_EQ(browser->GetCurrentCurveName(), "a");
}

TEST_F(VelocityCurveFilesTest, TheMenuMarksTheCurrentCurveUntilAPointIsAdded)
{
    WriteCurve("Factory", "f.vel", Point("0", "0") + Point("1", "1"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    ClickList(*browser);
    menus.Answer(EntryOf("f").id);
    ClickList(*browser);
    EXPECT_EQ(MenuLines()[1], "f *");
    VelocityCurvePopupItem* item = ItemOf(EntryOf("f"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getHeight(), 52) << "52 px at the loaded height";
    EXPECT_EQ(item->getWidth(), 80) << "as wide as the list button";
    // The item is the current curve, so it takes the highlight colour without being hovered.
    EXPECT_EQ(item->GetDrawnTextColour(), juce::Colour(0xFF00FF00u)) << "the browser text colour";
    EXPECT_EQ(item->GetBackground().GetInheritedColour(),
              LocalPresetPopupItem::CurrentBackground(juce::Colour(0xFF336699u)));
    menus.Answer(0);

    DeprecatedVelocityCurveEditor& editor = *browser->GetCurveEditor();
    // The loaded curve has points only at the two corners, so this press lands on a free spot and
    // adds a third. The curve then no longer matches its file and loses the mark.
    editor.mouseDown(Mouse(editor, 100.0f, 50.0f, kLeft));
    ClickList(*browser);
    EXPECT_EQ(MenuLines()[1], "f");
    menus.Answer(0);
}

TEST_F(VelocityCurveFilesTest, ThePressOnTheGlyphDeletesTheListedFileAndReopensTheMenu)
{
    WriteCurve("Factory", "f.vel", Point("0", "0") + Point("0.5", "0.2") + Point("1", "1"));
    WriteCurve("User", "u1.vel", Point("0", "0") + Point("1", "1"));
    WriteCurve("User", "u2.vel", Point("0", "0") + Point("1", "1"));
    // A same-named file where a search by name could find it.
    Corvane::Test::TempFolder other;
    // This decoy lies under a second resources path with the same relative path as the real
    // u1.vel. A deletion that looked the name up through the resources could hit it.
    const std::string elsewhere = other.WriteFile("resources/vel_profiles/User/u1.vel", "keep");
    Resources::GetInstance().AddNewResourcesPath(other.Path() + "/");
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    ClickList(*browser);
    const std::vector<std::string> lines = MenuLines();
    // Compared as a set because directory iteration gives no fixed order for u1 and u2.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), (std::set<std::string>{"[Velocity Curve Presets]", "f", "u1 x", "u2 x", "-", "Save As"}));

    VelocityCurvePopupItem* u1 = ItemOf(EntryOf("u1"));
    ASSERT_NE(u1, nullptr);
    // With a width of 100 the pixel position equals the percentage, which puts the limit of the
    // delete zone at exactly x 93.
    u1->setSize(100, 20);
    u1->mouseDown(Mouse(*u1, 93.0f, 10.0f, kLeft));
    menus.Answer(EntryOf("u1").id);
    ASSERT_EQ(menus.menus.size(), 1u) << "93 % is not beyond 93 %";
    EXPECT_EQ(browser->GetCurrentCurveName(), "u1");

    ClickList(*browser);
    // Each click on the list button builds a new menu with its own items, so the pointer from the
    // first menu must not be used again.
    u1 = ItemOf(EntryOf("u1"));
    u1->setSize(100, 20);
    // The press comes before the answer, as in a real menu: it records the request, and the answer
    // then delivers the id that the request applies to.
    u1->mouseDown(Mouse(*u1, 95.0f, 10.0f, kLeft));
    menus.Answer(EntryOf("u1").id);
    EXPECT_FALSE(fs::exists(CurvePath("User", "u1.vel")));
    EXPECT_TRUE(fs::exists(CurvePath("User", "u2.vel")));
    EXPECT_TRUE(fs::exists(elsewhere)) << "only the listed file goes";
    // Two clicks opened the first two menus; the third comes from the deletion itself.
    ASSERT_EQ(menus.menus.size(), 3u) << "the menu opens again";
    const std::vector<std::string> left = MenuLines();
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), (std::set<std::string>{"[Velocity Curve Presets]", "f", "u2 x", "-", "Save As"}));
    // Two curves remain, so "Save As" moves from id 4 to id 3.
    EXPECT_EQ(EntryOf("Save As").id, 3);

    // The same place on a factory curve loads it.
    VelocityCurvePopupItem* f = ItemOf(EntryOf("f"));
    ASSERT_NE(f, nullptr);
    f->setSize(100, 20);
    // A factory item records no delete request, so the answer is treated as a normal choice. The
    // three points checked below show that f.vel was really read.
    f->mouseDown(Mouse(*f, 95.0f, 10.0f, kLeft));
    menus.Answer(EntryOf("f").id);
    EXPECT_EQ(menus.menus.size(), 3u);
    EXPECT_EQ(browser->GetCurrentCurveName(), "f");
    EXPECT_EQ(browser->GetCurveEditor()->GetPointCount(), 3);
    EXPECT_TRUE(fs::exists(CurvePath("Factory", "f.vel")));
}

TEST_F(VelocityCurveFilesTest, SaveNamesThatLeaveTheUserFolderAreRefusedAndSameNamesOverwrite)
{
    WriteCurve("Factory", "f.vel", Point("0", "0") + Point("1", "1"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    // A NUL cannot come through the text field; the character check refuses it too.
    for (const std::string name : {"../x", "a/b", "", "..", ".", "  ", "a\\b"})
    {
        log.Clear();
        EXPECT_FALSE(SaveAs(*browser, name)) << name;
        EXPECT_TRUE(Logged("midi", "[VelocityCurve] invalid curve name: " + name)) << name;
    }
    // Joined to the user folder, "../x" would have ended up one level higher, so that is where a
    // stray file is looked for.
    EXPECT_FALSE(fs::exists(CurvePath("", "x.vel")));
    // The user folder may be absent or present, as long as a refused name has left nothing in it.
    EXPECT_FALSE(fs::exists(CurvePath("User", "")) && !fs::is_empty(CurvePath("User", "")));

    ASSERT_TRUE(SaveAs(*browser, "Soft"));
    DeprecatedVelocityCurveEditor& editor = *browser->GetCurveEditor();
    // The press adds a third point to the two-point curve saved before, so the two saves under the
    // same name differ.
    editor.mouseDown(Mouse(editor, 100.0f, 50.0f, kLeft));
    ASSERT_TRUE(SaveAs(*browser, "Soft"));
    // Reading the file back is what proves the overwrite: a file still holding the first save
    // would return the editor to two points.
    browser->LoadProfile("Soft", true, 1);
    EXPECT_EQ(editor.GetPointCount(), 3) << "overwritten with the new curve";

    // The next menu lists the saved curve.
    ClickList(*browser);
    EXPECT_EQ(MenuLines()[2], "Soft x *");
    menus.Answer(0);

    // Files listed before it move it down the list: the mark follows the name.
    ClickList(*browser);
    menus.Answer(EntryOf("f").id);
    // The loaded factory curve f turns into a user curve of the same name, and g takes its place
    // in the factory folder. A mark kept by position would now land on g, and one kept by name
    // alone would land on the user curve f.
    fs::rename(CurvePath("Factory", "f.vel"), CurvePath("User", "f.vel"));
    WriteCurve("Factory", "g.vel", Point("0", "0") + Point("1", "1"));
    ClickList(*browser);
    const std::vector<std::string> lines = MenuLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "f x *") + std::count(lines.begin(), lines.end(), "g *"), 0)
        << "the loaded factory curve f is gone";
    menus.Answer(EntryOf("Soft").id);
    ClickList(*browser);
    EXPECT_EQ(ItemOf(EntryOf("Soft"))->IsCurrent(), true);
    EXPECT_EQ(ItemOf(EntryOf("g"))->IsCurrent(), false);
    menus.Answer(0);
}

/** The lit pixels of the columns [x0, x1) of an item painted at 200 × 40. */
int LitPixels(VelocityCurvePopupItem& item, int x0, int x1)
{
    item.setSize(200, 40);
    juce::Image image(juce::Image::ARGB, 200, 40, true);
    {
        // The Graphics object is destroyed before the pixels are read, so that drawing into the
        // image is finished by then.
        juce::Graphics g(image);
        item.Draw(g);
    }
    int lit = 0;
    // Only pixels more than half opaque count, which leaves out the faint edges of antialiased
    // text.
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < 40; ++y)
            lit += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
    return lit;
}

TEST_F(VelocityCurveFilesTest, UserCurvesDrawTheDeleteGlyphOfTheIconFontInTheirLastTenth)
{
    // The product's fonts under their shipped names, the icon font among them.
    std::istringstream fonts(TRELLION_PRODUCT_FONTS);
    // The list has the form name=path|name=path. Each font is copied from its path to the name
    // before the first equals sign.
    for (std::string entry; std::getline(fonts, entry, '|');)
    {
        const auto equals = entry.find('=');
        fs::create_directories(fs::path(mFolder.Path()) / "fonts");
        fs::copy_file(entry.substr(equals + 1), fs::path(mFolder.Path()) / "fonts" / entry.substr(0, equals),
                      fs::copy_options::overwrite_existing);
    }
    WriteCurve("Factory", "f.vel", Point("0", "0") + Point("1", "1"));
    WriteCurve("User", "u.vel", Point("0", "0") + Point("1", "1"));
    BrowsableVelocityEditor* browser = Make();
    ASSERT_NE(browser, nullptr);
    ClickList(*browser);
    VelocityCurvePopupItem* factory = ItemOf(EntryOf("f"));
    VelocityCurvePopupItem* user = ItemOf(EntryOf("u"));
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(user, nullptr);
    // This item is neither current nor highlighted, so it shows the inherited text colour and not
    // the browser's highlight colour.
    EXPECT_EQ(user->GetDrawnTextColour(), juce::Colour(0xFFFFFFFFu)) << "the list button's text colour";
    EXPECT_FALSE(log.Contains("no icon font"));

    // At width 200 the name starts at 200 * 0.09 = 18 and the glyph area covers columns 180 to
    // 199.
    EXPECT_GT(LitPixels(*factory, 18, 180), 0) << "the name";
    // The name's own box reaches to column 198, so this check relies on the name being a single
    // letter that ends long before column 180.
    EXPECT_EQ(LitPixels(*factory, 180, 200), 0);
    EXPECT_GT(LitPixels(*user, 180, 200), 20) << "the glyph";
    EXPECT_EQ(LitPixels(*user, 0, 18), 0) << "the name starts at 9 %";
    menus.Answer(0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
