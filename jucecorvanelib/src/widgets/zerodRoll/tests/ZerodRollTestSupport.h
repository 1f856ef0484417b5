#pragma once

// The zerod rolls' tests: parameter tables of recording controllers (data
// blocks for the pattern roll, plain values for the voice rolls), rolls made
// in memory or by the real UI builder from GUI files, synthesised mouse
// events and a recorder of every signal the rolls emit.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWithFloatParams.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;
using Cell = ZerodRoll::Cell;

/** The data roll's titles: id = title index + 1. Grids are data blocks of
    rows × steps floats, TrackLength a discrete value of steps items. */
inline void AddDataRollParams(RecordingGenerator& generator, std::uint32_t rows, std::uint32_t steps)
{
    const auto& titles = ZerodRoll::Titles();
    for (int title = 0; title < ZerodRoll::kTitleCount; ++title)
    {
        FakeParam& param = generator.params[title + 1];
        param.name = titles[static_cast<std::size_t>(title)];
        if (title >= ZerodRoll::kState && title <= ZerodRoll::kParam2State)
        {
            param.data = true;
            param.dataSize = static_cast<int>(rows * steps * 4);
            param.bytes.assign(rows * steps * 4, 0);
        }
        generator.mappings[title + 1] = WrapperLib::ParamValueMapping();
    }
    generator.params[ZerodRoll::kTrackLength + 1].items.assign(steps, "s");
}

inline std::vector<std::uint8_t> Bytes(const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

inline std::vector<float> Floats(const std::vector<std::uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

inline juce::MouseEvent MouseOn(juce::Component& component, float x, float y, float downX, float downY,
                                int mods = juce::ModifierKeys::leftButtonModifier)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, downX, downY, mods});
}

/** Every emission of the roll's signals, as "Name(args)", in order. */
class SignalLog
{
public:
    explicit SignalLog(DeclarativeUI::Signals& source) : mSource(source) {}

    template <typename Signature, typename Format>
    void Watch(const std::string& name, Format format)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!mSource.GetSignal(name, entry))
            throw std::runtime_error("no signal " + name);
        auto* signal = boost::any_cast<boost::signals2::signal<Signature>*>(entry.holder);
        mConnections.push_back(signal->connect(format(name, events)));
    }
    void WatchRoll()
    {
        const auto one = [](const std::string& name, std::vector<std::string>& log) {
            return [&log, name](auto value) {
                std::ostringstream text;
                text << name << "(" << value << ")";
                log.push_back(text.str());
            };
        };
        Watch<void(int)>("CurrentEditedNoteOn", one);
        Watch<void(double)>("CurrentEditedLength", one);
        Watch<void(double)>("CurrentEditedParam1", one);
        Watch<void(double)>("CurrentEditedParam2", one);
        Watch<void(const std::string&)>("CurrentEditedStepInfo", one);
        Watch<void(int)>("CurrentStepChanged", one);
    }
    void WatchVoices()
    {
        Watch<void(int, int)>("CurentNoteChanged", [](const std::string& name, std::vector<std::string>& log) {
            return [&log, name](int a, int b) {
                log.push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
            };
        });
    }
    /** The events whose text starts with the prefix, then forgets all. */
    std::vector<std::string> Take(const std::string& prefix = {})
    {
        std::vector<std::string> found;
        for (const std::string& event : events)
            if (event.rfind(prefix, 0) == 0)
                found.push_back(event);
        events.clear();
        return found;
    }

    std::vector<std::string> events;

private:
    DeclarativeUI::Signals& mSource;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

/** Data rolls made in memory over the recording controllers. */
class DataRollFixture
{
public:
    explicit DataRollFixture(std::uint32_t rows = 4, std::uint32_t steps = 32) : mRows(rows), mSteps(steps)
    {
        AddDataRollParams(generator, rows, steps);
    }

    /** A roll of the titles (all by default), configured before it is laid
        out at w × h. */
    ZerodRoll& Make(std::vector<int> titles = {}, const std::function<void(ZerodRoll&)>& configure = {}, int w = 640,
                    int h = 160, bool edit = false)
    {
        if (titles.empty())
            for (int t = 0; t < ZerodRoll::kTitleCount; ++t)
                if (t != ZerodRoll::kPolyrhythm)
                    titles.push_back(t);
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        for (const int title : titles)
        {
            names.push_back(ZerodRoll::Titles()[static_cast<std::size_t>(title)]);
            ids.push_back(title + 1);
        }
        roll = std::make_unique<ZerodRoll>("R", &generator, DeclarativeUI::ParamListInfo(names, ids), mRows, mSteps,
                                           edit);
        if (configure)
            configure(*roll);
        roll->setBounds(0, 0, w, h);
        return *roll;
    }

