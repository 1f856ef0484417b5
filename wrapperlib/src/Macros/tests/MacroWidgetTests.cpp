// The macro panel and the parameter selector over the real mapping manager:
// small component trees without a window, synthesised mouse events and keys,
// and a menu runner that picks the item.

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucecorvanelib/src/widgets/IMappingCurveEditor.h"
#include "wrapperlib/src/Macros/MacroContentPanel.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "wrapperlib/src/Macros/ParamSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::IMappingCurveEditor;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::MakeMouseEvent;
using JuceCorvaneLib::DeclarativeUI::MouseState;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

// JUCE components need a running JUCE GUI, so a googletest environment holds the initialiser from
// before the first test until after the last one. Fixtures can then create and destroy component
// trees freely in between.
class Gui : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Corvane::Test::PrepareXDisplayForJuce();
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { mJuce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};
// Registration happens during static initialisation, before the tests run. Googletest takes
// ownership of the environment, so the plain new has no matching delete, and the constant exists
// just to make the call happen.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new Gui);

// The state is a bare field, so a test can set mOn directly without any listener hearing of it.
// Nothing here flips the button on a click; ClickRow does that for the macro rows.
class ToggleButton : public JuceCorvaneLib::ButtonBase
{
public:
    using ButtonBase::ButtonBase;
    bool GetToggleState() const override { return mOn; }
    void SetToggleState(bool on) override { mOn = on; }
    bool mOn = false;
};

class BoundControl : public SmartComponent, public IViewControlled
{
public:
    // The single -1 gives the control one parameter index that is bound to nothing yet. Tests read
    // the binding back through GetParamIdFromIdx(0), so an id other than -1 there shows that the
    // panel has bound the control.
    BoundControl(const std::string& name, JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator& generator)
        : SmartComponent(name), IViewControlled(&generator, std::vector<int>{-1}, this)
    {
    }
    void UpdateViewFromModel(int) override {}
};

// Keeps just the ids of the latest call, in the order given, so a test can compare the panel's
// ordering as well as its choice of parameters.
class CurveEditor : public SmartComponent, public IMappingCurveEditor
{
public:
    using SmartComponent::SmartComponent;
    void SetCurveParams(const std::vector<int>& ids) override { mIds = ids; }
    std::vector<int> mIds;
};

template <typename T, typename... Args>
T& Add(SmartComponent& parent, Args&&... args)
{
    // No smart pointer holds the child. The fixtures free the tree through DeleteAllNamedChildren,
    // so AddNamedChild is needed besides addAndMakeVisible: the one registers the child for
    // deletion, the other makes it part of the JUCE tree.
    auto* child = new T(std::forward<Args>(args)...);
    child->setSize(20, 20);
    parent.addAndMakeVisible(*child);
    parent.AddNamedChild(child);
    return *child;
}

/** Picks an item of the next menus, records their entries. */
struct MenuChoice
{
    MenuChoice()
    {
        // The runner replaces the real popup for the whole process and captures this object, so
        // the destructor has to take it out again; otherwise a later menu would call into a dead
        // MenuChoice.
        JuceCorvaneLib::MenuRunner::SetRunner(
            [this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, JuceCorvaneLib::MenuRunner::Callback done) {
            mMenus.push_back(Describe(menu));
            mPending = std::move(done);
            // With a preset result the menu is answered before the runner returns. Without one the
            // callback waits in mPending, which lets a test change or delete things while the menu
            // counts as open.
            if (mResult)
                Answer(*mResult);
        });
    }
    ~MenuChoice() { JuceCorvaneLib::MenuRunner::SetRunner({}); }
    void Answer(int result)
    {
        // The callback leaves mPending before it runs, so a callback that opens another menu can
        // store a new one there without losing it. The explicit null makes a second Answer do
        // nothing, since a moved-from object need not be empty.
        auto done = std::move(mPending);
        mPending = nullptr;
        if (done)
            done(result);
    }
    static std::vector<std::string> Describe(const juce::PopupMenu& menu)
    {
        std::vector<std::string> items;
        // The true makes the iterator descend into submenus, so the entries form one flat list
        // with a submenu's title ahead of its contents. Ticked entries get " *" appended, as in
        // "Drive *".
        for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            items.push_back(item.text.toStdString() + (item.isTicked ? " *" : ""));
        }
        return items;
    }
    std::optional<int> mResult;
    JuceCorvaneLib::MenuRunner::Callback mPending;
    std::vector<std::vector<std::string>> mMenus;
};

