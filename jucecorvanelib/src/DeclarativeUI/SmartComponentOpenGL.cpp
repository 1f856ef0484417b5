// SmartComponent: the walk that renders a component tree through the view's
// OpenGL context, and the context callbacks.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void SmartComponent::RenderOpenGLHierarchy(juce::Point<int> origin)
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (const auto* smart = dynamic_cast<const SmartComponent*>(parent))
        {
            mParentBuffered = smart->IsDrawnFromBuffer();
            break;
        }
    IOpenGLRenderState* state = GetRenderState();
    // A buffered image holds the software paint only: the OpenGL layers of
    // a buffered tree are still drawn here.
    if (state == nullptr || ((mBufferToImage || mParentBuffered) && !HasOpenGLContent()))
        return;
    if (IsOpenGLRendered())
        RenderOpenGL();

    if (state->GetRootView() == nullptr)
    {
        for (juce::Component* child : getChildren())
            if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && child->isVisible())
                smart->RenderOpenGLHierarchy(origin + child->getPosition());
        return;
    }

    const int viewHeight = state->GetRootView()->getHeight();
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart == nullptr || !child->isVisible())
            continue;
        const juce::AffineTransform childTransform = child->getTransform();
        const bool transformed = !childTransform.isIdentity();
        const juce::Rectangle<int> box = child->getBoundsInParent()
                                             .toFloat()
                                             .transformedBy(state->GetTransform())
                                             .getSmallestIntegerContainer();
        const int x = box.getX();
        const int y = box.getY();
        const int w = box.getWidth();
        const int h = box.getHeight();
        // OpenGL counts rows from the bottom.
        state->PushViewport({origin.x + x, viewHeight - (origin.y + y) - h, w, h});

        bool pushedRotation = false;
        juce::AffineTransform applied;
        if (transformed)
        {
            if (smart->mRotation == 0.0f)
            {
                applied = childTransform.withAbsoluteTranslation(0.0f, 0.0f);
            }
            else
            {
                state->PushChildRotation(w, h, smart->mRotation, childTransform.getTranslationX(),
                                         childTransform.getTranslationY());
                pushedRotation = true;
                applied = childTransform;
            }
            state->SetTransform(state->GetTransform().followedBy(applied));
        }
        const bool openGLChild = smart->IsOpenGLRendered();
        if (state->IsClipUsable())
        {
            if (openGLChild)
            {
                state->Flush();
                state->PrepareOpenGLChild();
            }
            smart->RenderOpenGLHierarchy({origin.x + x, origin.y + y});
        }
        if (pushedRotation)
            state->PopChildRotation();
        if (transformed)
            state->SetTransform(state->GetTransform().followedBy(applied.inverted()));
        state->PopViewport();
        if (openGLChild)
            state->Flush();
    }

    if (mOpenGLOverlayColour.getAlpha() != 0)
    {
        state->Flush();
        state->DrawOverlay(getWidth(), getHeight(), mOpenGLOverlayColour);
    }
}

void SmartComponent::OpenGLContextCreated()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OpenGLContextCreated();
}

void SmartComponent::OpenGLContextClosing()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OpenGLContextClosing();
}

void SmartComponent::AttachOpenGLContext()
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        if (const auto* smart = dynamic_cast<const SmartComponent*>(parent))
        {
            IOpenGLRenderState* state = smart->GetRenderState();
            ZDrawable::SetScaleSource(state);
            for (IDrawable* extra : mAdditionalDrawables)
                extra->SetScaleSource(state);
            break;
        }
    }
    UpdateRenderStateFlags();
}

void SmartComponent::UpdateRenderStateFlags()
{
    if (IOpenGLRenderState* state = GetRenderState())
        state->SetHasOpenGLContent(state->HasOpenGLContent() || IsOpenGLRendered());
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
