#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorAttributes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SoftKnob;
} // namespace DeclarativeUI
class ModulationDragDest;
class SidechainDropZone;

/** One routing as the parameter model reports it. */
struct SourceRouting
{
    std::uint8_t source = 0;
    std::uint32_t amountId = 0;
    std::uint32_t activatedId = 0;
    bool hasActivated = false;
    std::uint8_t sidechainSource = 0;
    /** The sidechain's source selector, −1 in a model without one. */
    std::int32_t sidechainSourceId = -1;
    std::uint32_t sidechainAmountId = 0;
    std::uint32_t sidechainActivatedId = 0;
    bool hasSidechainActivated = false;
    bool hasSidechain = false;
};

/** A displayed row: the routing with its colours. */
struct SourceEntry : SourceRouting
{
    juce::Colour sourceColour;
    juce::Colour sidechainColour;
    /** The routing the current drag created. */
    bool isTemporary = false;
};

/** An id the model gave back, and whether it could. */
struct RoutingResult
{
    std::int32_t id = -1;
    bool ok = false;
};

/** The pop-up editor opened over a modulation destination: one amount knob
    per source routed to it, an optional sidechain knob under each, laid out
    in a grid below (or above) the destination, with drop zones that take a
    dragged source as sidechain. The routings are stored by the subclasses'
    parameter models. Sources: SourceEditorBase.cpp (binding, hover, drag
    target, signals), SourceEditorBaseLayout.cpp (Refresh and the knobs).
    GUI thread only. */
class SourceEditorBase : public IModulationEditor,
                         public SourceEditorAttributes,
                         public DeclarativeUI::ISmartComponentListener,
                         public juce::DragAndDropTarget
{
public:
    enum Timer : int
    {
        kNotifyTimer = 2,
        kUnhoverTimer = 3,
        kShowOnOwnerTimer = 4
    };
    static constexpr int kHoverMs = 100;
    static constexpr juce::uint32 kDefaultSidechainColour = 0xFF0000FFu;
    static constexpr std::uint8_t kDimmedAlpha = 51;

    SourceEditorBase(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~SourceEditorBase() override;

    // -- The parameter model ------------------------------------------------------
    virtual std::vector<SourceRouting> BuildRoutings(std::uint32_t destination) = 0;
    virtual bool IsRoutingActivated(std::uint8_t /*source*/, std::uint32_t /*destination*/) { return true; }
    virtual bool IsSourceFree(std::uint8_t source) const;
    virtual std::string GetSourceTooltip(std::uint8_t source) const;
    virtual bool IsSidechainActivated(std::uint8_t /*source*/, std::uint32_t /*destination*/) { return true; }
    virtual RoutingResult AssignSource(std::uint8_t source, std::uint32_t destination) = 0;
    virtual RoutingResult AssignSidechain(std::uint8_t rowSource, std::uint32_t destination,
                                          std::uint8_t sidechainSource) = 0;
    virtual void RemoveRouting(std::int32_t amountId) = 0;
    virtual void RemoveSidechain(std::int32_t sidechainId) = 0;
    virtual void CleanupSidechain(std::uint8_t source, std::uint32_t destination) = 0;
    virtual void ShowRoutingOnOwner(const SourceEntry& entry);
    virtual void HideRoutingOnOwner();

    // -- Component ----------------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void Refresh() override;
    void setVisible(bool visible) override;
    void Hide() override;
    void timerCallback(int timerId) override;
    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // -- The rows -------------------------------------------------------------------
    void RebuildEntries();
    void RestoreKnobColours();
    void CleanupSidechains();
    void ShowRoutingOnDestination(std::uint32_t destination, std::uint8_t source, std::uint32_t amountId);
    void HideRoutingOnDestination(std::uint32_t destination);
    void RegisterDestination(std::uint32_t destination, ModulationDragDest* dest);

    const std::vector<SourceEntry>& GetEntries() const { return mEntries; }
    const std::vector<DeclarativeUI::SoftKnob*>& GetAmountKnobs() const { return mAmountKnobs; }
    const std::vector<DeclarativeUI::SoftKnob*>& GetSidechainKnobs() const { return mSidechainKnobs; }
    const std::vector<SidechainDropZone*>& GetDropZones() const { return mDropZones; }
    DeclarativeUI::SmartComponent* GetBackground() const { return mBackground; }
    const std::vector<juce::Colour>& GetSourceColours() const { return srcColours; }
    bool HasEqualRowLists() const;
    bool IsSourceBipolar(std::uint8_t source) const { return source < srcBipolar.size() && srcBipolar[source]; }
    int GetLayoutBgMargin() const { return mBgMarginPx; }

    // Drag state, written by the destinations and the drop zones.
    bool dragOver = false;
    bool dragInEditor = false;
    std::uint8_t draggedSource = 0;
    RoutingResult temporaryRouting;
    RoutingResult temporarySidechain;
    /** Set by the matrix model while a selection elsewhere is active. */
    bool disabled = false;

protected:
    void SetKnobColour(bool bright, juce::Colour colour, DeclarativeUI::SoftKnob& knob);
    void PlaceEntry(std::size_t j, int x, int y);
    void PlaceDropZone(const SourceEntry& entry, SidechainDropZone& zone, int x, int y);
    void NotifyHoveredSources();
    /** The layout sizes: the attributes times the view scale. */
    int Scaled(int pixels) const;

    std::vector<SourceEntry> mEntries;
    DeclarativeUI::SmartComponent* mBackground = nullptr;
    std::vector<DeclarativeUI::SoftKnob*> mAmountKnobs;
    std::vector<DeclarativeUI::SoftKnob*> mSidechainKnobs;
    std::vector<SidechainDropZone*> mDropZones;
    std::vector<DeclarativeUI::SmartComponent*> mPlaceholders;
    std::map<std::uint32_t, std::vector<ModulationDragDest*>> mDestinations;
    int mBgMarginPx = 0;
    const DeclarativeUI::SShared* mColourContext = nullptr;

    std::size_t mHoveredRow = 0;
    bool mHoveredValid = false;
    std::uint8_t mHoveredSource = 0;
    std::uint8_t mHoveredSidechainSource = 0;
    bool mSidechainValid = true;

    boost::signals2::signal<void(int, int)> mSrcAssignedToCurrentDst;
    boost::signals2::signal<void(int)> mOneAmountIsHovered;
    boost::signals2::signal<void(int, int)> mSrcIsEdited;
    boost::signals2::signal<void(int, int)> mEditedModAmountId;
    boost::signals2::signal<void(int, int)> mEditedModAmountDestId;
    boost::signals2::signal<void(int)> mEditedModAmountSrc;
};

} // namespace Corvane::JuceCorvaneLib
