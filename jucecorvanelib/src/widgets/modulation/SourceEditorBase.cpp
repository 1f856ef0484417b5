// The source editor's binding to its children, its hover behaviour and
// signals, the drag target and the destination registry.
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDest.h"
#include "jucecorvanelib/src/widgets/modulation/SidechainDropZone.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::SoftKnob;

namespace
{
IDragSource* DragSourceOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}
} // namespace

// Bases are initialised in the order the class declares them, so IModulationEditor has already set
// nbSrc when Read checks the lists against it.
SourceEditorBase::SourceEditorBase(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : IModulationEditor(node, name, builder),
      SourceEditorAttributes(SourceEditorAttributes::Read(node, builder.GetContext(), nbSrc)),
      ISmartComponentListener(name + "_Listener")
{
    RegisterSignal("SrcAssignedToCurrentDst", &mSrcAssignedToCurrentDst);
    RegisterSignal("OneAmountIsHovered", &mOneAmountIsHovered);
    RegisterSignal("SrcIsEdited", &mSrcIsEdited);
    RegisterSignal("EditedModAmountId", &mEditedModAmountId);
    RegisterSignal("EditedModAmountDestId", &mEditedModAmountDestId);
    RegisterSignal("EditedModAmountSrc", &mEditedModAmountSrc);
    // The three slots change the attribute tables in place and ignore a source outside them. No
    // redraw follows from here.
    RegisterSlot<void(int, int)>("SetSrcIsBipolar", [this](int source, int bipolar) {
        if (source >= 0 && static_cast<std::size_t>(source) < srcBipolar.size())
            srcBipolar[static_cast<std::size_t>(source)] = bipolar != 0;
    });
    // Without declared tooltips the table is empty, so this slot then has no effect for any
    // source.
    RegisterSlot<void(const std::string&, int)>("SetSrcTooltip", [this](const std::string& text, int source) {
        if (source >= 0 && static_cast<std::size_t>(source) < srcTooltips.size())
            srcTooltips[static_cast<std::size_t>(source)] = text;
    });
    // The slot below parses colours long after construction, so the builder's context must outlive
    // the editor. Rows keep the colour they copied until RebuildEntries runs again, whereas the
    // drop zones read the table directly.
    mColourContext = &builder.GetContext();
    RegisterSlot<void(const std::string&, int)>("SetSrcColor", [this](const std::string& text, int source) {
        if (source >= 0 && static_cast<std::size_t>(source) < srcColours.size())
            srcColours[static_cast<std::size_t>(source)] = ZColour::ParseColourExpression(*mColourContext, text);
    });
}

SourceEditorBase::~SourceEditorBase()
{
    // The loop relies on the three timer ids being consecutive, 2 to 4; a new timer must lie
    // within these bounds to be stopped here.
    for (int id = kNotifyTimer; id <= kShowOnOwnerTimer; ++id)
        stopTimer(id);
}

// Finds the row widgets by name, numbered from 1, and appends them, so it must run only once. A
// missing number is skipped rather than left null: if "Amount 2" is absent, "Amount 3" becomes
// index 1 and serves the second row.
void SourceEditorBase::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mBackground = FindChildRecursive(name + " Background", true);
    SmartComponent* zoneParent = mBackground != nullptr ? mBackground : this;
    for (std::uint32_t j = 1; j <= srcLimit; ++j)
    {
        const std::string number = std::to_string(j);
        if (auto* amount = dynamic_cast<SoftKnob*>(FindChildRecursive(name + " Amount " + number, true)))
        {
            amount->AddListener(this);
            mAmountKnobs.push_back(amount);
        }
        if (auto* sidechain = dynamic_cast<SoftKnob*>(FindChildRecursive(name + " Sidechain " + number, true)))
        {
            sidechain->AddListener(this);
            mSidechainKnobs.push_back(sidechain);
            // A zone is created only beside a sidechain knob, which keeps both lists equally long.
            // It is one knob wide and reaches a sidechain knob's height further down: 60 by 90 for
            // sizes 60 and 30 at scale 1.
            auto* zone = new SidechainDropZone(name + "Drop Amount " + number, this, sidechainKnobSize,
                                               sidechainZoneBgColour, srcColours);
            zone->setSize(Scaled(knobSize), Scaled(knobSize) + Scaled(sidechainKnobSize));
            zone->SetParent(this);
            zoneParent->addAndMakeVisible(zone);
            zoneParent->AddNamedChild(zone);
            mDropZones.push_back(zone);
        }
        if (SmartComponent* placeholder =
                FindChildRecursive(name + " Fixed Modulation Placeholder " + number, true))
            mPlaceholders.push_back(placeholder);
    }
}

// Also false for an editor without sidechain knobs: four amount knobs give the sizes 4, 0 and 0.
bool SourceEditorBase::HasEqualRowLists() const
{
    return mAmountKnobs.size() == mSidechainKnobs.size() && mAmountKnobs.size() == mDropZones.size();
}