// The modifiers are raw juce::ModifierKeys flags, and the rest of the mouse state keeps its
// defaults. The event is handed straight to a handler, so no window or event dispatch takes part.
juce::MouseEvent Click(juce::Component& component, int mods = 0)
{
    MouseState state;
    state.component = &component;
    state.mods = mods;
    return MakeMouseEvent(state);
}

/** The panel in a tree shaped like the product's layout. */
class MacroPanelTest : public LiveMappingTest
{
protected:
    // The defaults describe a complete tree, and changing one member removes or misplaces one
    // control. The test cases fill the struct by position, so the order of the members matters.
    struct Layout
    {
        int rows = 3;
        bool minUnderButton = true;
        bool macroPanel = true;
        bool addDestination = true;
    };

    void SetUp() override
    {
        LiveMappingTest::SetUp();
        CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
        mBuilder = std::make_unique<JucedUIBuilder>(*mController, &mRoot, 0);
        mRoot.setSize(400, 300);
    }
    // The controls were given the builder as their parameter generator and the panel refers to the
    // manager, so the components go first, then the builder, and the controller last, when the
    // base fixture's members are destroyed.
    void TearDown() override
    {
        mRoot.DeleteAllNamedChildren();
        mBuilder.reset();
        LiveMappingTest::TearDown();
    }

    // An overload instead of a default argument: Layout has member initialisers, and these cannot
    // be used in a default argument while the enclosing class is still incomplete.
    MacroContentPanel& Build() { return Build(Layout()); }
    // Creates the tree but does not initialise the panel. A test that needs the rows found and
    // bound calls InitMessage afterwards. The pointer lists grow with each call, so a second build
    // in one test has to clear them first.
    MacroContentPanel& Build(const Layout& layout)
    {
        SmartComponent* holder = &mRoot;
        if (layout.macroPanel)
        {
            holder = &Add<SmartComponent>(mRoot, "macroPanel");
            holder->setSize(400, 300);
        }
        mPanel = &Add<MacroContentPanel>(*holder, "macro-content-panel", Manager());
        mPanel->setSize(300, 200);
        for (int i = 1; i <= layout.rows; ++i)
        {
            const std::string n = std::to_string(i);
            auto& button = Add<ToggleButton>(*mPanel, "Macro Container " + n);
            mButtons.push_back(&button);
            // With minUnderButton off, the slider still exists under its usual name but as a child
            // of the panel. That shows whether the panel looks for it beneath the row's button.
            SmartComponent& rangeParent = layout.minUnderButton ? static_cast<SmartComponent&>(button) : *mPanel;
            mMins.push_back(&Add<BoundControl>(rangeParent, "Macro Min " + n + " Knob", *mBuilder));
            mMaxs.push_back(&Add<BoundControl>(button, "Macro Max " + n + " Knob", *mBuilder));
            auto& group = Add<SmartComponent>(*mPanel, "Envelope Group " + n);
            mViews.push_back(&Add<BoundControl>(group, "Macro Envelope " + n + " Macro View", *mBuilder));
            mCurves.push_back(&Add<CurveEditor>(group, "Macro Envelope " + n + " Editor"));
        }
        for (int i = 1; i <= 4; ++i)
            mKnobs.push_back(&Add<BoundControl>(*holder, "Macro " + std::to_string(i) + " Knob", *mBuilder));
        if (layout.addDestination)
            mAdd = &Add<ToggleButton>(*holder, "Panel Macro Add Destination");
        return *mPanel;
    }

