// The button's toggle logic, signals, slots, mouse, keys and accessibility,
// on buttons built in memory.

#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::GetAttribute;
using DeclarativeUI::Test::SetAttribute;
using DeclarativeUI::Test::SlotFunctionCall;
using Log = std::vector<std::string>;

/** A button 40 × 20 shown as hovered (no real pointer in tests). */
struct Hovered
{
    // The button is held by value, so every fixture starts switched off and shares no state with
    // another. Passing false makes it monostable, which means it is on only while held.
    explicit Hovered(bool toggleable = true) : button("B", toggleable)
    {
        button.setSize(40, 20);
        // Calling the slot with 1 puts the button in its hover display, so tests can follow the
        // hover drawable and click handling without a mouse-enter event.
        SlotFunctionCall<void(int)>(button, "DisplayHoverImage", 1);
    }
    Button button;
};

// Setting a state the button already has skips the change signals and sends only the status pair.
// A real change sends the change pair, then ToggleOff or ToggleOn, then the status pair. Code
// connected to the status signals therefore hears about redundant calls too.
TEST(ButtonToggleTest, SwitchOnOnAnOnButtonOnlyReportsTheStatus)
{
    Button b("B", true);
    // The state is set before the log is attached, so the signals of this first change are not
    // recorded.
    b.SetToggleState(true);
    ToggleLog log(b);
    SlotFunctionCall<void()>(b, "SwitchOn");
    // Take also empties the log, which is why the next expectation lists only what SwitchOff sent.
    EXPECT_EQ(log.Take(), (Log{"ToggleStatus(1)", "ToggleStatusInverted(0)"}));
    SlotFunctionCall<void()>(b, "SwitchOff");
    EXPECT_EQ(log.Take(), (Log{"ToggleStateChanged(0)", "ToggleStateChangedInverted(1)", "ToggleOff",
                               "ToggleStatus(0)", "ToggleStatusInverted(1)"}));
}

// For a non-toggleable button that triggers on mouse down, the press turns it on and the release
// turns it off, each with the full set of change signals.
TEST(ButtonToggleTest, MonostableIsOnWhileHeldAndKeepsItsNormalDrawable)
{
    Hovered h(false);
    h.button.SetClickOnMouseDown(true);
    ToggleLog log(h.button);
    h.button.mouseDown(MouseOn(h.button, Left()));
    EXPECT_EQ(log.Take(), (Log{"ToggleStateChanged(1)", "ToggleStateChangedInverted(0)", "ToggleOn",
                               "ToggleStatus(1)", "ToggleStatusInverted(0)"}));
    // While pressed, the button draws itself even though it is hovered; the hover drawable comes
    // back only after the release.
    EXPECT_EQ(&h.button.GetCurrentDrawable(), static_cast<ZDrawable*>(&h.button));
    h.button.mouseUp(MouseOn(h.button));
    EXPECT_FALSE(h.button.GetToggleState());
    // Index 2 is the third signal of a change, after ToggleStateChanged and its inverted twin.
    EXPECT_EQ(log.Take()[2], "ToggleOff");
    EXPECT_EQ(&h.button.GetCurrentDrawable(), &h.button.GetHoverDrawable());
}

// A release outside the bounds must still end the held state, otherwise a monostable button would
// stay on. It does not count as a click, so MouseUpVoid stays silent.
TEST(ButtonToggleTest, AMonostableReleasedOutsideTurnsOffWithoutAClick)
{
    Button b("B", false);
    b.setSize(40, 20);
    b.SetClickOnMouseDown(true);
    Log log;
    ToggleListener listener("l", log);
    b.AddListener(&listener);
    SignalRecorder upVoid(b, "MouseUpVoid");
    b.mouseDown(MouseOn(b));
    EXPECT_TRUE(b.GetToggleState());
    // The press has already logged its own entry; clearing it leaves only what the release causes.
    log.clear();
    // The point (100, 100) lies outside the 40 by 20 button.
    b.mouseUp(MouseOn(b, {}, 100.0f, 100.0f));
    EXPECT_FALSE(b.GetToggleState());
    EXPECT_EQ(log, (Log{"l:off"}));
    EXPECT_EQ(upVoid.Count(), 0u);
}

