/*
 * Draws a copy and paste icon whose text and circle colours follow a status number. UpdateStatus,
 * SetCopyMode and ResetStatus change the status, and ApplyStatusColours turns it into the resting
 * pair mText and mCircle. ShowColours puts a pair on screen without touching the resting one,
 * which lets hover and flash show other colours and go back afterwards. StartFlash hands over to
 * timerCallback, which blends towards the active colours for a number of cycles and then restores
 * the resting pair. With showOnCopy the visibility also depends on status and mode, and it has to
 * be decided before the old values are overwritten.
 */
#include "jucecorvanelib/src/widgets/editors/CopyIcon.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kFlashStepSize = 0.04f;
const juce::Colour kTransparentWhite(0x00FFFFFFu);
} // namespace

CopyIcon::CopyIcon(const std::string& name, Attributes attributes)
    : SmartComponent(name), mAttributes(std::move(attributes))
{
    if (HasBothTooltips())
        GetTooltipSettings().text = mAttributes.copyTooltip;
    else
    {
        // One tooltip without the other is discarded, so from here on the texts are either both
        // set or both empty.
        mAttributes.copyTooltip.clear();
        mAttributes.pasteTooltip.clear();
    }
    RegisterSlot<void(int, int)>("UpdateStatus", [this](int block, int status) { UpdateStatus(block, status); });
    ApplyStatusColours();
}

CopyIcon::~CopyIcon()
{
    // Stopped before the members are destroyed, so that no tick can reach a half-destroyed icon.
    stopTimer();
}

// Scales the three colour channels, cutting fractions, and leaves the alpha as it is.
juce::Colour CopyIcon::Darkened(juce::Colour colour)
{
    const auto dark = [](juce::uint8 c) { return static_cast<juce::uint8>(static_cast<float>(c) * kDarken); };
    return juce::Colour(dark(colour.getRed()), dark(colour.getGreen()), dark(colour.getBlue()), colour.getAlpha());
}

std::unique_ptr<CopyIcon> CopyIcon::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    // A colour that isn't given becomes fully transparent, so that part is simply not seen.
    const auto colour = [&](const char* attribute) {
        return ZColour::GetColourAttributeOr(attribute, &node, style, juce::Colour(0), context);
    };
    const auto text = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*found));
    };
    Attributes a;
    a.defaultText = colour("default-color");
    a.selectedText = colour("selected-color");
    a.activeText = colour("active-color");
    a.defaultCircle = colour("default-circle-color");
    // Darkened once on reading. Code that uses activeCircle must not darken it again.
    a.activeCircle = Darkened(colour("active-circle-color"));
    // Only the value 1 switches this on; 2 counts as off, and so does a missing attribute.
    a.hover = XMLUtils::GetAttribute<int>("hover", &node, style, 0, constants, INT_MAX) == 1;
    a.showOnCopy = XMLUtils::GetAttribute<int>("show-on-copy", &node, style, 0, constants, INT_MAX) == 1;
    // Read as a double and then cut, so 2.9 becomes 2. Without the attribute the index is 1.
    a.index = static_cast<int>(XMLUtils::GetAttribute<double>("index", &node, style, 1.0, constants, INT_MAX));
    a.plainStyle = XMLUtils::GetBoolAttributeOr("sc-style", &node, style, false, constants);
    a.copyTooltip = text("tooltip-copy");
    a.pasteTooltip = text("tooltip-paste");
    return std::make_unique<CopyIcon>(name, std::move(a));
}

// A hover drawable without a colour of its own gives a transparent circle. The const_cast is there
// only to reach its getter from a const method.
juce::Colour CopyIcon::HoverBackground() const
{
    const auto& background = const_cast<CopyIcon*>(this)->GetHoverDrawable().GetBackground();
    return background.HasOwnColour() ? background.GetInheritedColour() : kTransparentWhite;
}

void CopyIcon::ShowColours(juce::Colour text, juce::Colour circle)
{
    mShownText = text;
    mShownCircle = circle;
    SetTextColour(text);
    SetBackgroundColour(circle);
}

void CopyIcon::ApplyStatusColours()
{
    const Attributes& a = mAttributes;
    switch (mStatus)
    {
    case 0:
        mText = a.defaultText;
        mCircle = a.defaultCircle;
        break;
    case 1:
        mText = a.selectedText;
        mCircle = a.activeCircle;
        break;
    case 2:
        mText = a.defaultText;
        mCircle = a.hover ? HoverBackground() : a.defaultCircle;
        break;
    case 3:
        mText = a.activeText;
        mCircle = a.activeCircle;
        break;
    // Any other status makes text and circle transparent, while the component itself stays
    // visible.
    default:
        mText = juce::Colour(0);
        mCircle = juce::Colour(0);
        break;
    }
    ShowColours(mText, mCircle);
}