    // Runs the panel's lookup of its controls and turns the outcome into text: the exception's
    // message, or "no exception" when nothing was thrown.
    std::string InitMessage()
    {
        return Corvane::Test::MessageOf([this] { mPanel->InitAfterAllGUILoaded(); });
    }
    /** A toggle button flips itself before its listeners hear the click. */
    void ClickRow(int row, int mods = 0)
    {
        ToggleButton& button = *mButtons[static_cast<std::size_t>(row - 1)];
        // Rows count from 1. A right click leaves the toggle as it was, so the panel's menu
        // handling sees the selection from before the click, while for a left click it sees the
        // state after it.
        if ((mods & juce::ModifierKeys::rightButtonModifier) == 0)
            button.mOn = !button.mOn;
        mPanel->onSmartComponentClicked(&button, Click(button, mods));
    }
    std::vector<bool> Toggles() const
    {
        std::vector<bool> states;
        for (const ToggleButton* button : mButtons)
            states.push_back(button->mOn);
        return states;
    }
    void MapAll()
    {
        Map("__Macro1", "Cutoff", 0);
        Map("__Macro1", "Resonance", 1);
        Map("__Macro1", "Drive", 2);
    }
    // The holder names count from 1 and the mapping indexes from 0: Mapped(2) reads
    // "Macro1_Mapped2", which MapAll fills through index 1. The result is the destination's
    // parameter id, or -1 when the mapping is empty.
    std::int32_t Mapped(int mapping) { return Holder("Macro1_Mapped" + std::to_string(mapping)); }
    const MappingFamily& Family() { return *Manager().FindMacroFamily(0, 0); }

    SmartComponent mRoot{"root"};
    std::unique_ptr<JucedUIBuilder> mBuilder;
    MacroContentPanel* mPanel = nullptr;
    ToggleButton* mAdd = nullptr;
    // These pointers own nothing. They dangle as soon as mRoot deletes its named children.
    std::vector<ToggleButton*> mButtons;
    std::vector<BoundControl*> mMins, mMaxs, mViews, mKnobs;
    std::vector<CurveEditor*> mCurves;
};

TEST_F(MacroPanelTest, BuildNamesTheMissingControl)
{
    struct Case
    {
        Layout layout;
        std::string expected;
    };
    // A layout of two rows fails on the button of row 3, so the panel insists on three rows. The
    // complete layout has to stay last, because the checks after the loop use the panel it leaves
    // behind.
    const Case cases[] = {
        {{2, true, true, true}, "Error in MacroContentPanel mButton"},
        {{3, false, true, true}, "Error in MacroContentPanel mMinSlider"},
        {{3, true, false, true}, "Error in MacroContentPanel parent"},
        {{3, true, true, false}, "Error in MacroContentPanel mAddDestination"},
        // No toolbar slider and no info knob: tolerated.
        {{3, true, true, true}, "no exception"},
    };
    for (const Case& c : cases)
    {
        mRoot.DeleteAllNamedChildren();
        mButtons.clear();
        mMins.clear();
        mMaxs.clear();
        mViews.clear();
        mCurves.clear();
        mKnobs.clear();
        Build(c.layout);
        EXPECT_EQ(InitMessage(), c.expected);
    }
    EXPECT_TRUE(mPanel->IsInitialised());
    EXPECT_EQ(mPanel->GetRowCount(), 3u);
    EXPECT_EQ(mPanel->GetMacroCount(), 4u);
}

TEST_F(MacroPanelTest, RowsShowTheDestinationsAndBindTheMappingParameters)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    // Mappings 0 and 2 are filled and 1 is left empty, so the gap shows that a row stands for its
    // mapping index: "Drive" must appear in the third row and not move up to the second.
    Map("__Macro1", "Cutoff", 0);
    Map("__Macro1", "Drive", 2);
    // The assign target is a parameter id stored as a float value, with -1 for no target. Expected
    // values are cast from Id the same way, so both sides go through the same conversion.
    Set("CurrentMapAssignTargetParamId", static_cast<float>(Id("Drive")));
    mPanel->UpdatePanel();

    EXPECT_EQ(mButtons[0]->GetText(), "Cutoff");
    EXPECT_TRUE(mButtons[0]->isVisible());
    EXPECT_FALSE(mButtons[1]->isVisible()) << "a row without destination is hidden";
    EXPECT_EQ(mButtons[2]->GetText(), "Drive");
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, true})) << "the assign target's row is on";

    const MappingFamily& family = Family();
    // The fixture instrument has a range parameter for macro 1's first mapping alone. Rows 2 and 3
    // are therefore compared with whatever the family records for a mapping without one.
    for (std::size_t j = 0; j < 3; ++j)
    {
        EXPECT_EQ(mMins[j]->GetParamIdFromIdx(0), static_cast<int>(family.mMinParams[j])) << j;
        EXPECT_EQ(mMaxs[j]->GetParamIdFromIdx(0), static_cast<int>(family.mMaxParams[j])) << j;
        EXPECT_EQ(mViews[j]->GetParamIdFromIdx(0), static_cast<int>(Id("__Macro1"))) << j;
    }
    const MappingCurveRef& curve = family.mCurves[0];
    ASSERT_EQ(curve.mXParams.size(), 4u);
    std::vector<int> expected;
    // The editor expects x and y in pairs with the steps parameter at the end: X0, Y0, X1, Y1 and
    // so on, nine ids for four points. The instrument declares the x parameters before the y
    // parameters, so id order would be wrong here.
    for (std::size_t k = 0; k < 4; ++k)
    {
        expected.push_back(static_cast<int>(curve.mXParams[k]));
        expected.push_back(static_cast<int>(curve.mYParams[k]));
    }
    expected.push_back(static_cast<int>(curve.mStepsParam));
    EXPECT_EQ(mCurves[0]->mIds, expected);
    EXPECT_EQ(mKnobs[1]->GetParamIdFromIdx(0), static_cast<int>(Id("__Macro2")));
}

