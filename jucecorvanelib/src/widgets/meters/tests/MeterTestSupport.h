#pragma once

// The meters' tests: GUI files built by the real UI builder over recording
// parameter controllers whose names resolve through a table, and pixel
// probes of painted images.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

class MeterBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setVisible(true);
    }
    void TearDown() override
    {
        recording.reset();
        BuilderTest::TearDown();
    }

    /** Builds the components into a fresh root; the widget named "M" of
        class W, null on failure (the error is in Message()). */
    template <typename W>
    W* BuildOne(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = names;
        const std::string path = Write("gui_xml/main.xml", DeclarativeUI::Test::Gui(components));
        if (!recording->BuildUI(path))
            return nullptr;
        return dynamic_cast<W*>(recording->FindComponent("M"));
    }
    std::string Message() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }

    DeclarativeUI::Test::RecordingGenerator generator;
    std::map<std::string, int> names;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

inline juce::Colour PixelAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

} // namespace Corvane::JuceCorvaneLib::Test
