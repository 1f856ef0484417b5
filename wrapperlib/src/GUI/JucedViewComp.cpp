/*
 * Runs the root of the editor's GUI tree: it passes named slots on to the linked view, turns arrow
 * keys into signals and fits the height to the display. SetBaseView creates a SizeUpdaterTimer
 * whose ticks call UpdateSize, which asks GetAvailableHeight for the room left and compares it
 * with the limit, scale and offer stored by earlier calls. SetNksHost belongs before SetBaseView,
 * which reads that flag to decide whether polling starts paused.
 */
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::DeclarativeUI::BaseView;
using JuceCorvaneLib::DeclarativeUI::ViewComp;

namespace
{
constexpr int kMinimumHeight = 1150;
constexpr int kNksHeightReserve = 68;
constexpr int kNksHeightFloor = 500;

// Tests against the total area but returns the user area, so a point under a task bar still finds
// its display. A point on no display gives none, which GetAvailableHeight turns into no limit.
std::optional<juce::Rectangle<int>> ToolkitUserArea(juce::Point<int> point)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return std::nullopt;
    for (const auto& display : displays.displays)
        if (display.totalArea.contains(point))
            return display.userArea;
    return std::nullopt;
}

std::optional<double> ToolkitScale(juce::Point<int> point)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    for (const auto& display : displays.displays)
        if (display.totalArea.contains(point))
            return display.scale;
    return std::nullopt;
}
} // namespace

JucedViewComp::JucedViewComp(const std::string& name)
    : ViewComp(name), mDisplayArea(ToolkitUserArea), mDisplayScale(ToolkitScale)
{
    SetRendererPolicy(RendererPolicyFromEnvironment(RendererPolicy::kCheapest));
    RegisterSignal("CurrentGuiVariation", &currentGuiVariation);
    RegisterSignal("CurrentGuiBuildInvalid", &currentGuiBuildInvalid);
    RegisterSignal("CurrentSlotEdited", &currentSlotEdited);
    RegisterSignal("SlotLoaded", &slotLoaded);
    RegisterSignal("KeyPressedEchap", &keyPressedEchap);
    RegisterSignal("SetAudioSettingsEnabled", &setAudioSettingsEnabled);
    RegisterSignal("GuiLoaded", &guiLoaded);
    RegisterSignal("CanOptimizeSize", &canOptimizeSize);
    RegisterSignal("BaseViewLoaded", &baseViewLoaded);
    RegisterSignal("UpOrDownArrowKeyPressed", &upOrDownArrowKeyPressed);
    RegisterSignal("LeftOrRightArrowKeyPressed", &leftOrRightArrowKeyPressed);

    // The slots look the view up on every call, so one fired while no JucedBaseView is linked does
    // nothing.
    RegisterSlot<void()>("OpenAudioSettings", [this] {
        if (JucedBaseView* view = GetJucedBaseView())
            view->Notify();
    });
    RegisterSlot<void()>("OpenAbout", [this] {
        if (JucedBaseView* view = GetJucedBaseView())
            view->OpenAboutBox();
    });
    RegisterSlot<void()>("OptimizeSize", [this] { OptimizeSize(); });
    RegisterSlot<void()>("Automap", [this] {
        if (JucedBaseView* view = GetJucedBaseView())
            view->Automap();
    });
    RegisterSlot<void()>("FocusSearchBar", [this] {
        if (JucedBaseView* view = GetJucedBaseView())
            view->HandleKey(EditorKeyEvent{'f', -1, EditorKeyEvent::kCtrl, 'f'});
    });
    RegisterSlot<void()>("ZoomIn", [this] {
        if (JucedBaseView* view = GetJucedBaseView(); view != nullptr && view->GetBuilder() != nullptr)
            view->GetBuilder()->SetNextResolution();
    });
    RegisterSlot<void()>("ZoomOut", [this] {
        if (JucedBaseView* view = GetJucedBaseView(); view != nullptr && view->GetBuilder() != nullptr)
            view->GetBuilder()->SetPreviousResolution();
    });
}

// The timer holds a reference to this component, and mSizeUpdater is declared before the other
// private members, so without the reset it would outlive them.
JucedViewComp::~JucedViewComp() { mSizeUpdater.reset(); }

JucedBaseView* JucedViewComp::GetJucedBaseView() const { return dynamic_cast<JucedBaseView*>(GetBaseView()); }

void JucedViewComp::SetBaseView(BaseView* view)
{
    ViewComp::SetBaseView(view);
    mSizeUpdater.reset();
    if (dynamic_cast<JucedBaseView*>(view) != nullptr)
    {
        mSizeUpdater = std::make_unique<SizeUpdaterTimer>(*this);
        mSizeUpdater->Start(mNksHost);
    }
    if (view != nullptr)
        baseViewLoaded();
}

void JucedViewComp::ShowSplashImage(const std::string& name)
{
    currentGuiVariation(name.empty() ? std::string() : "images/instrument_splash/" + name + ".jpg");
}