TEST_F(MacroPanelTest, ClicksShiftAndCtrlASelectRows)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    MapAll();
    mPanel->UpdatePanel();

    ClickRow(1);
    EXPECT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("Cutoff")));
    // The shift click extends the selection from row 1 to row 3. The current row stays at the
    // starting point, and it counts from 0, so row 1 reads as 0.
    ClickRow(3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(mPanel->GetCurrentRow(), 0);

    ClickRow(2);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, false})) << "the click turned row 2 off, the rest follow";
    EXPECT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
    ClickRow(2);
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false})) << "a plain click selects one row";
    EXPECT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("Resonance")));

    const juce::KeyPress ctrlA('a', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE(mPanel->keyPressed(ctrlA));
    EXPECT_EQ(Toggles(), (std::vector<bool>{true, true, true})) << "first row off: all on";
    EXPECT_TRUE(mPanel->keyPressed(ctrlA));
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, false})) << "first row on: all off";
    // Returning false tells JUCE that the key was not used, so it can travel on to other
    // components.
    EXPECT_FALSE(mPanel->keyPressed(juce::KeyPress('b')));
}

TEST_F(MacroPanelTest, DeleteRemovesTheToggledRowsMappings)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    MapAll();
    mPanel->UpdatePanel();
    // Mapping may already have marked the preset as modified. Clearing the mark here ties the
    // later check to the deletion.
    mController->Presets().SetModified(false);
    // The toggles are set without a click, so the panel has to take the rows to delete from the
    // buttons' states and not from the last row clicked.
    mButtons[1]->mOn = true;
    mButtons[2]->mOn = true;

    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));

    EXPECT_EQ(Mapped(1), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_EQ(Mapped(2), -1);
    EXPECT_EQ(Mapped(3), -1);
    EXPECT_TRUE(mController->Presets().IsModified());
    EXPECT_FALSE(mButtons[1]->isVisible()) << "the panel was refreshed";
}

