// The sound-design tips button built by the UI builder over recording
// parameter controllers: its menu walked as a value and answered through a
// replaced menu runner, the confirmation popup's buttons, the hover mirror.
#include "jucecorvanelib/src/widgets/HighlightMenu.h"

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// These ids also appear as the literal param attributes in MenuParams and as the keys into
// generator.params, so a change here must be made there too.
constexpr int kMenuOnId = 1;
constexpr int kMenuEditId = 2;
constexpr int kMenuHoverId = 3;

// Without the hover binding the build still succeeds, while dropping either of the first two stops
// it; the last two tests rely on that difference.
std::string MenuParams(bool hover = true)
{
    std::string params = R"(<multiple_params title="highlight-on" param="1"/>)"
                         R"(<multiple_params title="highlight-edit" param="2"/>)";
    if (hover)
        params += R"(<multiple_params title="highlight-hover" param="3"/>)";
    return params;
}

// Fixture that replaces the shared menu runner for the length of each test. Choose stores the
// wanted answer and presses the button; the runner then records the rows it was handed and answers
// within the same call, so the effects of a choice can be checked as soon as Choose returns.
class HighlightMenuTest : public ParamEditorTest
{
protected:
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        // All three start at zero, so the first choice of a toggle turns it on.
        for (int id : {kMenuOnId, kMenuEditId, kMenuHoverId})
            generator.params[id].value = 0.0f;
        // The answer is read when the menu opens, not when the runner is installed, so one runner
        // serves every choice a test makes. An answer of 0 stands for a menu dismissed without a
        // choice.
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
            shown.push_back(Items(menu));
            done(answer);
        });
    }
    void TearDown() override
    {
        // The installed runner captures this fixture; left in place, a menu opened later would
        // call into a destroyed object.
        MenuRunner::SetRunner({});
        ParamEditorTest::TearDown();
    }

    // Builds the popup, a component to watch and the menu in one GUI, and gives null when the
    // build fails. The popup argument names the popup element, so a test can withhold the name the
    // menu looks for.
    HighlightMenu* Make(const std::string& attributes, const std::string& params = MenuParams(),
                        const std::string& popup = "MessagePopup")
    {
        // The attributes are pasted into the opening tag as they stand, so they must be complete
        // name and value pairs.
        const std::string components =
            PopupElement("message-popup", popup, PopupParts(popup, "12")) +
            R"(<smartcomponent title="Watch" x="300" y="0" w="50" h="20"/>)"
            R"(<highlightmenu title="K" x="0" y="0" w="40" h="20" )" +
            attributes + ">" + params + "</highlightmenu>";
        return BuildNamed<HighlightMenu>(components);
    }
    MessagePopup* Popup() const { return dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    /** "header:", "item <id> <text>[ ticked]" and "-" for a separator. */
    static std::vector<std::string> Items(const juce::PopupMenu& menu)
    {
        std::vector<std::string> items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            // Separators and headers are told apart first, because only real items carry an id
            // worth comparing.
            if (item.isSeparator)
                items.push_back("-");
            else if (item.isSectionHeader)
                items.push_back("header:" + item.text.toStdString());
            else
                items.push_back("item " + std::to_string(item.itemID) + " " + item.text.toStdString() +
                                (item.isEnabled ? "" : " disabled") + (item.isTicked ? " ticked" : ""));
        }
        return items;
    }
    void Choose(HighlightMenu& menu, int item)
    {
        // Must precede the press, since the runner answers while the press is being handled.
        answer = item;
        menu.mouseDown(DeclarativeUI::Test::EventOn(menu));
        menu.mouseUp(DeclarativeUI::Test::EventOn(menu));
    }

    int answer = 0;
    std::vector<std::vector<std::string>> shown;
};

