// The spelling check on a tiny English dictionary written to a temporary
// resources folder, and the search for the dictionary files.

#include "jucecorvanelib/src/debug/SpellCheck/SpellCheckText.h"

#include "jucecorvanelib/src/Preset/ISpellChecker.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Points the process-wide Resources instance at a temporary folder for each test. TearDown
// replaces that path so later tests do not search this fixture's folder.
class SpellCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { Resources::GetInstance().SetResourcesFolder(resources.Path() + "/"); }
    void TearDown() override { Resources::GetInstance().SetResourcesFolder(""); }

    // The folder decides which search is exercised: "dictionary" is found through the resources,
    // "system" through the fallback that Make passes.
    void WriteDictionary(const std::string& folder)
    {
        resources.WriteFile(folder + "/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n");
        // The first line of a .dic file is its word count, here 3, and not a word.
        resources.WriteFile(folder + "/en_US.dic", "3\nThe\ncat\ndog\n");
    }
    std::unique_ptr<ISpellChecker> Make()
    {
        // Replacing the default system folder keeps dictionaries installed on the machine from
        // affecting the results.
        return MakeEnglishSpellChecker(Resources::GetInstance(), resources / "system");
    }

    Corvane::Test::TempFolder resources;
};

TEST_F(SpellCheckTest, RejectedWordsComeInTextOrderWithTheirSuggestions)
{
    WriteDictionary("dictionary");
    std::unique_ptr<ISpellChecker> checker = Make();
    ASSERT_NE(checker, nullptr);

    // Both wrong words have two neighbouring letters swapped, which lets Hunspell propose the
    // intended word first.
    const std::vector<SpellingMistake> mistakes = SpellCheckText(*checker, "Teh cat, dgo.");
    ASSERT_EQ(mistakes.size(), 2u) << "\"cat,\" is checked without its comma";
    EXPECT_EQ(mistakes[0].word, "Teh");
    ASSERT_FALSE(mistakes[0].suggestions.empty());
    EXPECT_EQ(mistakes[0].suggestions[0], "The");
    EXPECT_EQ(mistakes[1].word, "dgo") << "the final full stop is not part of the word";
    ASSERT_FALSE(mistakes[1].suggestions.empty());
    EXPECT_EQ(mistakes[1].suggestions[0], "dog");
}

TEST_F(SpellCheckTest, OnlyOneTrailingMarkIsLeftOutAndBlanksOfAnyKindSeparate)
{
    WriteDictionary("dictionary");
    std::unique_ptr<ISpellChecker> checker = Make();
    ASSERT_NE(checker, nullptr);
    // Tab, newline and space each end a word. "dog!" is checked as "dog", and "?" shrinks to
    // nothing and is skipped.
    EXPECT_TRUE(SpellCheckText(*checker, "The\tcat\n dog! ?").empty()) << "a lone mark is no word";
    // "cat?!" loses just the "!", and "(dog)" keeps both brackets because ")" is not among the
    // trailing marks.
    const std::vector<SpellingMistake> mistakes = SpellCheckText(*checker, "cat?! (dog)");
    ASSERT_EQ(mistakes.size(), 2u);
    EXPECT_EQ(mistakes[0].word, "cat?");
    EXPECT_EQ(mistakes[1].word, "(dog)");
}

TEST_F(SpellCheckTest, TheProductWordListIsAddedAndTheSystemFolderIsTheFallback)
{
    WriteDictionary("system");
    // The word list sits in the resources while the main files sit in the system folder, so this
    // also covers a checker built from both places. "Trellion" is not in the main dictionary, so
    // an empty result shows the list was added.
    resources.WriteFile("dictionary/en_US_corvane.dic", "1\nTrellion\n");
    std::unique_ptr<ISpellChecker> checker = Make();
    ASSERT_NE(checker, nullptr) << "the system folder holds the dictionary";
    EXPECT_TRUE(SpellCheckText(*checker, "The Trellion").empty());
}

TEST_F(SpellCheckTest, WithoutAnAffixFileThereIsNoChecker)
{
    // The main dictionary is present and the affix file is in neither folder, so one missing file
    // is enough for null.
    resources.WriteFile("dictionary/en_US.dic", "1\ncat\n");
    EXPECT_EQ(Make(), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
