/*
 * Provides two ways to test the envelope editors. ArrayEditor replaces parameter access with plain
 * arrays and logs the writes, for tests of the model alone. MsegFixture declares a parameter
 * block, turns it into GUI text, has the builder make the editor and collects what its controllers
 * write. Its calls go in order: Declare fixes names and ids, SetPoints fills in values, Make
 * builds, and Change then plays a parameter change to the editor. Both editors measure 800 by 400,
 * so pixel positions in tests convert easily to values.
 */
#pragma once

// The multi-segment envelope editors' tests: a model editor over in-memory
// arrays, and "multisegment" editors built by the UI builder from GUI files
// over a parameter block of recording controllers, with an undo history
// that records its transactions.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingUndo.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::FakeMidiConfig;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::RecordingUndo;
using DeclarativeUI::Test::UndoPresetManager;
using DeclarativeUI::Test::ValueWrite;

/** A mouse event on component at (x, y) for a press at (downX, downY). */
inline juce::MouseEvent Mouse(juce::Component& component, float x, float y, int mods, float downX, float downY)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, downX, downY, mods});
}

// The press is placed at the event's own position, which makes it a click without travel. Drags
// and the releases that end them need the longer form, which keeps the original press point.
inline juce::MouseEvent Mouse(juce::Component& component, float x, float y, int mods = 0)
{
    return Mouse(component, x, y, mods, x, y);
}

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

/** The model over arrays: X and Y map linearly to the whole size; every
    write is recorded as "point i", "last", "tension i". */
class ArrayEditor : public IMultiPointEnvelopeEditor
{
public:
    // The limit is stored before the data is sized to it. Only the base part exists at this point;
    // the arrays are filled later by MakeArrayEditor.
    explicit ArrayEditor(int maxPoints) : IMultiPointEnvelopeEditor("Env")
    {
        mMaxPoints = maxPoints;
        ResizeData(maxPoints);
        mSegmentColour = juce::Colour(0xFFFF0000u);
    }

    using IMultiPointEnvelopeEditor::mConstrainedLastPoint;
    using IMultiPointEnvelopeEditor::mDrawGlow;
    using IMultiPointEnvelopeEditor::mUsingRates;
    using IMultiPointEnvelopeEditor::mXRelative;

    int GetNbActivePointsFromParam() override { return count; }
    // X and Y read as 0 beyond the end of their arrays, while a missing tension reads as 0.5, so a
    // test may leave out ts altogether.
    float GetPointXParamValue(int i) override { return At(xs, i); }
    float GetPointYParamValue(int i) override { return At(ys, i); }
    float GetSegmentTensionParamValue(int i) override { return At(ts, i, 0.5f); }
    float XPixelToValue(int x, int) override
    {
        // Zero or more counts as set, so 0 can be forced too; a negative value turns the override
        // off. Otherwise x 200 of 800 gives 0.25, which needs a width above zero.
        return fixedXValue >= 0.0f ? fixedXValue : static_cast<float>(x) / static_cast<float>(getWidth());
    }
    // Pixels count downwards and levels upwards: y 0 is level 1, and y 100 of 400 is level 0.75.
    float YPixelToValue(int y) override { return 1.0f - static_cast<float>(y) / static_cast<float>(getHeight()); }
    // The cast cuts off the fraction, so X 0.001 of 800 pixels, or 0.8, lands on pixel 0. A value
    // turned into a pixel and back may therefore shift slightly.
    int XValueToPixel(int i) override { return static_cast<int>(GetX(i) * static_cast<float>(getWidth())); }
    int YValueToPixel(int i) override { return static_cast<int>((1.0f - GetY(i)) * static_cast<float>(getHeight())); }
    // The write functions only add to the log. The arrays keep their initial values, so later
    // parameter reads do not see an edit.
    void WritePointParams(int i) override { writes.push_back("point " + std::to_string(i)); }
    void WriteLastActivePointParam() override { writes.push_back("last"); }
    void WriteSegmentTensionParam(int i) override { writes.push_back("tension " + std::to_string(i)); }
    bool CanRemoveLastPoint() override { return allowLastRemoval; }

