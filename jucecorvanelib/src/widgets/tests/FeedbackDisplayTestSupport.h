/*
 * Builds one feedback widget at a time from an XML snippet and hands it to the test as its
 * concrete type. The fixture fills a recording generator with eight data parameters that start at
 * address zero and one plain parameter. A test binds real streams to them by raw address, then
 * calls Build, which writes a GUI file, runs a fresh builder over it and looks up the component
 * titled M. A later build deletes the earlier widget, so its pointer must not be used again.
 */
#pragma once

// The engine feedback displays built by the UI builder from GUI snippets,
// their stream parameters holding the addresses of real feedback streams
// registered with the process's registry.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include "basictools/streams/FeedbackStream.h"
#include "basictools/streams/FeedbackStreamRegistry.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** The eight bytes a stream parameter holds. */
inline std::vector<std::uint8_t> AddressBytes(std::uint64_t address)
{
    std::vector<std::uint8_t> bytes(sizeof(address));
    std::memcpy(bytes.data(), &address, sizeof(address));
    return bytes;
}

inline std::vector<std::uint8_t> AddressBytes(const void* stream)
{
    // The bytes hold only the address and keep nothing alive, so the caller must hold on to the
    // stream's handle.
    return AddressBytes(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stream)));
}

/** A registered stream at the rate. */
inline WrapperLib::RegisteredFeedbackStream MakeStream(float rate)
{
    WrapperLib::RegisteredFeedbackStream stream = WrapperLib::MakeRegisteredFeedbackStream();
    stream->SetSampleRate(rate);
    return stream;
}

/** Values start, start + step, … */
inline std::vector<float> Ramp(std::size_t count, float start, float step)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = start + step * static_cast<float>(i);
    return values;
}

class FeedbackDisplayTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    static constexpr int kFirstStream = 10;
    static constexpr int kPlain = 30;

    FeedbackDisplayTest()
    {
        for (int i = 0; i < 8; ++i)
        {
            auto& p = generator.params[kFirstStream + i];
            p.name = "Stream" + std::to_string(i);
            p.data = true;
            // A bare 0 would not compile here: it converts equally well to the integer and the
            // pointer overload.
            p.bytes = AddressBytes(std::uint64_t{0});
        }
        generator.params[kPlain].name = "Plain";
    }

    /** Parameter "S<i>" is stream parameter i; "PLAIN" is a float one. */
    DeclarativeUI::SmartComponent* BuildWidget(const std::string& components, const std::string& sections = {})
    {
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = {{"PLAIN", kPlain}};
        for (int i = 0; i < 8; ++i)
            recording->names["S" + std::to_string(i)] = kFirstStream + i;
        // Entries a derived fixture put here come last and win over a built-in name.
        for (const auto& [name, id] : extraNames)
            recording->names[name] = id;
        root.setSize(1400, 400);
        const std::string path =
            Write("gui_xml/main.xml", "<gui syntax_version=\"2\">" + sections +
                                          "<components x=\"0\" y=\"0\" w=\"1400\" h=\"400\">" + components +
                                          "</components></gui>");
        if (!recording->BuildUI(path))
            return nullptr;
        return recording->FindComponent("M");
    }
    template <typename T>
    T* Build(const std::string& components, const std::string& sections = {})
    {
        // Null can mean a failed build, no component M or a component of another type.
        return dynamic_cast<T*>(BuildWidget(components, sections));
    }
    // Needs a build first: recording is null until then.
    std::string Error() const { return recording->GetLastError(); }
    void Bind(int stream, const void* address) { generator.params[kFirstStream + stream].bytes = AddressBytes(address); }

    // Declared before the builder that is given it, so it is destroyed after it.
    DeclarativeUI::Test::RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
    std::map<std::string, int> extraNames;
};

} // namespace Corvane::JuceCorvaneLib::Test
