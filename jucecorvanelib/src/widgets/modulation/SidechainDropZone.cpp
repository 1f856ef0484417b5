/*
 * Tries a dragged source as a sidechain while it hovers over the zone. The zone itself stores no
 * routing: on entry it asks the owning editor for the assignment and leaves the result in the
 * editor's temporarySidechain, exit undoes what that result names, and a drop merely forgets it.
 * The owner's row entries decide whether an assignment is made at all, so SetRowSource has to
 * match the row above before a drag arrives.
 */
#include "jucecorvanelib/src/widgets/modulation/SidechainDropZone.h"

#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorBase.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
IDragSource* SidechainDragSourceOf(const juce::DragAndDropTarget::SourceDetails& details)
{
    // Null stands both for a source component that has been deleted during the drag and for one
    // that is no IDragSource.
    return dynamic_cast<IDragSource*>(details.sourceComponent.get());
}
} // namespace

// The colours are held by reference: the table must outlive the zone, and a colour changed later
// shows up in the next tint.
SidechainDropZone::SidechainDropZone(const std::string& name, SourceEditorBase* owner, int badgeSize,
                                     juce::Colour idleColour, const std::vector<juce::Colour>& colours)
    : SmartComponent(name), mOwner(owner), mBadgeSize(badgeSize), mIdleColour(idleColour), mColours(colours)
{
    mBadge = new SmartComponent(name + " Zone");
    addAndMakeVisible(mBadge);
    AddNamedChild(mBadge);
}

SidechainDropZone::~SidechainDropZone() = default;

// The badge is styled and placed on each showing, from the current scale and the zone's current
// size, so size the zone before making it visible. With a badge size of 30 and scale 1.5, d is 45;
// a zone of 90 by 135 then puts the badge at x 22, y 90.
void SidechainDropZone::setVisible(bool visible)
{
    SmartComponent::setVisible(visible);
    if (!visible)
        return;
    mBadge->SetBackgroundColour(mIdleColour);
    const float d = GetScale() * static_cast<float>(mBadgeSize);
    // The drawable keeps lengths unscaled: they are given in drawn pixels.
    mBadge->SetRoundedCorners(15);
    mBadge->SetRoundedCornersSize(d / 2.0f);
    mBadge->GetBorder().SetThickness(0.05f * d);
    mBadge->SetBorderColour(mIdleColour);
    mBadge->SetBorderEnabled(true);
    mBadge->setBounds(static_cast<int>((static_cast<float>(getWidth()) - d) / 2.0f),
                      static_cast<int>(static_cast<float>(getHeight()) - d), static_cast<int>(d),
                      static_cast<int>(d));
}

bool SidechainDropZone::isInterestedInDragSource(const SourceDetails& details)
{
    return SidechainDragSourceOf(details) != nullptr;
}

void SidechainDropZone::itemDragEnter(const SourceDetails& details)
{
    const IDragSource* source = SidechainDragSourceOf(details);
    if (mOwner == nullptr || source == nullptr)
        return;
    const std::uint8_t s = source->GetSourceIndex();
    const auto& entries = mOwner->GetEntries();
    const bool hasSidechain = std::any_of(entries.begin(), entries.end(), [this](const SourceEntry& e) {
        return e.source == mRowSource && e.hasSidechain;
    });
    // A sidechain the row already has is left alone and not recorded as temporary, so leaving the
    // zone cannot remove it.
    if (!hasSidechain)
    {
        mOwner->draggedSource = mRowSource;
        mOwner->temporarySidechain = mOwner->AssignSidechain(mRowSource, mOwner->GetOwnerIndex(), s);
    }
    if (s < mColours.size())
        mBadge->SetBackgroundColour(mColours[s].withAlpha(kTintAlpha));
}

void SidechainDropZone::itemDragExit(const SourceDetails&)
{
    if (mOwner == nullptr)
        return;
    if (mOwner->temporarySidechain.ok)
    {
        mOwner->RemoveSidechain(mOwner->temporarySidechain.id);
        // The reset keeps a second exit from removing the same id again.
        mOwner->temporarySidechain = {};
    }
    mBadge->SetBackgroundColour(mIdleColour);
}

void SidechainDropZone::itemDropped(const SourceDetails&)
{
    if (mOwner == nullptr)
        return;
    mOwner->Refresh();
    mOwner->dragOver = false;
    mOwner->RestoreKnobColours();
    // The assignment made on entry stays.
    mOwner->temporarySidechain = {};
}

} // namespace Corvane::JuceCorvaneLib
