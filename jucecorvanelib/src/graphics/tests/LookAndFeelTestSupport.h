#pragma once

// Helpers of the look-and-feel tests: a product resources tree of the test's
// own (the product's font files and any description files), and a graphics
// context that paints into an image and records what it is asked to draw.

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"

#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "testsupport/TempFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** The process's resources folder pointed at a temporary tree that holds the
    product's fonts (TRELLION_PRODUCT_FONTS, "name=file" entries joined by
    "|"), and unset again at the end. The look and feel, the palette and the font registry are destroyed
    on entry and on exit, so every test starts from the built-in values. */
class ProductTree
{
public:
    explicit ProductTree(bool withFonts = true)
    {
        DestroySingletons();
        if (withFonts)
        {
            std::filesystem::create_directories(mFolder / "fonts");
            for (const std::string& entry : stlutils::Split(TRELLION_PRODUCT_FONTS, "|"))
            {
                const std::size_t equals = entry.find('=');
                std::filesystem::copy_file(entry.substr(equals + 1), mFolder / ("fonts/" + entry.substr(0, equals)));
            }
        }
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
    }
    ~ProductTree()
    {
        DestroySingletons();
        Resources::GetInstance().SetResourcesFolder("");
    }

    ProductTree(const ProductTree&) = delete;
    ProductTree& operator=(const ProductTree&) = delete;

    /** Writes a file below the tree; its absolute path. */
    std::string Write(const std::string& relative, const std::string& content) const
    {
        return mFolder.WriteFile(relative, content);
    }
    std::string PathOf(const std::string& relative) const { return mFolder / relative; }

private:
    static void DestroySingletons()
    {
        ZLookAndFeel::DestroyInstance();
        ZColour::DestroyInstance();
        CSingleton<ZFont>::DestroyInstance();
    }

    ::Corvane::Test::TempFolder mFolder;
};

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