TEST_F(MacroPanelTest, RightClickDeleteTakesTheClickedRowOrTheSelection)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    MenuChoice menu;
    menu.mResult = 1;

    MapAll();
    mPanel->UpdatePanel();
    mButtons[2]->mOn = true;
    ClickRow(2, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(menu.mMenus.back(), (std::vector<std::string>{"Delete"}));
    EXPECT_EQ(Mapped(1), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_EQ(Mapped(2), -1) << "the untoggled clicked row only";
    EXPECT_EQ(Mapped(3), static_cast<std::int32_t>(Id("Drive")));
    EXPECT_TRUE(Logged("Right-Click - Delete Mapping 2"));

    MapAll();
    mPanel->UpdatePanel();
    mButtons[1]->mOn = true;
    mButtons[2]->mOn = true;
    ClickRow(2, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(Mapped(1), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_EQ(Mapped(2), -1);
    EXPECT_EQ(Mapped(3), -1) << "a toggled clicked row takes the whole selection";

    MapAll();
    // Without a preset result the menu stays open until Answer. Zero is what JUCE reports for a
    // menu closed without a choice.
    menu.mResult.reset();
    ClickRow(1, juce::ModifierKeys::rightButtonModifier);
    menu.Answer(0);
    EXPECT_EQ(Mapped(1), static_cast<std::int32_t>(Id("Cutoff"))) << "dismissed";
}

TEST_F(MacroPanelTest, TheAddButtonHidingAndTheSlotStartAndEndTheAssignMode)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    std::vector<int> opened;
    mPanel->mOpenEditViewPanel.connect([&opened](int slot) { opened.push_back(slot); });

    mPanel->onSmartComponentClicked(mAdd, Click(*mAdd));
    EXPECT_EQ(opened, std::vector<int>{0});
    EXPECT_EQ(Value("MapAssignModeOn"), 1.0f);
    EXPECT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
    ASSERT_TRUE(Manager().IsMappingInProgress());

    // The toggle is set by hand so that finding it off afterwards proves that ending the mode
    // reset the button, and not that it was off all along.
    mAdd->mOn = true;
    mPanel->onSmartComponentClicked(mAdd, Click(*mAdd));
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_FALSE(mAdd->mOn);

    mPanel->onSmartComponentClicked(mAdd, Click(*mAdd));
    ASSERT_EQ(Value("MapAssignModeOn"), 1.0f);
    mPanel->setVisible(false);
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f) << "hiding ends the mode";

    // The mode is started through its parameter this time, without the add button, so
    // QuitAssignMode cannot depend on an earlier click.
    Set("MapAssignModeOn", 1.0f);
    mPanel->QuitAssignMode();
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
}

TEST_F(MacroPanelTest, TheManagerReachesThePanelOnlyWhileItLives)
{
    // The panel is never initialised here: constructing it is enough for the manager to know it,
    // and destroying it must clear the manager's pointer.
    Build();
    EXPECT_EQ(Manager().GetMacroPanel(), mPanel);
    mRoot.DeleteAllNamedChildren();
    EXPECT_EQ(Manager().GetMacroPanel(), nullptr);
}

/** A selector for "Knob", whose page offers "Drive". */
class ParamSelectorTest : public MacroPanelTest
{
protected:
    ParamSelector& MakeSelector(ParamSelector::Settings settings)
    {
        auto* selector = new ParamSelector("selector", Manager(), std::move(settings));
        selector->setSize(200, 30);
        mRoot.addAndMakeVisible(*selector);
        mRoot.AddNamedChild(selector);
        return *selector;
    }
    static ParamSelector::Settings Knob()
    {
        ParamSelector::Settings settings;
        settings.mParamName = "Knob";
        settings.mMappingIndex = 0;
        return settings;
    }
    // No result is preset, so a menu stays pending until the test calls Answer.
    MenuChoice mMenu;
};

TEST_F(ParamSelectorTest, ThePopupOffersThePagesDestinationsAndAppliesTheChoice)
{
    ParamSelector& selector = MakeSelector(Knob());
    selector.mouseDown(Click(selector));
    ASSERT_EQ(mMenu.mMenus.size(), 1u);
    EXPECT_EQ(mMenu.mMenus[0], (std::vector<std::string>{"Main", "Drive", "Part 1", "Part 2", "-", "Assign"}));

    mMenu.Answer(1);
    EXPECT_EQ(selector.GetText(), "Drive");
    EXPECT_EQ(Holder("Knob_Mapped1"), static_cast<std::int32_t>(Id("Drive")));

    selector.mouseDown(Click(selector));
    EXPECT_EQ(mMenu.mMenus[1][1], "Drive *") << "the current text is ticked";
    // The results used by these tests are 1 for the first destination, -1 for the "-" entry that
    // removes the mapping, -2 for "Assign" and 0 for a dismissed menu.
    mMenu.Answer(-1);
    // The manager then shows the unmapped source's label itself.
    EXPECT_EQ(Holder("Knob_Mapped1"), -1);
    EXPECT_TRUE(Logged("[param selector] reset"));

    selector.ShowMappingText("Drive");
    selector.mouseDown(Click(selector));
    mMenu.Answer(0);
    EXPECT_EQ(selector.GetText(), "Drive") << "dismissed";
}

TEST_F(ParamSelectorTest, TheManagerShowsTheDestinationWithItsArrowAndSignal)
{
    ParamSelector::Settings withArrow = Knob();
    withArrow.mArrowColour = juce::Colours::white;
    ParamSelector& selector = MakeSelector(withArrow);
    ParamSelector::Settings otherMapping = Knob();
    otherMapping.mMappingIndex = 3;
    ParamSelector& other = MakeSelector(otherMapping);
    std::vector<int> defined;
    selector.mSetParamDefined.connect([&](int value) { defined.push_back(value); });
    std::vector<int> otherDefined;
    other.mSetParamDefined.connect([&](int value) { otherDefined.push_back(value); });

    ASSERT_TRUE(Manager().MapByNames("Knob", "Drive", 0, 0));
    EXPECT_EQ(selector.GetText(), "Drive");
    EXPECT_TRUE(selector.IsShowingArrow());
    EXPECT_EQ(defined, std::vector<int>{1});
    EXPECT_TRUE(otherDefined.empty()) << "a selector of another mapping is left alone";

    Manager().MapByNames("Knob", "-", 0, 0);
    EXPECT_EQ(selector.GetText(), "");
    EXPECT_FALSE(selector.IsShowingArrow());
    EXPECT_EQ(defined, (std::vector<int>{1, 0}));
}

TEST_F(ParamSelectorTest, AssignStartsTheAssignModeForTheParameter)
{
    Build();
    std::vector<int> editView;
    mPanel->mOpenEditViewPanel.connect([&](int slot) { editView.push_back(slot); });
    ParamSelector& selector = MakeSelector(Knob());
    selector.ShowMappingText("");
    selector.mouseDown(Click(selector));
    mMenu.Answer(-2);

    EXPECT_EQ(editView, std::vector<int>{0});
    EXPECT_EQ(Value("MapAssignModeOn"), 1.0f);
    EXPECT_EQ(Manager().GetMapAssignSource(), Id("Knob"));
    EXPECT_EQ(Holder("Knob_Mapped1"), -1) << "\"Empty\" names no destination";
}

TEST_F(MacroPanelTest, RebindingForAClearedPartSlotLeavesLabelsAndTogglesAlone)
{
    Build();
    ASSERT_EQ(InitMessage(), "no exception");
    MapAll();
    mPanel->UpdatePanel();
    mButtons[1]->mOn = true;
    // The -1 is a marker: if it is still there after RebindControls, the control was left alone.
    mMins[0]->SetParamIdForIndex(0, -1);

    mPanel->RebindControls(1);
    EXPECT_EQ(mMins[0]->GetParamIdFromIdx(0), -1) << "slot 1 is not the page shown";
    mPanel->RebindControls(0);
    EXPECT_EQ(mMins[0]->GetParamIdFromIdx(0), -1) << "slot 0 is never rebound";

    Set("MapControllerTab", 0.5f);
    ASSERT_EQ(Manager().GetCurrentSlot(), 1);
    mMins[0]->SetParamIdForIndex(0, -1);
    mPanel->RebindControls(1);
    EXPECT_EQ(mMins[0]->GetParamIdFromIdx(0), static_cast<int>(Family().mMinParams[0]));
    EXPECT_EQ(mKnobs[0]->GetParamIdFromIdx(0), static_cast<int>(Id("__Macro1")));
    EXPECT_EQ(mButtons[0]->GetText(), "Cutoff");
    // Row 2 was toggled by hand and is not the assign target's row. A full UpdatePanel would set
    // the toggles from the target, so the surviving toggle shows that rebinding touches the
    // parameter ids alone.
    EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false}));
}

