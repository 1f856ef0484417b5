#pragma once

// Knob views built from XML snippets over recording parameter controllers,
// inside a resources tree of the test's own (the product's fonts and small
// PNG files written by the test), painted into images without a display.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/RepaintRecorder.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "testsupport/ExceptionMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

using Corvane::JuceCorvaneLib::Test::ProductTree;
using Corvane::JuceCorvaneLib::Test::RepaintRecorder;
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

/** A feature that draws through the knob's services. */
class DrawingFeature : public SliderFeature
{
public:
    explicit DrawingFeature(std::function<void(juce::Graphics&)> draw) : mDraw(std::move(draw)) {}
    void Draw(juce::Graphics& g) override { mDraw(g); }

private:
    std::function<void(juce::Graphics&)> mDraw;
};

class KnobTest : public ::testing::Test
{
protected:
    static constexpr juce::uint32 kGrey = 0xFF808080u;
    static constexpr juce::uint32 kRed = 0xFFFF0000u;

    KnobTest()
    {
        CorvaneImageManager::DestroyInstance();
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    }
    ~KnobTest() override { CorvaneImageManager::DestroyInstance(); }

    /** Any slider element; its name is "K". */
    template <typename View = SoftKnob>
    std::unique_ptr<View> Create(const std::string& xml, int w = 100, int h = 100)
    {
        documents.push_back(std::make_unique<XmlText>(xml));
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, documents.back()->Root(), "K", context);
        auto* view = dynamic_cast<View*>(made.get());
        if (view == nullptr)
            throw std::runtime_error("not the expected view");
        made.release();
        view->setBounds(0, 0, w, h);
        view->setVisible(true);
        return std::unique_ptr<View>(view);
    }

    /** A knob with a grey track and a red value span. */
    std::unique_ptr<SoftKnob> Coloured(const std::string& xml, float value, int w = 100, int h = 100)
    {
        generator.params[1].value = value;
        auto knob = Create(xml, w, h);
        knob->SetBackgroundColour(juce::Colour(kGrey));
        knob->GetForeground().SetColour(juce::Colour(kRed));
        return knob;
    }

    /** Writes a w × h PNG of one colour below the tree; its name. */
    std::string WritePng(const std::string& name, int w, int h, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        const juce::File file(tree.PathOf(name));
        file.replaceWithData(bytes.getData(), bytes.getDataSize());
        return name;
    }

    static juce::Image Paint(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paintEntireComponent(g, true);
        return image;
    }

    /** The pixel at an angle (degrees clockwise from up) and radius from
        the image's centre. */
    static juce::Colour Probe(const juce::Image& image, float degrees, float radius)
    {
        const float a = juce::degreesToRadians(degrees);
        const float x = static_cast<float>(image.getWidth()) / 2.0f + radius * std::sin(a);
        const float y = static_cast<float>(image.getHeight()) / 2.0f - radius * std::cos(a);
        return image.getPixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    /** The repaint areas (the whole bounds for a full repaint) of the
        component while body runs. */
    template <typename Body>
    static std::vector<juce::Rectangle<int>> RepaintsDuring(juce::Component& component, Body&& body)
    {
        auto* recorder = new RepaintRecorder;
        component.setCachedComponentImage(recorder);
        recorder->count = 0; // installing it repaints
        recorder->areas.clear();
        body();
        std::vector<juce::Rectangle<int>> areas = recorder->areas;
        areas.resize(static_cast<std::size_t>(recorder->count), component.getLocalBounds());
        component.setCachedComponentImage(nullptr);
        return areas;
    }

    /** How many pixels are not fully transparent. */
    static int Painted(const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y).getAlpha() != 0 ? 1 : 0;
        return count;
    }

    static bool IsRed(juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }

    /** Angle in degrees of a value on the default arc. */
    static float Degrees(float value) { return value * 306.0f - 153.0f; }

    /** Puts the knob's mouse zone on the ring through a feature that claims
        moves for parameter 2. */
    static void MoveToRing(SoftKnob& knob)
    {
        auto feature = std::make_unique<ScriptedFeature>("f");
        feature->redirectTo = 2;
        knob.AddFeature(std::move(feature));
        knob.mouseMove(MouseAt(knob, 50.0f, 5.0f));
    }

    ProductTree tree;
    SliderGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<XmlText>> documents;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
