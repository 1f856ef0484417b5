// Mouse routing built from GUI files: painting a row of step buttons and of
// bar sliders in one drag, and the mask that forwards presses, drags and
// releases to its targets by mouse button.

#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"
#include "jucecorvanelib/src/actions/MouseDispatcher.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Deletes the component as its parent would. */
inline void DeleteRoutedComponent(SmartComponent& component)
{
    // Throws std::bad_cast if the parent is not a SmartComponent. The caller's reference dangles
    // once this returns, so it must not be used afterwards.
    dynamic_cast<SmartComponent&>(*component.getParentComponent()).DeleteNamedChild(&component);
}

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
// First of the tags for the switch parameters S0 to S5, which take 90 to 95. SliderRow starts its
// own ten higher, at 100, so the two ranges stay apart.
constexpr int kFirstStep = 90;

/** Writes "<what> <component>" for the presses, drags, releases and exits
    the components it watches receive. */
class MouseLog : public ISmartComponentListener
{
public:
    MouseLog() : ISmartComponentListener("log") {}
    void Watch(SmartComponent& component) { component.AddListener(this); }
    void onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent&) override { Log("down", c); }
    void onSmartComponentMouseDrag(SmartComponent* c, const juce::MouseEvent&) override { Log("drag", c); }
    void onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent&) override { Log("up", c); }
    void onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent&) override { Log("exit", c); }
    std::vector<std::string> Take()
    {
        // A moved-from vector has no guaranteed content, so the clear below is what makes the log
        // start empty again. Each call therefore returns only the events recorded since the one
        // before.
        auto taken = std::move(events);
        events.clear();
        return taken;
    }
    std::vector<std::string> events;

private:
    void Log(const char* what, SmartComponent* c) { events.push_back(std::string(what) + " " + c->getName().toStdString()); }
};

class MouseRouting : public LinkingTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The parameters then exist before a test builds its
        // GUI, so that widgets can name them in their param attribute.
        LinkingTest::SetUp();
        for (int i = 0; i < 6; ++i)
            Param(kFirstStep + i, "S" + std::to_string(i), 0.0f, {"off", "on"});
    }
    /** Presses the component at its own point, as the toolkit does. */
    static void Press(SmartComponent& c, float x, float y, int mods = kLeft)
    {
        // The position and the press point are the same, both relative to the component and not to
        // the row.
        c.mouseDown(MakeMouseEvent({x, y, &c, x, y, mods}));
    }
    /** Drags the pressed component to its own point (x, y). */
    static void DragTo(SmartComponent& c, float x, float y, float downX, float downY, int mods = kLeft)
    {
        // The event still goes to the pressed component when the pointer has left it, so x and y
        // may be negative or larger than its size. From B1, whose left edge is at 50, x = 60 means
        // row x = 110, which is over B2.
        c.mouseDrag(MakeMouseEvent({x, y, &c, downX, downY, mods}));
    }
    static void Release(SmartComponent& c, float x, float y, int mods = kLeft)
    {
        c.mouseUp(MakeMouseEvent({x, y, &c, x, y, mods}));
    }
    // The reference cast throws if the named component is not a Button, so a wrong name or type
    // cannot pass as "off".
    bool On(const std::string& name) const { return dynamic_cast<Button&>(Component(name)).GetToggleState(); }
    std::string States() const
    {
        // One digit per button with B0 leftmost, so "010001" means that B1 and B5 are on. All six
        // buttons must exist.
        std::string text;
        for (int i = 0; i < 6; ++i)
            text += On("B" + std::to_string(i)) ? '1' : '0';
        return text;
    }
    MouseLog log;
};

/** Six step buttons B0..B5 (40 × 40, 50 apart, opaque so they take the pointer) in the row. */
std::string StepButtons(const std::string& extra = "istrigonmousedown=\"1\"")
{
    // Button i covers row x from i * 50 to i * 50 + 40, leaving gaps of 10, and row y from 50 to
    // 90. Points chosen in the tests have to land inside those spans.
    std::string text = "<label title=\"Row\" x=\"0\" y=\"0\" w=\"300\" h=\"100\">";
    for (int i = 0; i < 6; ++i)
        text += "<button title=\"B" + std::to_string(i) + "\" x=\"" + std::to_string(i * 50) +
                "\" y=\"50\" w=\"40\" h=\"40\" bg-color=\"FF202020\" " + extra + "/>";
    return text + "</label>";
}

