#pragma once

#include "jucecorvanelib/src/widgets/IShaderUniforms.h"

namespace juce
{
class OpenGLShaderProgram;
}

namespace Corvane::JuceCorvaneLib
{

/** Uniforms written to a linked program that is in use; OpenGL thread only. */
class ProgramUniforms : public IShaderUniforms
{
public:
    explicit ProgramUniforms(juce::OpenGLShaderProgram& program) : mProgram(program) {}

    void SetInt(const char* name, int value) override;
    void SetFloat(const char* name, float value) override;
    void SetFloat4(const char* name, float x, float y, float z, float w) override;

private:
    juce::OpenGLShaderProgram& mProgram;
};

} // namespace Corvane::JuceCorvaneLib
