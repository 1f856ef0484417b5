#pragma once

namespace Corvane::JuceCorvaneLib
{

/** Where a widget writes the uniforms of its GPU program: the program
    itself while rendering, a recorder in tests. */
class IShaderUniforms
{
public:
    virtual ~IShaderUniforms() = default;
    virtual void SetInt(const char* name, int value) = 0;
    virtual void SetFloat(const char* name, float value) = 0;
    virtual void SetFloat4(const char* name, float x, float y, float z, float w) = 0;
};

} // namespace Corvane::JuceCorvaneLib
