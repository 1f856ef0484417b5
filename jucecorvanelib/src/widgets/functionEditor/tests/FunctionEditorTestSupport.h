/*
 * Turns a short list of roles into a live editor and lets a test drive it from both sides.
 * DeclareRoles fills the generator with fake parameters, then BuildEditor writes the XML that
 * binds them and leaves the result in editor, so the two must run in that order. Input arrives
 * either as a parameter change (Load, SetValue) or as mouse events sent straight to the components
 * (Gesture, DragPoint). What the editor writes back collects in the generator's values and data
 * lists, which LastValue, DataWrites and LastData read. Those lists keep growing during a test, so
 * a test that counts writes clears them first or compares with an earlier count.
 */
#pragma once

// The function editor's tests: editors built by the real UI builder from a
// GUI snippet over recording parameter controllers (role r has id r + 1),
// synthesised mouse and key events, and a menu runner that records the
// menus and answers them later.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/IShaderUniforms.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionDataBlock.h"
#include "jucecorvanelib/src/widgets/functionEditor/ParamDataFunctionEditor.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;
using Role = FunctionEditor::Role;

inline int IdOf(int role)
{
    return role + 1;
}

/** Records the uniforms a frame sets. */
class RecordedUniforms : public IShaderUniforms
{
public:
    void SetInt(const char* name, int value) override { ints[name] = value; }
    void SetFloat(const char* name, float value) override { floats[name] = value; }
    void SetFloat4(const char* name, float x, float y, float z, float w) override { colours[name] = {x, y, z, w}; }
    // Each map keeps the last value set under a name, and nothing empties it between frames, so a
    // uniform that a later frame leaves out still shows its earlier value.
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::array<float, 4>> colours;
};

/** Keeps the menus the editor shows and answers them when told. */
class MenuRecorder
{
public:
    MenuRecorder()
    {
        // The runner captures this, which is why the class cannot be copied and why the destructor
        // has to replace the runner before the object goes away.
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback cb) {
            items.clear();
            // The true makes the iterator descend into submenus, so their entries land in the same
            // flat list as the top level ones.
            for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
            {
                const auto& item = it.getItem();
                items.emplace_back(item.itemID, item.text.toStdString());
            }
            callback = std::move(cb);
        });
    }
    ~MenuRecorder() { MenuRunner::SetRunner({}); }
    MenuRecorder(const MenuRecorder&) = delete;
    MenuRecorder& operator=(const MenuRecorder&) = delete;

    void Answer(int result)
    {
        // The callback is taken out before it runs, because an answer may open another menu whose
        // runner stores a new callback here; clearing afterwards would lose that one. A second
        // Answer without a new menu does nothing.
        auto cb = std::move(callback);
        callback = nullptr;
        if (cb)
            cb(result);
    }
    std::vector<std::pair<int, std::string>> items;
    MenuRunner::Callback callback;
};

// Lays out a function block: a 32-bit count, then the floats, three to a point, then zeros up to
// size. The count is independent of the records, so a test can declare more points than it
// supplies.
inline std::vector<std::uint8_t> FunctionBlock(std::uint32_t count, const std::vector<float>& records,
                                               std::size_t size = FunctionDataBlock::kBlockSize)
{
    std::vector<std::uint8_t> b(size, 0);
    std::memcpy(b.data(), &count, std::min<std::size_t>(4, size));
    // Float i ends at byte 8 + 4 * i, so the test lets in whole floats only; with a size of 16,
    // floats 0 to 2 fit and the rest are dropped.
    for (std::size_t i = 0; i < records.size() && 8 + 4 * i <= size; ++i)
        std::memcpy(b.data() + 4 + 4 * i, &records[i], 4);
    return b;
}