TEST_F(ParamSelectorTest, AResultArrivingAfterTheSelectorWentIsDropped)
{
    ParamSelector& selector = MakeSelector(Knob());
    selector.mouseDown(Click(selector));
    // The pending callback lives in mMenu and so outlasts the selector. Answering it now must
    // neither reach the deleted component nor change the mapping.
    mRoot.DeleteAllNamedChildren();
    mMenu.Answer(1);
    EXPECT_EQ(Holder("Knob_Mapped1"), -1);
}

TEST_F(ParamSelectorTest, WithoutPopupNothingIsShown)
{
    ParamSelector::Settings settings = Knob();
    settings.mShowPopup = false;
    ParamSelector& selector = MakeSelector(settings);
    selector.mouseDown(Click(selector));
    EXPECT_TRUE(mMenu.mMenus.empty());
    EXPECT_TRUE(Logged("[param selector] do not show popup"));
}

TEST_F(ParamSelectorTest, AMacroSelectorOpensTheMacroPanelOnItsMacro)
{
    Build();
    int macroPanelOpened = 0;
    std::vector<int> editView;
    mPanel->mOpenMacroPanel.connect([&] { ++macroPanelOpened; });
    mPanel->mOpenEditViewPanel.connect([&](int slot) { editView.push_back(slot); });
    Set("MapAssignModeOn", 1.0f);

    ParamSelector::Settings settings;
    settings.mParamName = "__Macro2";
    ParamSelector& selector = MakeSelector(settings);
    selector.mouseDown(Click(selector));

    EXPECT_EQ(macroPanelOpened, 1);
    EXPECT_EQ(editView, std::vector<int>{0});
    EXPECT_EQ(Manager().GetEditedMacroIndex(), 1);
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_TRUE(mMenu.mMenus.empty());
}

