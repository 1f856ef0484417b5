#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}
class DraggableSlotContainer;

/** One processing stage of a DraggableSlotContainer ("draggable_slot"):
    dragged by itself, or only by its drag handles when it names any, and a
    drop target for the other slots while one is dragged. Inert until its
    container has loaded its children. Message thread only. */
class DraggableSlot : public juce::DragAndDropTarget,
                      public DeclarativeUI::SmartComponentMouseGroup,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kDragStyleSuffix = "_Drag_and_Drop_Style";

    DraggableSlot(const std::string& name, std::uint8_t slotIndex, std::vector<std::string> handleNames,
                  DeclarativeUI::SShared& context);
    ~DraggableSlot() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    std::uint8_t GetSlotIndex() const { return mSlotIndex; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetHandles() const { return mHandles; }
    DeclarativeUI::SmartComponent* GetDragStyle() const { return mDragStyle; }
    DraggableSlotContainer* GetContainer() const { return mContainer; }
    void SetContainer(DraggableSlotContainer* container) { mContainer = container; }
    /** A drag this slot began and no release since. */
    bool IsDragging() const { return mDragging; }

private:
    bool IsHandle(const DeclarativeUI::SmartComponent* component) const;
    void StartDrag();

    std::uint8_t mSlotIndex;
    std::vector<std::string> mHandleNames;
    std::vector<DeclarativeUI::SmartComponent*> mHandles;
    DeclarativeUI::SmartComponent* mDragStyle = nullptr;
    DraggableSlotContainer* mContainer = nullptr;
    bool mDragging = false;
    /** The build's context, used while the GUI is built only. */
    DeclarativeUI::SShared& mContext;
};

} // namespace Corvane::JuceCorvaneLib
