/*
 * Turns a fragment of GUI XML into live components and lets a test drive them by hand. Components
 * are written to a main.xml, built under a 1000 × 400 root and looked up by name, while their
 * parameters come from the shared generator. A test fills the generator before building, calls
 * mouse handlers directly with made-up events, then reads the recorded writes.
 */
#pragma once

// The curve editors' fixture: GUI XML built by a UI builder whose parameter
// controllers record their writes, and synthetic mouse events.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class CurveBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(1000, 400);
    }
    bool BuildComponents(const std::string& components)
    {
        // The previous components go before the builder that made them is replaced.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1000" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path);
    }
    template <typename T>
    T* BuildOne(const std::string& components, const std::string& name)
    {
        // A failed build is reported but does not stop the test; a missing name or another type
        // also gives null, so callers must check.
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    /** The builder's error without its file prefix. */
    std::string BuildError() const
    {
        // Valid only after BuildComponents(), which creates the builder.
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }

    static juce::MouseEvent Mouse(juce::Component& component, float x, float y, int mods = 0,
                                  juce::Point<float> down = {-1.0f, -1.0f})
    {
        DeclarativeUI::MouseState state;
        state.component = &component;
        state.x = x;
        state.y = y;
        // A negative coordinate stands for "pressed where the pointer is now"; each axis is
        // decided separately.
        state.downX = down.x < 0.0f ? x : down.x;
        state.downY = down.y < 0.0f ? y : down.y;
        state.mods = mods;
        return DeclarativeUI::MakeMouseEvent(state);
    }
    static constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
    static constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

    // Declared before the builder, so it is destroyed after it.
    DeclarativeUI::Test::RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