TEST_F(HighlightMenuTest, APressShowsTheTipsMenuWithTheCurrentTicks)
{
    auto* menu = Make("");
    ASSERT_NE(menu, nullptr) << Error();
    // Changed after the build, so the tick below can only come from reading the parameter when the
    // menu opens.
    generator.params[kMenuOnId].value = 1.0f;
    Choose(*menu, 0);
    // Choose sends both a press and a release, and together they may open just one menu.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"header:Sound Design Tips", "item 1 Show Tips ticked",
                                                  "item 2 (Advanced) Edit Tips", "-", "item 3 Remove All"}));
    EXPECT_EQ(generator.Value(kMenuOnId), 1.0f) << "a dismissed menu changes nothing";
    // 0.6 counts as on and 0.4 as off: a tick needs more than a value above zero.
    generator.params[kMenuEditId].value = 0.6f;
    generator.params[kMenuOnId].value = 0.4f;
    // Row 0 is the section header, so the two toggles are rows 1 and 2.
    EXPECT_EQ(Items(menu->BuildTipsMenu())[1], "item 1 Show Tips");
    EXPECT_EQ(Items(menu->BuildTipsMenu())[2], "item 2 (Advanced) Edit Tips ticked");
}

TEST_F(HighlightMenuTest, EditingTurnsTheTipsOnAndShowTipsTogglesOnlyThem)
{
    auto* menu = Make("");
    ASSERT_NE(menu, nullptr) << Error();
    // Both parameters start at 0. The first choice sets both to 1, the second clears only the edit
    // parameter, and the two choices of Show Tips then move the first parameter to 0 and back to
    // 1.
    Choose(*menu, HighlightMenu::kEditTips);
    EXPECT_EQ(generator.Value(kMenuEditId), 1.0f);
    EXPECT_EQ(generator.Value(kMenuOnId), 1.0f);
    Choose(*menu, HighlightMenu::kEditTips);
    EXPECT_EQ(generator.Value(kMenuEditId), 0.0f);
    EXPECT_EQ(generator.Value(kMenuOnId), 1.0f) << "the tips stay shown";
    Choose(*menu, HighlightMenu::kShowTips);
    EXPECT_EQ(generator.Value(kMenuOnId), 0.0f);
    Choose(*menu, HighlightMenu::kShowTips);
    EXPECT_EQ(generator.Value(kMenuOnId), 1.0f);
    EXPECT_EQ(generator.Value(kMenuEditId), 0.0f);
    // Covers the writes of all four choices above.
    for (const auto& write : generator.values)
        EXPECT_FALSE(write.notify) << write.paramId;
}

TEST_F(HighlightMenuTest, RemoveAllAsksFirstAndOnlyOkEmitsTheSignalOnce)
{
    auto* menu = Make("");
    ASSERT_NE(menu, nullptr) << Error();
    SignalLog signals;
    signals.Listen(*menu, HighlightMenu::kRemoveAllSignal);
    MessagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // The loop value is also the index of the button to click: 1 is Cancel, 0 is Ok. Cancelling
    // first matters, because a handler left over from the cancelled question would make the later
    // Ok emit the signal twice.
    for (int cancelFirst : {1, 0})
    {
        Choose(*menu, HighlightMenu::kRemoveAll);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->GetMessageComponent()->GetText(), HighlightMenu::kConfirmation);
        ASSERT_NE(popup->GetButtonSlot(0).button, nullptr);
        EXPECT_EQ(popup->GetButtonSlot(0).button->GetText(), "Ok");
        EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Cancel");
        EXPECT_TRUE(popup->GetButtonSlot(1).button->isVisible());
        EXPECT_TRUE(popup->GetButtonSlot(1).button->isEnabled());
        ButtonBase& chosen = *popup->GetButtonSlot(cancelFirst).button;
        // The click goes straight to the popup's listener callback, without passing through the
        // button's mouse handling.
        popup->onSmartComponentClicked(&chosen, DeclarativeUI::Test::EventOn(chosen));
        EXPECT_EQ(signals.Take(), cancelFirst ? std::vector<std::string>{}
                                              : std::vector<std::string>{HighlightMenu::kRemoveAllSignal});
    }
    EXPECT_TRUE(generator.values.empty()) << "the removal itself is the GUI file's";
}

