#include "jucecorvanelib/src/PresetBrowser/DropPresetComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/log/CLog.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

DropPresetComponent::DropPresetComponent(const std::string& name) : SmartComponent(name)
{
    RegisterSignal("SlotToLoad", &mSlotToLoad);
    RegisterSignal("DragEnteredOnDragOnly", &mDragEnteredOnDragOnly);
    RegisterSignal("DragEnter", &mDragEnter);
    RegisterSignal("DragExit", &mDragExit);
    RegisterSignal("DragIsOver", &mDragIsOver);
    RegisterSlot<void()>("StartDraggingPreset", [this] {
        if (!mEnabled || mDragOnly)
            return;
        mFadeStep = kFadeSteps;
        startTimer(kFirstTickMs);
    });
    RegisterSlot<void(int)>("DisableDropPreset", [this](int value) {
        mEnabled = value <= 0;
        repaint();
    });
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
    mSlotToLoad.disconnect_all_slots();
    mDragEnteredOnDragOnly.disconnect_all_slots();
    mDragEnter.disconnect_all_slots();
    mDragExit.disconnect_all_slots();
    mDragIsOver.disconnect_all_slots();
}

std::unique_ptr<DropPresetComponent> DropPresetComponent::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto target = std::make_unique<DropPresetComponent>(name);
    const XmlNode* style = context.GetStyledNode(&node);
    const std::string slot = context.ExpandConstants(XMLUtils::GetAttributeOr("slot", &node, style, "0"));
    target->mSlot = XMLUtils::ReadTextInRange<int>(slot, "slot", context.GetDoubleConstants(), INT_MIN, INT_MAX);
    // Present means drag-only, whatever the value.
    target->mDragOnly = XMLUtils::FindAttribute("drag_only", &node, style) != nullptr;
    target->mDragColour =
        ZColour::GetColourAttributeOr("fg_drag_color", &node, style, juce::Colour(kTransparentWhite), context);
    return target;
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& details)
{
    IPresetDragSource* source = IPresetDragSource::Of(details);
    if (source == nullptr)
        return false;
    return mDragOnly || source->CountDraggedPresets() == 1;
}

void DropPresetComponent::SetCurrentColour(juce::Colour colour)
{
    mCurrentColour = colour;
    repaint();
}

void DropPresetComponent::MarkGroups(const SourceDetails& details, bool entered)
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        auto* group = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(parent);
        if (group == nullptr)
            continue;
        if (entered)
        {
            group->SetDragEntered(true);
            continue;
        }
        // JUCE reports the end of a drag as an exit at (0, 0); otherwise the
        // group is left only when the pointer is outside it.
        const juce::Point<int> at = group->getLocalPoint(this, details.localPosition);
        if (details.localPosition == juce::Point<int>() || !group->getLocalBounds().contains(at))
            group->SetDragEntered(false);
    }
}

void DropPresetComponent::itemDragEnter(const SourceDetails& details)
{
    if (!mEnabled || !isInterestedInDragSource(details))
        return;
    stopTimer();
    mDragEnter();
    mDragIsOver(1);
    if (mDragOnly)
        mDragEnteredOnDragOnly(1);
    else
        SetCurrentColour(mDragColour);
    MarkGroups(details, true);
}

void DropPresetComponent::itemDragExit(const SourceDetails& details)
{
    if (!mEnabled || !isInterestedInDragSource(details))
        return;
    stopTimer();
    mDragExit();
    mDragIsOver(0);
    if (!mDragOnly)
        SetCurrentColour(mNormalColour);
    MarkGroups(details, false);
}

void DropPresetComponent::itemDropped(const SourceDetails& details)
{
    if (!mEnabled || mDragOnly || !isInterestedInDragSource(details))
        return;
    stopTimer();
    SetCurrentColour(mNormalColour);
    const std::string path = IPresetDragSource::Of(details)->GetFirstDraggedPresetPath();
    CLOG("gui", CLog::kNotice, "drop on slot " + std::to_string(mSlot) + " preset " + path);
    if (!path.empty())
        mSlotToLoad(path, mSlot);
}

void DropPresetComponent::timerCallback()
{
    stopTimer();
    if (!mEnabled || mDragOnly || mFadeStep < 0 || mFadeStep > kFadeSteps)
        return;
    const float alpha = mDragColour.getFloatAlpha() * static_cast<float>(mFadeStep) / static_cast<float>(kFadeSteps);
    std::uint8_t byte = 0;
    if (alpha >= 1.0f)
        byte = 255;
    else if (alpha > 0.0f)
        byte = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    SetCurrentColour(mDragColour.withAlpha(byte));
    --mFadeStep;
    startTimer(kFadeTickMs);
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mDragOnly)
        return;
    const juce::Colour foreground = GetCurrentDrawable().GetForeground().GetInheritedColour();
    mNormalColour = foreground.getAlpha() == 0 ? juce::Colour(kTransparentWhite) : foreground;
    mCurrentColour = mNormalColour;
}

void DropPresetComponent::DrawBorder(juce::Graphics& g)
{
    SmartComponent::DrawBorder(g);
    if (mEnabled && mCurrentColour.getARGB() != kTransparentWhite)
        GetCurrentDrawable().FillShapeWithColour(g, mCurrentColour);
}

} // namespace Corvane::JuceCorvaneLib
