// ViewComp: construction, linking to the base view, GUI-loading errors and
// layout.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// The redraw period is rounded up so that the rate stays within the limit: 1029 / 30 gives 34 ms,
// about 29.4 redraws a second, where 33 ms would exceed 30.
ViewComp::ViewComp(const std::string& name)
    : SmartComponent(name),
      mRenderState(std::make_unique<OpenGLRenderState>()),
      mRedrawClock(*this, (1000 + kAnimationFrameRate - 1) / kAnimationFrameRate),
      mClock(&CTiming::SteadyNowNs)
{
    // The callback uses mRenderState, which is declared before mRedrawClock and therefore outlives
    // it; keep that order.
    mRedrawClock.SetOpenGLWake([this] { mRenderState->WakeCachedImageWorker(); });
    RegisterSignal("GuiWillRebuild", &mGuiWillRebuild);
    RegisterSlot<void(int)>("SetOpenGLRendering", [this](int value) { SetOpenGLRendering(value); });
    mRenderState->SetView(this);
    ZDrawable::SetScaleSource(mRenderState.get());
    SetBackgroundColour(juce::Colour(0xEE2A2A2Au));
    setOpaque(true);
}

ViewComp::~ViewComp()
{
    // The context calls back into this view as its renderer, so it is detached while the members
    // those callbacks use still exist. The scale source is cleared next, before mRenderState is
    // destroyed.
    DestroyOpenGLContext();
    ZDrawable::SetScaleSource(nullptr);
}

// Null just unlinks the view. Otherwise the view moves to the base view's origin with its size
// unchanged, and one of the two branches below tells the base view whether loading succeeded.
void ViewComp::SetBaseView(BaseView* baseView)
{
    mBaseView = baseView;
    if (mBaseView == nullptr)
        return;
    setVisible(true);
    mBaseView->addAndMakeVisible(this);
    setBounds(0, 0, getWidth(), getHeight());
    UIBuilder* builder = mBaseView->GetBuilder();
    if (builder != nullptr && !builder->GetLastError().empty())
        ReportLoadError(builder->GetLastError());
    else
        mBaseView->SetLoaded(true);
}

// Needs mBaseView set. With a "MessagePopup" in the built GUI the error appears there and the GUI
// counts as loaded; without one an alert window appears and it counts as not loaded.
void ViewComp::ReportLoadError(const std::string& error)
{
    SmartComponent* popupComponent = FindChildRecursive("MessagePopup", true);
    mMessagePopup = dynamic_cast<IMessagePopup*>(popupComponent);
    // Set together with mMessagePopup or not at all: a component of that name with another type
    // counts as no popup.
    mMessagePopupComponent = mMessagePopup != nullptr ? popupComponent : nullptr;
    if (mMessagePopup == nullptr)
    {
        // The alert is answered later, when the view may already be deleted; the safe pointer is
        // then null.
        juce::Component::SafePointer<ViewComp> self(this);
        juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                         .withIconType(juce::MessageBoxIconType::InfoIcon)
                                         .withTitle("Error while loading the plugin interface")
                                         .withMessage("Something went wrong, we strongly recommend you to "
                                                      "reinstall the product.")
                                         .withButton("Reinstall")
                                         .withButton("Cancel"),
                                     [self](int result) {
                                         // 1 stands for the first button, "Reinstall".
                                         if (result == 1 && self != nullptr)
                                             self->OnReinstall();
                                     });
        mBaseView->SetLoaded(false);
        return;
    }
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->ShowMessage("Error on GUI loading: " + error);
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    juce::Component::SafePointer<ViewComp> self(this);
    mMessagePopup->SetButton(1, "Reinstall", [self] {
        if (self != nullptr)
            self->OnReinstall();
        return true;
    });
    mMessagePopupComponent->Show();
    mBaseView->SetLoaded(true);
}

void ViewComp::OnReinstall()
{
    // Without a base view, a builder or a "ResourcesUrl" entry, nothing is opened.
    UIBuilder* builder = mBaseView != nullptr ? mBaseView->GetBuilder() : nullptr;
    if (builder == nullptr)
        return;
    const std::map<std::string, std::string> info = builder->GetProductInfo();
    const auto found = info.find("ResourcesUrl");
    if (found != info.end())
        OpenUrl(found->second);
}

// -- Layout ------------------------------------------------------------------------

void ViewComp::SetSize(int w, int h)
{
    // A nested call finds the flag set, leaves it set and skips the base view, so the outermost
    // call alone fits it, once, to the final size.
    const bool outermost = !mInSetSize;
    mInSetSize = true;
    // Kept before clamping: a request for 900 with 700 available gives a height of 700, while
    // GetRequestedHeight still returns 900.
    mRequestedHeight = h;
    setBounds(getX(), getY(), w, std::min(GetAvailableHeight(), mRequestedHeight));
    mInSetSize = !outermost;
    if (outermost)
    {
        FitBaseViewToRoot();
        // Restarts the interval renderOpenGL measures, so time spent before and during the resize
        // is not added to the animation time.
        mFrameClock = mClock();
    }
}

int ViewComp::GetAvailableHeight() const
{
    // INT_MAX passes through untouched as no limit. Otherwise the window's frame is taken off once
    // the peer knows it: 1040 with borders of 30 and 8 leaves 1002.
    int height = SmartComponent::GetAvailableHeight();
    if (getParentComponent() != nullptr && height != INT_MAX)
        if (juce::ComponentPeer* peer = getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                height -= frame->getTopAndBottom();
    return height;
}

void ViewComp::FitBaseViewToRoot()
{
    if (mBaseView != nullptr)
        mBaseView->setBounds(0, 0, getWidth(), getHeight());
}

void ViewComp::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Taken from the first layout with a non-zero width and then kept through later resizes.
    if (mInitialWidth == 0.0f)
        mInitialWidth = static_cast<float>(getWidth());
    mRenderState->UpdateOffscreenImage();
    // During SetSize the base view is left alone here, as SetSize fits it when done.
    if (!mInSetSize)
        FitBaseViewToRoot();
}

void ViewComp::PropagateUpdate()
{
    SmartComponent::PropagateUpdate();
    mRenderState->UpdateOffscreenImage();
}

void ViewComp::DrawBorder(juce::Graphics& g)
{
    if (!mShowRepaints)
        return;
    // A new random hue for each paint makes an area change colour whenever it is repainted; the
    // low alpha keeps the widgets readable.
    const float hue = static_cast<float>(std::rand() % 32768) / 32767.0f;
    g.setColour(juce::Colour::fromHSV(hue, 0.7f, 0.7f, 64.0f / 255.0f));
    g.fillRect(g.getClipBounds());
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
