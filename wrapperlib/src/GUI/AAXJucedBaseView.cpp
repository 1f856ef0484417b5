/*
 * Passes mouse presses, drags and releases on parameter-bound widgets to the AAX host. One
 * listener follows the current root component: RootChanging moves it whenever the root is
 * replaced, and ReportGesture filters each event before handing it over.
 */
#include "wrapperlib/src/GUI/AAXJucedBaseView.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"

#include "basictools/log/CLog.h"

namespace Corvane::WrapperLib
{

AAXJucedBaseView::AAXJucedBaseView(BaseController& controller, const Steinberg::ViewRect& rect,
                                   JuceCorvaneLib::DeclarativeUI::UIBuilder* builder, JucedViewComp* root,
                                   bool loaded)
    : JucedBaseView(controller, rect, builder, root, loaded)
{
    // While the base constructor runs, a virtual call cannot reach this class's override, so the
    // first root is attached here.
    RootChanging(nullptr, root);
}

AAXJucedBaseView::~AAXJucedBaseView()
{
    // A root that outlives the view would otherwise keep a pointer to the destroyed mGestures.
    RootChanging(mListenedRoot, nullptr);
}

void AAXJucedBaseView::RootChanging(JucedViewComp* oldRoot, JucedViewComp* newRoot)
{
    if (oldRoot != nullptr && oldRoot == mListenedRoot)
        oldRoot->removeMouseListener(&mGestures);
    mListenedRoot = newRoot;
    if (newRoot != nullptr)
        newRoot->addMouseListener(&mGestures, true);
}

void AAXJucedBaseView::ReportGesture(const juce::MouseEvent& event, IAAXHost::MouseAction action)
{
    if (mAAXHost == nullptr)
        return;
    const auto* bound = dynamic_cast<const JuceCorvaneLib::DeclarativeUI::IViewControlled*>(event.eventComponent);
    if (bound == nullptr || bound->GetParamCount() == 0)
        return;
    const int id = bound->GetParamIdFromIdx(0);
    // A negative id would wrap in the unsigned cast below: -1 would become 4294967295.
    if (id < 0)
        return;
    try
    {
        mAAXHost->OnParameterMouseEvent(static_cast<std::uint32_t>(id), action);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Reporting a parameter gesture to the AAX host failed: ", error.what());
    }
}

} // namespace Corvane::WrapperLib
