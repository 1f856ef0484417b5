#pragma once

// Helpers of the drawable tests: an image to paint into and probe, a render
// state with a chosen view scale, a repaint handler that counts, and the
// GUI XML fixture of the readers' tests.

#include "jucecorvanelib/src/graphics/IDrawable.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

/** A transparent ARGB image and a graphics context on it. */
class Canvas
{
public:
    Canvas(int width, int height) : image(juce::Image::ARGB, width, height, true), g(image) {}

    juce::Colour At(int x, int y) const { return image.getPixelAt(x, y); }
    std::uint8_t AlphaAt(int x, int y) const { return At(x, y).getAlpha(); }
    /** Whether no pixel has been painted. */
    bool IsUntouched() const
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getARGB() != 0)
                    return false;
        return true;
    }
    /** The bounding box of the pixels whose alpha is above the threshold. */
    juce::Rectangle<int> PaintedArea(std::uint8_t threshold = 0) const
    {
        juce::Rectangle<int> area;
        bool first = true;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > threshold)
                {
                    const juce::Rectangle<int> pixel(x, y, 1, 1);
                    area = first ? pixel : area.getUnion(pixel);
                    first = false;
                }
        return area;
    }

    juce::Image image;
    juce::Graphics g;
};

/** Channels of two colours differ by at most the tolerance. */
inline bool Near(juce::Colour a, juce::Colour b, int tolerance)
{
    const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.getAlpha(), b.getAlpha()) && close(a.getRed(), b.getRed()) && close(a.getGreen(), b.getGreen()) &&
           close(a.getBlue(), b.getBlue());
}

/** Rectangles equal to within float rounding. */
inline ::testing::AssertionResult SameRect(const juce::Rectangle<float>& a, const juce::Rectangle<float>& b)
{
    const auto close = [](float x, float y) { return std::abs(x - y) <= 1e-4f * std::max(1.0f, std::abs(y)); };
    if (close(a.getX(), b.getX()) && close(a.getY(), b.getY()) && close(a.getWidth(), b.getWidth()) &&
        close(a.getHeight(), b.getHeight()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toString() << " is not " << b.toString();
}

class ScaleState : public IOpenGLRenderState
{
public:
    explicit ScaleState(float scale) : mScale(scale) {}
    float GetViewScale() const override { return mScale; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }
    juce::OpenGLContext* GetOpenGLContext() override { return nullptr; }

private:
    float mScale;
};

class CountingHandler : public IDrawable::RepaintHandler
{
public:
    void RequestRepaint(IDrawable& drawable) override
    {
        ++count;
        last = &drawable;
    }
    int count = 0;
    IDrawable* last = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Test