void CopyIcon::UpdateStatus(int block, int status)
{
    // Blocks count from 0 and the index from 1, so block 0 addresses the icon with index 1. Calls
    // for other blocks are ignored.
    if (block + 1 != mAttributes.index)
        return;
    if (mAttributes.showOnCopy)
    {
        // Compares the new status with the old one, so it has to run before mStatus is set below.
        // Entering status 3 shows the icon; leaving it hides the icon unless mode 1 is on.
        if (status == 3 && mStatus != 3)
            setVisible(true);
        else if (status != 3 && mStatus == 3 && mMode != 1)
            setVisible(false);
    }
    mStatus = status;
    ApplyStatusColours();
    Repaint();
}

void CopyIcon::SetCopyMode(int mode)
{
    // Without both tooltips, mode 0 is merely stored at the end, and status and colours stay as
    // they are.
    if (HasBothTooltips() && mode == 0)
    {
        // Still needs the old status and mode, which the lines below reset.
        if (mAttributes.showOnCopy && mMode != 1 && mStatus == 3)
            setVisible(false);
        mStatus = 0;
        ApplyStatusColours();
        Repaint();
        GetTooltipSettings().text = mAttributes.copyTooltip;
        mMode = 0;
        return;
    }
    // The icon with status 3 offers to cancel, while the others offer to paste.
    if (mode == 1 && !mAttributes.pasteTooltip.empty())
        GetTooltipSettings().text = mStatus == 3 ? "Cancel Copy/Paste" : mAttributes.pasteTooltip;
    mMode = mode;
}

// Unlike SetCopyMode(0), this leaves the mode and the visibility alone.
void CopyIcon::ResetStatus()
{
    mStatus = 0;
    ApplyStatusColours();
    if (HasBothTooltips())
        GetTooltipSettings().text = mAttributes.copyTooltip;
    Repaint();
}

// Step and cycle counts aren't reset here, so a call during a flash lets it run on from its
// current step.
void CopyIcon::StartFlash()
{
    mFlashing = true;
    startTimer(kFlashIntervalMs);
}

void CopyIcon::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    if (!mAttributes.hover)
        return;
    // Restores the resting colours first, which drops any half-blended flash colour from the text.
    // Then only the shown circle is replaced, so mouseExit can get the resting one back from the
    // status.
    ApplyStatusColours();
    const juce::Colour hover = HoverBackground();
    mShownCircle = hover;
    SetBackgroundColour(hover);
    Repaint();
}

void CopyIcon::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    if (!mAttributes.hover)
        return;
    ApplyStatusColours();
    Repaint();
}

void CopyIcon::Draw(juce::Graphics& g)
{
    if (mAttributes.plainStyle)
    {
        SmartComponent::Draw(g);
        return;
    }
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(GetBackground().GetInheritedColour());
    // The circle takes three quarters of each side and is centred: at 40 px it runs from 5 to 35.
    g.fillEllipse(0.125f * w, 0.125f * h, 0.75f * w, 0.75f * h);
    DrawText(g);
}

void CopyIcon::timerCallback()
{
    if (!mFlashing)
    {
        stopTimer();
        return;
    }
    float x = static_cast<float>(mFlashStep) * kFlashStepSize;
    ++mFlashStep;
    // Steps 0 to 25 make one cycle, as 25 × 0.04 = 1. The small margin keeps float rounding from
    // adding another tick.
    if (x >= 1.0f - 1e-6f)
    {
        ++mFlashCycles;
        mFlashStep = 0;
        x = 1.0f;
    }
    // At status 3 the resting text already has the active colour, and blending it with itself
    // would show nothing. The blend therefore starts from the selected colour, while the circle
    // keeps its colour.
    const bool source = mStatus == 3;
    const juce::Colour fromText = source ? mAttributes.selectedText : mText;
    const juce::Colour fromCircle = source ? mAttributes.activeCircle : mCircle;
    ShowColours(fromText.interpolatedWith(mAttributes.activeText, x), fromCircle.interpolatedWith(mAttributes.activeCircle, x));
    if (mFlashCycles >= kFlashCycles)
    {
        stopTimer();
        mFlashCycles = 0;
        ShowColours(mText, mCircle);
        // An icon shown only for copying disappears after its flash, unless it has status 3 or
        // mode 1 is on.
        if (mAttributes.showOnCopy && mStatus != 3 && mMode != 1)
            setVisible(false);
    }
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
