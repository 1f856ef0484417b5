/*
 * A test declares its parameters with DataParam, lets BuildGui write and build a GUI file, fetches
 * the widgets with Get and drives them through CallSlot or events. BuildGui hands names and the
 * manager to a new builder before it builds, so parameters declared later are not in that
 * builder's names. What a widget passes to the manager lands in handed and stored, and the test
 * answers through Resolved. A SignalRecorder connected to a widget logs its emissions as text, so
 * a test can compare one list for content and order together.
 */
#pragma once

// The sample widgets' tests: GUI files built by the real UI builder over
// recording parameter controllers and a recording samples manager, WAV
// files written into the test's folder, a recorder of the widgets' signals
// in emission order, and slots called by name.

#include "jucecorvanelib/src/AudioFile/tests/SampleFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using Corvane::Test::CapturingLogSink;
using Corvane::Test::CategoryLevelMessages;
using Corvane::Test::WriteConstantWav;
using Corvane::Test::WriteWav;

/** Stores references per parameter and records every hand-over as
    "<path> -> <id>"; codes are the test's. */
class RecordingSamplesManager : public ISamplesManager
{
public:
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample& sample, std::string& fullPath) override
    {
        // The path comes back unchanged even when resolveCode stands for a failure, so a test sets
        // the two independently.
        fullPath = sample.GetPath();
        return resolveCode;
    }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string& path, std::uint32_t id, bool sendPath) override
    {
        // Handing over "kick.wav" for id 7 without sending it logs "kick.wav -> 7 (not sent)".
        handed.push_back(path + " -> " + std::to_string(id) + (sendPath ? "" : " (not sent)"));
        // The reference is stored before any code is returned, so a call that reports an error
        // still replaces what the id held.
        stored[id] = AudioSample(path, path.empty() ? -1 : 0);
        // An empty path returns 9 whatever nextCode says; a test can tell this answer from the one
        // it configured.
        if (path.empty())
            return 9;
        return nextCode;
    }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return {}; }
    AudioSample GetAudioSample(std::uint32_t id) override
    {
        // Looking up with find leaves the map as it was for an unknown id, which yields a default
        // AudioSample.
        const auto found = stored.find(id);
        return found != stored.end() ? found->second : AudioSample();
    }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return paramIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }

    /** As the plug-in's manager does after a parameter change. */
    void Resolved(std::uint32_t id, std::int32_t code, const std::string& path)
    {
        // SetSampleFromPath tells no listener, so a test calls this itself to play the
        // asynchronous answer at the moment it chooses.
        for (IListener* listener : GetListeners())
            listener->OnSampleResolved(id, code, path);
    }
    std::size_t ListenerCount() const { return GetListeners().size(); }

    std::vector<std::string> handed;
    std::map<std::uint32_t, AudioSample> stored;
    std::vector<std::uint32_t> paramIds;
    std::vector<std::string> extensions{".wav"};
    // Returned for non-empty paths only; it has no influence on what is stored or logged.
    std::int32_t nextCode = 0;
    std::int32_t resolveCode = 0;
};

inline std::string Number(double value)
{
    // "%g" keeps six significant digits and drops trailing zeros: 1.0 is logged as "1" and
    // 0.1234567 as "0.123457", so expected log entries have to be written that way.
    return FormatC("%g", value);
}

