#pragma once

// The general sliders' tests: GUI files built by the real UI builder whose
// controllers answer from a parameter table (with mappings and reset flags),
// record gestures and writes and refresh their widget after a notified
// write as the plug-in's controller does; image strips written into the
// test's resources tree; mouse events at chosen places with chosen
// modifiers; paints into images.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::MouseAt;
using DeclarativeUI::Test::SliderGenerator;

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

/** Records gestures as "begin <id>" and "end <id>" among the writes, and
    refreshes its widget after a notified write. */
class RefreshingController : public DeclarativeUI::Test::SliderController
{
public:
    explicit RefreshingController(SliderGenerator& generator) : SliderController(generator), mTable(generator) {}
    bool BeginEdit() override
    {
        mTable.edits.push_back("begin " + std::to_string(mParamId));
        return SliderController::BeginEdit();
    }
    bool EndEdit() override
    {
        mTable.edits.push_back("end " + std::to_string(mParamId));
        return SliderController::EndEdit();
    }
    bool OnGuiValueChanged(float value, bool notify) override
    {
        SliderController::OnGuiValueChanged(value, notify);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(mParamId);
        return true;
    }

private:
    SliderGenerator& mTable;
};

class SliderBuilder : public DeclarativeUI::Test::TestBuilder
{
public:
    SliderBuilder(SliderGenerator& table, IPresetManager* presets, IMidiConfigManager* midi, SmartComponent* root)
        : TestBuilder(presets, midi, root, 0), mTable(table)
    {
    }
    std::unique_ptr<IParameterController> CreateParameterController(int id, SmartComponent*,
                                                                    DeclarativeUI::IViewControlled* view) override
    {
        auto controller = std::make_unique<RefreshingController>(mTable);
        controller->mParamId = id;
        controller->mView = view;
        return controller;
    }

private:
    SliderGenerator& mTable;
};

/** A parameter with n items named "0" .. "n-1". */
inline FakeParam Items(int n, float value = 0.0f)
{
    FakeParam param;
    for (int i = 0; i < n; ++i)
        param.items.push_back(std::to_string(i));
    param.value = value;
    return param;
}

/** A strip of n frames, frame i (from 1) filled with the colour (i, 0, 0). */
inline std::string NumberedStrip(int n, int width = 4, int height = 4)
{
    std::vector<juce::Colour> colours;
    for (int i = 1; i <= n; ++i)
        colours.push_back(juce::Colour(static_cast<juce::uint8>(i), 0, 0, static_cast<juce::uint8>(255)));
    return StripOf(colours, width, height);
}

/** Builds GUI files of one widget "K" bound to the table. */
class GeneralSliderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        CLog::GetInstance().SetCategoryLevel("description", CLog::kInfo);
        CLog::GetInstance().SetCategoryLevel("gui", CLog::kInfo);
        generator.params[1].name = "P";
    }
    /** The widgets go before the controllers' table they may still end
        gestures on. */
    void TearDown() override
    {
        root.DeleteAllNamedChildren();
        BuilderTest::TearDown();
    }

    /** Builds the components (sections before them) into a fresh root; null on failure. */
    template <typename W>
    W* BuildGui(const std::string& components, const std::string& sections = {})
    {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<SliderBuilder>(generator, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(components, sections)))
            return nullptr;
        return dynamic_cast<W*>(Find("K"));
    }
    /** One element "<tag title="K" x y w h attributes/>"; no size with w < 0. */
    template <typename W>
    W* BuildOne(const std::string& tag, const std::string& attributes, int w = 40, int h = 200,
                const std::string& children = {})
    {
        const std::string size =
            w < 0 ? std::string() : " w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\"";
        const std::string open = "<" + tag + " title=\"K\" x=\"0\" y=\"0\"" + size + " " + attributes;
        return BuildGui<W>(children.empty() ? open + "/>" : open + ">" + children + "</" + tag + ">");
    }
    template <typename W>
    std::string Failure(const std::string& tag, const std::string& attributes)
    {
        EXPECT_EQ(BuildOne<W>(tag, attributes), nullptr);
        return Message();
    }

    /** The component painted alone into an image of its size. */
    static juce::Image Paint(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
        return image;
    }

    /** Press at (x, y0), drag to (x, y1) and release there. */
    static void Drag(juce::Component& c, float x, float y0, float y1, int mods = kLeft)
    {
        c.mouseDown(MouseAt(c, x, y0, mods, x, y0));
        c.mouseDrag(MouseAt(c, x, y1, mods, x, y0));
        c.mouseUp(MouseAt(c, x, y1, mods, x, y0));
    }

    SliderGenerator generator;
    Corvane::Test::CapturingLogSink log;
};

} // namespace Corvane::JuceCorvaneLib::Test
