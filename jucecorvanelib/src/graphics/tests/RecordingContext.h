#pragma once

// A graphics context that paints into an image and records what it is asked
// to draw.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** Paints into an image like the software renderer and records every path
    fill (with the fill in force and the path's bounds) and every glyph
    (its x position and font). */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct PathFill
    {
        juce::FillType fill;
        juce::Rectangle<float> bounds;
    };
    struct Glyph
    {
        float x;
        juce::Font font;
    };

    explicit RecordingContext(const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer(image) {}

    void setFill(const juce::FillType& fill) override
    {
        mFill = fill;
        juce::LowLevelGraphicsSoftwareRenderer::setFill(fill);
    }
    void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override
    {
        pathFills.push_back({mFill, path.getBoundsTransformed(transform)});
        juce::LowLevelGraphicsSoftwareRenderer::fillPath(path, transform);
    }
    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.push_back({transform.getTranslationX(), getFont()});
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    std::vector<PathFill> pathFills;
    std::vector<Glyph> glyphs;

private:
    juce::FillType mFill;
};

} // namespace Corvane::JuceCorvaneLib::Test