// Answers from the rows of the last RebuildEntries, not from the model, and is true for every
// source while there are none.
bool SourceEditorBase::IsSourceFree(std::uint8_t source) const
{
    return std::none_of(mEntries.begin(), mEntries.end(), [source](const SourceEntry& e) { return e.source == source; });
}

std::string SourceEditorBase::GetSourceTooltip(std::uint8_t source) const
{
    return source < srcTooltips.size() ? srcTooltips[source] : std::string();
}

void SourceEditorBase::ShowRoutingOnOwner(const SourceEntry& entry)
{
    auto* dest = dynamic_cast<ModulationDragDest*>(mOwner);
    if (dest == nullptr)
        return;
    // Stays empty for a routing without an activation parameter, so the destination can tell that
    // case from a real id.
    std::optional<std::uint32_t> activated;
    if (entry.hasActivated)
        activated = entry.activatedId;
    dest->ShowRouting(entry.amountId, activated, entry.sourceColour, IsSourceBipolar(entry.source));
}

void SourceEditorBase::HideRoutingOnOwner()
{
    if (auto* dest = dynamic_cast<ModulationDragDest*>(mOwner))
        dest->HideRouting();
}

// The order in which the model reports routings becomes the row order, and entry j belongs to the
// knobs at index j. Run this after a routing changes, since hover, tooltips of use and cleanup all
// work on this copy.
void SourceEditorBase::RebuildEntries()
{
    mEntries.clear();
    for (const SourceRouting& routing : BuildRoutings(mOwnerIndex))
    {
        SourceEntry entry;
        static_cast<SourceRouting&>(entry) = routing;
        entry.sourceColour = routing.source < srcColours.size() ? srcColours[routing.source] : juce::Colour();
        entry.sidechainColour = routing.hasSidechain && routing.sidechainSource < srcColours.size()
                                    ? srcColours[routing.sidechainSource]
                                    : juce::Colour(kDefaultSidechainColour);
        // One id is signed and the other unsigned, so both are widened to 64 bits; otherwise an id
        // of -1 would equal 4294967295.
        entry.isTemporary = temporaryRouting.ok && static_cast<std::int64_t>(temporaryRouting.id) ==
                                                       static_cast<std::int64_t>(routing.amountId);
        mEntries.push_back(entry);
    }
}

void SourceEditorBase::OnMouseEnterGroup(const juce::MouseEvent&)
{
    mEditorHovered = true;
    Show();
    // The sources are reported only after the pointer has stayed 100 ms; leaving earlier stops the
    // timer.
    startTimer(kNotifyTimer, kHoverMs);
}

void SourceEditorBase::OnMouseExitGroup(const juce::MouseEvent& e)
{
    mEditorHovered = false;
    // Going back to the owner starts no closing. Otherwise a pending opening is cancelled first,
    // so that it cannot reopen the editor after the close timer has run.
    if (!IsBackOnOwner(e))
    {
        stopTimer(kOpenTimer);
        startTimer(kCloseTimer, kHandshakeMs);
    }
    stopTimer(kNotifyTimer);
    startTimer(kUnhoverTimer, kHoverMs);
    CleanupSidechains();
}

void SourceEditorBase::timerCallback(int timerId)
{
    if (timerId == kOpenTimer || timerId == kCloseTimer)
    {
        IModulationEditor::timerCallback(timerId);
        return;
    }
    // JUCE timers repeat until stopped, so this turns the editor's own three into single shots.
    // Opening and closing are left to the base class above.
    stopTimer(timerId);
    if (timerId == kNotifyTimer)
        NotifyHoveredSources();
    else if (timerId == kUnhoverTimer)
        mOneAmountIsHovered(0);
    else if (timerId == kShowOnOwnerTimer && mHoveredValid && mHoveredRow < mEntries.size())
        ShowRoutingOnOwner(mEntries[mHoveredRow]);
}

// Turns the hovered knob into a row, remembers that row's sources and announces them. Only rows
// with an entry are searched, so a knob beyond the last entry is ignored. The signals go out at
// once, while the display on the owner waits for kShowOnOwnerTimer.
void SourceEditorBase::onSmartComponentMouseEnter(SmartComponent* child, const juce::MouseEvent&)
{
    if (mOwner == nullptr)
        return;
    const bool withSidechains = !mSidechainKnobs.empty();
    std::size_t row = 0;
    for (; row < mEntries.size(); ++row)
    {
        const bool amount = row < mAmountKnobs.size() && mAmountKnobs[row] == child;
        const bool sidechain = withSidechains && row < mSidechainKnobs.size() && mSidechainKnobs[row] == child;
        if (amount || sidechain)
            break;
    }
    if (row == mEntries.size())
        return;
    startTimer(kShowOnOwnerTimer, kHoverMs);
    const SourceEntry& entry = mEntries[row];
    mHoveredRow = row;
    mHoveredValid = true;
    mHoveredSource = entry.source;
    mHoveredSidechainSource = entry.sidechainSource;
    mSidechainValid = withSidechains && entry.hasSidechain;
    // Reads the hover fields, so they must all be set before this call.
    NotifyHoveredSources();
    const int dest = static_cast<int>(mOwnerIndex);
    mEditedModAmountId(static_cast<int>(entry.amountId), dest);
    mEditedModAmountDestId(1, dest);
    mEditedModAmountSrc(entry.source);
}

