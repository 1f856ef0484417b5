// The look and feel's settings, colours and fonts, look-and-feel
// descriptions and the files they include, and per-widget copies.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"

#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::Corvane::Test::MessageOf;

// Feeds look-and-feel entries as XML text to a plain BaseLookAndFeel and to the process-wide
// ZLookAndFeel, then checks colours, settings and fonts or the message of the refusal. The two
// differ in reach: a plain object changes itself alone, while the process one also recolours the
// shared ZColour palette. Because that state is shared, the fixture's ProductTree destroys the
// singletons before and after each test. Read turns a successful read into an empty string, so
// success and failure are checked with the same comparison.
constexpr int kPopupMenuBackground = juce::PopupMenu::backgroundColourId;
constexpr int kSeparator = LookAndFeelNames::kPopupMenuSeparatorColourId;

/** Reads "<lookandfeel>" + entries + "</lookandfeel>" with the look and
    feel's own slot; the exception's message, or "" when none. */
std::string Read(BaseLookAndFeel& lookAndFeel, const std::string& entries, const BasicShared& context)
{
    XmlText xml("<lookandfeel>" + entries + "</lookandfeel>");
    const std::string message = MessageOf([&] { lookAndFeel.ReadLookAndFeelNode(&xml.Root(), context); });
    // MessageOf reports a call that threw nothing as "no exception"; mapping that to an empty
    // string lets the expectations below write "" for accepted entries.
    return message == "no exception" ? "" : message;
}

class LookAndFeelTest : public ::testing::Test
{
protected:
    // Constructing the tree destroys the singletons, so the first GetInstance() in a test builds a
    // fresh object with the built-in values and this tree's fonts.
    ProductTree tree;
    TableShared context;
};

TEST_F(LookAndFeelTest, AFreshInstanceHasTheBuiltInColoursAndSettings)
{
    BaseLookAndFeel plain("widget");
    // The cast gives both list elements one pointer type, without which the braced list would not
    // compile.
    for (BaseLookAndFeel* lookAndFeel : {static_cast<BaseLookAndFeel*>(&ZLookAndFeel::GetInstance()), &plain})
    {
        EXPECT_EQ(lookAndFeel->findColour(kPopupMenuBackground).getARGB(), 0xFF2E3033u);
        EXPECT_EQ(lookAndFeel->findColour(juce::TooltipWindow::backgroundColourId).getARGB(), 0xFF103D6Au);
        EXPECT_EQ(lookAndFeel->findColour(kSeparator).getARGB(), 0xFFF0F0F0u);
        // Alpha is zero, so the track of a scroll bar is invisible until a description gives it a
        // colour.
        EXPECT_EQ(lookAndFeel->findColour(juce::ScrollBar::backgroundColourId).getARGB(), 0x00FFFFFFu);
        EXPECT_EQ(lookAndFeel->GetNumericConstant("popupmenu-item-height"), 32.0f);
        EXPECT_EQ(lookAndFeel->GetNumericConstant("combo-roundedcorner"), 5.0f);
        EXPECT_EQ(lookAndFeel->GetTextConstant("popupmenu-tick-icon"), "");
        EXPECT_TRUE(lookAndFeel->UsesToolkitToggleButtons());
    }
    EXPECT_EQ(ZLookAndFeel::GetInstance().GetName(), "");
    EXPECT_EQ(plain.GetName(), "widget");
}

TEST_F(LookAndFeelTest, ColourEntriesRecolourThePaletteOnlyThroughTheProcessLookAndFeel)
{
    ZLookAndFeel& process = ZLookAndFeel::GetInstance();
    BaseLookAndFeel plain("widget");
    const std::string entry = "<colour name='popupmenu-bg' value='#102030'/>";

    EXPECT_EQ(Read(plain, entry, context), "");
    EXPECT_EQ(plain.findColour(kPopupMenuBackground).getARGB(), 0xFF102030u);
    // The palette and the process look and feel still hold the built-in colour: the entry changed
    // nothing beyond the object that read it.
    EXPECT_EQ(ZColour::GetInstance().GetColour("popupmenu-bg").getARGB(), 0xFF2E3033u);
    EXPECT_EQ(process.findColour(kPopupMenuBackground).getARGB(), 0xFF2E3033u);

    EXPECT_EQ(Read(process, entry, context), "");
    EXPECT_EQ(process.findColour(kPopupMenuBackground).getARGB(), 0xFF102030u);
    EXPECT_EQ(ZColour::GetInstance().GetColour("popupmenu-bg").getARGB(), 0xFF102030u);

    // One name sets three ids; a palette name without ids changes the palette alone.
    EXPECT_EQ(Read(process, "<colour name='combobox-text' value='red'/><colour name='window-bg' value='#000000'/>",
                   context),
              "");
    // The three ids that "combobox-text" stands for; a lookup that stopped at the first id would
    // leave the button and arrow colours as they were.
    for (const int id : {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId})
        EXPECT_EQ(process.findColour(id).getARGB(), 0xFFFF0000u) << std::hex << id;
    EXPECT_EQ(ZColour::GetInstance().GetColour("window-bg").getARGB(), 0xFF000000u);
}

