#pragma once

// The shape editors' tests: GUI files built by the real UI builder over
// recording parameter controllers, a preset manager whose loading flag the
// test sets, mouse events at chosen places with chosen modifiers, paints
// into images with no display.

#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

class LoadingPresetManager : public DeclarativeUI::Test::TestPresetManager
{
public:
    bool IsBusyLoading() const override { return loading; }
    bool loading = false;
};

/** Builds GUI files of one widget "K" (or any names) bound to the table
    into a 500 × 300 root. */
class ParamEditorTest : public GeneralSliderTest
{
protected:
    template <typename W>
    W* BuildNamed(const std::string& components, const std::string& name = "K")
    {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<SliderBuilder>(generator, &loadingPresets, &midi, &root);
        root.setSize(500, 300);
        if (!Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"500\" h=\"300\">" + components +
                   "</components></gui>"))
            return nullptr;
        return dynamic_cast<W*>(Find(name));
    }
    /** The error text of a build expected to fail. */
    std::string FailureOf(const std::string& components)
    {
        EXPECT_EQ(BuildNamed<SmartComponent>(components), nullptr);
        return Message();
    }

    LoadingPresetManager loadingPresets;
};

} // namespace Corvane::JuceCorvaneLib::Test
