#pragma once

// Compositions of the library's own views and features built from XML
// snippets over a resources tree with the product's fonts, with a probe
// feature that looks at the slider between its attributes and its first
// model update, and controllers that count how many of them are alive.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/ViewElementAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/views/BarTextViews.h"
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/views/KnobViews.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Counts the repaints that reach a visible component. */
class RepaintCount : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
    int count = 0;
};

/** What the probe saw; one per test. */
struct ProbeSight
{
    /** The image view's frame when the features read their attributes. */
    int frameBeforeUpdate = -1;
    /** Counts from the features' attributes on; owned by the slider. */
    RepaintCount* repaints = nullptr;
    bool destroyed = false;
};

inline ProbeSight* gProbeSight = nullptr;

/** A feature that makes the slider visible with a repaint counter when it
    reads its attributes, and notes its own destruction. */
class ProbeFeature : public SliderFeature
{
public:
    ~ProbeFeature() override
    {
        if (gProbeSight != nullptr)
            gProbeSight->destroyed = true;
    }
    void SetAttributes(XmlNode&, const std::string&, SShared&, const ParametersAttributes&) override
    {
        ISlider& slider = GetSlider();
        if (const auto* image = dynamic_cast<const ImageSlider*>(&slider))
            gProbeSight->frameBeforeUpdate = image->mCurrentFrame;
        slider.setVisible(true);
        auto* counter = new RepaintCount;
        slider.setCachedComponentImage(counter);
        counter->count = 0;
        gProbeSight->repaints = counter;
    }
};

inline constexpr SliderTag kProbeTag{"probe", "Probe", {"ProbeFeature", {}, {}, {}}, 1};

/** Controllers that count how many of them are alive. */
class CountingGenerator : public FeatureGenerator
{
public:
    class Controller : public FeatureController
    {
    public:
        Controller(CountingGenerator& generator) : FeatureController(generator, generator.busy), mLive(generator.live)
        {
            ++mLive;
        }
        ~Controller() override { --mLive; }

    private:
        int& mLive;
    };

    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        created.push_back(paramId);
        auto controller = std::make_unique<Controller>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }

    int live = 0;
};

class CompositionTest : public FeatureTest
{
protected:
    CompositionTest()
    {
        context.controllerGenerator = &counting;
        gProbeSight = &sight;
        RegisterKnobViews();
        RegisterBarTextViews();
        SliderComposer::RegisterFeature("ProbeFeature", [] { return std::make_unique<ProbeFeature>(); }, nullptr);
    }
    ~CompositionTest() override
    {
        SliderComposer::UnregisterFeature("ProbeFeature");
        gProbeSight = nullptr;
    }

    /** The view of the snippet's element with only the probe as feature. */
    std::unique_ptr<ISlider> Probe(const std::string& view, const std::string& xml)
    {
        documents.push_back(std::make_unique<Corvane::JuceCorvaneLib::Test::XmlText>(xml));
        return SliderComposer::Create(view, &kProbeTag, nullptr, documents.back()->Root(), "K", context);
    }

    /** A parameter value the next slider starts from. */
    void Value(int paramId, float value) { counting.params[paramId].value = value; }

    /** A strip file of n frames in the tree; its path. */
    std::string Strip(const std::string& name, int n)
    {
        return tree.Write(name, Corvane::JuceCorvaneLib::Test::StripOf(std::vector<juce::Colour>(
                                    static_cast<std::size_t>(n), juce::Colours::red)));
    }

    /** What a view needs on its element besides parameters and features. */
    std::string ViewAttributes(const std::string& view) { return ViewElementAttributes(view, tree); }

    Corvane::JuceCorvaneLib::Test::ProductTree tree;
    CountingGenerator counting;
    ProbeSight sight;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
