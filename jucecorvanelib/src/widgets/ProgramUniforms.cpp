/*
 * Passes named uniform values straight through to the shader program, which must be the one in use
 * when a setter is called.
 */
#include "jucecorvanelib/src/widgets/ProgramUniforms.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

void ProgramUniforms::SetInt(const char* name, int value)
{
    // GLint selects the integer overload of setUniform.
    mProgram.setUniform(name, static_cast<GLint>(value));
}

void ProgramUniforms::SetFloat(const char* name, float value)
{
    mProgram.setUniform(name, value);
}

void ProgramUniforms::SetFloat4(const char* name, float x, float y, float z, float w)
{
    mProgram.setUniform(name, x, y, z, w);
}

} // namespace Corvane::JuceCorvaneLib
