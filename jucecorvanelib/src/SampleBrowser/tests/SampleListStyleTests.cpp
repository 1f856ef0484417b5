// The row style the sample lists take from their own drawable: the text
// area's x in pixels and a hover colour only when the list sets one.

#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Checks how attributes on a bank list turn into the style of its rows. The tests build a list
// through MakeBanks with an attribute string, then compare what GetStyle reports with what the
// rows took from it: label position, hover repainting and text colours. The tree holds one factory
// and one user bank, so row 0 is factory bank A and row 1 is user bank K. A second MakeBanks call
// in a test builds a new list, and the checks go on with the new pointer.
class SampleListStyleTest : public SampleListsTest
{
protected:
    NewSampleBankList* MakeBanks(const std::string& attributes)
    {
        for (const char* bank : {"Factory/A", "User/K"})
            fs::create_directories(tree / bank);
        auto* list = MakeList<NewSampleBankList>("newsamplebanklist", "item-height=\"40\" " + attributes);
        if (list == nullptr)
            return nullptr;
        list->SetOwner(&owner);
        // K is already on disk, so naming it the default adds no third row.
        list->SetDefaultUserBank("K");
        list->SetFolder(tree.Path(), true, true, false);
        return list;
    }
};

TEST_F(SampleListStyleTest, TheTextAreasXPlacesTheLabelsAfterTheLogo)
{
    NewSampleBankList* list = MakeBanks(R"(text="" text-x="12")");
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().textX, 12);
    ASSERT_EQ(list->GetItemCount(), 2u);
    // A bank row's logo takes 0.9 of its height.
    EXPECT_FLOAT_EQ(list->GetItem(0)->GetLabelArea().getX(), 12.0f + 36.0f);

    list = MakeBanks({});
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().textX, 0);
    // Without text-x the logo alone pushes the labels right: 40 * 0.9 = 36.
    EXPECT_FLOAT_EQ(list->GetItem(0)->GetLabelArea().getX(), 36.0f);
}

TEST_F(SampleListStyleTest, RowsHoverOnlyWithTheListsOwnHoverColour)
{
    NewSampleBankList* list = MakeBanks(R"(bg-color="FF202020")");
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().backgroundColour, juce::Colour(0xFF202020u));
    EXPECT_EQ(list->GetStyle().hoverColour, juce::Colour(ListItemStyle::kNoColour)) << "not the background";
    // A background colour by itself must not make rows repaint on mouse activity.
    EXPECT_FALSE(list->GetItem(0)->IsRepaintingOnMouseActivity());

    list = MakeBanks(R"(bg-color="FF202020" hover-color="FF405060")");
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().hoverColour, juce::Colour(0xFF405060u));
    EXPECT_TRUE(list->GetItem(0)->IsRepaintingOnMouseActivity());
    EXPECT_EQ(list->GetItem(0)->GetHoverDrawable().GetBackground().GetInheritedColour(), juce::Colour(0xFF405060u));
}

TEST_F(SampleListStyleTest, RowsAreWhiteUnlessTheListOrAnAncestorSetsATextColour)
{
    NewSampleBankList* list = MakeBanks({});
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().textColour, juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(list->GetItem(0)->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFFFFFFFFu));
    // The logo is a component with its own text drawable, so the colour has to reach it as well as
    // the row.
    EXPECT_EQ(list->GetItem(0)->GetLogo()->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFFFFFFFFu));

    list = MakeBanks(R"(text-color="FF102030")");
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetStyle().textColour, juce::Colour(0xFF102030u));
    EXPECT_EQ(list->GetItem(1)->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF102030u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
