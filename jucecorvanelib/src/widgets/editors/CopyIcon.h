#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ICopyIcon.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The round icon of one copy/paste block ("copyicon"): its status (0
    default, 1 selected, 2 hovered, 3 copy source) shown by colours, a copy
    or paste tooltip, optionally shown only while it is the source, and a
    three-ramp colour flash. A copy selector drives it; it only draws and
    animates. Message thread only. */
class CopyIcon : public DeclarativeUI::SmartComponent, public DeclarativeUI::ICopyIcon, public juce::Timer
{
public:
    static constexpr int kFlashIntervalMs = 20;
    static constexpr int kFlashCycles = 3;
    static constexpr float kDarken = 0.769231f;

    struct Attributes
    {
        juce::Colour defaultText{0};
        juce::Colour selectedText{0};
        juce::Colour activeText{0};
        juce::Colour defaultCircle{0};
        juce::Colour activeCircle{0}; ///< darkened
        bool hover = false;
        bool showOnCopy = false;
        int index = 1;
        bool plainStyle = false;
        std::string copyTooltip;
        std::string pasteTooltip;
    };

    CopyIcon(const std::string& name, Attributes attributes);
    ~CopyIcon() override;

    /** The "copyicon" element. Throws CException. */
    static std::unique_ptr<CopyIcon> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    /** Each channel × 0.769231, truncated; alpha kept. */
    static juce::Colour Darkened(juce::Colour colour);

    /** The slot: blocks count from 0, so block + 1 is the icon's index. */
    void UpdateStatus(int block, int status);
    void SetCopyMode(int mode);
    void StartFlash();
    void ApplyStatusColours();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void timerCallback() override;

    // ICopyIcon
    DeclarativeUI::SmartComponent& GetIconComponent() override { return *this; }
    int GetCopyIndex() const override { return mAttributes.index; }
    int GetCopyStatus() const override { return mStatus; }
    bool HidesWhenIdle() const override { return mAttributes.showOnCopy; }
    bool IsInPasteMode() const override { return mMode == 1; }
    void SetPasteMode(bool on) override { SetCopyMode(on ? 1 : 0); }
    const std::string& GetIdleTooltip() const override { return mAttributes.copyTooltip; }
    void ResetStatus() override;
    void Flash() override { StartFlash(); }

    const Attributes& GetAttributes() const { return mAttributes; }
    const std::string& GetTooltip() const { return GetTooltipSettings().text; }
    juce::Colour GetCircleColour() const { return mCircle; }
    juce::Colour GetTextColour() const { return mText; }
    /** The colours shown now (during a flash, the ramp's). */
    juce::Colour GetShownCircleColour() const { return mShownCircle; }
    juce::Colour GetShownTextColour() const { return mShownText; }
    int GetFlashCycles() const { return mFlashCycles; }
    int GetFlashStep() const { return mFlashStep; }
    bool IsFlashing() const { return mFlashing; }

private:
    bool HasBothTooltips() const { return !mAttributes.copyTooltip.empty() && !mAttributes.pasteTooltip.empty(); }
    juce::Colour HoverBackground() const;
    void ShowColours(juce::Colour text, juce::Colour circle);

    Attributes mAttributes;
    bool mFlashing = false;
    int mFlashCycles = 0;
    int mFlashStep = 0;
    int mStatus = 0;
    int mMode = 0;
    juce::Colour mCircle;
    juce::Colour mText;
    juce::Colour mShownCircle;
    juce::Colour mShownText;
};

} // namespace Corvane::JuceCorvaneLib
