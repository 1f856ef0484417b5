// The sample browser rows' glyphs: every one of them is a character of the
// product's icon font as the build makes it, and the rows draw them with
// that font once it is in the resources' "fonts/" folder.

#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"

#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Checks the icon glyphs of the sample rows in two stages. The first loads the built font file
// directly and compares glyph outlines, without any list. The second puts the same file into the
// fixture's fonts folder, builds real lists and asks which font the rows' icons inherit. It also
// paints icons alone and counts their lit pixels, since a correct font name does not prove that
// anything was drawn.
juce::Typeface::Ptr BuiltIconFont()
{
    juce::MemoryBlock bytes;
    if (!juce::File(TRELLION_ICON_FONT).loadFileAsData(bytes))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}

/** The lit pixels of the component painted alone. */
int LitPixels(juce::Component& component)
{
    // At least one pixel each way, because JUCE images cannot have a zero width or height.
    juce::Image image(juce::Image::ARGB, std::max(component.getWidth(), 1), std::max(component.getHeight(), 1), true);
    {
        // The inner scope ends the Graphics object before the pixels are read back.
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
    }
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
    return lit;
}

TEST(SampleRowGlyphs, TheBuiltIconFontHoldsEveryGlyphTheRowsDraw)
{
    const juce::Typeface::Ptr typeface = BuiltIconFont();
    ASSERT_NE(typeface, nullptr) << TRELLION_ICON_FONT;
    // Text is laid out at one fixed height and origin, so two code points drawn with the same
    // shape give equal path strings.
    const auto outline = [&typeface](const juce::String& text) {
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText(juce::Font(typeface).withHeight(32.0f), text, 0.0f, 0.0f);
        juce::Path path;
        arrangement.createPath(path);
        return path;
    };
    // What the font draws for a code point it lacks.
    const juce::String missing = outline(juce::String::charToString(0xEFFF)).toString();

    const ListItemStyle style;
    for (const std::string& glyph :
         {std::string(NewSampleBrowserItem::kRemoveGlyph), std::string(NewSampleBrowserItem::kReadOnlyBankGlyph),
          std::string(NewSampleBrowserItem::kUserBankGlyph), std::string(NewSampleBrowserItem::kClosedFolderGlyph),
          std::string(NewSampleBrowserItem::kOpenFolderGlyph), style.sampleIcon, style.folderIcon})
    {
        const juce::String text = juce::String::fromUTF8(glyph.c_str());
        // The constants are UTF-8 bytes, and each must decode to exactly one character for the
        // outline comparison to mean anything.
        ASSERT_EQ(text.length(), 1);
        const juce::Path path = outline(text);
        // A font may draw nothing or a placeholder shape for a character it lacks, so both results
        // count as missing.
        EXPECT_FALSE(path.isEmpty() || path.toString() == missing)
            << "U+" << juce::String::toHexString(static_cast<int>(text[0]));
    }
}

class SampleRowIconFontTest : public SampleListsTest
{
protected:
    // The font has to be in place before a test builds its list. Overwriting lets the copy succeed
    // when a file of that name is already there.
    void SetUp() override
    {
        SampleListsTest::SetUp();
        fs::create_directories(fs::path(mFolder.Path()) / "fonts");
        fs::copy_file(TRELLION_ICON_FONT, fs::path(mFolder.Path()) / "fonts" / NewSampleBrowserList::kIconFontFile,
                      fs::copy_options::overwrite_existing);
    }
    // Compares the name registered for the inherited font with the icon font's file name. A null
    // component gives false, so a row without the icon fails its expectation instead of crashing
    // the test.
    static bool UsesIconFont(DeclarativeUI::SmartComponent* component)
    {
        return component != nullptr &&
               ZFont::GetInstance().GetName(component->GetTextDrawable().GetInheritedFont()) ==
                   NewSampleBrowserList::kIconFontFile;
    }
};

TEST_F(SampleRowIconFontTest, BankRowsDrawTheirLogoAndRemoveGlyphsWithTheIconFont)
{
    for (const char* bank : {"Factory/A", "User/K"})
        fs::create_directories(tree / bank);
    auto* list = MakeList<NewSampleBankList>("newsamplebanklist", "item-height=\"40\" text-color=\"FFFFFFFF\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetOwner(&owner);
    list->SetDefaultUserBank("K");
    list->SetFolder(tree.Path(), true, true, false);
    ASSERT_EQ(list->GetItemCount(), 2u);
    NewSampleBrowserItem& factory = *list->GetItem(0);
    NewSampleBrowserItem& user = *list->GetItem(1);
    ASSERT_EQ(user.GetLogo()->GetText(), NewSampleBrowserItem::kUserBankGlyph);

    EXPECT_TRUE(UsesIconFont(factory.GetLogo()));
    EXPECT_TRUE(UsesIconFont(user.GetLogo()));
    EXPECT_TRUE(UsesIconFont(user.GetRemoveButton()));
    EXPECT_FALSE(UsesIconFont(&user)) << "the name keeps the row's font";
    // The person glyph fills a good part of its 24-pixel square.
    EXPECT_GT(LitPixels(*user.GetLogo()), 100);
    // A 24 by 24 square has 576 pixels, so 100 is about a sixth of it and 50 about a twelfth.
    // These are loose lower limits that survive small changes in the drawing.
    EXPECT_GT(LitPixels(*factory.GetLogo()), 50);
}

TEST_F(SampleRowIconFontTest, ExplorerRowsDrawTheirFolderMarkersWithTheIconFont)
{
    tree.WriteFile("Root/Drums/k.wav", "");
    tree.WriteFile("Root/c.wav", "");
    auto* explorer = MakeList<SampleFolderExplorer>("samplefolderexplorer", "item-height=\"40\" text-color=\"FFFFFFFF\"");
    ASSERT_NE(explorer, nullptr) << Error();
    explorer->SetOwner(&owner);
    explorer->SetUserFolderView(true);
    explorer->SetFolder(tree / "Root", true, false, false);
    // Drums stays closed, so k.wav has no row: index 0 is the folder and index 1 is c.wav.
    ASSERT_EQ(explorer->GetItemCount(), 2u);
    NewSampleBrowserItem& folder = *explorer->GetItem(0);
    EXPECT_TRUE(UsesIconFont(folder.GetFolderIcon()));
    // File rows have a folder icon component too, and it must use the icon font even though its
    // pixels are not counted here.
    EXPECT_TRUE(UsesIconFont(explorer->GetItem(1)->GetFolderIcon()));
    EXPECT_GT(LitPixels(*folder.GetFolderIcon()), 20);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
