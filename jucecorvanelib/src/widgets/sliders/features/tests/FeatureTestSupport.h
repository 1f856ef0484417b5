/*
 * Builds sliders from XML strings for feature tests and paints them into images whose pixels can
 * be checked. Make parses the snippet and composes the slider through the shared context, which
 * gets a FeatureController per parameter from the fixture's generator. Tests set parameter values
 * or the busy flag on that generator, and the controllers see them without being rebuilt. The
 * generator therefore has to outlive the sliders.
 */
#pragma once

// Slider compositions built from XML snippets over recording controllers
// (with a controller-busy switch), painted into images without a display.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/Sliders.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class FeatureController : public SliderController
{
public:
    FeatureController(SliderGenerator& generator, const bool& busy) : SliderController(generator), mBusy(busy) {}
    bool IsControllerBusy() const override { return mBusy; }

private:
    // A reference, not a copy: flipping the generator's flag at once changes the answer of
    // controllers that already exist.
    const bool& mBusy;
};

class FeatureGenerator : public SliderGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        auto controller = std::make_unique<FeatureController>(*this, busy);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    /** Sets a parameter's value as the host would and lets the slider follow. */
    void Move(ISlider& slider, int paramId, float value)
    {
        // Goes straight into the model instead of through a controller's edit calls. The value
        // must be stored before the slider is told to update from it.
        params[paramId].value = value;
        slider.UpdateViewFromModel(paramId);
    }

    void SetDiscrete(int paramId, int count)
    {
        // Items are replaced, not appended. A count of 0 removes them, which FaderTest uses to
        // make a parameter continuous again.
        params[paramId].items.clear();
        for (int i = 0; i < count; ++i)
            params[paramId].items.push_back(std::to_string(i));
    }

    bool busy = false;
};

class FeatureTest : public ::testing::Test
{
protected:
    FeatureTest()
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        // Resolves no names, so snippets have to give parameter numbers.
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
    }

    /** The slider of the snippet, named X, laid out at the given size. */
    std::unique_ptr<ISlider> Make(const std::string& xml, int width = 20, int height = 200)
    {
        // Documents pile up until the fixture is destroyed, so elements stay valid even when a
        // test makes several sliders.
        documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(xml));
        std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, documents.back()->Root(), "X", context);
        std::unique_ptr<ISlider> slider(dynamic_cast<ISlider*>(made.release()));
        slider->setBounds(0, 0, width, height);
        slider->mInitialHeight = height;
        return slider;
    }

    std::string ErrorOf(const std::string& xml)
    {
        // Only the text of the exception thrown by Make matters here; a slider that does get built
        // is thrown away.
        return Corvane::Test::MessageOf([&] { Make(xml); });
    }

    template <typename Feature>
    static Feature& FeatureOf(ISlider& slider, std::size_t index = 0)
    {
        // Throws std::bad_cast if the feature at this index isn't of the requested class.
        return dynamic_cast<Feature&>(slider.GetFeature(index));
    }

    static juce::Image Paint(ISlider& slider)
    {
        // Starts fully transparent, so alpha shows where something was drawn. The slider needs a
        // width and height above zero.
        juce::Image image(juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g(image);
        slider.Draw(g);
        return image;
    }

    juce::MouseEvent At(ISlider& slider, float x, float y, int mods = 0)
    {
        // The position is relative to the slider, from its top left; mods takes JUCE modifier
        // flags such as ctrlModifier.
        return MakeMouseEvent({x, y, &slider, x, y, mods});
    }

    FeatureGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<Corvane::JuceCorvaneLib::Test::XmlText>> documents;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