std::string Children(const std::string& prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<children component=\"" + prefix + std::to_string(i) + "\"/>";
    return text;
}

TEST_F(MouseRouting, ADragPaintsTheButtonsItPassesWithThePressedState)
{
    ASSERT_TRUE(BuildActions("<click_and_drag_selector title=\"S\" parent-name=\"Row\">" + Children("B", 6) +
                                 "</click_and_drag_selector>",
                             {}, StepButtons()))
        << recording->GetLastError();
    // B3 is already on before the drag. Painting has to assign the pressed state: if it toggled
    // instead, B3 would go off and the result would be "011011".
    dynamic_cast<Button&>(Component("B3")).SetToggleState(true);
    SmartComponent& b1 = Component("B1");
    Press(b1, 5, 5);
    // The press switches B1 from off to on, and the selector holds that new state as the value it
    // will paint.
    EXPECT_FLOAT_EQ(Action<ClickAndDragSelector>("S").GetDragValue(), 1.0f);
    // Added to B1's left edge of 50, these give row x = 110, 160, 210 and 260, one point in each
    // of B2 to B5.
    for (int x : {60, 110, 160, 210})
        DragTo(b1, static_cast<float>(x), 5, 5, 5);
    EXPECT_EQ(States(), "011111");
    Release(b1, 5, 5);

    SmartComponent& b4 = Component("B4");
    Press(b4, 5, 5); // turns B4 off
    // B4 starts at 200, so -40 is row x = 160 over B3 and -90 is row x = 110 over B2. Both take
    // B4's new off state, while B1 and B5 are not passed and stay on.
    DragTo(b4, -40, 5, 5, 5);
    DragTo(b4, -90, 5, 5, 5);
    EXPECT_EQ(States(), "010001");
}

