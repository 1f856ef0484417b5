/*
 * Shows a line of text in a label or in the bar itself, and a popup attached to a separate root
 * component. Text passes through PutIntoLabel and leaves through ClearLabel, and both emit the
 * showing signal. The hold timer decides whether new text and hides get through. For the popup,
 * PrepareDescriptionPopup sets target and placement, then SetDescriptionRecords supplies the
 * lines. Set-up runs in stages: ReadAttributes keeps the context, UpdateAfterChildrenLoading
 * passes the inherited look to the popup, and InitAfterAllGUILoaded finds the label and the root.
 */
#include "jucecorvanelib/src/widgets/MessageManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/MessageManagerControlled.h"
#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ParamInfo;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kNoAnchorHeightFactor = 1.5f;

bool DeclaresParams(XmlNode& node)
{
    // Looks at direct children only; a deeper "multiple_params" element does not count.
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (XMLUtils::NameOf(*child) == "multiple_params")
            return true;
    return false;
}
} // namespace

MessageManager::MessageManager(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPopup(name + "_Popup")
{
    RegisterSignal<void(int)>(kShowingSignal, &mShowing);
    RegisterSlot<void(int)>("ShowDescription", [this](int mode) { mSettings.showDescription = mode; });
    RegisterSlot<void(const std::string&)>("show-msg-notif", [this](const std::string& text) { SetDescriptionText(text); });
    RegisterSlot<void(const std::string&)>("show-msg-window", [](const std::string&) {});
    // The bar itself lets clicks through to what lies beneath, while its children still receive
    // them.
    setInterceptsMouseClicks(false, true);
}

MessageManager::~MessageManager()
{
    // Timers stop first so that no callback reaches a bar being torn down. The popup is a member
    // here but a child of the tooltip root, so it has to be taken out of that component.
    stopTimer(kHoldTimer);
    mPopup.stopTimer();
    if (juce::Component* holder = mPopup.getParentComponent())
        holder->removeChildComponent(&mPopup);
    mShowing.disconnect_all_slots();
}

std::unique_ptr<MessageManager> MessageManager::Create(XmlNode& node, DeclarativeUI::SShared& context)
{
    std::unique_ptr<MessageManager> bar;
    if (DeclaresParams(node))
    {
        const DeclarativeUI::ParametersAttributes params(node, "Message Manager", context, "param");
        bar = std::make_unique<MessageManagerControlled>("Message Manager", params.generator, params.paramIndices);
    }
    else
    {
        bar = std::make_unique<MessageManager>("Message Manager");
    }
    // Both kinds of bar are configured here, after construction, because the defaults in mSettings
    // serve as fallbacks for absent attributes.
    bar->ReadAttributes(node, context);
    return bar;
}

void MessageManager::ReadAttributes(XmlNode& node, DeclarativeUI::SShared& context)
{
    // Kept as a plain pointer and used again in InitAfterAllGUILoaded, so the context must live at
    // least until then.
    mContext = &context;
    const XmlNode* style = context.GetStyledNode(&node);
    mSettings.showDescription = XMLUtils::GetAttribute<int>("show-description", &node, style, mSettings.showDescription,
                                                            context.GetDoubleConstants(), INT32_MAX);
    mSettings.popupActive = XMLUtils::GetBoolAttributeOr("popup-active", &node, style, mSettings.popupActive,
                                                         context.GetDoubleConstants());
    mSettings.textPopupActive = XMLUtils::GetBoolAttributeOr("text-popup-active", &node, style,
                                                             mSettings.textPopupActive, context.GetDoubleConstants());
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("popup-bg-color", &node, style))
        mSettings.popupBackgroundColour = ZColour::GetColourFromAttribute(colour, context);
    // The optional records that the colour was given, which the value alone cannot show: an
    // explicit white equals the default. UpdateAfterChildrenLoading replaces the colour only when
    // the optional is empty.
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("popup-text-color", &node, style))
        mPopupTextColourAttribute = mSettings.popupTextColour = ZColour::GetColourFromAttribute(colour, context);
    // Only the name is kept here; the component is looked up once the whole GUI has been loaded.
    if (const XmlAttribute* root = XMLUtils::FindAttribute("tooltip-root", &node, style))
        mTooltipRootName = context.ExpandConstants(XMLUtils::ValueOf(*root));
    // The bar's own text settings (how a long notice is laid out); the rest
    // is inherited from the root.
    GetTextDrawable().InitFromXML(&node, style, context, "", false);
}

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // Becomes null when the bar is detached or its parent is of another type, and PutIntoLabel
    // then does nothing.
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
}