TEST_F(LookAndFeelTest, TheProcessLookAndFeelTakesItsPaletteWithItWhenDestroyed)
{
    EXPECT_EQ(Read(ZLookAndFeel::GetInstance(), "<colour name='popupmenu-bg' value='#102030'/>", context), "");
    ZLookAndFeel::DestroyInstance();
    // Has to be checked before the GetInstance() calls below, since those create the singletons
    // again.
    EXPECT_FALSE(ZColour::IsCreated());
    EXPECT_FALSE(CSingleton<ZFont>::IsCreated());
    EXPECT_EQ(ZLookAndFeel::GetInstance().findColour(kPopupMenuBackground).getARGB(), 0xFF2E3033u);
    EXPECT_EQ(ZColour::GetInstance().GetColour("popupmenu-bg").getARGB(), 0xFF2E3033u);
}

TEST_F(LookAndFeelTest, EntriesChangeSettingsOrFailWithTheirMessage)
{
    struct Case
    {
        std::string entries;
        std::string onProcess; // the message on ZLookAndFeel ("" when accepted)
        std::string onPlain;   // the message on a plain BaseLookAndFeel
    };
    const std::string notCustomisable = " is not a part of the colors available for look'n'feel customization.";
    // The two columns differ just for names that a plain object cannot map to toolkit ids.
    // "window-bg" is in the palette but has no ids, so the process object accepts it and the plain
    // one refuses; "no-such" is in neither, and each object words its refusal differently. An
    // include that cannot be found is accepted by both.
    const Case cases[] = {
        {"<colour name='window-bg' value='#000000'/>", "", "Colour window-bg" + notCustomisable},
        {"<colour name='no-such' value='#000000'/>", "Colour no-such not defined.", "Colour no-such" + notCustomisable},
        {"<colour name='popupmenu-bg' value='nope'/>", "Attribute color malformed nope",
         "Attribute color malformed nope"},
        {"<colour value='#000000'/>", "Attribute (name) required not defined", "Attribute (name) required not defined"},
        {"<colour name='popupmenu-bg'/>", "Attribute (value) required not defined",
         "Attribute (value) required not defined"},
        {"<constants name='combo-roundedcorner' value='8'/>", "", ""},
        {"<constants name='my-key' value='1'/>", "Attribute my-key not initialized on lookandfeel CTOR",
         "Attribute my-key not initialized on lookandfeel CTOR"},
        {"<constants value='1'/>", "Attribute (name) required not defined", "Attribute (name) required not defined"},
        {"<string/>", "Attribute (name) required not defined", "Attribute (name) required not defined"},
        {"<string name='popupmenu-tick-icon'/>", "Attribute (value) required not defined",
         "Attribute (value) required not defined"},
        {"<string name='popupmenu-tick-icon' value='x'/>", "", ""},
        {"<string name='other' value='x'/>", "Attribute other not initialized on lookandfeel <string>",
         "Attribute other not initialized on lookandfeel <string>"},
        {"<font/>", "[XML] Invalid Node in LookAndFeel: font", "[XML] Invalid Node in LookAndFeel: font"},
        {"<xmlfile/>", "Attribute (filename) required not defined", "Attribute (filename) required not defined"},
        {"<xmlfile filename='missing.xml'/>", "", ""},
    };
    for (const Case& c : cases)
    {
        {
            // A new tree for each case resets the singletons, so an entry accepted earlier cannot
            // influence a later one. When it goes out of scope it also unsets the resources
            // folder, so the plain object below is built without product files; none of the
            // expected messages depends on them.
            ProductTree fresh;
            EXPECT_EQ(Read(ZLookAndFeel::GetInstance(), c.entries, context), c.onProcess) << c.entries;
        }
        BaseLookAndFeel plain("widget");
        EXPECT_EQ(Read(plain, c.entries, context), c.onPlain) << c.entries;
    }
}