void SourceEditorBase::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&)
{
    mEditedModAmountDestId(0, static_cast<int>(mOwnerIndex));
    HideRoutingOnOwner();
    // Without this, a short hover would bring the routing back on the owner after it was hidden.
    stopTimer(kShowOnOwnerTimer);
    mHoveredValid = false;
    mSidechainValid = false;
}

// Sends 1 for the hovered source and its sidechain and 0 for the other indices. With srcLimit 4,
// source 2 and sidechain 0, the indices 0 to 3 receive 1, 0, 1, 0. When called by the timer with
// no knob under the pointer, all receive 0.
void SourceEditorBase::NotifyHoveredSources()
{
    for (std::uint32_t k = 0; k < srcLimit; ++k)
    {
        const auto i = static_cast<std::uint8_t>(k);
        const bool assigned =
            mHoveredValid && (i == mHoveredSource || (mSidechainValid && i == mHoveredSidechainSource));
        mSrcAssignedToCurrentDst(assigned ? 1 : 0, i);
    }
    mOneAmountIsHovered(1);
}

void SourceEditorBase::CleanupSidechains()
{
    // The loop walks mEntries itself, so an override of CleanupSidechain must not rebuild the
    // rows.
    for (const SourceEntry& entry : mEntries)
        if (entry.hasSidechain)
            CleanupSidechain(entry.source, mOwnerIndex);
}

// Tells for each source whether it has a row in the editor being shown; hiding sends 0 for all.
// The rows must therefore be current before the editor is made visible.
void SourceEditorBase::setVisible(bool visible)
{
    for (std::uint32_t i = 0; i < nbSrc; ++i)
    {
        const bool shown = visible && std::any_of(mEntries.begin(), mEntries.end(), [i](const SourceEntry& e) {
                               return e.source == i;
                           });
        mSrcIsEdited(shown ? 1 : 0, static_cast<int>(i));
    }
    IModulationEditor::setVisible(visible);
}

void SourceEditorBase::Hide()
{
    IModulationEditor::Hide();
    dragOver = false;
    dragInEditor = false;
    // Cleanup addresses the routings by the owner's index, which means something only while there
    // is an owner.
    if (!mSidechainKnobs.empty() && mOwner != nullptr)
        CleanupSidechains();
}

bool SourceEditorBase::isInterestedInDragSource(const SourceDetails& details)
{
    return DragSourceOf(details) != nullptr;
}

void SourceEditorBase::itemDragExit(const SourceDetails& details)
{
    const IDragSource* source = DragSourceOf(details);
    // JUCE also reports an exit when the drag moves on to a drop zone inside the editor, so the
    // source is asked whether it is still over the editor before anything closes.
    if (source == nullptr || source->IsDraggedOver(*this))
        return;
    SmartComponent* owner = mOwner != nullptr ? mOwner->GetOwnerComponent() : nullptr;
    if (owner != nullptr && source->IsDraggedOver(*owner))
    {
        // Back over the destination the drag goes on, so the editor stays open and is only
        // refreshed.
        dragInEditor = false;
        Refresh();
    }
    else
        Hide();
}

void SourceEditorBase::itemDropped(const SourceDetails&)
{
    RestoreKnobColours();
    dragOver = false;
}

// Reaches every widget registered for the destination, as several may show the same one. An
// unknown destination is ignored, and a source outside the colour table is shown in transparent
// black.
void SourceEditorBase::ShowRoutingOnDestination(std::uint32_t destination, std::uint8_t source,
                                                std::uint32_t amountId)
{
    const auto found = mDestinations.find(destination);
    if (found == mDestinations.end())
        return;
    const juce::Colour colour = source < srcColours.size() ? srcColours[source] : juce::Colour();
    for (ModulationDragDest* dest : found->second)
        dest->ShowRouting(amountId, amountId, colour, IsSourceBipolar(source));
}

void SourceEditorBase::HideRoutingOnDestination(std::uint32_t destination)
{
    const auto found = mDestinations.find(destination);
    if (found == mDestinations.end())
        return;
    for (ModulationDragDest* dest : found->second)
        dest->HideRouting();
}

// Only the pointer is kept, so dest must stay alive as long as routings can be shown through it.
// Registering it twice makes each later call reach it twice.
void SourceEditorBase::RegisterDestination(std::uint32_t destination, ModulationDragDest* dest)
{
    mDestinations[destination].push_back(dest);
}

} // namespace Corvane::JuceCorvaneLib