void MessageManager::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         "jucecorvanelib/src/widgets/MessageManager", 66);
    mPopup.setInterceptsMouseClicks(false, true);
    // The popup is not a child of the bar and inherits nothing from it, so scale, colours,
    // justification and font are handed over one by one.
    if (IOpenGLRenderState* state = GetRenderState())
        static_cast<ZDrawable&>(mPopup).SetScaleSource(state);
    if (!mPopupTextColourAttribute)
        mSettings.popupTextColour = GetTextDrawable().GetInheritedTextColour();
    mPopup.SetBackgroundColour(mSettings.popupBackgroundColour);
    mPopup.SetTextColour(mSettings.popupTextColour);
    mPopup.GetTextDrawable().SetJustification(GetTextDrawable().GetInheritedJustification());
    mPopup.SetFont(GetTextDrawable().GetInheritedFont(), true);
    // Reads back the colours set just above, so it must come after them.
    mPopup.SetDefaultColours(mPopup.GetTextDrawable().GetInheritedTextColour(),
                             mPopup.GetBackground().GetInheritedColour());
}

void MessageManager::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    if (mContext != nullptr)
    {
        mTooltipRoot = mTooltipRootName.empty()
                           ? static_cast<juce::Component*>(mContext->rootComponent)
                           : mContext->GetRequiredComponent(mTooltipRootName, "messagemanager", {});
        const auto label = mContext->components.find(kDescriptionLabel);
        mLabel = label != mContext->components.end() ? dynamic_cast<AutoScrollLabel*>(label->second) : nullptr;
        // Remembers that a label was found even after mLabel has become null. If the label is
        // deleted first, texts are then dropped instead of appearing in the bar. A component of
        // that name but another type counts as no label.
        mHasLabel = mLabel != nullptr;
    }
}

void MessageManager::PutIntoLabel(const std::string& text)
{
    if (mParent == nullptr)
        return;
    mDescriptionText = text;
    if (AutoScrollLabel* label = mLabel.getComponent())
    {
        // Setting the same text again would restart the scrolling, so a repeated description
        // leaves the label alone. The signal below is still emitted on each call.
        if (label->GetText() != text)
        {
            label->SetText(text);
            label->StartScrolling();
            label->repaint();
        }
    }
    else if (!mHasLabel)
    {
        // A GUI without the toolbar's label shows the text in the bar itself
        // (repainted only when it changed: the help refreshes it every 50 ms).
        SetText(text);
    }
    mShowing(1);
}

void MessageManager::ClearLabel()
{
    // Slots run before the text is cleared, so one that calls GetDescriptionText still gets the
    // old text.
    mShowing(0);
    mDescriptionText.clear();
    if (AutoScrollLabel* label = mLabel.getComponent())
    {
        label->SetText({});
        label->StopScrolling();
        label->repaint();
    }
    else if (!mHasLabel)
    {
        SetText({});
    }
}

void MessageManager::SetDescriptionText(const std::string& text)
{
    // Text offered during a hold is dropped, not queued; it does not appear when the hold ends.
    if (!IsHolding())
        PutIntoLabel(text);
}

void MessageManager::ShowHeldMessage(const std::string& text, int milliseconds)
{
    // A second notice within the hold replaces the first, and a notice is
    // shown as it stands whatever the bar describes.
    stopTimer(kHoldTimer);
    PutIntoLabel(text);
    // The hold counts from the latest notice: one of 2000 ms followed after 500 ms by one of 1000
    // ms is cleared 1500 ms after the first.
    startTimer(kHoldTimer, milliseconds);
}

void MessageManager::SetDescriptionRecords(const std::vector<ParamInfo>& records, juce::Component* anchor)
{
    // Either popup switch is enough, but the pending flag must have been set through
    // SetPopupPending beforehand.
    if (mParent == nullptr || !(mSettings.popupActive || mSettings.textPopupActive) || !mPopupPending ||
        records.empty())
        return;
    ShowPopupLines(records, anchor);
}