TEST_F(HighlightMenuTest, HoveringTheWatchedComponentIsMirroredAndAClickCopiesOn)
{
    auto* menu = Make(R"(button="Watch")");
    ASSERT_NE(menu, nullptr) << Error();
    SmartComponent* watch = Find("Watch");
    ASSERT_EQ(menu->GetWatchedComponent(), watch);
    SignalLog signals;
    signals.Listen(*menu, DeclarativeUI::IViewControlled::kDiscreteValueChangedSignal);
    const juce::MouseEvent event = DeclarativeUI::Test::EventOn(*watch);
    // The menu itself is given as the source here, so the value must stay at 0 although the event
    // is otherwise the same.
    menu->onSmartComponentMouseEnter(menu, event);
    EXPECT_EQ(generator.Value(kMenuHoverId), 0.0f) << "only the watched component counts";
    menu->onSmartComponentMouseEnter(watch, event);
    EXPECT_EQ(generator.Value(kMenuHoverId), 1.0f);
    menu->onSmartComponentMouseExit(watch, event);
    EXPECT_EQ(generator.Value(kMenuHoverId), 0.0f);
    // Just two signals, for the enter and the exit of the watched component; the ignored enter
    // above left none.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"DiscreteParameterValueChanged:1",
                                                        "DiscreteParameterValueChanged:0"}));
    // 0.75 must arrive unchanged in the hover parameter; a copy rounded to on or off would give 1.
    generator.params[kMenuOnId].value = 0.75f;
    menu->onSmartComponentClicked(watch, event);
    EXPECT_EQ(generator.Value(kMenuHoverId), 0.75f);

    auto* parent = dynamic_cast<SmartComponent*>(watch->getParentComponent());
    ASSERT_NE(parent, nullptr);
    // Deleting through the parent destroys the component while the menu still watches it, so the
    // menu has to drop its pointer.
    parent->DeleteNamedChild(watch);
    EXPECT_EQ(menu->GetWatchedComponent(), nullptr) << "a deleted component is forgotten";
}

TEST_F(HighlightMenuTest, WithoutAButtonItWatchesItselfAndAnUnknownOneDisablesTheMirror)
{
    auto* menu = Make("");
    ASSERT_NE(menu, nullptr) << Error();
    EXPECT_EQ(menu->GetWatchedComponent(), menu);
    menu->onSmartComponentMouseEnter(menu, DeclarativeUI::Test::EventOn(*menu));
    EXPECT_EQ(generator.Value(kMenuHoverId), 1.0f);

    // The name matches no component, so nothing is watched, and the missing hover binding does not
    // stop the build either.
    menu = Make(R"(button="Nobody")", MenuParams(false));
    ASSERT_NE(menu, nullptr) << Error();
    EXPECT_EQ(menu->GetWatchedComponent(), nullptr);
}

TEST_F(HighlightMenuTest, BuildErrors)
{
    struct Case
    {
        std::string params;
        std::string popup;
        std::string message;
    };
    // The first case lacks highlight-on and the second highlight-edit. Both give the same text, as
    // the message does not name the missing parameter. The third has complete bindings but a popup
    // under another name.
    const std::vector<Case> cases{
        {R"(<multiple_params title="highlight-edit" param="2"/>)", "MessagePopup", "K: Missing required parameter ."},
        {R"(<multiple_params title="highlight-on" param="1"/>)", "MessagePopup", "K: Missing required parameter ."},
        {MenuParams(), "OtherMessagePopup", "Mandatory component MessagePopup not found."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Make("", c.params, c.popup), nullptr) << c.message;
        EXPECT_THAT(Message(), ::testing::HasSubstr(c.message));
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
