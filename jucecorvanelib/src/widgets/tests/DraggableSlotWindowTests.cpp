// A real drag of a slot on a desktop window: mouse events through the
// window's peer, the toolkit's drag image over the other slots, the order
// parameter rewritten on the way and the source back once the drag ends.

#include "jucecorvanelib/src/widgets/DraggableSlot.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class DraggableSlotWindowTest : public UtilityBuildTest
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
        root.removeFromDesktop();
        UtilityBuildTest::TearDown();
    }
    /** The toolkit's image component following the pointer, if any. */
    static juce::Component* DragImage(juce::Component& container)
    {
        for (juce::Component* child : container.getChildren())
            if (dynamic_cast<SmartComponent*>(child) == nullptr)
                return child;
        return nullptr;
    }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(DraggableSlotWindowTest, DraggingTheFirstSlotOverTheThirdReordersTheStrip)
{
    ASSERT_FALSE(juce::Desktop::getInstance().getDisplays().displays.isEmpty()) << "the virtual server's screen";
    Data(1, 4);
    // The flex keeps the hidden source's place, so the strip shows a gap.
    std::string xml = R"(<draggable_slot_container title="C" x="0" y="0" w="400" h="40" param="1" )"
                      R"(ignore-visible-state="1">)";
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "S" + std::to_string(i);
        xml += R"(<draggable_slot title=")" + name + R"(" slot-index=")" + std::to_string(i) +
               R"(" x="0" y="0" w="100" h="40" bg-color="FF404040">)" + R"(<component title=")" + name +
               R"(_Drag_and_Drop_Style" x="0" y="0" w="100" h="40" bg-color="FF00FF00"/></draggable_slot>)";
    }
    auto* container = BuildOne<DraggableSlotContainer>(xml + "</draggable_slot_container>", "C");
    ASSERT_NE(container, nullptr);
    for (int i = 0; i < 4; ++i)
        recording->FindComponent("S" + std::to_string(i) + "_Drag_and_Drop_Style")->Hide();
    std::vector<int> ended;
    container->GetIndexChangedSignal().connect([&](int position) { ended.push_back(position); });

    root.setTopLeftPosition(0, 0);
    root.addToDesktop(0);
    root.setVisible(true);
    juce::ComponentPeer* peer = root.getPeer();
    ASSERT_NE(peer, nullptr);
    DraggableSlot& source = *container->GetSlots()[0];
    ASSERT_TRUE(source.isShowing());

    std::int64_t time = 0;
    const auto send = [&](juce::Point<float> at, juce::ModifierKeys mods) {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               ++time);
    };
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    send({50.0f, 20.0f}, {});
    send({50.0f, 20.0f}, left);
    send({60.0f, 20.0f}, left);
    ASSERT_TRUE(container->isDragAndDropActive());
    EXPECT_FALSE(source.isVisible()) << "hidden for the whole drag";
    EXPECT_FALSE(recording->FindComponent("S0_Drag_and_Drop_Style")->isVisible()) << "shown for the snapshot only";

    juce::Component* image = DragImage(*container);
    ASSERT_NE(image, nullptr);
    const juce::Image snapshot = image->createComponentSnapshot(image->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(snapshot.getPixelAt(snapshot.getWidth() / 2, snapshot.getHeight() / 2), juce::Colour(0xFF00FF00u))
        << "the image shows the drag style";

    send({150.0f, 20.0f}, left);
    send({250.0f, 20.0f}, left);
    EXPECT_EQ(generator.params[1].bytes, (std::vector<std::uint8_t>{1, 2, 0, 3}));
    EXPECT_FALSE(source.isVisible());
    send({250.0f, 20.0f}, {});

    // The toolkit ends the drag from its own timer once the image is gone.
    for (int i = 0; i < 500 && ended.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(ended, (std::vector<int>{2}));
    EXPECT_TRUE(source.isVisible());
    EXPECT_EQ(generator.params[1].bytes, (std::vector<std::uint8_t>{1, 2, 0, 3}));
    EXPECT_FALSE(source.IsDragging()) << "the release cleared the flag";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