/** Builds one "paramdata-functioneditor" element through the real builder. */
class FunctionEditorTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void TearDown() override
    {
        // The builder was given pointers to the base fixture's preset manager, MIDI object and
        // root, so it has to go before the base tears down.
        recording.reset();
        BuilderTest::TearDown();
    }

    /** Declares the roles (all but the stereo ones by default) with neutral values. */
    void DeclareRoles(std::vector<int> roles = {}, std::uint32_t limit = 32)
    {
        if (roles.empty())
            for (int r = 0; r < FunctionEditor::kRoleCount; ++r)
                if (r != Role::kFeedbackPhaseAdditional && r != Role::kFeedbackNextSegmentIndexAdditional)
                    roles.push_back(r);
        // BuildEditor binds just these roles, in this order, so a role left out here is missing
        // from the XML as well.
        declared = roles;
        const auto& titles = DeclarativeUI::WidgetFamilyTables::GetFunctionDataEditorTitles();
        for (int r : roles)
        {
            FakeParam& p = generator.params[IdOf(r)];
            p.name = "P" + titles[static_cast<std::size_t>(r)];
            generator.mappings[IdOf(r)] = WrapperLib::ParamValueMapping();
            switch (r)
            {
            case Role::kHorizontalGrid:
                // The names are uneven, so position and grid size differ: with 15 entries, a
                // normalised 0.5 picks entry 7, which is "8", and 1.0 picks entry 14, which is
                // "32".
                p.items = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "24", "32"};
                break;
            case Role::kVerticalGrid:
                for (int i = 1; i <= 24; ++i)
                    p.items.push_back(std::to_string(i));
                break;
            case Role::kSustainPoint:
            case Role::kLoopStartPoint:
                // With the default limit this gives 32 entries, 0 to 31, so index n is written as
                // n / 31.
                for (std::uint32_t i = 0; i < limit; ++i)
                    p.items.push_back(std::to_string(i));
                break;
            case Role::kFeedbackNextSegmentIndex:
            case Role::kFeedbackNextSegmentIndexAdditional:
                // The bound is inclusive, one entry more than the sustain and loop lists: 33 for a
                // limit of 32.
                for (std::uint32_t i = 0; i <= limit; ++i)
                    p.items.push_back(std::to_string(i));
                break;
            case Role::kDrawMode:
                p.items = {"edit", "steps", "rise", "fall"};
                break;
            case Role::kCurrentPresetPath:
                p.data = true;
                p.dataSize = 256;
                p.bytes.assign(256, 0);
                break;
            case Role::kFunctionData:
                p.data = true;
                p.dataSize = static_cast<int>(FunctionDataBlock::kBlockSize);
                // A zeroed block declares no points, which makes the editor fall back to its
                // default function.
                p.bytes.assign(FunctionDataBlock::kBlockSize, 0);
                break;
            default:
                break;
            }
        }
    }

    /** Builds the editor (400 x 200, margin 20) with the attributes; false with the builder's error. */
    bool BuildEditor(const std::string& attributes = {}, const std::string& children = {})
    {
        // A second build in the same test replaces the first, so pointers and references into the
        // old editor must not be used after this call.
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        // The XML refers to parameters by name; this table lets the builder turn each "P" plus
        // title back into its id, and it must be filled before BuildUI.
        for (const auto& [id, param] : generator.params)
            recording->names[param.name] = id;
        const auto& titles = DeclarativeUI::WidgetFamilyTables::GetFunctionDataEditorTitles();
        std::string params;
        for (int r : declared)
            params += "<multiple_params title=\"" + titles[static_cast<std::size_t>(r)] + "\" param=\"P" +
                      titles[static_cast<std::size_t>(r)] + "\"/>";
        root.setSize(600, 400);
        const bool built = recording->BuildUI(Write(
            "gui_xml/main.xml",
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"600\" h=\"400\">"
            "<paramdata-functioneditor title=\"F\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" " +
                attributes + ">" + params + children + "</paramdata-functioneditor></components></gui>"));
        // Borrowed from the component tree. The cast gives null when "F" is absent or is another
        // kind of component, and that also counts as a failed build.
        editor = dynamic_cast<ParamDataFunctionEditor*>(recording->FindComponent("F"));
        return built && editor != nullptr;
    }
    std::string Error() const { return recording != nullptr ? recording->GetLastError() : std::string(); }

    /** Replaces the function through its parameter, as a preset load does. */
    void Load(const std::vector<float>& records)
    {
        // Three floats make a point, so six floats declare two. The bytes are set directly and not
        // through the generator's write path, so a load does not itself count as a data write.
        generator.params[IdOf(Role::kFunctionData)].bytes =
            FunctionBlock(static_cast<std::uint32_t>(records.size() / 3), records);
        editor->UpdateViewFromModel(IdOf(Role::kFunctionData));
    }
    void SetValue(int role, float value)
    {
        generator.params[IdOf(role)].value = value;
        editor->UpdateViewFromModel(IdOf(role));
    }
    /** The last value written to the role, or -1. */
    float LastValue(int role) const
    {
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == IdOf(role))
                return it->value;
        // Normalised values lie between 0 and 1, so -1 cannot be mistaken for a written one.
        return -1.0f;
    }
    int DataWrites(int role) const
    {
        int n = 0;
        for (const auto& w : generator.data)
            n += w.paramId == IdOf(role) ? 1 : 0;
        return n;
    }
    std::vector<std::uint8_t> LastData(int role) const
    {
        for (auto it = generator.data.rbegin(); it != generator.data.rend(); ++it)
            if (it->paramId == IdOf(role))
                return it->bytes;
        // An empty vector means that the role was never written.
        return {};
    }
    std::size_t Count() const { return editor->GetPoints().size(); }

    // Here dx and dy are the position of the press in the component's own coordinates, not a
    // distance; x and y are the current position.
    juce::MouseEvent Event(juce::Component& c, float x, float y, float dx, float dy,
                           int mods = juce::ModifierKeys::leftButtonModifier) const
    {
        return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &c, dx, dy, mods});
    }
    /** Press, drag through the points, release on the editor's background. */
    void Gesture(const std::vector<juce::Point<float>>& points, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        // The list needs at least one point. A single point gives a press and a release with no
        // drag between them, which is how Click works.
        const auto down = points.front();
        editor->mouseDown(Event(*editor, down.x, down.y, down.x, down.y, mods));
        for (std::size_t i = 1; i < points.size(); ++i)
            editor->mouseDrag(Event(*editor, points[i].x, points[i].y, down.x, down.y, mods));
        const auto up = points.back();
        editor->mouseUp(Event(*editor, up.x, up.y, down.x, down.y, mods));
    }
    void Click(float x, float y, int mods = juce::ModifierKeys::leftButtonModifier) { Gesture({{x, y}}, mods); }
    /** Drags a point component by (dx, dy) from its centre. */
    void DragPoint(std::size_t index, float dx, float dy, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        DraggablePoint& p = *editor->GetPoints()[index].point;
        // Half the width serves for both axes, which takes the point component to be square. The
        // events are relative to the component, so the press falls on its centre.
        const float cx = static_cast<float>(p.getWidth()) / 2.0f;
        p.mouseDown(Event(p, cx, cx, cx, cx, mods));
        p.mouseDrag(Event(p, cx + dx, cx + dy, cx, cx, mods));
        p.mouseUp(Event(p, cx + dx, cx + dy, cx, cx, mods));
    }

    // Declared before recording, which is given a reference to it, so that it outlives the
    // builder.
    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
    ParamDataFunctionEditor* editor = nullptr;
    std::vector<int> declared;
};

} // namespace Corvane::JuceCorvaneLib::Test
