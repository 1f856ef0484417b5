#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <memory>

namespace juce
{
class OpenGLFrameBuffer;
}

namespace Corvane::JuceCorvaneLib
{

class IOpenGLRenderState;

/** Paints a soft glow of what a callback draws: the drawing is blurred
    vertically, then horizontally (a separable Gaussian of the shader
    programs "common/ConvoBlurY" and "common/ConvoBlurX"), into two frame
    buffers kept while the glow keeps its size. Belongs to one component and
    is used on its OpenGL render thread only. */
class GlowRenderer
{
public:
    GlowRenderer();
    ~GlowRenderer();

    GlowRenderer(const GlowRenderer&) = delete;
    GlowRenderer& operator=(const GlowRenderer&) = delete;

    /** Draws the glow of paint over area (x, y, w, h); paint draws into a w x
        h frame buffer. Nothing without a render state. */
    void Render(IOpenGLRenderState* renderState, juce::Rectangle<float> area, const GLPaintCallback& paint);

    /** The blur's standard deviation in unscaled pixels. */
    float sigma = 4.0f;
    /** Scales the blurred colour and alpha. */
    float glowMultiplier = 1.0f;

private:
    std::unique_ptr<juce::OpenGLFrameBuffer> mVerticalPass;
    std::unique_ptr<juce::OpenGLFrameBuffer> mHorizontalPass;
    juce::Rectangle<float> mLastArea;
};

} // namespace Corvane::JuceCorvaneLib