TEST_F(LookAndFeelTest, EntriesApplyInOrderUpToAFailure)
{
    BaseLookAndFeel plain("widget");
    // Entries take effect one at a time with no rollback: the three ahead of the bad key stay
    // applied, and the padding after it keeps its default of 2.
    EXPECT_EQ(Read(plain,
                   "<constants name='combo-roundedcorner' value='8'/><string name='popupmenu-tick-icon' value='x'/>"
                   "<user_togglebutton/><constants name='my-key' value='1'/>"
                   "<constants name='combo-txt-padding' value='9'/>",
                   context),
              "Attribute my-key not initialized on lookandfeel CTOR");
    EXPECT_EQ(plain.GetNumericConstant("combo-roundedcorner"), 8.0f);
    EXPECT_EQ(plain.GetTextConstant("popupmenu-tick-icon"), "x");
    EXPECT_EQ(plain.GetNumericConstant("combo-txt-padding"), 2.0f) << "after the failure";

    // A constant that is no number is a failure of its own: no silent 0.
    BaseLookAndFeel other("widget");
    const std::string refused = Read(other,
                                     "<constants name='combo-roundedcorner' value='8'/>"
                                     "<constants name='scrollbar-thumbindent' value='12abc'/>"
                                     "<constants name='combo-txt-padding' value='9'/>",
                                     context);
    // Only the part that quotes the bad expression is compared, which leaves the rest of the
    // parser's message free to change.
    EXPECT_NE(refused.find("in expression:\n12abc\n"), std::string::npos) << refused;
    EXPECT_EQ(other.GetNumericConstant("combo-roundedcorner"), 8.0f);
    EXPECT_EQ(other.GetNumericConstant("scrollbar-thumbindent"), 2.0f) << "kept";
    EXPECT_EQ(other.GetNumericConstant("combo-txt-padding"), 2.0f) << "after the failure";
    // With no node there is nothing to read: the call reports success and must not invoke the
    // colour callback, which would fail the test.
    EXPECT_TRUE(plain.InitFromXML(nullptr, context, [](const std::string&, juce::Colour) { FAIL(); }));
}

TEST_F(LookAndFeelTest, IncludedFilesAreFoundInTheResourcesAndMayNest)
{
    // Include names are resolved from the resources folder and not from the including file:
    // outer.xml lies in "laf" too, yet has to write "laf/inner.xml".
    tree.Write("laf/inner.xml", "<rootnode><lookandfeel><colour name='popupmenu-text' value='#010203'/>"
                                "<constants name='combo-roundedcorner' value='7'/></lookandfeel></rootnode>");
    tree.Write("laf/outer.xml", "<rootnode><other/><lookandfeel><xmlfile filename='laf/inner.xml'/>"
                                "</lookandfeel></rootnode>");
    // A root node without a lookandfeel child is accepted and changes nothing, unlike a file that
    // has no root node.
    tree.Write("laf/empty.xml", "<rootnode><other/></rootnode>");
    context.SetSyntaxVersion(2);
    // Lets the include name be written with a constant: "${DIR}/outer.xml" becomes
    // "laf/outer.xml".
    context.AddStringConstant("DIR", "laf", false);

    BaseLookAndFeel plain("widget");
    // Lowered so that the "Read xmlfilecomponent" lines reach the sink. The level belongs to the
    // process-wide log and outlasts the test, so it is set to warning again at the end.
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kInfo);
    ::Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(Read(plain, "<xmlfile filename='${DIR}/outer.xml'/><xmlfile filename='laf/empty.xml'/>", context), "");
    EXPECT_EQ(plain.findColour(juce::PopupMenu::textColourId).getARGB(), 0xFF010203u);
    EXPECT_EQ(plain.GetNumericConstant("combo-roundedcorner"), 7.0f);
    EXPECT_TRUE(log.Contains("[LoadFromFile] Read xmlfilecomponent " + tree.PathOf("laf/outer.xml") + "\n"));
    EXPECT_TRUE(log.Contains("[LoadFromFile] Read xmlfilecomponent " + tree.PathOf("laf/inner.xml") + "\n"));

    // Without this the lines of the successful includes would still be in the sink during the next
    // check.
    log.Clear();
    EXPECT_EQ(Read(plain, "<xmlfile filename='missing.xml'/>", context), "");
    EXPECT_TRUE(log.Contains("[LoadFromFile] Read xmlfilecomponent \n")) << "an empty path when not found";

    // Through the process look and feel the same file re-colours the palette.
    EXPECT_EQ(Read(ZLookAndFeel::GetInstance(), "<xmlfile filename='laf/inner.xml'/>", context), "");
    EXPECT_EQ(ZColour::GetInstance().GetColour("popupmenu-text").getARGB(), 0xFF010203u);
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kWarning);
}

