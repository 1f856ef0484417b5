/*
 * Combines a clickable button with the roles of drag source, drop target and owner of a modulation
 * editor. Mouse and timer callbacks drive one shared drag state, which the IDragSource methods
 * expose to drop targets. The pointers to display, editor and container are filled in after
 * construction, by the loading passes and by SetContainer, so callers of the getters must expect
 * null.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"

#include <boost/signals2/signal.hpp>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

// Forward declarations are enough here because the header only stores and returns pointers to
// these types.
class DestinationEditorBase;
class DraggableModulationContainer;
class ModulationDragSourceDisplay;

/** A button standing for one modulation source ("modulation_drag_source"):
    held and moved for 150 ms it starts a drag of its display through the
    container; hovered it opens the destination editor of its source; a
    source held over it for 300 ms fires "IsDraggedOverByASource".
    GUI thread only. */
class ModulationDragSource : public Button,
                             public DeclarativeUI::MouseEnterGroup,
                             public juce::MultiTimer,
                             public IDragSource,
                             public IModulationEditor::OwnerComp,
                             public juce::DragAndDropTarget
{
public:
    // Ids for juce::MultiTimer; timerCallback tells the two delays apart by them.
    enum Timer : int
    {
        kStartDragTimer = 0,
        kDraggedOverTimer = 1
    };
    // Counted from the first drag movement, not from the press.
    static constexpr int kStartDragMs = 150;
    // Leaving the button before this time has passed cancels the signal.
    static constexpr int kDraggedOverMs = 300;

    ModulationDragSource(const std::string& name, std::uint8_t sourceIndex, std::string destinationEditorName,
                         bool showDisplayOnHover, DeclarativeUI::UIBuilder& builder);
    ~ModulationDragSource() override;
    /** Throws CException for a missing or too big "source-index". */
    static std::unique_ptr<ModulationDragSource> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void timerCallback(int timerId) override;
    bool TryRegisterSignal(const std::string& name) override;
    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;

    // IDragSource
    void DragEnded() override;
    std::uint8_t GetSourceIndex() const override { return mSourceIndex; }
    bool IsDraggedOver(const juce::Component& component) const override;

    // IModulationEditor::OwnerComp
    bool IsHovered() const override { return mHovered || Button::IsHovered(); }
    // The same index as GetSourceIndex, widened for the editor interface.
    std::uint32_t GetIndex() const override { return mSourceIndex; }
    juce::Rectangle<int> GetBoundsInEditorParent() const override;
    DeclarativeUI::SmartComponent* GetOwnerComponent() override { return this; }

    // Another source dragged over this one.
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails&) override {}

    // The container is not owned. While it is null, neither a drag nor a focus change reaches
    // anything.
    void SetContainer(DraggableModulationContainer* container) { mContainer = container; }
    DraggableModulationContainer* GetContainer() const { return mContainer; }
    ModulationDragSourceDisplay* GetDisplay() const { return mDisplay; }
    DestinationEditorBase* GetDestinationEditor() const { return mDestinationEditor; }
    bool IsDragging() const { return mDragging; }
    // In this button's coordinates, and updated only by moves made while dragging.
    juce::Point<int> GetLastDragPosition() const { return mLastDragPosition; }

protected:
    /** Asks the container to drag the component (its snapshot is the image). */
    virtual void StartModulationDrag(juce::Component& source);

private:
    // Does nothing for a signal nobody has requested, since such a signal was never created.
    template <typename Signal>
    void Fire(const std::unique_ptr<Signal>& signal)
    {
        if (signal != nullptr)
            (*signal)();
    }
    // Sends 1 when a drag starts and 0 on each mouse release.
    void FireIsDragging(int on);
    void ShowDisplay(bool show);

    std::uint8_t mSourceIndex;
    std::string mDestinationEditorName;
    bool mShowDisplayOnHover;
    // Held by reference and read again in InitAfterAllGUILoaded, so the builder must live at least
    // until then.
    DeclarativeUI::UIBuilder& mBuilder;
    // True from the start timer's callback until DragEnded. It stops mouseDrag from arming the
    // timer again and gates IsDraggedOver.
    bool mDragging = false;
    // Follows the mouse group, so it can differ from what Button::IsHovered reports; IsHovered
    // accepts either.
    bool mHovered = false;
    juce::Point<int> mLastDragPosition;
    // Not owned: it points at a component found below this one during loading.
    ModulationDragSourceDisplay* mDisplay = nullptr;
    // Not owned; found by mDestinationEditorName, and null if that name matches no destination
    // editor.
    DestinationEditorBase* mDestinationEditor = nullptr;
    DraggableModulationContainer* mContainer = nullptr;

    // Each signal stays null until TryRegisterSignal is asked for its name, and its address must
    // not change afterwards because the raw pointer has been registered.
    std::unique_ptr<boost::signals2::signal<void()>> mDraggedOverBySource;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIsDragging;
    std::unique_ptr<boost::signals2::signal<void()>> mStartDragging;
    std::unique_ptr<boost::signals2::signal<void()>> mStopDragging;
};

} // namespace Corvane::JuceCorvaneLib
