#pragma once

#include <string>

namespace juce
{
class OpenGLContext;
class OpenGLShaderProgram;
} // namespace juce

namespace Corvane::JuceCorvaneLib
{

/** What drawables and OpenGL helpers need of a view's rendering state: the
    view scale by which drawables multiply their lengths, the view's OpenGL
    context and its shader programs by folder name ("common/Default" ...). */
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
};

} // namespace Corvane::JuceCorvaneLib
