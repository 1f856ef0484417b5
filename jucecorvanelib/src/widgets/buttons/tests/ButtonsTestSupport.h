#pragma once

// The bound buttons' fixture: GUI files built by a UI builder whose
// parameter controllers record their writes and gestures, mouse events on a
// component, and the answer of MIDI learn to a press.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

inline juce::MouseEvent MouseAt(juce::Component& component, float x = 2.0f, float y = 2.0f,
                                int mods = juce::ModifierKeys::leftButtonModifier)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, x, y, mods});
}

/** Press and release at (2, 2). */
inline void Click(juce::Component& component)
{
    component.mouseDown(MouseAt(component));
    component.mouseUp(MouseAt(component));
}

class ButtonBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    /** Builds the components into a new GUI file; false and the builder's
        error when the build failed. */
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(600, 400);
    }
    bool BuildComponents(const std::string& components, std::uint32_t flags = 0)
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->SetBuildFlags(flags);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="600" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path);
    }
    template <typename T>
    T* BuildOne(const std::string& components, const std::string& name = "B")
    {
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    /** The message of the last build error, after "<file> : ". */
    std::string BuildError() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    /** A discrete parameter of n values at value v. */
    void Discrete(int id, int n, float v = 0.0f)
    {
        generator.params[id].items.assign(static_cast<std::size_t>(n), "item");
        generator.params[id].value = v;
    }
    /** From now on every press of the view's first controller is MIDI learn's. */
    static void LearnTakesPresses(DeclarativeUI::IViewControlled& view)
    {
        auto& controller = dynamic_cast<DeclarativeUI::Test::FakeController&>(view.GetParameterControllerAt(0));
        controller.pressExclusive = true;
    }
    std::vector<std::string> TakeEdits() { return std::exchange(generator.edits, {}); }

    DeclarativeUI::Test::RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
