#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace juce
{
class Component;
class OpenGLContext;
class OpenGLShaderProgram;
} // namespace juce

namespace Corvane::JuceCorvaneLib
{

/** What drawables, OpenGL helpers and the widget tree's OpenGL walk need of
    a view's rendering state: the view scale by which drawables multiply
    their lengths, the view's OpenGL context and its shader programs by
    folder name ("common/Default" ...), and the walk's transform, viewport
    and clip stacks. The operations after the first three have neutral
    defaults, so a state that only scales needs nothing else. */
class IOpenGLRenderState
{
public:
    virtual ~IOpenGLRenderState() = default;

    virtual float GetViewScale() const = 0;
    /** The program built from "vertex.glsl" and "fragment.glsl" of the shader
        folder of that name; null when it cannot be built. GL thread only. */
    virtual juce::OpenGLShaderProgram* GetShaderProgram(const std::string& name) = 0;
    /** Null when the view renders without OpenGL. */
    virtual juce::OpenGLContext* GetOpenGLContext() = 0;

    /** The desktop scale used by desktop-scaled layouts. */
    virtual float GetDesktopScale() const { return 1.0f; }
    /** The root view the state belongs to; null before a view owns it. */
    virtual juce::Component* GetRootView() const { return nullptr; }
    virtual bool HasOpenGLContent() const { return false; }
    virtual void SetHasOpenGLContent(bool) {}

    // -- The OpenGL walk (GL thread) -------------------------------------------

    /** The model transform of the walk, composed as it descends. */
    virtual juce::AffineTransform GetTransform() const { return {}; }
    virtual void SetTransform(const juce::AffineTransform&) {}
    /** Pushes a viewport (OpenGL pixels, y from the bottom) with its clip. */
    virtual void PushViewport(juce::Rectangle<int>) {}
    virtual void PopViewport() {}
    /** The clip stack is empty or its top clip has an area. */
    virtual bool IsClipUsable() const { return true; }
    /** Draws what is pending. */
    virtual void Flush() {}
    /** Blending and smoothing on, projection reset: before an OpenGL child. */
    virtual void PrepareOpenGLChild() {}
    /** Pushes the model-view matrix turned by the rotation about the centre of
        a w × h child whose transform translates by (tx, ty). */
    virtual void PushChildRotation(int /*w*/, int /*h*/, float /*degrees*/, float /*tx*/, float /*ty*/) {}
    virtual void PopChildRotation() {}
    /** Fills (0, 0, w, h) with the colour under a projection of that size. */
    virtual void DrawOverlay(int /*w*/, int /*h*/, juce::Colour) {}
    /** Wakes the context's cached-image worker to repaint; false without one. */
    virtual bool WakeCachedImageWorker() { return false; }
};

} // namespace Corvane::JuceCorvaneLib
