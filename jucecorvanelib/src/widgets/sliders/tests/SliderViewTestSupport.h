/*
 * Creates slider views through Sliders::CreateSlider from a piece of XML and gives the test either
 * a typed view, sized and loaded, or the text of the error raised instead. The shared context
 * points to the recording generator, so a test can set parameters and see writes there. Parsed
 * documents are kept for the whole test. For painting, a component draws into the graphics of a
 * canvas, and single pixels are compared with a tolerance.
 */
#pragma once

// Slider views made by the factory from GUI XML, over recording
// controllers, and painted into images.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class SliderViewTest : public ::testing::Test
{
protected:
    SliderViewTest()
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        // Each parameter name resolves to -1, and the bool is left as the caller set it.
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    }

    /** The view of the element, named "K", sized and loaded. */
    template <typename View>
    std::unique_ptr<View> Make(const std::string& xml, int width = 100, int height = 20)
    {
        // The document is stored in the fixture, so its elements remain valid for as long as a
        // test uses the view. Holding it through a pointer keeps its address fixed when the vector
        // grows.
        documents.push_back(std::make_unique<JuceCorvaneLib::Test::XmlText>(xml));
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, documents.back()->Root(), "K", context);
        // The cast is made while made still owns the component. With a wrong type the component is
        // deleted on return and the caller gets null, with the test marked as failed but still
        // running.
        auto* view = dynamic_cast<View*>(made.get());
        EXPECT_NE(view, nullptr) << xml;
        if (view == nullptr)
            return nullptr;
        // Ownership moves to the typed pointer only after the cast has succeeded. The bounds are
        // set first, so the loading step already sees the final size.
        made.release();
        view->setBounds(0, 0, width, height);
        view->UpdateAfterChildrenLoading();
        return std::unique_ptr<View>(view);
    }

    /** The message of the error that creating the element raises. */
    std::string ErrorOf(const std::string& xml)
    {
        documents.push_back(std::make_unique<JuceCorvaneLib::Test::XmlText>(xml));
        try
        {
            Sliders::CreateSlider(nullptr, documents.back()->Root(), "K", context);
        }
        catch (const CException& e)
        {
            return e.Message();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        // Creation without an error yields this text, which makes a comparison with an expected
        // message fail.
        return "no exception";
    }

    // The context keeps a plain pointer to the generator. Members are destroyed in reverse order,
    // so the generator, declared first, goes last.
    SliderGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<JuceCorvaneLib::Test::XmlText>> documents;
};

// The channels are widened to int before subtracting, so a negative difference does not wrap.
// Alpha counts as well: 200 against 208 still passes with the default tolerance, 209 does not.
inline bool Near(juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance && std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** An empty ARGB image of the component's size with its graphics. */
struct Canvas
{
    explicit Canvas(const juce::Component& c) : image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true), g(image)
    {
    }
    juce::Colour At(int x, int y) const { return image.getPixelAt(x, y); }
    // The image must stay declared before the graphics, because members are built in this order
    // and g draws into image.
    juce::Image image;
    juce::Graphics g;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
