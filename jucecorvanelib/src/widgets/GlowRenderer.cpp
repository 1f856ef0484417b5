/*
 * Produces a blurred image of what a callback paints and draws it over a rectangle in the caller's
 * current target. The callback first paints into one frame buffer; that texture is blurred
 * vertically into a second one, whose texture is finally blurred horizontally on its way to the
 * target. Both buffers survive between calls and are rebuilt when the width or height changes.
 * Rendering needs a current OpenGL context, and each blur draw ends by selecting the default
 * shader program again if there is one.
 */
#include "jucecorvanelib/src/widgets/GlowRenderer.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

namespace
{
/** The texture drawn over (x, y) - (x + w, y + h). */
void DrawTexture(unsigned textureId, juce::Rectangle<float> area)
{
    // Unit 0 is the one SetBlurUniforms names as sourceTexture, so the two must change together.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(area.getX(), area.getY());
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(area.getX(), area.getBottom());
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(area.getRight(), area.getBottom());
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(area.getRight(), area.getY());
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Uniforms go to the program in use, so the caller has to call use() on it first.
void SetBlurUniforms(juce::OpenGLShaderProgram& program, float scaledSigma, float multiplier)
{
    program.setUniform("sourceTexture", 0);
    program.setUniform("sigma", scaledSigma);
    program.setUniform("glowMultiplier", multiplier);
}

void UseDefault(IOpenGLRenderState& state)
{
    if (juce::OpenGLShaderProgram* program = state.GetShaderProgram("common/Default"))
        program->use();
}
} // namespace

GlowRenderer::GlowRenderer() = default;
GlowRenderer::~GlowRenderer() = default;

void GlowRenderer::Render(IOpenGLRenderState* renderState, juce::Rectangle<float> area, const GLPaintCallback& paint)
{
    if (renderState == nullptr || renderState->GetOpenGLContext() == nullptr)
        return;
    juce::OpenGLContext& context = *renderState->GetOpenGLContext();
    const float w = area.getWidth();
    const float h = area.getHeight();
    // Position is ignored: a glow that merely moves keeps its buffers.
    if (w != mLastArea.getWidth() || h != mLastArea.getHeight())
    {
        mVerticalPass.reset();
        mHorizontalPass.reset();
    }
    const int pixelsWide = juce::roundToInt(w);
    const int pixelsHigh = juce::roundToInt(h);
    const auto create = [&](std::unique_ptr<juce::OpenGLFrameBuffer>& pass) {
        if (pass != nullptr)
            return;
        // Making a frame buffer binds the context's own one afterwards; the
        // caller's target is put back.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        pass = std::make_unique<juce::OpenGLFrameBuffer>();
        pass->initialise(context, pixelsWide, pixelsHigh);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    };
    // Sigma follows the view scale: 4 at a scale of 2 gives 8.
    const float scaledSigma = renderState->GetViewScale() * sigma;
    const juce::Colour transparent = juce::Colours::transparentBlack;

    // Despite its name, this buffer holds the unblurred drawing; it is the source of the vertical
    // pass.
    create(mVerticalPass);
    GLRenderIntoFrameBuffer(mVerticalPass.get(), paint, transparent);

    create(mHorizontalPass);
    GLRenderIntoFrameBuffer(
        mHorizontalPass.get(),
        [&] {
            // Maps the buffer to 0..w by 0..h with y upwards, so the texture's v = 0 edge lands on
            // the bottom row and the copy stays upright.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
            glMatrixMode(GL_MODELVIEW);
            if (juce::OpenGLShaderProgram* blurY = renderState->GetShaderProgram("common/ConvoBlurY"))
            {
                blurY->use();
                blurY->setUniform("height", h);
                SetBlurUniforms(*blurY, scaledSigma, glowMultiplier);
            }
            DrawTexture(mVerticalPass->getTextureID(), {0.0f, 0.0f, w, h});
            UseDefault(*renderState);
        },
        transparent);

    if (juce::OpenGLShaderProgram* blurX = renderState->GetShaderProgram("common/ConvoBlurX"))
    {
        blurX->use();
        blurX->setUniform("width", w);
        SetBlurUniforms(*blurX, scaledSigma, glowMultiplier);
    }
    DrawTexture(mHorizontalPass->getTextureID(), area);
    UseDefault(*renderState);
    mLastArea = area;
}

} // namespace Corvane::JuceCorvaneLib