TEST_F(MouseRouting, APaintedBoundButtonPushesItsStateToItsParameter)
{
    std::string row = "<label title=\"Row\" x=\"0\" y=\"0\" w=\"300\" h=\"100\">";
    for (int i = 0; i < 3; ++i)
        row += "<buttoncontrolled title=\"B" + std::to_string(i) + "\" param=\"S" + std::to_string(i) + "\" x=\"" +
               std::to_string(i * 50) + "\" y=\"50\" w=\"40\" h=\"40\" bg-color=\"FF202020\" istrigonmousedown=\"1\"/>";
    ASSERT_TRUE(BuildActions("<click_and_drag_selector title=\"S\" parent-name=\"Row\">" + Children("B", 3) +
                                 "</click_and_drag_selector>",
                             {}, row + "</label>"))
        << recording->GetLastError();
    SmartComponent& b0 = Component("B0");
    // B0 starts at row x = 0, so here its own coordinates equal the row's: 55 falls on B1 and 105
    // on B2.
    Press(b0, 5, 5);
    DragTo(b0, 55, 5, 5, 5);
    DragTo(b0, 105, 5, 5, 5);
    // The parameters started at 0 and these buttons were never pressed themselves, so a 1 can only
    // have come through the painting.
    EXPECT_FLOAT_EQ(Value(kFirstStep + 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(kFirstStep + 2), 1.0f);
}

class SliderRow : public MouseRouting
{
protected:
    void SetUp() override
    {
        MouseRouting::SetUp();
        // The sliders cover row y from 100 to 180, which leaves free space above them for a drag
        // that is over no slider.
        std::string row = "<label title=\"Row\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">";
        for (int i = 0; i < 4; ++i)
            row += "<fader title=\"F" + std::to_string(i) + "\" param=\"V" + std::to_string(i) +
                   "\" style=\"kVerticalBar\" x=\"" + std::to_string(i * 50) + "\" y=\"100\" w=\"40\" h=\"80\"/>";
        for (int i = 0; i < 4; ++i)
        {
            // The parameters and their mappings are set up before the build, because the faders
            // refer to V0 to V3 by name. The tags are 100 to 103.
            Param(kFirstStep + 10 + i, "V" + std::to_string(i), 0.25f);
            reporting.mappings[kFirstStep + 10 + i] = WrapperLib::ParamValueMapping{};
        }
        // Throwing here makes googletest fail the test and skip its body, so no test runs against
        // a half-built row.
        if (!BuildActions("<click_and_drag_selector title=\"S\" parent-name=\"Row\">" + Children("F", 4) +
                              "</click_and_drag_selector>",
                          {}, row + "</label>"))
            throw std::runtime_error(recording->GetLastError());
        for (int i = 0; i < 4; ++i)
            log.Watch(Component("F" + std::to_string(i)));
    }
    Slider& F(int i) const { return dynamic_cast<Slider&>(Component("F" + std::to_string(i))); }
};

TEST_F(SliderRow, ABuiltSliderChildDragsWithAVisiblePointer)
{
    // In JUCE an unbounded drag hides the pointer and detaches it from the screen position, but
    // here the pointer's position chooses the slider to drive.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(F(i).IsUnboundedDrag()) << i;
}

TEST_F(SliderRow, ADragAboveTheRowDrivesTheSliderUnderThePointersX)
{
    Press(F(0), 10, 30);
    // Drops the events of the press itself, so that the next Take shows only what the drag caused.
    log.Take();
    // Row point (110, 20): above the sliders, over F2's column.
    DragTo(F(0), 110, -80, 10, 30);
    const std::vector<std::string> events = log.Take();
    // The checks search for single entries instead of comparing the whole list, so further events
    // or another order do not fail them.
    EXPECT_NE(std::find(events.begin(), events.end(), "exit F0"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "down F2"), events.end());
    EXPECT_TRUE(F(0).IsDragDisabled()) << "the pressed slider stops following the drag";
    EXPECT_FALSE(F(0).GetDriveFlag());

    // Shift keeps driving F2 though the pointer is over F1's column.
    DragTo(F(0), 60, -80, 10, 30, kLeft | juce::ModifierKeys::shiftModifier);
    const std::vector<std::string> shifted = log.Take();
    // F2 gets a fresh press on this drag too, although it was already being driven. A press on a
    // driven slider therefore does not mark the start of a gesture.
    EXPECT_NE(std::find(shifted.begin(), shifted.end(), "down F2"), shifted.end());
    EXPECT_EQ(std::find(shifted.begin(), shifted.end(), "down F1"), shifted.end());

    // Without Shift the column counts again: row x = 160 lies in F3, which spans 150 to 190.
    DragTo(F(0), 160, -80, 10, 30);
    log.Take();
    Release(F(0), 160, -80);
    const std::vector<std::string> released = log.Take();
    // The log was emptied after the last drag, so F2's release arrives now and not when the
    // pointer left its column. F2 was pressed more than once but is released once.
    EXPECT_EQ(std::count(released.begin(), released.end(), "up F2"), 1);
    EXPECT_EQ(std::count(released.begin(), released.end(), "up F3"), 1);
    EXPECT_EQ(std::count(released.begin(), released.end(), "up F0"), 1);
    EXPECT_TRUE(F(0).GetDriveFlag()) << "restored at the release";
}

TEST_F(MouseRouting, SelectorBuildErrors)
{
    // Each body finishes the opening tag itself, including its ">", so the loop only has to append
    // the closing tag.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"parent-name=\"X\">", "Parentcomponent X not found for ClickAndDragSelector S"},
        {"parent-name=\"Row\"><children component=\"Q\"/>", "Child component Q not found for ClickAndDragSelector S"},
        {"parent-name=\"Row\"><children/>", "Attribute (component) required not defined"},
        {">", "Attribute (parent-name) required not defined"},
    };
    for (const auto& [body, message] : cases)
    {
        EXPECT_FALSE(BuildActions("<click_and_drag_selector title=\"S\" " + body + "</click_and_drag_selector>", {},
                                  StepButtons()));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
    // The empty argument leaves out istrigonmousedown. The selector takes its paint value at the
    // press, so it needs buttons that have already switched by then.
    EXPECT_FALSE(BuildActions("<click_and_drag_selector title=\"S\" parent-name=\"Row\">" + Children("B", 1) +
                                  "</click_and_drag_selector>",
                              {}, StepButtons("")));
    EXPECT_TRUE(FailedWith("Button B0 should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector"));
}

class MaskDispatch : public MouseRouting
{
protected:
    void SetUp() override
    {
        MouseRouting::SetUp();
        // All four labels share the same bounds, so only their order decides which is on top. Mask
        // is declared last and covers the others.
        const std::string place = " x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>";
        if (!BuildActions("<mouse_dispatcher title=\"D\" mask-name=\"Mask\"><smartcomponent title=\"L1\" "
                          "event_type=\"left\"/><smartcomponent title=\"R\" event_type=\"right_click\"/>"
                          "<smartcomponent title=\"L2\" event_type=\"right_click \"/></mouse_dispatcher>",
                          {},
                          "<label title=\"L1\"" + place + "<label title=\"R\"" + place + "<label title=\"L2\"" + place +
                              "<label title=\"Mask\"" + place))
            throw std::runtime_error(recording->GetLastError());
        // The mask itself is not watched, so every logged event is one that the dispatcher
        // forwarded.
        for (const char* name : {"L1", "R", "L2"})
            log.Watch(Component(name));
    }
};

TEST_F(MaskDispatch, PressesAndReleasesGoToTheTargetsOfTheirButton)
{
    SmartComponent& mask = Component("Mask");
    // No press is sent first, so the "down" in the log must come from the dispatcher's handling of
    // the release.
    Release(mask, 5, 5, kRight);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"down R", "up R"}))
        << "a click reported at release forwards the press, then the release";
    Release(mask, 5, 5, kLeft);
    // The order matters: both targets are pressed, in the order declared, before either is
    // released.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"down L1", "down L2", "up L1", "up L2"}))
        << "a trailing blank makes a left target";
}