    /** The last block written to the title's parameter. */
    std::vector<float> LastData(int title) const
    {
        for (auto it = generator.data.rbegin(); it != generator.data.rend(); ++it)
            if (it->paramId == title + 1)
                return Floats(it->bytes);
        return {};
    }
    void SetBlock(int title, const std::vector<float>& values)
    {
        generator.params[title + 1].bytes = Bytes(values);
        roll->UpdateViewFromModel(title + 1);
    }
    void SetValue(int title, float value)
    {
        generator.params[title + 1].value = value;
        roll->UpdateViewFromModel(title + 1);
    }
    /** Places a note straight into the local model. */
    void Note(int row, int step, float length, float p1 = 0.0f, float p2 = 0.0f)
    {
        const auto r = static_cast<std::uint32_t>(row);
        const auto s = static_cast<std::uint32_t>(step);
        roll->Notes().At(r, s) = length;
        if (!roll->Param1().Empty())
            roll->Param1().At(r, s) = p1;
        if (!roll->Param2().Empty())
            roll->Param2().At(r, s) = p2;
    }
    float At(int row, int step) const
    {
        return roll->GetNotes().At(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(step));
    }
    /** The notes of the grid as "row:step=length", row by row. */
    std::vector<std::string> NoteList() const
    {
        std::vector<std::string> list;
        for (std::uint32_t r = 0; r < roll->GetRows(); ++r)
            for (std::uint32_t s = 0; s < roll->GetSteps(); ++s)
                if (roll->GetNotes().At(r, s) > 0.0f)
                {
                    std::ostringstream text;
                    text << r << ":" << s << "=" << roll->GetNotes().At(r, s);
                    list.push_back(text.str());
                }
        return list;
    }

    /** Pointer at the centre of a cell of a 640 × 160 roll of 4 × 32. */
    juce::Point<float> CellCentre(int row, int step, float dx = 0.0f) const
    {
        const float w = static_cast<float>(roll->getWidth()) / static_cast<float>(mSteps);
        const float h = static_cast<float>(roll->getHeight()) / static_cast<float>(mRows);
        return {(static_cast<float>(step) + 0.5f) * w + dx, (static_cast<float>(row) + 0.5f) * h};
    }
    /** Move, press, drag through the points, release; mods for every event. */
    void Gesture(const std::vector<juce::Point<float>>& points, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<float> down = points.front();
        roll->mouseMove(MouseOn(*roll, down.x, down.y, down.x, down.y, mods & juce::ModifierKeys::allKeyboardModifiers));
        roll->mouseDown(MouseOn(*roll, down.x, down.y, down.x, down.y, mods));
        for (std::size_t i = 1; i < points.size(); ++i)
            roll->mouseDrag(MouseOn(*roll, points[i].x, points[i].y, down.x, down.y, mods));
        const juce::Point<float> up = points.back();
        roll->mouseUp(MouseOn(*roll, up.x, up.y, down.x, down.y, mods));
    }

    juce::Image Paint(int w = 640, int h = 160)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        roll->paintEntireComponent(g, false);
        return image;
    }

    RecordingGenerator generator;
    std::unique_ptr<ZerodRoll> roll;

private:
    std::uint32_t mRows;
    std::uint32_t mSteps;
};

/** Builds GUI files through the real UI builder over the recording
    controllers. */
class RollBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void TearDown() override
    {
        recording.reset();
        BuilderTest::TearDown();
    }
    bool BuildGui(const std::string& components)
    {
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        for (const auto& [id, param] : generator.params)
            recording->names[param.name] = id;
        root.setSize(800, 400);
        return recording->BuildUI(Write("gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" "
                                                            "w=\"800\" h=\"400\">" +
                                                                components + "</components></gui>"));
    }
    std::string Message() const
    {
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    template <typename W>
    W* Find(const std::string& name) const
    {
        return dynamic_cast<W*>(recording->FindComponent(name));
    }

    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

/** "multiple_params" children declaring each title by its own name (the
    builder resolves the names through the generator's table). */
inline std::string ParamChildren(const std::vector<std::pair<std::string, int>>& params)
{
    std::string text;
    for (const auto& param : params)
        text += "<multiple_params title=\"" + param.first + "\" param=\"" + param.first + "\"/>";
    return text;
}

/** The voice titles of a layout as parameters: id = position + 1; pitch
    of rows + 1 items, length of 128 items, all values 0 but pitch 1 (no
    note). Positions listed in skip stay undeclared. */
inline std::vector<std::pair<std::string, int>> AddVoiceParams(RecordingGenerator& generator,
                                                               const VoiceTitleLayout& layout, std::uint32_t rows,
                                                               const std::vector<int>& skip = {})
{
    std::vector<std::pair<std::string, int>> declared;
    const std::vector<std::string> titles = layout.Titles();
    for (int p = 0; p < static_cast<int>(titles.size()); ++p)
    {
        FakeParam& param = generator.params[p + 1];
        param.name = titles[static_cast<std::size_t>(p)];
        generator.mappings[p + 1] = WrapperLib::ParamValueMapping();
        if (p >= layout.pitchBase && p < layout.lengthBase)
        {
            param.items.assign(rows + 1, "p");
            param.value = 1.0f;
        }
        else if (p >= layout.lengthBase && p < layout.velocityBase)
            param.items.assign(128, "l");
        else if (p == layout.trackLength)
            param.items.assign(static_cast<std::size_t>(layout.steps), "t");
        if (std::find(skip.begin(), skip.end(), p) == skip.end())
            declared.emplace_back(param.name, p + 1);
    }
    return declared;
}

} // namespace Corvane::JuceCorvaneLib::Test