TEST_F(LookAndFeelTest, BrokenAndCyclicIncludesAreRefused)
{
    const std::string noRoot = tree.Write("bad/noroot.xml", "<other><lookandfeel/></other>");
    // The elements are left open, so this is not well-formed XML. It is reported in the same words
    // as a file that lacks the root node.
    const std::string broken = tree.Write("bad/broken.xml", "<rootnode><lookandfeel>");
    const std::string self = tree.Write("bad/self.xml", "<rootnode><lookandfeel><xmlfile filename='bad/self.xml'/>"
                                                        "</lookandfeel></rootnode>");
    const std::string first = tree.Write("bad/first.xml", "<rootnode><lookandfeel><xmlfile filename='bad/second.xml'/>"
                                                          "</lookandfeel></rootnode>");
    // Names the first file by a detour. If names were compared as written, the way back to
    // first.xml would go unnoticed and the loop would be reported one step later, at second.xml;
    // the check for "first.xml" below tells the two apart.
    tree.Write("bad/second.xml", "<rootnode><lookandfeel><xmlfile filename='bad/../bad/first.xml'/>"
                                 "</lookandfeel></rootnode>");

    BaseLookAndFeel plain("widget");
    EXPECT_EQ(Read(plain, "<xmlfile filename='bad/noroot.xml'/>", context),
              "Node (rootnode in file " + noRoot + ") required not defined ");
    EXPECT_EQ(Read(plain, "<xmlfile filename='bad/broken.xml'/>", context),
              "Node (rootnode in file " + broken + ") required not defined ");
    EXPECT_EQ(Read(plain, "<xmlfile filename='bad/self.xml'/>", context),
              "lookandfeel xmlfile includes itself: " + self);
    const std::string cycle = Read(plain, "<xmlfile filename='bad/first.xml'/>", context);
    // rfind with position 0 tests for a prefix. The path after it is not compared in full, so the
    // test does not settle which spelling of the detour is reported.
    EXPECT_EQ(cycle.rfind("lookandfeel xmlfile includes itself: ", 0), 0u) << cycle;
    EXPECT_NE(cycle.find("first.xml"), std::string::npos) << cycle;
    // A refusal leaves nothing behind: the same file reads again.
    EXPECT_EQ(Read(plain, "<xmlfile filename='bad/self.xml'/>", context),
              "lookandfeel xmlfile includes itself: " + self);
}

