/*
 * Connects a destination component with the source editor that lists its routings.
 * InitSourceEditorRef looks up the editor and gathers the sliders, and until it has run, hovering
 * and dropping have no editor to act on. Hovering drives the editor's delayed open and close,
 * while a drag bypasses the delay: entering makes a temporary routing, leaving removes it and
 * dropping keeps it. ShowRouting and HideRouting switch the modulation display of the gathered
 * sliders.
 */
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDest.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ISlider;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::WithModulationDisplay;

namespace
{
// Called from the initializer list, so a null owner throws before the mouse group's constructor
// gets a reference to it.
SmartComponent& Required(SmartComponent* owner)
{
    if (owner == nullptr)
        CORVANE_THROW("[ModulationDragDest] The owner is not allowed to be null");
    return *owner;
}

IDragSource* DragSourceOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}

// Visits the tree depth first and collects only sliders that have the modulation display feature;
// the pointers are not owned.
void CollectSliders(juce::Component& component, std::vector<WithModulationDisplay*>& sliders)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* slider = dynamic_cast<ISlider*>(child))
            if (auto* display = slider->FindFeature<WithModulationDisplay>())
                sliders.push_back(display);
        CollectSliders(*child, sliders);
    }
}
} // namespace

ModulationDragDest::ModulationDragDest(SmartComponent* owner, const XmlNode& node, DeclarativeUI::UIBuilder& builder)
    : DeclarativeUI::MouseEnterGroup(Required(owner)), mOwner(owner), mBuilder(builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    mDestIndex = XMLUtils::GetAttribute<unsigned>("dest-index", &node, style, 0u, context.GetDoubleConstants(),
                                                  std::numeric_limits<unsigned>::max());
    mSourceEditorName = context.GetRequiredAttribute("source-editor-name", &node, style, {});
}

ModulationDragDest::~ModulationDragDest() = default;

void ModulationDragDest::InitSourceEditorRef()
{
    const auto& components = mBuilder.GetContext().components;
    const auto found = components.find(mSourceEditorName);
    // A missing name only logs a warning, and a component of another type leaves the pointer null.
    // The destination then still works without an editor.
    if (found == components.end())
        CLOG("gui", CLog::kWarning, "[ModulationDragDest] Source Editor Component not found in the map");
    else
        mSourceEditor = dynamic_cast<SourceEditorBase*>(found->second);

    // Cleared first, so a repeated call does not list a slider twice.
    mSliders.clear();
    CollectSliders(*mOwner, mSliders);
    for (WithModulationDisplay* slider : mSliders)
        slider->SetDestIndex(static_cast<std::int64_t>(GetIndex()));
    // A destination without display sliders is not registered with the editor, though hovering it
    // still opens the editor.
    if (mSourceEditor != nullptr && !mSliders.empty())
        mSourceEditor->RegisterDestination(GetIndex(), this);
}

juce::Rectangle<int> ModulationDragDest::GetBoundsInEditorParent() const
{
    const juce::Component* editorParent = mSourceEditor != nullptr ? mSourceEditor->getParentComponent() : nullptr;
    const juce::Component* ownerParent = mOwner->getParentComponent();
    if (mSourceEditor == nullptr)
        return mOwner->getLocalBounds();
    // Without both parents there is no common space to convert through, so the bounds stay
    // relative to the owner's own parent.
    if (editorParent == nullptr || ownerParent == nullptr)
        return mOwner->getBounds();
    return editorParent->getLocalArea(ownerParent, mOwner->getBounds());
}

void ModulationDragDest::ShowRouting(std::uint32_t amountId, std::optional<std::uint32_t> activatedId,
                                     juce::Colour colour, bool bipolar)
{
    for (WithModulationDisplay* display : mSliders)
    {
        ISlider& slider = display->GetSlider();
        // A negative index means the slider has no such parameter, so that binding is left alone.
        if (display->GetAmountParamIndex() >= 0)
            slider.SetParamIdForIndex(display->GetAmountParamIndex(), static_cast<int>(amountId));
        if (activatedId.has_value() && display->GetActivatedParamIndex() >= 0)
            slider.SetParamIdForIndex(display->GetActivatedParamIndex(), static_cast<int>(*activatedId));
        // Runs after the rebinding, so the update concerns the amount the slider now points at.
        slider.UpdateViewFromModel(static_cast<int>(amountId));
        display->SetModColour(colour);
        display->SetAmountBipolar(bipolar);
        display->SetModulationShown(true);
    }
}

void ModulationDragDest::HideRouting()
{
    for (WithModulationDisplay* display : mSliders)
        display->SetModulationShown(false);
}

void ModulationDragDest::OnMouseEnterGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->OpenForOwner(this);
    mHovered = true;
    OnHoverChanged(true);
}

void ModulationDragDest::OnMouseExitGroup(const juce::MouseEvent&)
{
    if (mSourceEditor != nullptr)
        mSourceEditor->StartClosing();
    mHovered = false;
    OnHoverChanged(false);
}

bool ModulationDragDest::isInterestedInDragSource(const SourceDetails& details)
{
    return DragSourceOf(details) != nullptr;
}

void ModulationDragDest::itemDragEnter(const SourceDetails& details)
{
    const IDragSource* source = DragSourceOf(details);
    if (mSourceEditor == nullptr || source == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    const std::uint32_t d = GetIndex();
    const std::uint8_t s = source->GetSourceIndex();
    // Taken directly, without the open timer, because the editor has to follow the drag at once.
    editor.SetOwner(this);
    editor.dragOver = true;
    editor.draggedSource = s;
    // The entries are rebuilt for the new owner before asking whether the source is free.
    editor.RebuildEntries();
    if (editor.IsSourceFree(s))
    {
        // The result is kept in the editor so that itemDragExit can undo exactly this routing. A
        // source that is not free gets no new routing.
        editor.temporaryRouting = editor.AssignSource(s, d);
        // A failed assignment ends here without a refresh, unless the editor has equal row lists.
        if (!editor.temporaryRouting.ok && !editor.HasEqualRowLists())
            return;
    }
    editor.Refresh();
}

void ModulationDragDest::itemDragExit(const SourceDetails& details)
{
    const IDragSource* source = DragSourceOf(details);
    if (mSourceEditor == nullptr || source == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    // Leaving the destination for the editor itself does not count as left, provided the row lists
    // are equal; the editor then stays open and dragInEditor becomes true.
    const bool left = !editor.HasEqualRowLists() || !source->IsDraggedOver(editor);
    // Only a routing made by this drag is removed; one that existed before is not touched.
    if (editor.temporaryRouting.ok)
    {
        editor.RemoveRouting(editor.temporaryRouting.id);
        editor.temporaryRouting = {};
    }
    editor.dragInEditor = !left;
    editor.Refresh();
    if (left)
    {
        editor.HideRoutingOnOwner();
        editor.Hide();
    }
}

void ModulationDragDest::itemDropped(const SourceDetails& details)
{
    if (mSourceEditor == nullptr || DragSourceOf(details) == nullptr)
        return;
    SourceEditorBase& editor = *mSourceEditor;
    // Both drag flags are cleared before Refresh, so the rebuild already sees the drag as over.
    editor.dragOver = false;
    editor.dragInEditor = false;
    // The routing made on entry stays.
    editor.temporaryRouting = {};
    editor.Refresh();
    // Comes last, so the owner's sliders stop showing the routing even if the refresh displayed
    // it.
    editor.HideRoutingOnOwner();
}

} // namespace Corvane::JuceCorvaneLib
