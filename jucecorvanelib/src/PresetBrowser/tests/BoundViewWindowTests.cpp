// The type filter view on a desktop window (the toolkit gives the keyboard
// focus only to showing components): Tab between the types and the arrow
// keys into the current type's own sub-type list.

#include "BrowserViewFixture.h"

#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledTypes.h"

#include "testsupport/XDisplayForJuce.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
// Each test gets a fresh bound view with three types in index order: 0 Bass with Deep and Sub, 1
// Keys with EP and Organ, 2 Pad with Warm. SetUp puts it on the desktop before a type can be
// focused, and the helpers then send keys straight to the types view and read the focus back from
// JUCE.
class TypesWindowTest : public BrowserViewTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the initialiser starts JUCE's GUI, and one
        // initialiser then serves the whole suite.
        PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        BrowserViewTest::SetUp();
        root.setTopLeftPosition(50, 50);
        root.addToDesktop(0);
        root.setVisible(true);
        ASSERT_TRUE(BuildBound(
            "<smartfilledtypes title=\"Grid Types Filter\" x=\"0\" y=\"0\" w=\"900\" h=\"600\" item-h=\"60\" "
            "elem-by-row=\"1\" display-title-out-of-element=\"1\" title-bounds=\"10,0,200,12\"/>"
            "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"700\" w=\"600\" h=\"40\" item-h=\"30\"/>",
            {Preset("A", "Mine", "Bass", "Deep"), Preset("A2", "Mine", "Bass", "Sub"), Preset("B", "Mine", "Keys", "EP"),
             Preset("B2", "Mine", "Keys", "Organ"), Preset("C", "Other", "Pad", "Warm")}))
            << Error();
        types = Get<SmartFilledTypes>("Grid Types Filter");
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(Texts(*types), (std::vector<std::string>{"Bass", "Keys", "Pad"}));
        types->UpdateChildrenBounds();
    }
    void TearDown() override
    {
        BrowserViewTest::TearDown();
        root.removeFromDesktop();
    }
    // Calls keyPressed directly, so the result tells whether the types view itself took the key,
    // wherever the focus is.
    bool Key(int code, int mods = 0) { return types->keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    juce::Component* Focused() const { return juce::Component::getCurrentlyFocusedComponent(); }
    EditableButton* Type(std::size_t index) const { return types->GetItem(index); }
    /** The focus on a type item, as the keyboard browsing gives it. */
    void FocusType(std::size_t index)
    {
        // JUCE focuses only a component that wants it, so the flag is set before the grab. A
        // failed check below ends only this helper; the calling test carries on.
        Type(index)->setWantsKeyboardFocus(true);
        Type(index)->grabKeyboardFocus();
        ASSERT_EQ(Focused(), Type(index));
    }
    SmartFilledComponent& Subtypes(std::size_t index) { return *types->GetSubtypesList(*Type(index)); }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    SmartFilledTypes* types = nullptr;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> TypesWindowTest::sInitialiser;

TEST_F(TypesWindowTest, TabMovesOnOnlyFromTheFocusedTypeAndStopsAtTheFirst)
{
    // No type has been focused by the test yet, and Shift+Tab still ends on index 0.
    EXPECT_TRUE(Key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(Focused(), Type(0)) << "no wrapping before the first type";
    EXPECT_EQ(types->GetCurrentType(), 0);

    FocusType(1);
    EXPECT_EQ(types->GetCurrentType(), 1) << "the focus names the current type";
    EXPECT_TRUE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(Focused(), Type(1)) << "the next type does not hold the focus: the current keeps it";

    FocusType(2);
    EXPECT_TRUE(Key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(Focused(), Type(2)) << "the previous type does not hold the focus";
}

TEST_F(TypesWindowTest, ArrowsReachTheEdgesOfTheCurrentTypesSubtypes)
{
    FocusType(1);
    ASSERT_EQ(Texts(Subtypes(1)), (std::vector<std::string>{"EP", "Organ"}));
    // Right enters the two-item list at index 0, EP; Left then lands on index 1, Organ, the last
    // one.
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), Subtypes(1).GetItem(0));
    EXPECT_TRUE(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(Focused(), Subtypes(1).GetItem(1));
}

TEST_F(TypesWindowTest, ArrowsFollowTheCurrentTypeWhateverTheRegistrationOrder)
{
    // The types shown in another order: the first item now shows Pad, whose
    // list is registered after Bass's and Keys'.
    types->Fill({"Pad", "Keys", "Bass"});
    types->UpdateChildrenBounds();
    const auto& registered = mBrowser->GetSubtypesController().GetTypeViews();
    // Item 0 is now Pad while the first registered list is another type's. A lookup by position in
    // the registration order would hand back the wrong list, so this condition is what gives the
    // test its meaning.
    ASSERT_NE(registered.front().first, "Pad");
    ASSERT_EQ(Texts(Subtypes(0)), std::vector<std::string>{"Warm"});

    FocusType(0);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), Subtypes(0).GetItem(0)) << "Pad's own list";
}

} // namespace