TEST_F(LookAndFeelTest, ACopyTakesTheInheritedColoursAndFromItsOwnKindTheSettings)
{
    ZLookAndFeel& process = ZLookAndFeel::GetInstance();
    EXPECT_EQ(Read(process,
                   "<colour name='popupmenu-bg' value='#102030'/><constants name='combo-roundedcorner' value='8'/>"
                   "<string name='popupmenu-tick-icon' value='x'/><user_togglebutton/>",
                   context),
              "");
    // Set directly by id and not through an entry, so that the source differs from the built-in
    // value and a copied separator colour would show up as red.
    process.setColour(kSeparator, juce::Colours::red);
    // Changed from the default so that the font comparison below also proves that the scale is
    // copied.
    process.SetFontScale(2.0f);

    BaseLookAndFeel copy("knob", process);
    EXPECT_EQ(copy.GetName(), "knob");
    EXPECT_EQ(copy.findColour(kPopupMenuBackground).getARGB(), 0xFF102030u);
    EXPECT_EQ(copy.findColour(kSeparator).getARGB(), 0xFFF0F0F0u) << "the separator id is not inherited";
    EXPECT_EQ(copy.GetNumericConstant("combo-roundedcorner"), 8.0f);
    EXPECT_EQ(copy.GetTextConstant("popupmenu-tick-icon"), "x");
    EXPECT_FALSE(copy.UsesToolkitToggleButtons());
    EXPECT_EQ(copy.getPopupMenuFont(), process.getPopupMenuFont());

    // The copy's own element changes the copy alone.
    BaseLookAndFeel widget("knob", process);
    EXPECT_EQ(Read(widget, "<colour name='scrollbar-thumb' value='#0000FF'/>", context), "");
    EXPECT_EQ(widget.findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(process.findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xFF878584u);

    // From a toolkit look and feel: its colours (black where it has none), the settings' defaults.
    juce::LookAndFeel_V4 toolkit;
    const BaseLookAndFeel fromToolkit("panel", toolkit);
    for (const int id : CopiedLookAndFeelColourIds)
    {
        // Asking a toolkit look and feel for a colour it lacks trips an assertion in JUCE debug
        // builds, so the test asks first whether it is specified and expects black otherwise.
        const juce::Colour expected = toolkit.isColourSpecified(id) ? toolkit.findColour(id) : juce::Colours::black;
        EXPECT_EQ(fromToolkit.findColour(id), expected) << std::hex << id;
    }
    // A toolkit look and feel has no such settings to take over, so the copy starts from the
    // built-in 5.
    EXPECT_EQ(fromToolkit.GetNumericConstant("combo-roundedcorner"), 5.0f);
    EXPECT_TRUE(fromToolkit.UsesToolkitToggleButtons());
}

TEST_F(LookAndFeelTest, FontsComeFromTheProductFiles)
{
    BaseLookAndFeel plain("widget");
    const juce::Font text = plain.GetDefaultFont();
    // The size follows the "popupmenu-item-height" setting, 32 by default; setting it to 16 below
    // halves the font. The comparison is in points, which differ from JUCE's own font height.
    EXPECT_NEAR(text.getHeightInPoints(), 32.0f, 0.01f);
    // The name comes from the typeface itself, so it shows that the file from the product tree was
    // really loaded.
    EXPECT_EQ(plain.GetBrandFont().getTypefaceName(), "Corvane") << "the icon font the project builds";
    EXPECT_NE(text.getTypefaceName(), "Corvane");
    EXPECT_EQ(text.getTypefaceName(), "Inter") << "fonts-inter's regular face";
    EXPECT_EQ(plain.GetFontAwesomeFont().getTypefaceName(), "FontAwesome") << "fonts-font-awesome's icon font";

    EXPECT_EQ(Read(plain, "<constants name='popupmenu-item-height' value='16'/>", context), "");
    EXPECT_NEAR(plain.GetDefaultFont().getHeightInPoints(), 16.0f, 0.01f);
    plain.SetFontScale(1.5f);
    // The scale applies to the popup menu font and leaves the default font alone, which is why the
    // latter can serve as the reference here.
    EXPECT_FLOAT_EQ(plain.getPopupMenuFont().getHeight(), plain.GetDefaultFont().getHeight() * 1.5f);
}

TEST(LookAndFeelFontsTest, MissingFontFilesFallBackAndLog)
{
    // The test uses no fixture, as that would copy the fonts in. The resources folder is still
    // set, but it has no "fonts" folder below it.
    const ProductTree noFonts(false);
    ::Corvane::Test::CapturingLogSink log;
    // The sink has to exist before this line, because the missing font is logged during
    // construction. The constructor gets over the failure and leaves a usable object.
    BaseLookAndFeel plain("widget"); // its close glyphs want the maker's font
    EXPECT_TRUE(log.Contains("| description | error | Font Corvane.ttf not existing on folder fonts/"));
    EXPECT_FLOAT_EQ(plain.GetFontAwesomeFont().getHeight(), 15.0f);
    EXPECT_NEAR(plain.GetDefaultFont().getHeightInPoints(), 32.0f, 0.01f);
    // Asked for directly, the brand font throws instead of falling back, unlike the icon font and
    // the default font above, which still return a font of the stated height.
    EXPECT_EQ(MessageOf([&] { plain.GetBrandFont(); }), "Font Corvane.ttf not existing on folder fonts/");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
