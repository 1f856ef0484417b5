// The draggable slot container built by the UI builder over recording
// controllers: the order parameter against the slot list both ways, the
// position parameters, drags started from bodies and handles, the drop
// handlers called directly, and the declaration errors.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/DraggableSlot.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Bytes = std::vector<std::uint8_t>;
constexpr int kOrderId = 1;
constexpr int kFirstPositionId = 10;

class DraggableSlotTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        Data(kOrderId, 4);
    }
    /** Four 100 × 40 slots S0-S3 (slot-index i) in container C; extra goes
        inside the element, slotExtra inside each slot. */
    static std::string Element(const std::string& attributes = R"(param="1")", const std::string& extra = {},
                               int slots = 4, const std::string& name = "C",
                               const std::string& slotAttributes = {}, const std::string& slotExtra = {})
    {
        std::string xml = R"(<draggable_slot_container title=")" + name +
                          R"(" x="0" y="0" w="400" h="40" )" + attributes + ">" + extra;
        for (int i = 0; i < slots; ++i)
        {
            const std::string slot = name + "S" + std::to_string(i);
            xml += R"(<draggable_slot title=")" + slot + R"(" slot-index=")" + std::to_string(i) +
                   R"(" x="0" y="0" w="100" h="40" )" + Named(slotAttributes, slot) + ">" + slotExtra +
                   R"(<component title=")" + slot + R"(H" x="0" y="0" w="20" h="40"/>)" + "</draggable_slot>";
        }
        return xml + "</draggable_slot_container>";
    }
    /** "$S" stands for the slot's name. */
    static std::string Named(std::string text, const std::string& slot)
    {
        for (auto at = text.find("$S"); at != std::string::npos; at = text.find("$S"))
            text.replace(at, 2, slot);
        return text;
    }
    static std::string PositionParams(int count)
    {
        std::string xml = R"(<multiple_params param="1"/>)";
        for (int i = 0; i < count; ++i)
            xml += R"(<multiple_params param=")" + std::to_string(kFirstPositionId + i) + R"("/>)";
        return xml;
    }
    void Positions(int count, int values)
    {
        for (int i = 0; i < count; ++i)
            generator.params[kFirstPositionId + i].items = std::vector<std::string>(static_cast<std::size_t>(values), "p");
    }
    DraggableSlotContainer* Build(const std::string& xml)
    {
        container = BuildOne<DraggableSlotContainer>(xml, "C");
        root.setVisible(true);
        return container;
    }
    DraggableSlot& Slot(const std::string& name) { return *dynamic_cast<DraggableSlot*>(recording->FindComponent(name)); }
    /** The slot indexes in list order. */
    Bytes Shown() const
    {
        Bytes order;
        for (const DraggableSlot* slot : container->GetSlots())
            order.push_back(slot->GetSlotIndex());
        return order;
    }
    void Store(Bytes bytes)
    {
        generator.params[kOrderId].bytes = std::move(bytes);
        generator.data.clear();
        generator.values.clear();
        container->UpdateViewFromModel(kOrderId);
    }
    void Move(int from, int to)
    {
        container->MoveSlot(*container->GetSlots()[static_cast<std::size_t>(from)],
                            *container->GetSlots()[static_cast<std::size_t>(to)]);
    }
    juce::DragAndDropTarget::SourceDetails From(juce::Component& source)
    {
        return juce::DragAndDropTarget::SourceDetails(juce::var(), &source, {});
    }

    DraggableSlotContainer* container = nullptr;
};

