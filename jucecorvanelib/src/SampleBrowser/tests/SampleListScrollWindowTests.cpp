// A bank list taller than its zoomable parent on a desktop window: rows
// chosen with real mouse events through the window's peer, and with the
// arrow keys, are scrolled into view the way a viewport follows a pointer
// held near its edge; showing the list again brings its selection back.

#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"

#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "testsupport/XDisplayForJuce.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

class SampleListScrollWindowTest : public SampleListsTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }
    void TearDown() override
    {
        root.DeleteAllNamedChildren();
        if (root.isOnDesktop())
            root.removeFromDesktop();
        SampleListsTest::TearDown();
    }

    /** Twelve factory banks B00 … B11 in rows 40 high under a view 200 high. */
    NewSampleBankList* MakeOnDesktop()
    {
        for (int i = 0; i < 12; ++i)
            fs::create_directories(tree / ("Factory/B" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
        auto* list = MakeList<NewSampleBankList>("newsamplebanklist", "item-height=\"40\"");
        if (list == nullptr)
            return nullptr;
        list->SetOwner(&owner);
        list->SetFolder(tree.Path(), true, true, false);
        root.setBounds(0, 0, 400, 300);
        root.addToDesktop(0);
        root.setVisible(true);
        return list;
    }
    ZoomableComponent& Zoomable() { return *dynamic_cast<ZoomableComponent*>(Find("Z")); }
    int ViewY() { return Zoomable().GetViewport().getViewPosition().y; }
    int ViewHeight() { return Zoomable().GetViewport().getViewHeight(); }
    /** Whether the row lies wholly inside the view. */
    bool InView(const juce::Component& row)
    {
        return row.getY() >= ViewY() && row.getBottom() <= ViewY() + ViewHeight();
    }
    /** A press and release at a point of the row, through the window. */
    void ClickThroughWindow(juce::Component& row, juce::Point<int> at)
    {
        juce::ComponentPeer* peer = root.getPeer();
        ASSERT_NE(peer, nullptr);
        const juce::Point<float> where = root.getLocalPoint(&row, at).toFloat();
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
        for (const juce::ModifierKeys mods : {juce::ModifierKeys(), left, juce::ModifierKeys()})
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, ++mTime);
    }
    void Key(int code)
    {
        juce::ComponentPeer* peer = root.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code));
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;

private:
    std::int64_t mTime = 0;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> SampleListScrollWindowTest::sInitialiser;

TEST_F(SampleListScrollWindowTest, ARowClickedAtTheViewsEdgeIsScrolledIntoView)
{
    NewSampleBankList* list = MakeOnDesktop();
    ASSERT_NE(list, nullptr) << Error();
    ASSERT_EQ(list->GetItemCount(), 12u);
    ASSERT_EQ(ViewY(), 0);
    ASSERT_GT(list->getHeight(), ViewHeight());

    // The first row cut by the bottom edge.
    std::int64_t cut = -1;
    for (std::size_t i = 0; i < list->GetItemCount() && cut < 0; ++i)
    {
        const NewSampleBrowserItem* row = list->GetItem(static_cast<std::int64_t>(i));
        if (row->getY() < ViewHeight() && row->getBottom() > ViewHeight())
            cut = static_cast<std::int64_t>(i);
    }
    ASSERT_GE(cut, 1);
    NewSampleBrowserItem& row = *list->GetItem(cut);
    owner.Take();
    ClickThroughWindow(row, {10, 5});
    EXPECT_EQ(owner.Take(), (Strings{"BankSelected:" + row.GetItemName() + ",factory"}));
    EXPECT_GT(ViewY(), 0);
    EXPECT_TRUE(InView(row)) << "view at " << ViewY();
    EXPECT_EQ(row.getBottom(), ViewY() + ViewHeight()) << "no further than needed";

    // A row in view does not move the view.
    const int before = ViewY();
    ClickThroughWindow(*list->GetItem(cut - 1), {10, 20});
    EXPECT_EQ(ViewY(), before);
}

TEST_F(SampleListScrollWindowTest, TheArrowKeysKeepTheChosenRowInViewAndShowingBringsItBack)
{
    NewSampleBankList* list = MakeOnDesktop();
    ASSERT_NE(list, nullptr) << Error();
    ClickThroughWindow(*list->GetItem(0), {10, 5});
    ASSERT_TRUE(list->hasKeyboardFocus(false));
    // The browser selects what its owner chose; here the test does.
    list->SetSelectedIndex(0, true);
    for (int i = 1; i < 12; ++i)
    {
        Key(juce::KeyPress::downKey);
        ASSERT_EQ(list->GetSelectedIndex(false), i);
        EXPECT_TRUE(InView(*list->GetItem(i))) << "row " << i << ", view at " << ViewY();
    }
    EXPECT_EQ(ViewY() + ViewHeight(), list->GetItem(11)->getBottom());

    // Scrolled away and shown again: the selection comes back into view.
    Zoomable().GetViewport().setViewPosition(0, 0);
    ASSERT_FALSE(InView(*list->GetItem(11)));
    list->setVisible(false);
    list->setVisible(true);
    EXPECT_TRUE(list->GetItem(11)->getBottom() > ViewY()) << "view at " << ViewY();
    EXPECT_GT(ViewY(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