TEST_F(ParamSelectorTest, RegistrationFollowsTheSelectorsLife)
{
    const auto listed = [this] {
        const auto& selectors = Manager().GetSlot(0).mSelectors;
        const auto found = selectors.find(Id("Knob"));
        return found == selectors.end() ? 0u : found->second.size();
    };
    // The count is compared with what was there before and not with zero, so the test does not
    // depend on other selectors registered for "Knob".
    const std::size_t before = listed();
    MakeSelector(Knob());
    EXPECT_EQ(listed(), before + 1);
    mRoot.DeleteAllNamedChildren();
    EXPECT_EQ(listed(), before);

    ParamSelector::Settings unknown;
    unknown.mParamName = "Nothing";
    MakeSelector(unknown);
    EXPECT_TRUE(Logged("ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: Nothing"));
}

TEST_F(ParamSelectorTest, AnOpaqueArrowNarrowsTheTextAndIsPainted)
{
    ParamSelector::Settings clear = Knob();
    ParamSelector& plain = MakeSelector(clear);
    plain.UpdateChildrenBounds();
    EXPECT_TRUE(plain.GetArrowPath().isEmpty());

    ParamSelector::Settings opaque = Knob();
    opaque.mArrowColour = juce::Colour(0xFF00FF00u);
    ParamSelector& arrow = MakeSelector(opaque);
    arrow.UpdateChildrenBounds();
    // The selector is 200 wide and the arrow takes 20 of that, leaving 180 for the text. The arrow
    // starts 2 pixels further on, at 182, and is 16 wide, so it ends at 198, 2 short of the edge.
    EXPECT_FLOAT_EQ(arrow.GetTextDrawable().GetDrawingBounds().getWidth(), 180.0f);
    EXPECT_EQ(arrow.GetArrowPath().getBounds(), juce::Rectangle<float>(182.0f, 13.0f, 16.0f, 5.0f));

    // The image starts fully transparent, so a pixel away from the arrow with alpha 0 shows that
    // DrawBorder painted nothing there.
    juce::Image image(juce::Image::ARGB, 200, 30, true);
    juce::Graphics g(image);
    arrow.DrawBorder(g);
    EXPECT_EQ(image.getPixelAt(190, 14).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(100, 14).getAlpha(), 0);
}

TEST_F(ParamSelectorTest, TheCreatorReadsTheAttributesUnderTheRootView)
{
    // The attributes are evaluated as numbers: "1+2" gives mapping index 3, and "2.9" loses its
    // fraction and gives indirection 2. The attributes left out show the defaults: no prefix, and
    // a transparent arrow colour, which means no arrow.
    XmlDocument document(R"(<r><param-selector param="Knob" mapping-index="1+2" indirection="2.9"/></r>)",
                         XmlParseMode::kDefault, "t");
    XmlNode& element = *document.FirstNode()->first_node();
    auto& context = mBuilder->GetContext();
    context.rootComponent = &mRoot;
    EXPECT_EQ(Corvane::Test::MessageOf([&] {
                  ParamSelector::CreateParamSelector(element, "s", Manager(), context);
              }),
              "[ParamSelector] RootComponent should be a JucedViewComp");

    JucedViewComp view;
    context.rootComponent = &view;
    const auto selector = ParamSelector::CreateParamSelector(element, "s", Manager(), context);
    EXPECT_EQ(selector->GetSettings().mMappingIndex, 3);
    EXPECT_EQ(selector->GetSettings().mIndirection, 2);
    EXPECT_FALSE(selector->GetSettings().mShowPrefix);
    EXPECT_EQ(selector->GetSettings().mArrowColour.getAlpha(), 0);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