TEST_F(DraggableSlotTest, MovingASlotRewritesTheOrderAndTheLayout)
{
    struct Case
    {
        int from;
        int to;
        Bytes expected;
    };
    for (const Case& c : {Case{0, 2, {1, 2, 0, 3}}, Case{3, 1, {0, 3, 1, 2}}, Case{1, 3, {0, 2, 3, 1}}})
    {
        SCOPED_TRACE(c.from * 10 + c.to);
        ASSERT_NE(Build(Element()), nullptr);
        EXPECT_EQ(Shown(), (Bytes{0, 1, 2, 3}));
        generator.data.clear();
        Move(c.from, c.to);
        EXPECT_EQ(Shown(), c.expected);
        ASSERT_EQ(generator.data.size(), 1u);
        EXPECT_EQ(generator.data[0].paramId, kOrderId);
        EXPECT_EQ(generator.data[0].bytes, c.expected);
        EXPECT_FALSE(generator.data[0].notify);
        EXPECT_TRUE(generator.values.empty()) << "no position parameter to touch";
        // The strip is laid out in the new order.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(container->GetSlots()[i]->getX(), 100 * static_cast<int>(i)) << i;
    }
}

TEST_F(DraggableSlotTest, AStoredOrderReordersTheSlotsAndABadOneBecomesTheIdentity)
{
    ASSERT_NE(Build(Element()), nullptr);
    Store({3, 1, 0, 2});
    EXPECT_EQ(Shown(), (Bytes{3, 1, 0, 2}));
    EXPECT_TRUE(generator.data.empty()) << "a valid order is not written back";
    EXPECT_EQ(container->GetSlots()[0]->getX(), 0);

    for (const Bytes& bad : {Bytes{2, 2, 0, 1}, Bytes{0, 1, 2, 7}, Bytes{}, Bytes{0, 1, 2}})
    {
        SCOPED_TRACE(bad.size());
        Store({3, 1, 0, 2});
        Store(bad);
        EXPECT_EQ(Shown(), (Bytes{0, 1, 2, 3})) << "applied without waiting for the write";
        ASSERT_EQ(generator.data.size(), 1u);
        EXPECT_EQ(generator.data[0].bytes, (Bytes{0, 1, 2, 3}));
        EXPECT_FALSE(generator.data[0].notify);
    }
}

TEST_F(DraggableSlotTest, PositionParametersFollowEveryStage)
{
    Positions(4, 4);
    ASSERT_NE(Build(Element("", PositionParams(4))), nullptr);
    generator.values.clear();
    Move(0, 2);
    std::map<int, float> written;
    for (const auto& write : generator.values)
    {
        EXPECT_FALSE(write.notify);
        written[write.paramId] = write.value;
    }
    EXPECT_EQ(written, (std::map<int, float>{{10, 2.0f / 3.0f}, {11, 0.0f}, {12, 1.0f / 3.0f}, {13, 1.0f}}));

    // A change of a position parameter is not an order.
    generator.data.clear();
    container->UpdateViewFromModel(kFirstPositionId);
    EXPECT_TRUE(generator.data.empty());
    EXPECT_EQ(Shown(), (Bytes{1, 2, 0, 3}));
}

TEST_F(DraggableSlotTest, ASingleSlotSetsItsPositionToZero)
{
    Data(kOrderId, 1);
    Positions(1, 1);
    generator.params[kFirstPositionId].value = 0.7f;
    ASSERT_NE(Build(Element(R"(nb-slots="1")", PositionParams(1), 1)), nullptr);
    Store({0});
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].paramId, kFirstPositionId);
    EXPECT_EQ(generator.values[0].value, 0.0f);
}

TEST_F(DraggableSlotTest, ADragEndingWhereItBeganStillReportsItsPosition)
{
    ASSERT_NE(Build(Element()), nullptr);
    std::vector<int> fired;
    container->GetIndexChangedSignal().connect([&](int position) { fired.push_back(position); });
    DraggableSlot& dragged = *container->GetSlots()[1];
    container->dragOperationStarted(From(dragged));
    EXPECT_FALSE(dragged.isVisible()) << "its place shows as a gap";
    container->dragOperationEnded(From(dragged));
    EXPECT_TRUE(dragged.isVisible());
    EXPECT_EQ(fired, (std::vector<int>{1}));

    container->dragOperationStarted(From(dragged));
    Move(1, 3);
    container->dragOperationEnded(From(dragged));
    EXPECT_EQ(fired, (std::vector<int>{1, 3}));

    // Sources that are not slots are nobody's business.
    juce::Component stranger;
    container->dragOperationEnded(From(stranger));
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_FALSE(dragged.isInterestedInDragSource(From(stranger)));
    EXPECT_TRUE(dragged.isInterestedInDragSource(From(*container->GetSlots()[0])));
}

