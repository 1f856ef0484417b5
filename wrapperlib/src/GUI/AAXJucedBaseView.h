#pragma once

#include "wrapperlib/src/GUI/AAXHostNotifier.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib
{

/** The editor view made inside the AAX bridge: the bridge stores its host
    in the notifier base once the view is attached and framed, and the view
    reports every mouse down, drag and up on a parameter-bound widget of the
    GUI to it, which the AAX host turns into its own parameter gestures.
    Message thread only. */
class AAXJucedBaseView : public JucedBaseView, public Corvane::AAXHostNotifier
{
public:
    AAXJucedBaseView(BaseController& controller, const Steinberg::ViewRect& rect,
                     JuceCorvaneLib::DeclarativeUI::UIBuilder* builder, JucedViewComp* root, bool loaded);
    ~AAXJucedBaseView() override;

    /** The gesture of a mouse event on the event's component, when it is
        bound to a parameter whose first id is not negative. */
    void ReportGesture(const juce::MouseEvent& event, IAAXHost::MouseAction action);

protected:
    void RootChanging(JucedViewComp* oldRoot, JucedViewComp* newRoot) override;

private:
    /** Listens to the root and every component nested in it. */
    class GestureListener : public juce::MouseListener
    {
    public:
        explicit GestureListener(AAXJucedBaseView& view) : mView(view) {}
        void mouseDown(const juce::MouseEvent& event) override { mView.ReportGesture(event, IAAXHost::eMouseDown); }
        void mouseDrag(const juce::MouseEvent& event) override { mView.ReportGesture(event, IAAXHost::eMouseDrag); }
        void mouseUp(const juce::MouseEvent& event) override { mView.ReportGesture(event, IAAXHost::eMouseUp); }

    private:
        AAXJucedBaseView& mView;
    };

    GestureListener mGestures{*this};
    JucedViewComp* mListenedRoot = nullptr;
};

} // namespace Corvane::WrapperLib
