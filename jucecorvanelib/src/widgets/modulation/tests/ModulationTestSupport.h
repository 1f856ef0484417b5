/*
 * Builds modulation widgets from small pieces of GUI XML and captures what they write and signal.
 * A test sets parameter values in the shared generator, wraps its XML into a complete GUI file,
 * has a new builder load it, and looks the components up by title. Writes collect in the generator
 * and signals in recorders, and taking either empties it, so a test can check one step at a time.
 * Fake owners and drag sources take the place of the pointer and of the toolkit's drags. Each
 * build deletes the components of the previous one, so pointers must be looked up again.
 */
#pragma once

// The modulation editors' fixture: GUI files built by a UI builder whose
// parameter controllers record their writes, fake owners, and the editors'
// signals recorded with their arguments.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/modulation/DestinationEditorBase.h"
#include "jucecorvanelib/src/widgets/modulation/IDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"

#include "basictools/stl/StlUtils.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** An owner whose hover state and bounds the test sets. */
class FakeOwner : public IModulationEditor::OwnerComp
{
public:
    FakeOwner(std::uint32_t index, juce::Rectangle<int> bounds) : mIndex(index), mBounds(bounds) {}
    bool IsHovered() const override { return hovered; }
    std::uint32_t GetIndex() const override { return mIndex; }
    juce::Rectangle<int> GetBoundsInEditorParent() const override { return mBounds; }
    DeclarativeUI::SmartComponent* GetOwnerComponent() override { return &component; }

    // Read by the editor when its timers fire, so a test sets it before calling the timer
    // callback.
    bool hovered = false;
    DeclarativeUI::SmartComponent component{"owner"};

private:
    std::uint32_t mIndex;
    juce::Rectangle<int> mBounds;
};

/** A dragged modulation source with a settable drag position answer. */
class FakeDragSource : public juce::Component, public IDragSource
{
public:
    explicit FakeDragSource(std::uint8_t index) : mIndex(index) {}
    void DragEnded() override { ++ended; }
    std::uint8_t GetSourceIndex() const override { return mIndex; }
    // Compares addresses. While "over" is null the answer is false for any component.
    bool IsDraggedOver(const juce::Component& component) const override { return over == &component; }

    const juce::Component* over = nullptr;
    int ended = 0;

private:
    std::uint8_t mIndex;
};

// The description is empty and the position (0, 0), so a target has just the source component to
// go by. JUCE keeps a weak reference to it, so the source has to outlive the details.
inline juce::DragAndDropTarget::SourceDetails DetailsOf(juce::Component& source)
{
    return juce::DragAndDropTarget::SourceDetails(juce::var(), &source, {0, 0});
}

/** Records a signal of the component as text, its arguments joined by ",". */
template <typename... Args>
class Recorder
{
public:
    // Args must match the signal's signature exactly. An unknown name throws, and so does any_cast
    // when the types differ, so a wrong recorder fails the test at once.
    Recorder(DeclarativeUI::SmartComponent& component, const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        auto* signal = boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.holder);
        // The slot captures this, so a recorder must stay where it was made and disconnect before
        // it goes.
        mConnection = signal->connect([this](Args... args) {
            // Arguments (3, 1) become "3,1" and a bool becomes "1" or "0". A signal without
            // arguments still adds an empty text, so the number of entries is the number of
            // signals.
            std::string text;
            ((text += (text.empty() ? "" : ",") + std::to_string(args)), ...);
            values.push_back(text);
        });
    }
    ~Recorder() { mConnection.disconnect(); }
    // Returns what was recorded since the last call and leaves the list empty.
    std::vector<std::string> Take() { return std::exchange(values, {}); }

    std::vector<std::string> values;

private:
    boost::signals2::connection mConnection;
};

class ModulationBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The same size as the components area written by BuildComponents.
        root.setSize(1000, 400);
        // The knobs load the product's icon font.
        std::filesystem::create_directories(mFolder / "fonts");
        // The list has the form "name=path|name=path". Each font is copied into the test's folder
        // under its name.
        for (const std::string& entry : stlutils::Split(TRELLION_PRODUCT_FONTS, "|"))
        {
            // Splits at the first "=", so a path may itself contain one.
            const std::size_t equals = entry.find('=');
            std::filesystem::copy_file(entry.substr(equals + 1), mFolder / ("fonts/" + entry.substr(0, equals)));
        }
        // The knobs and bars read their parameters' mappings.
        for (int base : {0, 100, 200, 1000, 2000, 3000, 4000, 5000, 6000})
            for (int id = base; id < base + 100; ++id)
                generator.mappings[id] = WrapperLib::ParamValueMapping();
    }
    bool BuildComponents(const std::string& components)
    {
        // Deletes the old components before the builder that made them is replaced.
        root.DeleteAllNamedChildren();
        // A new builder starts without the errors of the last build. The generator is kept, so
        // values set before the build are still there during it.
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
        // A failed build is reported but does not stop the test. The result is null when the
        // component is missing or of another type, and callers have to check.
        EXPECT_TRUE(BuildComponents(components)) << recording->GetLastError();
        return dynamic_cast<T*>(recording->FindComponent(name));
    }
    // Cuts the text up to and including the first " : ", three characters, and returns the rest.
    // An error without that separator is returned whole.
    std::string BuildError() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    DeclarativeUI::SmartComponent* Find(const std::string& name) const { return recording->FindComponent(name); }
    std::vector<DeclarativeUI::Test::ValueWrite> TakeWrites() { return std::exchange(generator.values, {}); }
    /** A discrete parameter of count items. */
    void Discrete(int id, int count, float value = 0.0f)
    {
        // The item names do not matter, just their number. The value is normalised, from 0 to 1
        // over all items.
        generator.params[id].items.assign(static_cast<std::size_t>(count), "i");
        generator.params[id].value = value;
    }
    float Value(int id) { return generator.params[id].value; }

    // The builder is given this object, which is declared first so that it is destroyed after the
    // builder.
    DeclarativeUI::Test::RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

/** A knob child of a source editor. */
inline std::string Knob(const std::string& name, int size = 60)
{
    // All knobs name parameter 0 and lie at the same spot; the editors find them by title.
    const std::string s = std::to_string(size);
    return R"(<softknob title=")" + name + R"(" x="0" y="0" w=")" + s + R"(" h=")" + s + R"(" param="0"/>)";
}

inline std::string Param(const std::string& title, int id)
{
    return R"(<multiple_params title=")" + title + R"(" param=")" + std::to_string(id) + R"("/>)";
}

/** A destination editor whose rows the test gives ("test-destination-
    editor"). */
class TestDestinationEditor : public DestinationEditorBase
{
public:
    using DestinationEditorBase::DestinationEditorBase;
    static std::unique_ptr<TestDestinationEditor> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
    {
        return std::make_unique<TestDestinationEditor>(node, name, builder);
    }
    std::vector<DestinationRow> BuildRows(std::uint32_t source) override
    {
        // Notes which source was asked for, then returns a copy of the rows whatever the source
        // is.
        requested.push_back(source);
        return rows;
    }
    // -1 stands for no on/off parameter, for any source.
    std::int32_t GetSourceOffOnId(std::uint32_t) override { return -1; }

    // To be filled by the test before the editor asks for its rows.
    std::vector<DestinationRow> rows;
    std::vector<std::uint32_t> requested;
};

class DestinationEditorBuildTest : public ModulationBuildTest
{
protected:
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        auto& factory = DeclarativeUI::UIBuilder::GetWidgetFactory();
        // The factory is shared by all tests in the process, so the element is registered once and
        // found there by later ones.
        if (!factory.Contains("test-destination-editor"))
            factory.Register("test-destination-editor", WidgetRow(&TestDestinationEditor::Create));
    }
    // Leaves out nb-dest and the names, which the caller passes as attributes, so that a test can
    // also write faulty ones.
    static std::string EditorXml(const std::string& attributes, const std::string& children)
    {
        return R"(<test-destination-editor title="DE" x="0" y="100" w="200" h="100" nb-src="4" )" + attributes +
               R"( source-editor-name="SE">)" + children + "</test-destination-editor>";
    }
    /** "DE" over four destinations named A to D, after the other components. */
    TestDestinationEditor* BuildEditor(const std::string& children, const std::string& others = {})
    {
        // Four names for four destinations. The other components come first in the file, so they
        // are declared before the editor.
        auto* editor = BuildOne<TestDestinationEditor>(
            others + EditorXml(R"(nb-dest="4" dest-names="A,B,C,D")", children), "DE");
        // Starts hidden like a pop-up; a test that needs it open shows it itself.
        if (editor != nullptr)
            editor->setVisible(false);
        return editor;
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