TEST_F(DraggableSlotTest, OnlyTheHandlesOfASlotThatHasThemStartADrag)
{
    ASSERT_NE(Build(Element(R"(param="1")", {}, 4, "C", R"(drag-handles="$SH")")), nullptr);
    // Each slot's handle is named after the slot.
    DraggableSlot& slot = Slot("CS0");
    ASSERT_EQ(slot.GetHandles().size(), 1u);
    SmartComponent& handle = *slot.GetHandles()[0];
    slot.mouseDrag(MouseAt(slot, 50.0f));
    EXPECT_FALSE(slot.IsDragging());
    handle.mouseDrag(MouseAt(handle));
    EXPECT_TRUE(slot.IsDragging());
    handle.mouseUp(MouseAt(handle));
    EXPECT_FALSE(slot.IsDragging());

    ASSERT_NE(Build(Element()), nullptr);
    DraggableSlot& plain = Slot("CS0");
    plain.mouseDrag(MouseAt(plain));
    EXPECT_TRUE(plain.IsDragging()) << "without handles the body is the handle";
    plain.mouseUp(MouseAt(plain));
    EXPECT_FALSE(plain.IsDragging());
}

TEST_F(DraggableSlotTest, AnImageEnteringItsOwnSlotOrComingFromAnotherContainerChangesNothing)
{
    Data(2, 4);
    ASSERT_TRUE(BuildComponents(Element() + Element(R"(param="2")", {}, 4, "D")));
    container = dynamic_cast<DraggableSlotContainer*>(recording->FindComponent("C"));
    ASSERT_NE(container, nullptr);
    generator.data.clear();
    DraggableSlot& own = Slot("CS1");
    own.itemDragEnter(From(own));
    Slot("CS2").itemDragEnter(From(Slot("DS0")));
    EXPECT_TRUE(generator.data.empty());
    EXPECT_EQ(Shown(), (Bytes{0, 1, 2, 3}));

    Slot("CS2").itemDragEnter(From(own));
    EXPECT_EQ(Shown(), (Bytes{0, 2, 1, 3}));
}

TEST_F(DraggableSlotTest, BadDeclarationsStopTheBuild)
{
    struct Case
    {
        int dataSize;
        int positionCount;
        int positionValues;
        std::string attributes;
        std::string expected;
    };
    const std::vector<Case> cases{
        {5, 0, 0, "", "DraggableSlotContainer: data size > number of slot. Should be 4 bytes."},
        {4, 2, 4, "",
         "DraggableSlotContainer: the number of slot defined in the xml attribute (4) is different than the "
         "number of parameters( 3)."},
        {4, 4, 0, "", "DraggableSlotContainer: wrong discrete value nb for part size."},
        {4, 4, 3, "", "DraggableSlotContainer: wrong discrete value nb for part size."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        generator.params.clear();
        Data(kOrderId, c.dataSize);
        Positions(c.positionCount, c.positionValues);
        for (int i = 0; i < c.positionCount; ++i)
            generator.params[kFirstPositionId + i].value = 0.0f;
        const std::string params = c.positionCount > 0 ? PositionParams(c.positionCount) : std::string{};
        EXPECT_EQ(BuildFailure(Element(c.positionCount > 0 ? "" : R"(param="1")", params)), c.expected);
    }
    generator.params.clear();
    Data(kOrderId, 4);
    generator.params[2].value = 0.0f;
    EXPECT_EQ(BuildFailure(Element(R"(param="2")")),
              "DraggableSlotContainer: the first parameter must be a data (processing order).");
    EXPECT_EQ(BuildFailure(Element(R"(param="1")", {}, 4, "C", R"(drag-handles="H")")),
              "[DraggableSlot] component H not found");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