void MessageManager::ShowPopupLines(const std::vector<ParamInfo>& records, juce::Component* anchor)
{
    // The height is cut to whole pixels: a font size of 15 gives 22.5 and so 22.
    if (anchor == nullptr)
        mPopup.setSize(mPopup.getWidth(),
                       static_cast<int>(kNoAnchorHeightFactor * mPopup.GetTextDrawable().GetInheritedFontSize()));
    // Attaches the popup only when it is neither waiting nor visible. In those cases just the
    // records change, so updates for the same widget do not add it again. Without a tooltip root
    // it is not attached at all.
    if (!mPopup.isTimerRunning() && !mPopup.isVisible() && mTooltipRoot != nullptr)
    {
        mPopup.SetContent(mPopupTarget != nullptr ? mPopupTarget->GetTooltipSettings().container : nullptr);
        mPopup.setVisible(true);
        mTooltipRoot->addChildComponent(mPopup, -1);
        mPopup.UpdatePosition();
        mPopup.setAlwaysOnTop(true);
        mPopup.toFront(false);
    }
    mPopupRecords = records;
    mPopup.ShowMessage(records);
}

void MessageManager::PrepareDescriptionPopup(SmartComponent* widget)
{
    // The pointer is not owned, and ShowPopupLines reads the widget's settings through it. It must
    // be replaced, or reset with null, before the widget goes. Null leaves the last placement in
    // force.
    mPopupTarget = widget;
    mPopup.target = widget;
    if (widget == nullptr)
        return;
    const SmartComponent::TooltipSettings& tooltip = widget->GetTooltipSettings();
    const float scale = mPopup.GetScale();
    // Tooltip offsets are unscaled and the popup works with scaled ones: an offset of 8 at scale
    // 1.5 becomes 12.
    mPopup.offsetXLeft = static_cast<float>(tooltip.offsetXLeft) * scale;
    mPopup.offsetX = static_cast<float>(tooltip.offsetX) * scale;
    mPopup.offsetY = static_cast<float>(tooltip.offsetY) * scale;
    mPopup.popupPosition = widget->GetPopupPosition();
    mPopup.onLeft = tooltip.onLeft;
    mPopup.arrowOnRight = tooltip.onLeft;
    mPopup.reevaluateSide = true;
    mPopup.UpdatePosition();
}

void MessageManager::HideDescription()
{
    // During a hold the popup stays as well, not just the text.
    if (IsHolding())
        return;
    ClearLabel();
    // A popup still waiting for its delay must be stopped too, or it would appear after the hide.
    if (mPopup.isTimerRunning())
        mPopup.stopTimer();
    mPopup.setVisible(false);
    if (juce::Component* holder = mPopup.getParentComponent())
        holder->removeChildComponent(&mPopup);
}

void MessageManager::SetDescribedParameter(IViewControlled*) {}

void MessageManager::RestartPopupTimer(int delayMs)
{
    // A delay of zero or less becomes 1 ms, so the popup is still started by its timer and not
    // within this call.
    mPopup.startTimer(delayMs > 0 ? delayMs : 1);
}

void MessageManager::StopPopupTimer()
{
    mPopup.stopTimer();
}

void MessageManager::timerCallback(int timerId)
{
    if (timerId != kHoldTimer)
        return;
    // JUCE timers repeat. Without this stop the callback would come again and IsHolding would stay
    // true, blocking later descriptions.
    stopTimer(kHoldTimer);
    ClearLabel();
    // Ends the linked bar's message as well, however much of its own hold is left, and passes on
    // along a chain of bars.
    if (mDelegate != nullptr)
        mDelegate->timerCallback(kHoldTimer);
}

void MessageManager::RenderOpenGLHierarchy(juce::Point<int> origin)
{
    // Covers a bar that joins the tree after the context was created and so got no notice: the
    // first draw makes up for it. The flag prevents a repeat on later draws.
    if (!mOpenGLAnnounced)
        OpenGLContextCreated();
    SmartComponent::RenderOpenGLHierarchy(origin);
}

void MessageManager::OpenGLContextCreated()
{
    SmartComponent::OpenGLContextCreated();
    // Detached, the popup is outside the tree that passes the notice on.
    if (mPopup.getParentComponent() == nullptr)
        mPopup.OpenGLContextCreated();
    mOpenGLAnnounced = true;
}

void MessageManager::OpenGLContextClosing()
{
    SmartComponent::OpenGLContextClosing();
    // An attached popup gets the notice through the tooltip root, so only a detached one is told
    // here. Clearing the flag lets the next draw announce a new context.
    if (mPopup.getParentComponent() == nullptr)
        mPopup.OpenGLContextClosing();
    mOpenGLAnnounced = false;
}

} // namespace Corvane::JuceCorvaneLib