// Each case records the state after the press and again after the release, which shows which of
// the two events toggles. With trigger set, the press turns the button on and the release must not
// toggle it back, hence true and true. A filter that rejects the mouse button leaves the state off
// throughout.
TEST(ButtonToggleTest, ClicksToggleByTheirFilters)
{
    struct Case
    {
        const char* what;
        bool trigger, rightOnly, leftOnly;
        juce::ModifierKeys mods;
        bool onAfterDown, onAfterUp;
    };
    const Case cases[] = {
        {"plain click", false, false, false, Left(), false, true},
        {"trigger on mouse down", true, false, false, Left(), true, true},
        {"right-click-only, left click", false, true, false, Left(), false, false},
        {"right-click-only, right click", false, true, false, Right(), false, true},
        {"left-click-only, right click", false, false, true, Right(), false, false},
    };
    for (const Case& c : cases)
    {
        // A new button for each case, so neither filters nor state carry over from the case
        // before.
        Hovered h;
        h.button.SetClickOnMouseDown(c.trigger);
        SetAttribute(h.button, "right-click-only", c.rightOnly);
        SetAttribute(h.button, "left-click-only", c.leftOnly);
        h.button.mouseDown(MouseOn(h.button, c.mods));
        EXPECT_EQ(h.button.GetToggleState(), c.onAfterDown) << c.what;
        h.button.mouseUp(MouseOn(h.button, c.mods));
        EXPECT_EQ(h.button.GetToggleState(), c.onAfterUp) << c.what;
    }
}

// With the global listener flag set, a release with alt held leaves the button off; without the
// flag, the same click toggles it on. The expected state is therefore the negation of the flag.
TEST(ButtonToggleTest, AnAltReleaseDoesNotToggleUnderTheGlobalListener)
{
    const juce::ModifierKeys alt(juce::ModifierKeys::altModifier);
    for (const bool global : {true, false})
    {
        Hovered h;
        h.button.SetGlobalListenerFlag(global);
        h.button.mouseDown(MouseOn(h.button, alt));
        h.button.mouseUp(MouseOn(h.button, alt));
        EXPECT_EQ(h.button.GetToggleState(), !global);
    }
}

