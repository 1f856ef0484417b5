/*
 * Turns mouse input on a source button into a modulation drag. Loading runs in two passes: first
 * the display is found among the children, then the destination editor is looked up by name. A
 * press that moves arms a timer, whose callback starts the drag through the container, and
 * releasing the mouse resets the state. Display, editor and container may each be null, so their
 * uses are guarded. Signals are created on request and are skipped while nobody has asked for
 * them.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSource.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorBase.h"
#include "jucecorvanelib/src/widgets/modulation/DraggableModulationContainer.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSourceDisplay.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Walks the tree depth first, so displays nested at any level are found; the root itself is not
// tested.
void CollectDisplays(juce::Component& component, std::vector<ModulationDragSourceDisplay*>& displays)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* display = dynamic_cast<ModulationDragSourceDisplay*>(child))
            displays.push_back(display);
        CollectDisplays(*child, displays);
    }
}
} // namespace

// Button is the first base, so the SmartComponent handed to MouseEnterGroup is already constructed
// at that point.
ModulationDragSource::ModulationDragSource(const std::string& name, std::uint8_t sourceIndex,
                                           std::string destinationEditorName, bool showDisplayOnHover,
                                           DeclarativeUI::UIBuilder& builder)
    : Button(name, false), DeclarativeUI::MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      mSourceIndex(sourceIndex), mDestinationEditorName(std::move(destinationEditorName)),
      mShowDisplayOnHover(showDisplayOnHover), mBuilder(builder)
{
}

ModulationDragSource::~ModulationDragSource()
{
    stopTimer(kStartDragTimer);
    stopTimer(kDraggedOverTimer);
}

std::unique_ptr<ModulationDragSource> ModulationDragSource::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    // The limit of 255 is the largest value that fits the std::uint8_t index.
    const auto index =
        XMLUtils::GetRequiredAttributeAs<std::uint8_t>("source-index", &node, style, constants, {}, 255);
    std::string editor = context.ExpandConstants(XMLUtils::GetAttributeOr("destination-editor-name", &node, style, ""));
    const bool showOnHover =
        XMLUtils::GetAttribute<int>("show-display-comp-on-hover", &node, style, 0, constants, INT_MAX) != 0;
    return std::make_unique<ModulationDragSource>(name, index, std::move(editor), showOnHover, builder);
}

void ModulationDragSource::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    std::vector<ModulationDragSourceDisplay*> displays;
    CollectDisplays(*this, displays);
    if (displays.size() > 1)
        CORVANE_THROW("[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the "
                      "dragsource. There must be only one");
    // Having no display is allowed: the button itself then serves as the drag source.
    if (displays.empty())
        return;
    mDisplay = displays.front();
    mDisplay->SetOwner(this);
    mDisplay->Hide();
}

// Runs after all components exist, so the editor may be declared anywhere in the GUI. An unknown
// name, or a component of another type, leaves mDestinationEditor null and the source works
// without an editor.
void ModulationDragSource::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    const auto& components = mBuilder.GetContext().components;
    const auto found = components.find(mDestinationEditorName);
    if (found != components.end())
        mDestinationEditor = dynamic_cast<DestinationEditorBase*>(found->second);
}

// Without the hover option this does nothing in either direction, so the display keeps the hidden
// state set at loading.
void ModulationDragSource::ShowDisplay(bool show)
{
    if (mShowDisplayOnHover && mDisplay != nullptr)
        mDisplay->setVisible(show);
}

void ModulationDragSource::OnMouseEnterGroup(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // Set before the container fires, so a listener asking IsHovered already gets true.
    mHovered = true;
    if (mContainer != nullptr)
        mContainer->FireFocusedSource(mSourceIndex);
}

void ModulationDragSource::OnMouseExitGroup(const juce::MouseEvent&)
{
    // -1 stands for no focused source; real indices are 0 to 255.
    if (mContainer != nullptr)
        mContainer->FireFocusedSource(-1);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mHovered = false;
}

void ModulationDragSource::mouseEnter(const juce::MouseEvent& e)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    Button::mouseEnter(e);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->OpenForOwner(this);
    ShowDisplay(true);
}

void ModulationDragSource::mouseExit(const juce::MouseEvent& e)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Button::mouseExit(e);
    if (mDestinationEditor != nullptr)
        mDestinationEditor->StartClosing();
    ShowDisplay(false);
}

void ModulationDragSource::mouseDrag(const juce::MouseEvent& e)
{
    // Later moves must not restart a running timer, or steady movement would postpone the drag
    // forever. With moves at 0, 50 and 100 ms the drag starts at about 150 ms; a release at 100 ms
    // cancels it in DragEnded.
    if (!mDragging && !isTimerRunning(kStartDragTimer))
        startTimer(kStartDragTimer, kStartDragMs);
    if (mDragging)
        mLastDragPosition = e.getEventRelativeTo(this).getPosition();
    Button::mouseDrag(e);
}

// The state is reset before the signals go out, so listeners see IsDragging() false. A plain click
// also sends 0 and StopDragging, with no start signal before them. The display is shown again if
// the pointer is still here, because starting the drag hid it.
void ModulationDragSource::mouseUp(const juce::MouseEvent& e)
{
    DragEnded();
    FireIsDragging(0);
    Fire(mStopDragging);
    Button::mouseUp(e);
    if (mHovered)
        ShowDisplay(true);
}

// The empty image makes JUCE take a snapshot of the component, and the last argument lets the drag
// leave the window. Without a container no JUCE drag begins.
void ModulationDragSource::StartModulationDrag(juce::Component& source)
{
    if (mContainer != nullptr)
        mContainer->startDragging(juce::var(), &source, juce::ScaledImage(), true);
}

void ModulationDragSource::timerCallback(int timerId)
{
    // A JUCE timer repeats until stopped, so this makes both delays one-shot.
    stopTimer(timerId);
    if (timerId == kStartDragTimer)
    {
        ShowDisplay(false);
        // Drop targets receive this component as sourceComponent and cast it to IDragSource, which
        // both the display and the button implement.
        StartModulationDrag(mDisplay != nullptr ? static_cast<juce::Component&>(*mDisplay) : *this);
        mDragging = true;
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        FireIsDragging(1);
        Fire(mStartDragging);
        if (mDestinationEditor != nullptr)
            mDestinationEditor->Hide();
    }
    else if (timerId == kDraggedOverTimer)
        Fire(mDraggedOverBySource);
}

void ModulationDragSource::FireIsDragging(int on)
{
    if (mIsDragging != nullptr)
        (*mIsDragging)(on);
}

// Reached from mouseUp and also through the display, so it must tolerate repeated calls. When the
// pointer is still over the button or a child, cursor and focus are left for the exit handlers.
void ModulationDragSource::DragEnded()
{
    stopTimer(kStartDragTimer);
    if (!isMouseOver(true) && mContainer != nullptr)
    {
        setMouseCursor(juce::MouseCursor::NormalCursor);
        mContainer->FireFocusedSource(-1);
    }
    mDragging = false;
}

bool ModulationDragSource::IsDraggedOver(const juce::Component& component) const
{
    // The stored point is in this button's coordinates and is converted to those of the component.
    // For a 40 by 20 component, (39, 19) is inside and (40, 19) is outside.
    return mDragging && component.getLocalBounds().contains(component.getLocalPoint(this, mLastDragPosition));
}

juce::Rectangle<int> ModulationDragSource::GetBoundsInEditorParent() const
{
    const juce::Component* editorParent =
        mDestinationEditor != nullptr ? mDestinationEditor->getParentComponent() : nullptr;
    const juce::Component* parent = getParentComponent();
    if (editorParent == nullptr || parent == nullptr)
        return getBounds();
    // getBounds() is relative to the parent, hence the conversion. If the parent sits unscaled at
    // (100, 50) in the editor's parent, a button at (10, 5) is reported at (110, 55).
    return editorParent->getLocalArea(parent, getBounds());
}

bool ModulationDragSource::isInterestedInDragSource(const SourceDetails& details)
{
    // A source component deleted during the drag gives null here, and the cast then yields false.
    return dynamic_cast<IDragSource*>(details.sourceComponent.get()) != nullptr;
}

void ModulationDragSource::itemDragEnter(const SourceDetails&)
{
    startTimer(kDraggedOverTimer, kDraggedOverMs);
}

void ModulationDragSource::itemDragExit(const SourceDetails&)
{
    stopTimer(kDraggedOverTimer);
}

bool ModulationDragSource::TryRegisterSignal(const std::string& name)
{
    auto make = [this, &name](auto& signal) {
        if (signal == nullptr)
        {
            // The signal type is taken from the unique_ptr, so one lambda serves both void() and
            // void(int). An existing signal is kept, as its raw pointer is already registered.
            signal = std::make_unique<typename std::decay_t<decltype(signal)>::element_type>();
            RegisterSignal(name, signal.get());
        }
        return true;
    };
    if (name == "IsDraggedOverByASource")
        return make(mDraggedOverBySource);
    if (name == "IsDragging")
        return make(mIsDragging);
    if (name == "StartDragging")
        return make(mStartDragging);
    if (name == "StopDragging")
        return make(mStopDragging);
    return Button::TryRegisterSignal(name);
}

} // namespace Corvane::JuceCorvaneLib
