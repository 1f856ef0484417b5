// UIBuilder: services the editor asks of a finished build: the about panel,
// the developer's debug window and the listeners of every component.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/IAboutPanel.h"
#include "jucecorvanelib/src/DeclarativeUI/IDebugController.h"
#include "jucecorvanelib/src/DeclarativeUI/IEditorToolListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{

/** Content of the debug window until the product's debug tools exist: an
    empty panel whose listener part sees every component's events. */
class PlainDebugController : public juce::Component, public IDebugController
{
public:
    // The same size as the bounds OpenDebugWindow gives the window.
    PlainDebugController() { setSize(500, 680); }
    ISmartComponentListener* GetComponentListener() override { return &mListener; }

private:
    // A member, so the pointer handed out is valid only as long as this panel. CloseDebugWindow
    // relies on that when it unregisters before destroying the window.
    ISmartComponentListener mListener{"DebugController"};
};

// Does not close itself; the close button is passed to the owner's callback.
class DebugToolWindow : public juce::DocumentWindow
{
public:
    DebugToolWindow(std::function<void()> onClose)
        : juce::DocumentWindow("Debug Tool Window", juce::Colour(0xFF1b1b20), juce::DocumentWindow::allButtons, true),
          mOnClose(std::move(onClose))
    {
        setAlwaysOnTop(false);
    }

    // The callback given by OpenDebugWindow destroys this window, so nothing may touch its members
    // after the call.
    void closeButtonPressed() override { mOnClose(); }

private:
    std::function<void()> mOnClose;
};

// A static inside the function is created on first use, so a factory can be set during static
// initialisation, whatever the order of the source files. The reference lets the setter replace
// it.
UIBuilder::DebugControllerFactory& DebugControllerFactoryStore()
{
    static UIBuilder::DebugControllerFactory factory = [](IPresetManager*, bool) {
        return std::make_unique<PlainDebugController>();
    };
    return factory;
}

} // namespace

void UIBuilder::SetDebugControllerFactory(DebugControllerFactory factory)
{
    DebugControllerFactoryStore() = std::move(factory);
}

std::map<std::string, std::string> UIBuilder::GetProductInfo() const
{
    return mProductInfoProvider ? mProductInfoProvider() : std::map<std::string, std::string>{};
}

void UIBuilder::OpenAboutBox()
{
    SmartComponent* panel = FindComponent("AboutPanel");
    // The cast only checks the type; a component of that name that is no about panel is reported
    // like a missing one.
    if (panel == nullptr || dynamic_cast<IAboutPanel*>(panel) == nullptr)
    {
        CLOG("gui", CLog::kError, "No component called AboutPanel");
        return;
    }
    panel->Show();
}

// Does nothing while a window is open, even if the flag differs; the new flag takes effect only
// after closing.
void UIBuilder::OpenDebugWindow(bool flag)
{
    if (mDebugWindow != nullptr)
        return;
    mDebugWindowFlag = flag;
    std::unique_ptr<juce::Component> content = DebugControllerFactoryStore()(mPresetManager, flag);
    // Taken before release() passes the panel to the window. It stays valid because the window
    // keeps the same object.
    auto* controller = dynamic_cast<IDebugController*>(content.get());
    auto window = std::make_unique<DebugToolWindow>([this] { CloseDebugWindow(); });
    window->setContentOwned(content.release(), false);
    mDebugWindow = std::move(window);
    mDebugWindow->setBounds(100, 100, 500, 680);
    mDebugWindow->setUsingNativeTitleBar(true);
    mDebugWindow->setVisible(true);
    if (controller != nullptr)
        SetGlobalComponentListener(controller->GetComponentListener());
}

// The listener lives inside the window's content, so it must be taken off every component first.
// In the other order the components would hold a dangling pointer.
void UIBuilder::CloseDebugWindow()
{
    SetGlobalComponentListener(nullptr);
    mDebugWindow.reset();
}

// Works on the caller's own pointer, so one routine serves both listener slots. Only components in
// the context at the time of the call are reached; a null listener just removes the old one.
void UIBuilder::ReplaceListenerOnAll(ISmartComponentListener*& current, ISmartComponentListener* listener)
{
    if (current != nullptr)
        for (auto& [name, component] : mContext.components)
            if (component != nullptr)
                component->RemoveListener(current);
    current = listener;
    if (listener != nullptr)
        for (auto& [name, component] : mContext.components)
            if (component != nullptr)
                component->AddListener(listener);
}

void UIBuilder::SetGlobalComponentListener(ISmartComponentListener* listener)
{
    if (listener == mGlobalListener)
        return;
    // The tool gets its view before it is added to the components, so their events find it set.
    if (auto* tool = dynamic_cast<IEditorToolListener*>(listener))
        tool->SetBaseView(dynamic_cast<BaseView*>(mBaseView));
    ReplaceListenerOnAll(mGlobalListener, listener);
}

// Kept in a slot of its own, so the tutorial editor and the global listener can be active
// together.
void UIBuilder::SetTutorialEditorListener(ISmartComponentListener* listener)
{
    if (listener == mTutorialEditorListener)
        return;
    ReplaceListenerOnAll(mTutorialEditorListener, listener);
    if (auto* tool = dynamic_cast<IEditorToolListener*>(listener))
        tool->SetBuildContext(&mContext);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