bool JucedViewComp::keyPressed(const juce::KeyPress& key)
{
    // The key code carries no modifiers, so Shift+Up counts as Up. Returning true marks the key as
    // used.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        upOrDownArrowKeyPressed(code == juce::KeyPress::upKey ? 1 : 0);
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        leftOrRightArrowKeyPressed(code == juce::KeyPress::rightKey ? 1 : 0);
        return true;
    }
    return ViewComp::keyPressed(key);
}

void JucedViewComp::SetDisplaySources(DisplayArea area, DisplayScale scale)
{
    mDisplayArea = std::move(area);
    mDisplayScale = std::move(scale);
}

std::optional<juce::Rectangle<int>> JucedViewComp::FindUserArea() const
{
    return mDisplayArea ? mDisplayArea(getScreenPosition()) : std::nullopt;
}

int JucedViewComp::GetMinimumHeight() const
{
    const float scale = const_cast<JucedViewComp*>(this)->GetRenderState().GetViewScale();
    return static_cast<int>(scale * static_cast<float>(kMinimumHeight));
}

int JucedViewComp::GetAvailableHeight() const
{
    int minimum = GetMinimumHeight();
    const JucedBaseView* view = GetJucedBaseView();
    int available = INT_MAX;
    if (view != nullptr && view->isVisible())
    {
        const auto area = FindUserArea();
        if (!area)
            return INT_MAX;
        available = area->getBottom() - view->getScreenY();
        if (mNksHost)
        {
            // The scaled minimum is dropped here; UpdateSize applies its own floor of 500 instead.
            available -= kNksHeightReserve;
            minimum = 0;
        }
    }
    else
    {
        if (const auto area = FindUserArea())
            available = area->getHeight() - getY();
        // INT_MAX means that no display was found and must stay untouched, or subtracting the
        // window frame would turn it into an ordinary limit.
        if (getParentComponent() != nullptr && available != INT_MAX)
            if (juce::ComponentPeer* peer = getPeer())
                if (const auto frame = peer->getFrameSizeIfPresent())
                    available -= frame->getTopAndBottom();
    }
    // The minimum wins over a short display: at scale 1, a view at y 100 above a bottom edge of
    // 1040 has 940 left, yet 1150 is returned.
    return std::max(minimum, available);
}

void JucedViewComp::UpdateChildrenBounds()
{
    ViewComp::UpdateChildrenBounds();
    if (mNksHost && mSizeUpdater != nullptr)
        mSizeUpdater->Pause();
}

void JucedViewComp::UpdateSize()
{
    JucedBaseView* view = GetJucedBaseView();
    // The requested height comes first, so an editor cut to 872 still aims for its requested 1150
    // and can grow back when there is room.
    const int nominal = GetRequestedHeight() > 0 ? GetRequestedHeight() : getHeight();
    if (view != nullptr && mNksHost)
    {
        // With the user area's bottom at 1040 and the view at y 100, 1040 - 100 - 68 gives a limit
        // of 872; with only 300 left the limit stays at 500.
        const int limit = static_cast<int>(std::max(static_cast<float>(kNksHeightFloor),
                                                    static_cast<float>(GetAvailableHeight())));
        const int target = std::min(nominal, limit);
        if (target != mLastHeightLimit)
            setSize(getWidth(), target);
        if (limit != mLastHeightLimit)
        {
            mLastHeightLimit = limit;
            Repaint();
        }
    }
    // Both sides are compared as float: 1.1 as a double never equals its stored float, so the
    // update would be propagated on every tick.
    if (view != nullptr && mDisplayScale)
        if (const auto scale = mDisplayScale(getScreenPosition());
            scale && static_cast<float>(*scale) != mLastDisplayScale)
        {
            mLastDisplayScale = static_cast<float>(*scale);
            view->PropagateUpdate();
        }
    const int optimal = std::min(nominal, GetAvailableHeight());
    // Taken before the resize below and signalled only when it flips. A height of 800, a requested
    // 1150 and 940 available make the optimum 940 and emit 1.
    const bool canOptimize = getHeight() < optimal;
    if (canOptimize != mCanOptimizeSize)
    {
        mCanOptimizeSize = canOptimize;
        canOptimizeSize(canOptimize ? 1 : 0);
    }
    if (mOptimizeSizeRequested)
    {
        setBounds(getX(), getY(), getWidth(), optimal);
        mOptimizeSizeRequested = false;
    }
    if (mRepaintOnSizeTick)
        Repaint();
}

void JucedViewComp::OptimizeSize()
{
    // Calling UpdateSize directly lets the slot work even while the updater is paused.
    mOptimizeSizeRequested = true;
    UpdateSize();
}

int JucedViewComp::ResizeBaseViewToContent()
{
    JucedBaseView* view = GetJucedBaseView();
    if (view == nullptr)
    {
        // The qualified call matters: this class's override calls ResizeBaseViewToContent again
        // and would recurse without end.
        ViewComp::FitBaseViewToRoot();
        return GetBaseView() != nullptr ? GetBaseView()->getHeight() : 0;
    }
    return view->ResizeFromGui(getWidth(), getHeight());
}

void JucedViewComp::OnShownAgain()
{
    // No real display scale is zero, so the next UpdateSize that finds a display sees a change.
    mLastDisplayScale = 0.0f;
}

} // namespace Corvane::WrapperLib