// The return key toggles the button as a click would. The button is on when it gets disabled, so a
// click that slipped through would show up as off.
TEST(ButtonToggleTest, ReturnClicksAndDisabledButtonsIgnoreEverything)
{
    juce::Component parent;
    Button b("B", true);
    parent.addAndMakeVisible(b);
    b.setSize(40, 20);
    EXPECT_TRUE(b.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(b.GetToggleState());

    Log log;
    ToggleListener listener("l", log);
    b.AddListener(&listener);
    SignalRecorder down(b, "MouseDownVoid");
    // Only the parent is disabled. JUCE treats a component as disabled when any of its parents is,
    // so the button has to respect that as well as its own flag.
    parent.setEnabled(false);
    b.mouseDown(MouseOn(b));
    b.mouseUp(MouseOn(b));
    EXPECT_TRUE(b.GetToggleState());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(down.Count(), 0u);
    // This attribute lets the mouse through although the parent is still disabled, so the next
    // click turns the button from on to off.
    SetAttribute(b, "react-to-mouse-when-disabled", true);
    SlotFunctionCall<void(int)>(b, "DisplayHoverImage", 1);
    b.mouseDown(MouseOn(b));
    b.mouseUp(MouseOn(b));
    EXPECT_FALSE(b.GetToggleState());
}

// The second identical SetToggleState is no change and notifies nobody, so each listener logs one
// entry.
TEST(ButtonToggleTest, ListenersHearEachChangeOnceInTheirOrder)
{
    Button b("B", true);
    Log log;
    ToggleListener first("a", log);
    ToggleListener second("b", log);
    b.AddListener(&first);
    b.AddListener(&second);
    b.SetToggleState(true);
    b.SetToggleState(true);
    // Listeners are called in the order of their addresses, not in the order they were added.
    // Where the two locals land on the stack is up to the compiler, so the expected order is
    // worked out here. std::less gives a total order even for pointers to unrelated objects.
    const bool firstIsFirst = std::less<DeclarativeUI::ISmartComponentListener*>()(&first, &second);
    EXPECT_EQ(log, firstIsFirst ? (Log{"a:on", "b:on"}) : (Log{"b:on", "a:on"}));
}

// The middle slot switches on strictly above 0.5: exactly 0.5 gives off and 0.5000001 gives on.
// NaN also gives on, which a plain "value > 0.5" would not, so rewriting the comparison that way
// changes behaviour. The integer slots treat any non-zero value as true, so 2 switches on, while
// the reversed slot turns 0 into on and 3 into off.
TEST(ButtonToggleTest, ToggleSlotsReadTheirArguments)
{
    struct Case
    {
        const char* slot;
        double value;
        bool on;
    };
    const Case cases[] = {{"ChangeToggleStateBasedOnMiddle", 0.5, false},
                          {"ChangeToggleStateBasedOnMiddle", 0.5000001, true},
                          {"ChangeToggleStateBasedOnMiddle", std::numeric_limits<double>::quiet_NaN(), true},
                          {"ChangeToggleState", 2, true},
                          {"ChangeToggleStateReversed", 0, true},
                          {"ChangeToggleStateReversed", 3, false}};
    for (const Case& c : cases)
    {
        Button b("B", true);
        // Starting from the opposite state means a slot that does nothing fails the case.
        b.SetToggleState(!c.on);
        // The signature must match the slot's own: the middle slot takes a double, the other two
        // an int.
        if (std::string(c.slot) == "ChangeToggleStateBasedOnMiddle")
            SlotFunctionCall<void(double)>(b, c.slot, c.value);
        else
            SlotFunctionCall<void(int)>(b, c.slot, static_cast<int>(c.value));
        EXPECT_EQ(b.GetToggleState(), c.on) << c.slot << " " << c.value;
    }
    Button b("B", true);
    SlotFunctionCall<void()>(b, "InverseToggleState");
    EXPECT_TRUE(b.GetToggleState());
}

// The initial state is announced through the status pair alone, since nothing changes at that
// moment. This lets connected components pick up a state that was set before they could listen.
TEST(ButtonToggleTest, TheStatusIsReportedOnceTheWholeGuiIsLoaded)
{
    Button b("B", true);
    b.SetToggleState(true);
    ToggleLog log(b);
    b.InitAfterAllGUILoaded();
    EXPECT_EQ(log.Take(), (Log{"ToggleStatus(1)", "ToggleStatusInverted(0)"}));
}

// -- Colours, texts, effects --------------------------------------------------------------

juce::Colour HoverColour(Button& b)
{
    return GetAttribute(b, "hover-color").ToColour();
}

// With the button on and no active hover colour set, the active background is used for the hover
// colour as well, and the button starts repainting on mouse activity.
TEST(ButtonColourTest, TheActiveBackgroundSetsTheBackgroundAndTheHoverColourWhenOn)
{
    Button b("B", true);
    b.SetToggleState(true);
    SlotFunctionCall<void(const std::string&)>(b, "SetBackgroundColorActive", std::string("FF00FF00"));
    EXPECT_EQ(b.GetBackground().GetInheritedColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(HoverColour(b), juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(b.IsRepaintingOnMouseActivity());

    // Once hover-active-color is set it wins: applying 112233 as the toggle colour leaves the
    // hover colour at 0000FF.
    SetAttribute(b, "hover-active-color", juce::Colour(0xFF0000FFu));
    b.ApplyToggleColour(juce::Colour(0xFF112233u));
    EXPECT_EQ(HoverColour(b), juce::Colour(0xFF0000FFu));

    // The text "zz" contains no hex digit. The hover drawable then loses its own colour, and
    // repainting on mouse activity ends with it.
    SlotFunctionCall<void(const std::string&)>(b, "SetBackgroundColorHover", std::string("zz"));
    EXPECT_FALSE(b.GetHoverDrawable().GetBackground().HasOwnColour());
    EXPECT_FALSE(b.IsRepaintingOnMouseActivity());
}

// The hover colour 445566 has to be remembered before a toggle colour replaces it. Switching on
// shows FF0000, and switching off must bring back 445566 rather than the inactive background,
// which is black.
TEST(ButtonColourTest, OffTheHoverColourReturnsToTheOneBeforeTheFirstToggle)
{
    Button b("B", true);
    SetAttribute(b, "hover-color", juce::Colour(0xFF445566u));
    SlotFunctionCall<void(const std::string&)>(b, "SetBackgroundColorInactive", std::string("FF000000"));
    b.ApplyToggleColour(juce::Colour(0xFFFF0000u));
    b.SetToggleState(true);
    EXPECT_EQ(HoverColour(b), juce::Colour(0xFFFF0000u));
    b.SetToggleState(false);
    EXPECT_EQ(HoverColour(b), juce::Colour(0xFF445566u));
    EXPECT_EQ(b.GetBackground().GetInheritedColour(), juce::Colour(0xFF000000u));
}

// The plain text serves as the off text and text-active replaces it only while the button is on,
// so "Play" has to survive the round trip through "Stop".
TEST(ButtonColourTest, StateTextsAndTextColoursFollowTheState)
{
    Button b("B", true);
    b.SetText("Play");
    SetAttribute(b, "text-active", std::string("Stop"));
    SlotFunctionCall<void(const std::string&)>(b, "SetTextColorActive", std::string("FFFF0000"));
    SlotFunctionCall<void(const std::string&)>(b, "SetTextColorInactive", std::string("FF0000FF"));
    b.SetToggleState(true);
    EXPECT_EQ(b.GetText(), "Stop");
    EXPECT_EQ(b.GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFFFF0000u));
    b.SetToggleState(false);
    EXPECT_EQ(b.GetText(), "Play");
    EXPECT_EQ(b.GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF0000FFu));
}

// The colour can be read back through both the getter and the attribute, but it is not passed on
// to the text of the hover drawable.
TEST(ButtonColourTest, TheHoverTextColourIsOnlyStored)
{
    Button b("B", true);
    SetAttribute(b, "text-color-hover", juce::Colour(0xFF123456u));
    EXPECT_EQ(b.GetHoverTextColour(), juce::Colour(0xFF123456u));
    EXPECT_FALSE(b.GetHoverDrawable().GetTextDrawable().HasOwnColour());
    EXPECT_EQ(GetAttribute(b, "text-color-hover").ToColour(), juce::Colour(0xFF123456u));
}

TEST(ButtonColourTest, AnEmptyIconTextDisablesTheIcon)
{
    Button b("B", true);
    SlotFunctionCall<void(const std::string&)>(b, "SetIconText", std::string("x"));
    EXPECT_TRUE(b.GetIconAttributes().enabled);
    SlotFunctionCall<void(const std::string&)>(b, "SetIconText", std::string(""));
    EXPECT_FALSE(b.GetIconAttributes().enabled);
}

// The smallest concrete effect: it paints nothing and has empty bounds, so the on flag is the only
// thing a test can observe.
class NullEffect : public IComponentFX
{
public:
    explicit NullEffect(IComponentFXOwner& owner) : IComponentFX(owner, FXLayer::BelowContent) {}
    juce::Rectangle<int> GetPaintBounds() const override { return {}; }
    std::string GetTypeName() const override { return "null"; }
    void Draw(juce::Graphics&, juce::Rectangle<int>) override {}
    void CopyToImpl(IComponentFX&) const override {}
    void InitFromXML(const XmlNode*, const XmlNode*, const BasicShared&, std::string_view) override {}
};

// Entry i of effectStates belongs to effect i of the stack, and each pair holds the flag for the
// off state first and for the on state second. With {false, true}, the second effect is off while
// the button is off and on while it is on; {true, true} keeps the first effect on in both.
TEST(ButtonColourTest, EffectsFollowTheirStateFlags)
{
    Button b("B", true);
    b.setSize(10, 10);
    auto stack = std::make_unique<ComponentFXStack>();
    stack->Append(std::make_unique<NullEffect>(b));
    stack->Append(std::make_unique<NullEffect>(b));
    // The button takes ownership of the stack, so the effects are reached through GetFXStack from
    // here on.
    b.SetFXStack(std::move(stack));
    ToggleAttributes a;
    a.effectStates = {{true, true}, {false, true}};
    b.SetToggleAttributes(a);
    // Switching on first makes the later switch to off a real change of state.
    b.SetToggleState(true);
    const auto& effects = b.GetFXStack()->GetEffects();
    b.SetToggleState(false);
    EXPECT_TRUE(effects[0]->IsOn());
    EXPECT_FALSE(effects[1]->IsOn());
    b.SetToggleState(true);
    EXPECT_TRUE(effects[1]->IsOn());
}

// -- Accessibility and description --------------------------------------------------------

TEST(ButtonAccessibilityTest, ItIsAPushButtonWhosePressToggles)
{
    Button b("B", true);
    b.setSize(40, 20);
    auto handler = b.createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::button);
    // invoke returns true only if a press action is registered, so this checks both that the
    // action exists and, with the next line, that it toggles.
    EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_TRUE(b.GetToggleState());
}