TEST_F(MaskDispatch, ADragBringsEachTargetForwardThenTheMaskBack)
{
    SmartComponent& mask = Component("Mask");
    juce::Component* parent = mask.getParentComponent();
    ASSERT_NE(parent, nullptr);
    DragTo(mask, 20, 20, 5, 5, kLeft);
    // A drag is forwarded alone, with no press added as there is for a release, and R is left out
    // because the left button is held.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"drag L1", "drag L2"}));
    // JUCE puts the frontmost child last. The mask has to end up there, or a target lying over it
    // would receive the next mouse event directly.
    EXPECT_EQ(parent->getChildren().getLast(), &mask);
    EXPECT_EQ(parent->getIndexOfChildComponent(&Component("L2")), parent->getNumChildComponents() - 2)
        << "the last dragged target sits right under the mask";
}

TEST_F(MaskDispatch, ADeletedMaskForwardsNothing)
{
    SmartComponent& mask = Component("Mask");
    // Built while the mask still exists, since the event needs its address. After the deletion the
    // reference mask must not be used.
    const juce::MouseEvent e = MakeMouseEvent({5, 5, &mask, 5, 5, kLeft});
    DeleteRoutedComponent(mask);
    // No component is left to send these events, so the handlers are called directly with a null
    // sender. They have to notice by themselves that the mask is gone.
    Action<MouseDispatcher>("D").onSmartComponentMouseUp(nullptr, e);
    Action<MouseDispatcher>("D").onSmartComponentMouseDrag(nullptr, e);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(MouseRouting, DispatcherBuildErrors)
{
    // Only Mask exists, so any other name in the cases below fails its lookup. The test uses the
    // plain MouseRouting fixture because it needs no working dispatcher built beforehand.
    const std::string widgets = "<label title=\"Mask\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
    // The last case targets Mask itself, a component that does exist, which leaves the absent
    // event_type as the only error to report.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mask-name=\"Mask\"><foo/>", "[MOUSE DISPATCHER] Unknown node foo"},
        {"mask-name=\"X\">", "Maskcomponent X not found for MouseDispatcher D"},
        {"mask-name=\"Mask\"><smartcomponent title=\"Q\" event_type=\"left\"/>",
         "The MouseDispatcher target component Q has not been found."},
        {"mask-name=\"Mask\"><smartcomponent title=\"Mask\"/>", "Attribute (event_type) required not defined"},
    };
    for (const auto& [body, message] : cases)
    {
        EXPECT_FALSE(BuildActions("<mouse_dispatcher title=\"D\" " + body + "</mouse_dispatcher>", {}, widgets));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
