#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SourceEditorBase;

/** The drop target a source editor places under one sidechain knob: a disc
    badge at the bottom of the zone. Holding a dragged source over it
    assigns that source as the row's sidechain, leaving removes it again,
    dropping keeps it. GUI thread only. */
class SidechainDropZone : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget
{
public:
    static constexpr std::uint8_t kTintAlpha = 128;

    /** badgeSize in unscaled pixels; colours is the editor's table. */
    SidechainDropZone(const std::string& name, SourceEditorBase* owner, int badgeSize, juce::Colour idleColour,
                      const std::vector<juce::Colour>& colours);
    ~SidechainDropZone() override;

    void setVisible(bool visible) override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    /** The source of the row the zone sits under. */
    void SetRowSource(std::uint8_t source) { mRowSource = source; }
    std::uint8_t GetRowSource() const { return mRowSource; }
    DeclarativeUI::SmartComponent& GetBadge() { return *mBadge; }

private:
    SourceEditorBase* mOwner;
    std::uint8_t mRowSource = 0;
    DeclarativeUI::SmartComponent* mBadge = nullptr;
    int mBadgeSize;
    juce::Colour mIdleColour;
    const std::vector<juce::Colour>& mColours;
};

} // namespace Corvane::JuceCorvaneLib