TEST(ButtonDescriptionTest, NamedAttributesReadAndWriteTheButton)
{
    Button b("B", true);
    // The width matters for the icon font size below, so it has to be set before that attribute is
    // written.
    b.setSize(200, 40);
    const AttributesDescription& d = b.GetAttributesDescription();
    EXPECT_EQ(d.name, "button");
    EXPECT_NE(d.Find("bg-color"), nullptr);
    // The attribute is the inverse of the toggleable flag: monostable true makes IsToggleable
    // false.
    SetAttribute(b, "monostable", true);
    EXPECT_FALSE(b.IsToggleable());
    SetAttribute(b, "icon-fontsize", 20.0);
    // The size is given in pixels but stored as a fraction of the button's width: 20 / 200 = 0.1.
    // Reading it multiplies back by the width, and the float rounding on the way is why the next
    // check allows a tolerance.
    EXPECT_FLOAT_EQ(b.GetIconAttributes().fontSize, 0.1f);
    EXPECT_NEAR(GetAttribute(b, "icon-fontsize").ToDouble(), 20.0, 1e-4);
    // Only the presence of these names is checked. Renaming or dropping one would break the
    // layouts that use it as an attribute.
    for (const char* name : {"img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off", "istrigonmousedown",
                             "right-click-only", "left-click-only", "text-color-active", "text-active",
                             "text-color-hover-active", "bg-active-color", "border-hover-color",
                             "border-active-color", "border-hover-active-color", "hover-active-color", "hover-text",
                             "is-icon", "icon-text", "icon-text-active", "icon-font", "icon-margin-before",
                             "icon-margin-after", "vertical-icon", "text-before-icon", "switch-inactive-color",
                             "switch-border-thickness", "switch-border-color"})
        EXPECT_NE(d.Find(name), nullptr) << name;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