/** Records the emissions of named signals as "Name(args)" in order. */
class SignalRecorder : public DeclarativeUI::Slots
{
public:
    // Asks the source for the signal's signature, registers a slot of the same signature on this
    // recorder and connects the two. The lambdas hold this and their own copy of the name, so the
    // recorder has to stay in place while the source can emit.
    void Record(DeclarativeUI::Signals& source, const std::string& signal)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!source.GetSignal(signal, entry))
            throw std::runtime_error("no signal " + signal);
        // With the type number in the slot's name, signals that share a name but differ in
        // signature, from two sources, get separate slots.
        const std::string slot = signal + "#" + std::to_string(entry.type);
        switch (entry.type)
        {
        case DeclarativeUI::e_void_void:
            RegisterSlot<void()>(slot, [this, signal] { log.push_back(signal + "()"); });
            break;
        case DeclarativeUI::e_void_int:
            RegisterSlot<void(int)>(slot, [this, signal](int v) { log.push_back(signal + "(" + std::to_string(v) + ")"); });
            break;
        case DeclarativeUI::e_void_double:
            RegisterSlot<void(double)>(slot, [this, signal](double v) { log.push_back(signal + "(" + Number(v) + ")"); });
            break;
        case DeclarativeUI::e_void_double_double:
            RegisterSlot<void(double, double)>(slot, [this, signal](double a, double b) {
                log.push_back(signal + "(" + Number(a) + ", " + Number(b) + ")");
            });
            break;
        case DeclarativeUI::e_void_string:
            RegisterSlot<void(const std::string&)>(
                slot, [this, signal](const std::string& v) { log.push_back(signal + "(" + v + ")"); });
            break;
        default:
            // Throwing here makes a test stop at a signature without a case instead of comparing a
            // log that lacks its emissions.
            throw std::runtime_error("unrecorded signature of " + signal);
        }
        // The connector is given names only, so the slot has to be registered before this point.
        if (!DeclarativeUI::SignalConnector(&source, this).Connect(signal, slot))
            throw std::runtime_error("cannot record " + signal);
    }
    std::vector<std::string> log;
};

/** Calls a slot of the component by name. */
template <typename Signature, typename... Args>
void CallSlot(DeclarativeUI::Slots& component, const std::string& name, Args&&... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!component.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    // The cast needs the exact signature the slot was registered with: calling a void(double) slot
    // as void(int) throws bad_any_cast. Arguments are converted only afterwards, in the call
    // itself, so an int may be passed once Signature is void(double).
    boost::any_cast<std::function<Signature>>(entry.holder)(std::forward<Args>(args)...);
}

/** Builds GUI files through a recording builder whose context holds the
    recording samples manager. */
class SampleWidgetTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root.setSize(400, 300);
        root.setVisible(true);
    }
    void TearDown() override
    {
        // The children leave root while their builder is still alive, and the base class is torn
        // down last, in the reverse order of SetUp.
        root.DeleteAllNamedChildren();
        recording.reset();
        BuilderTest::TearDown();
    }
    /** actions: the elements of the file's "actions" node (connections). */
    bool BuildGui(const std::string& components, bool withManager = true, int width = 400,
                  const std::string& actions = {})
    {
        // Clearing root and the old builder first lets a test build several times; Get and Message
        // then refer to the latest build. The builder is kept when the build fails, so its error
        // can still be read.
        root.DeleteAllNamedChildren();
        recording.reset();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = names;
        // Without the manager the context is left as the builder made it, which lets a test check
        // widgets that have none.
        if (withManager)
            recording->GetContext().samplesManager = &manager;
        root.setSize(width, 300);
        return recording->BuildUI(Write("gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" "
                                                            "w=\"" + std::to_string(width) + "\" h=\"300\">" +
                                                                components + "</components><actions>" + actions +
                                                                "</actions></gui>"));
    }
    template <typename W>
    W* Get(const std::string& name) const
    {
        // Null when the component is of another type than W. BuildGui has to have run before,
        // since recording is empty until then.
        return dynamic_cast<W*>(recording->FindComponent(name));
    }
    std::string Message() const
    {
        // Cuts everything up to the first " : " and keeps later ones: "main.xml : width : 3"
        // becomes "width : 3". A text without the separator is returned whole.
        const std::string& text = recording->GetLastError();
        const auto colon = text.find(" : ");
        return colon == std::string::npos ? text : text.substr(colon + 3);
    }
    /** A data parameter of the size holding the text. */
    void DataParam(int id, const std::string& name, int size, const std::string& text = {})
    {
        // Reusing an id overwrites its entry here but leaves its former name in names, where both
        // then lead to the same id.
        auto& param = generator.params[id];
        param.name = name;
        param.data = true;
        param.dataSize = size;
        param.dataText = text;
        // The bytes are the bare text, with no terminator and no padding to size.
        param.bytes.assign(text.begin(), text.end());
        names[name] = id;
    }

    Corvane::Test::TempFolder files;
    RecordingSamplesManager manager;
    DeclarativeUI::Test::RecordingGenerator generator;
    std::map<std::string, int> names;
    // Declared last, so it is destroyed before the generator and the manager it was given.
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

} // namespace Corvane::JuceCorvaneLib::Test
