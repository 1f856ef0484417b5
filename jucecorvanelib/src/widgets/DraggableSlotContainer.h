#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/Flex.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class DraggableSlot;

/** A flex strip of DraggableSlot children ("draggable_slot_container") whose
    order is a data parameter, one byte per position naming the slot shown
    there, optionally mirrored into one discrete position parameter per
    stage. Dragging a slot reorders the strip live, every time the dragged
    image enters another slot. Message thread only. */
class DraggableSlotContainer : public Flex,
                               public DeclarativeUI::IViewControlled,
                               public juce::DragAndDropContainer
{
public:
    static constexpr const char* kIndexChangedSignal = "DraggableItemIndexChanged";

    /** Throws CException when the parameters do not fit the slot count. */
    DraggableSlotContainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, unsigned slotCount);
    ~DraggableSlotContainer() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;
    bool shouldDropFilesWhenDraggedExternally(const juce::DragAndDropTarget::SourceDetails&, juce::StringArray&,
                                              bool&) override
    {
        return false;
    }
    bool shouldDropTextWhenDraggedExternally(const juce::DragAndDropTarget::SourceDetails&, juce::String&) override
    {
        return false;
    }

    /** Moves the dragged slot to the target's place; both must be slots of
        this container. */
    void MoveSlot(DraggableSlot& dragged, DraggableSlot& target);
    /** Starts the toolkit's drag of the slot, with a snapshot taken while
        its drag style shows. */
    void StartSlotDrag(DraggableSlot& slot);

    const std::vector<DraggableSlot*>& GetSlots() const { return mSlots; }
    const std::vector<std::uint8_t>& GetOrder() const { return mOrder; }
    unsigned GetSlotCount() const { return mSlotCount; }
    boost::signals2::signal<void(int)>& GetIndexChangedSignal() { return mIndexChanged; }

private:
    void ApplySlotOrder();
    void WritePositions();
    int PositionOf(const DraggableSlot& slot) const;

    unsigned mSlotCount;
    std::vector<DraggableSlot*> mSlots;
    std::vector<std::uint8_t> mOrder;
    int mOrderId = -1;
    int mFirstPositionId = -1;
    boost::signals2::signal<void(int)> mIndexChanged;
};

} // namespace Corvane::JuceCorvaneLib
