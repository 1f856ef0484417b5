#pragma once

// The meters' tests: GUI files built by the real UI builder over recording
// parameter controllers whose names resolve through a table, and pixel
// probes of painted images.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
        if (!BuildGui(components))
            return nullptr;
        return dynamic_cast<W*>(recording->FindComponent("M"));
    }
    /** Builds a GUI file of the components after the other sections. */
    bool BuildGui(const std::string& components, const std::string& sections = {})
    {
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = names;
        return recording->BuildUI(Write("gui_xml/main.xml", DeclarativeUI::Test::Gui(components, sections)));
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

/** Records the emissions of one signal (without arguments, or a double)
    through a slot joined by the signal connector. */
class SignalCapture : public DeclarativeUI::Slots
{
public:
    SignalCapture(DeclarativeUI::Signals& source, const std::string& signal)
    {
        RegisterSlot<void()>("Count", [this] { ++count; });
        RegisterSlot<void(double)>("Value", [this](double v) {
            values.push_back(v);
            ++count;
        });
        DeclarativeUI::SignalSlotEntry entry;
        if (!source.GetSignal(signal, entry))
            throw std::runtime_error("no signal " + signal);
        const char* slot = entry.type == DeclarativeUI::e_void_double ? "Value" : "Count";
        if (!DeclarativeUI::SignalConnector(&source, this).Connect(signal, slot))
            throw std::runtime_error("cannot record " + signal);
    }
    int count = 0;
    std::vector<double> values;
};

/** Counts the repaints that reach a component; owned by the component. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& AttachTo(juce::Component& component)
    {
        auto* counter = new RepaintCounter;
        component.setCachedComponentImage(counter);
        return *counter;
    }
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, true; }
    void releaseResources() override {}
    int count = 0;
};

/** How many pixels of the image differ from the colour. */
inline int CountOther(const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt(x, y) != colour ? 1 : 0;
    return n;
}

} // namespace Corvane::JuceCorvaneLib::Test
