/*
 * Builds widgets from small GUI files and records what they do to the undo history, so a test can
 * compare events without a working history behind them. BuildComponents is the common path: it
 * empties the root, makes a new builder over the fixture's generator and preset manager, writes
 * the file and builds it. BuildOne and BuildFailure go through it and differ in the outcome they
 * expect. SetUp links the preset manager to the recording history, so a derived fixture has to
 * call it before building.
 */
#pragma once

// The utility widgets' fixture: GUI files built by a UI builder whose
// parameter controllers record their writes, a preset manager with a
// recording undo history, and the toolkit's menus answered by the test.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** An undo history that only records transactions and what is done inside
    them: "begin <name>", "end", and the test's own marks. */
class RecordingUndoSystem : public IUndoSystem
{
public:
    // Both functions are dropped and never run, so a change leaves only its name in the events.
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string& name) override
    {
        events.push_back("change " + name);
    }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    std::size_t GetPosition() const override { return 0; }
    std::size_t GetTransactionCount() const override { return 0; }
    std::string GetTransactionName(std::size_t) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsBusy() const override { return false; }
    void Clear() override {}
    void JumpTo(std::size_t) override {}
    void BeginTransaction(const std::string& name, bool) override
    {
        // A flag and not a count: after two begins, the first end already closes the group that
        // IsGroupOpen reports.
        open = true;
        events.push_back("begin " + name);
    }
    void EndTransaction(bool) override
    {
        open = false;
        events.push_back("end");
    }
    void SetNameHint(const std::string&) override {}
    void OpenGroup() override {}
    void TouchMergeWindow() override {}
    bool IsGroupOpen() const override { return open; }
    bool HasRecentNameHint() const override { return false; }
    bool WouldStartNewTransaction() const override { return true; }
    void SetUndoOrder(bool) override {}
    void SetLastChangeFlag(bool) override {}

    bool open = false;
    std::vector<std::string> events;
};

class UndoPresetManager : public DeclarativeUI::Test::TestPresetManager
{
public:
    IUndoSystem* GetUndoSystem() const override { return undo; }
    // Not owned, and null until a fixture sets it, in which case widgets are given no undo
    // history.
    IUndoSystem* undo = nullptr;
};

inline juce::MouseEvent MouseAt(juce::Component& component, float x = 2.0f, float y = 2.0f,
                                int mods = juce::ModifierKeys::leftButtonModifier)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, x, y, mods});
}

class UtilityBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(600, 400);
        // The preset manager only borrows the history. Both are members of this fixture, with the
        // history declared first and so destroyed last.
        undoPresets.undo = &undo;
    }
    bool BuildComponents(const std::string& components)
    {
        // Widgets from the last build go before the builder that made them is replaced.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&undoPresets, &midi, &root, 0, generator);
        // The names and the samples manager are handed over before BuildUI runs, so a test sets
        // both members before it calls a build method.
        recording->names = names;
        recording->GetContext().samplesManager = samplesManager;
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="600" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path);
    }
    template <typename T>
    T* BuildOne(const std::string& components, const std::string& name = "W")
    {
        // A failed build is reported with the builder's message, but the test goes on. The result
        // is null if the component has another type, so the caller checks it.
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    /** The message of the failed build, after "<file> : ". */
    std::string BuildFailure(const std::string& components)
    {
        EXPECT_FALSE(BuildComponents(components));
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        // The separator is three characters long, hence the + 3: "main.xml : no title" gives "no
        // title". A message without it is returned whole.
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    /** A data parameter of that size holding the bytes. */
    void Data(int id, int size, std::vector<std::uint8_t> bytes = {})
    {
        // The declared size is set apart from the bytes, so a test can give a parameter fewer
        // bytes than its size, or none.
        generator.params[id].data = true;
        generator.params[id].dataSize = size;
        generator.params[id].bytes = std::move(bytes);
    }

    DeclarativeUI::Test::RecordingGenerator generator;
    std::map<std::string, int> names;
    /** The builder context's samples manager (none by default). */
    ISamplesManager* samplesManager = nullptr;
    RecordingUndoSystem undo;
    UndoPresetManager undoPresets;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
    MenuCapture menus;
};

} // namespace Corvane::JuceCorvaneLib::Test