    std::vector<float> xs, ys, ts;
    int count = 2;
    bool allowLastRemoval = false;
    /** When set, the X value of every pixel. */
    float fixedXValue = -1.0f;
    std::vector<std::string> writes;

private:
    // Negative and too large indices both give the fallback; the sign is tested first because the
    // cast to an unsigned type would hide it.
    static float At(const std::vector<float>& v, int i, float fallback = 0.0f)
    {
        return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
    }
};

/** An 800 × 400 model editor of the points, configured before its children load. */
inline std::unique_ptr<ArrayEditor> MakeArrayEditor(const std::vector<float>& xs, const std::vector<float>& ys,
                                                    const std::vector<float>& ts = {},
                                                    const std::function<void(ArrayEditor&)>& configure = {},
                                                    int maxPoints = 8)
{
    auto editor = std::make_unique<ArrayEditor>(maxPoints);
    editor->xs = xs;
    editor->ys = ys;
    editor->ts = ts;
    // The count follows xs, and configure runs afterwards, so a test can still override it or any
    // array.
    editor->count = static_cast<int>(xs.size());
    if (configure)
        configure(*editor);
    // The size comes first because the pixel conversions divide by it. The arrays must be filled
    // by now as well, since loading may read them.
    editor->setSize(800, 400);
    editor->UpdateAfterChildrenLoading();
    // Start-up writes are dropped, so the log holds only what the test itself causes.
    editor->writes.clear();
    return editor;
}

/** Records every listener call; vetoes removals while veto is set. */
class RecordingEnvelopeListener : public IMultiPointEnvelopeEditor::EnvelopeListener
{
public:
    void OnEnvelopePointAdded(int index) override { added.push_back(index); }
    bool CanRemoveEnvelopePoint(int index) override
    {
        // Logged before the answer, so refused removals appear in the list too.
        asked.push_back(index);
        return !veto;
    }
    std::vector<int> added;
    std::vector<int> asked;
    bool veto = false;
};

/** Parameter controllers from the generator's table. */
class MsegBuilder : public DeclarativeUI::UIBuilder
{
public:
    // The generator is held by reference and not owned; it has to outlive the builder.
    MsegBuilder(IPresetManager* presets, IMidiConfigManager* midi, DeclarativeUI::SmartComponent* root,
                RecordingGenerator& generator)
        : UIBuilder(presets, midi, root, 0), mGenerator(generator)
    {
    }
    std::unique_ptr<IParameterController> CreateParameterController(
        int id, DeclarativeUI::SmartComponent* component, DeclarativeUI::IViewControlled* view) override
    {
        // Controllers come from the shared generator, so the values they write end up in the list
        // that TakeWrites and LastWrite read.
        return mGenerator.CreateParameterController(id, component, view);
    }
    void ChangeControllerParamId(IParameterController& controller, int id,
                                 DeclarativeUI::IViewControlled* view) override
    {
        mGenerator.ChangeControllerParamId(controller, id, view);
    }

private:
    RecordingGenerator& mGenerator;
};

/** A block of N points: "Env X<i>", "Env Y<i>" for every point, "Env T<j>"
    for every segment, then the role names; parameter id = position + 1. */
class MsegFixture
{
public:
    using Editor = BasicMultiPointEnvelopEditor;

    MsegFixture()
    {
        // An unset variable and an empty one are both stored as an empty string, and the
        // destructor unsets the variable in either case.
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        // Home, resources and shared data all point into the temporary folder before the builder
        // exists, which keeps the user's own files out of the tests.
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        Resources::GetInstance().SetSharedDataRoot(mFolder / "shared");
        root.setSize(800, 400);
        builder = std::make_unique<MsegBuilder>(&presets, &midi, &root, generator);
    }
    ~MsegFixture()
    {
        // The builder goes first, while the folder settings it was made under still apply; only
        // then are they undone.
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }

    /** Declares the block's parameters; discrete roles get N items. */
    void Declare(int N, const std::vector<std::string>& roles, bool level = true)
    {
        // Ids follow from the order of the names. With N = 8 the X and Y names alternate over 1 to
        // 16, the tensions take 17 to 23 and the roles start at 24.
        names.clear();
        generator.params.clear();
        for (int i = 1; i <= N; ++i)
        {
            names.push_back("Env X" + std::to_string(i));
            if (level)
                names.push_back("Env Y" + std::to_string(i));
        }
        // Without levels, N filler names take their place, so tension and role ids stay the same
        // as in a block with levels.
        if (!level)
            for (int i = 1; i <= N; ++i)
                names.push_back("Env pad" + std::to_string(i));
        for (int j = 1; j < N; ++j)
            names.push_back("Env T" + std::to_string(j));
        for (const std::string& role : roles)
            names.push_back(role);
        for (std::size_t p = 0; p < names.size(); ++p)
        {
            FakeParam& param = generator.params[static_cast<int>(p) + 1];
            param.name = names[p];
            const std::string& name = names[p];
            // These roles hold a point index or a phase and get N items. The others are continuous
            // and start at 0.5, which for a tension means a straight segment.
            if (name == "EnvelopLastActivePointIndex" || name.find("Edited Point") != std::string::npos ||
                name.find("Feedback Current Phase") != std::string::npos)
                param.items.assign(static_cast<std::size_t>(N), "i");
            else
                param.value = 0.5f;
        }
        // SetCount, SetPoints and Element rely on this number, so Declare has to come before them.
        maxPoints = N;
    }

    // Returns the first match, counting from 1, or -1 for a name that was not declared.
    int Id(const std::string& name) const
    {
        for (std::size_t p = 0; p < names.size(); ++p)
            if (names[p] == name)
                return static_cast<int>(p) + 1;
        return -1;
    }
    int XId(int i) const { return Id("Env X" + std::to_string(i + 1)); }
    // Takes an index from 0 while the names count from 1: YId(2) looks up "Env Y3", which has id 6
    // in a block with levels.
    int YId(int i) const { return Id("Env Y" + std::to_string(i + 1)); }
    int TId(int j) const { return Id("Env T" + std::to_string(j + 1)); }
    // Changes the stored value only. An editor already built is not told; Change does both.
    void Set(const std::string& name, float value) { generator.params[Id(name)].value = value; }
    /** The announced number of points. */
    void SetCount(int points)
    {
        // Stores the index of the last active point as a fraction: 4 points of 8 give 3 / 7, about
        // 0.43. The lower limit of 1 avoids dividing by zero in a block of one point.
        Set("EnvelopLastActivePointIndex",
            static_cast<float>(points - 1) / static_cast<float>(std::max(maxPoints - 1, 1)));
    }
    /** Point values and straight segments (or the given tensions). */
    void SetPoints(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& ts = {})
    {
        for (std::size_t i = 0; i < xs.size(); ++i)
        {
            generator.params[XId(static_cast<int>(i))].value = xs[i];
            // A shorter ys leaves the remaining levels as they were.
            if (i < ys.size())
                generator.params[YId(static_cast<int>(i))].value = ys[i];
        }
        // Covers every segment of the block and not just the active ones, so no tension from an
        // earlier call survives.
        for (int j = 0; j + 1 < maxPoints; ++j)
            generator.params[TId(j)].value =
                static_cast<std::size_t>(j) < ts.size() ? ts[static_cast<std::size_t>(j)] : 0.5f;
        SetCount(static_cast<int>(xs.size()));
    }

    std::string Element(const std::string& attributes, const std::string& name = "Env") const
    {
        std::string text = "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"800\" h=\"400\" max-points=\"" +
                           std::to_string(maxPoints) + "\" " + attributes + ">";
        // Every declared name becomes a child element bound to its position plus one, the same id
        // that Declare used as the key.
        for (std::size_t p = 0; p < names.size(); ++p)
            text += "<multiple_params title=\"" + names[p] + "\" param=\"" + std::to_string(p + 1) + "\"/>";
        return text + "</" + tag + ">";
    }

