// The bundle carries what the validation's spell checker needs: Debian's
// en_US dictionary beside the maker's word list.
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"

#include "basictools/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

TEST(BundleDictionary, TheProductsCheckerKnowsEnglishAndTheMakersNames)
{
    // As the plug-in finds them: beside its module, in the bundle's resources.
    const std::filesystem::path module(TRELLION_PLUGIN_MODULE);
    Resources resources(module.string());
    resources.SetResourcesFolder((module.parent_path().parent_path() / "Resources").string());
    const std::unique_ptr<ISpellChecker> checker = MakeProductSpellChecker(resources);
    ASSERT_NE(checker, nullptr);
    for (const char* word : {"evenings", "warm", "Trellion", "Corvane"})
        EXPECT_TRUE(checker->Spell(word)) << word;
    EXPECT_FALSE(checker->Spell("Helo"));
    const std::vector<std::string> suggestions = checker->Suggest("Helo");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "Hello"), suggestions.end());
}