    /** A new builder over an empty root: each build starts afresh. */
    void Reset()
    {
        // The old builder is destroyed before the components under the root are deleted, and the
        // new one starts on an empty root.
        builder.reset();
        root.DeleteAllNamedChildren();
        builder = std::make_unique<MsegBuilder>(&presets, &midi, &root, generator);
    }
    bool Build(const std::string& components)
    {
        // The text goes through a real file, so the tests use the same BuildUI call that reads GUI
        // files.
        const std::string path = mFolder.WriteFile(
            "gui_xml/main.xml",
            "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"800\" h=\"400\">" + components +
                "</components></gui>");
        return builder->BuildUI(path);
    }
    /** The last build error after "<file> : ". */
    std::string Message() const
    {
        const std::string& text = builder->GetLastError();
        const auto colon = text.find(" : ");
        // Skips the three characters of the first separator: "main.xml : bad value" becomes "bad
        // value". A text without one is returned whole.
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    template <typename T = Editor>
    T* Find(const std::string& name = "Env") const
    {
        // Gives nullptr when the component is not a T, so callers have to check before they use
        // it.
        return dynamic_cast<T*>(builder->FindComponent(name));
    }
    /** Builds one editor of the block; fails the test when it is not built. */
    Editor& Make(const std::string& attributes = "segment-color=\"ffff0000\"")
    {
        Reset();
        EXPECT_TRUE(Build(Element(attributes))) << builder->GetLastError();
        Editor* editor = Find();
        // The expectation above only records a failure. The throw ends the test, as there is no
        // editor to return a reference to.
        if (editor == nullptr)
            throw std::runtime_error("not built: " + builder->GetLastError());
        // Writes made during the build are dropped, so tests count from a finished editor.
        generator.values.clear();
        return *editor;
    }
    /** The writes since the last call. */
    std::vector<ValueWrite> TakeWrites()
    {
        std::vector<ValueWrite> writes = generator.values;
        generator.values.clear();
        return writes;
    }
    /** The last value written to the id; NaN-free −1 when none. */
    float LastWrite(int id) const
    {
        float value = -1.0f;
        // Runs through the whole list, so the latest match wins. Call TakeWrites first to rule out
        // older writes.
        for (const ValueWrite& write : generator.values)
            if (write.paramId == id)
                value = write.value;
        return value;
    }
    // Uses -1 as the mark for no write, which works as long as no parameter is given that value.
    bool Wrote(int id) const { return LastWrite(id) != -1.0f; }
    void Change(Editor& editor, const std::string& name, float value)
    {
        // The value has to be stored first, because the editor is then told only the id and not
        // the new value.
        Set(name, value);
        editor.UpdateViewFromModel(Id(name));
    }

    Corvane::Test::TempFolder mFolder;
    std::string mSavedHome;
    FakeMidiConfig midi;
    RecordingUndo undo;
    // Takes the address of the undo history, which must therefore be declared above it.
    UndoPresetManager presets{&undo};
    DeclarativeUI::SmartComponent root{"root"};
    RecordingGenerator generator;
    // Declared after the presets, MIDI, root and generator that it is given, so it is also
    // destroyed before them.
    std::unique_ptr<MsegBuilder> builder;
    std::vector<std::string> names;
    int maxPoints = 8;
    std::string tag = "multisegment";
};

/** Installed while it lives: records pointer requests instead of moving the pointer. */
class QuietPointer : public PointerControl
{
public:
    // The destructor installs nullptr and not the previous control, so only one of these should
    // live at a time.
    QuietPointer() { PointerControl::Install(this); }
    ~QuietPointer() override { PointerControl::Install(nullptr); }
    // Both overrides do nothing, so simulated drags leave the real pointer where it is.
    void SetUnboundedMovement(const juce::MouseEvent&, bool) override {}
    void RestorePosition(DeclarativeUI::SmartComponent&, const juce::MouseEvent&, juce::Point<int>) override {}
};

// The template arguments must spell out the slot's parameter types, as in CallSlot<double,
// double>, because the entry is converted to exactly that signature.
template <typename... Args>
void CallSlot(DeclarativeUI::SmartComponent& component, const std::string& name, Args... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    // A missing slot ends only this function, and the caller carries on after the recorded
    // failure.
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    DeclarativeUI::SignalConnector::SlotFunction<void(Args...)>(entry)(args...);
}

} // namespace Corvane::JuceCorvaneLib::Test
