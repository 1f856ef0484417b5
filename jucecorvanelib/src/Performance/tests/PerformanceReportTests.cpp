// The JSON report: its exact layout, its sections and sources, escaping,
// file and log targets, and the reset.

#include "jucecorvanelib/src/Performance/tests/RecorderTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Performance::Test
{
namespace
{

// Picks the report's sections and leaves the other options, such as reset and useHistories, at
// their defaults.
PerformanceDumpOptions Only(bool audio, bool render, bool named)
{
    PerformanceDumpOptions options;
    options.audio = audio;
    options.render = render;
    options.named = named;
    return options;
}

/** name → values of the report's data points. */
std::map<std::string, nlohmann::json> Points(const std::string& report)
{
    // The document is const, and operator[] on a const nlohmann object requires the key to exist,
    // so the report must contain every level read below.
    const nlohmann::json json = nlohmann::json::parse(report);
    std::map<std::string, nlohmann::json> points;
    // Each entry keeps the whole point, unit included. Points sharing a name would collapse into
    // the last one, so the map's size counts distinct names.
    for (const auto& point : json["testSuites"][0]["tests"][0]["dataPoints"])
        points[point["name"].get<std::string>()] = point;
    return points;
}

TEST(PerformanceReport, WritesTheExactLayout)
{
    auto recorder = MakeHandTickedRecorder();
    // A recording without any block is enough to give the report its name.
    recorder->StartRecording("Boot");
    recorder->StopRecording();
    recorder->SetNamedValue("Audio Engine Creation", "ms", 12.0f);
    recorder->SetNamedValue("Boot first message", "s", 0.25f);

    // Compares the text byte for byte, which a parse could not do: no space after "values":, the
    // comma at the start of the following point, and the final newline. The date is the helper's
    // fixed local time, and 12.0f is written as 12.
    EXPECT_EQ(recorder->BuildReport(Only(false, false, true)),
              "{\n"
              "  \"testSuites\": [\n"
              "    {\n"
              "      \"name\": \"Trellion 3\",\n"
              "      \"date\": \"20261219-115807\",\n"
              "      \"tests\": [\n"
              "        {\n"
              "          \"name\": \"Boot\",\n"
              "          \"dataPoints\": [\n"
              "            {\n"
              "              \"name\": \"Audio Engine Creation\",\n"
              "              \"unit\": \"ms\",\n"
              "              \"values\":[12]\n"
              "            }\n"
              ",            {\n"
              "              \"name\": \"Boot first message\",\n"
              "              \"unit\": \"s\",\n"
              "              \"values\":[0.25]\n"
              "            }\n"
              "          ]\n"
              "        }\n"
              "      ]\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(PerformanceReport, WithoutRecordsHoldsPeakMemoryAndEmptyRenderPoints)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->SetMemorySource([](std::pair<std::uint64_t, std::uint64_t>& bytes) {
        // The peak is the second number: 3 * 1048576 bytes are reported as 3 MB. Reading the first
        // by mistake would give 1.
        bytes = {1048576, 3 * 1048576};
        return true;
    });
    const auto points = Points(recorder->BuildReport({}));
    // Peak memory plus the six render points listed below; without blocks there are no audio
    // points at all.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points.at("Peak memory")["unit"], "MB");
    EXPECT_EQ(points.at("Peak memory")["values"], nlohmann::json::array({3}));
    for (const char* name : {"RenderFrame", "RenderFrame::MessageManagerLock", "RenderFrame::Repaint",
                             "RenderFrame::RenderOpenGL", "RenderFrame::SwapBuffers", "GPU"})
    {
        EXPECT_EQ(points.at(name)["unit"], "ms") << name;
        EXPECT_TRUE(points.at(name)["values"].empty()) << name;
    }
}

TEST(PerformanceReport, AudioSectionListsEveryBlockAndOneSampleCountWhenUniform)
{
    auto recorder = MakeHandTickedRecorder();
    for (const float total : {1.0f, 2.0f, 3.0f})
        recorder->PushAudioStatistics(AudioRecord(total, 256));
    // The base of 10 makes the fields 10, 11, 12 and so on, so each reported value reveals the
    // index it came from.
    recorder->PushRenderStatistics(RenderRecord(10.0f));
    recorder->Tick();

    auto points = Points(recorder->BuildReport({}));
    // Three blocks of 256 samples collapse into one value because they agree.
    EXPECT_EQ(points.at("AudioProcessing:NumSamples")["values"], nlohmann::json::array({256}));
    EXPECT_EQ(points.at("AudioProcessing:NumSamples")["unit"], "count");
    EXPECT_EQ(points.at("AudioProcessing:total time")["values"], nlohmann::json::array({1, 2, 3}));
    // Slot 0 holds twice the total and slot 2 four times, so totals 1, 2, 3 become 2, 4, 6 here
    // and 4, 8, 12 for SlotB. Swapped slots would show.
    EXPECT_EQ(points.at("AudioProcessing:MainSlot")["values"], nlohmann::json::array({2, 4, 6}));
    EXPECT_EQ(points.at("AudioProcessing:SlotA")["unit"], "us/sample");
    EXPECT_EQ(points.at("AudioProcessing:SlotB")["values"], nlohmann::json::array({4, 8, 12}));
    // Index 0, the frame interval, is not reported.
    EXPECT_EQ(points.at("RenderFrame")["values"], nlohmann::json::array({11}));
    // Index 6 of the record: 10 + 6 = 16.
    EXPECT_EQ(points.at("GPU")["values"], nlohmann::json::array({16}));

    // One block of a different size is enough to turn the sample count into a list with one entry
    // per block, in step with the total times.
    recorder->PushAudioStatistics(AudioRecord(4.0f, 64));
    recorder->Tick();
    points = Points(recorder->BuildReport({}));
    EXPECT_EQ(points.at("AudioProcessing:NumSamples")["values"], nlohmann::json::array({256, 256, 256, 64}));
}

TEST(PerformanceReport, TakesTheRecordingUnlessTheHistoriesAreAsked)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->PushAudioStatistics(AudioRecord(1.0f));
    // Sampled before the recording starts, so block 1 reaches the history but not the recording.
    recorder->Tick();
    recorder->StartRecording("Take");
    recorder->PushAudioStatistics(AudioRecord(2.0f));
    recorder->Tick();
    recorder->StopRecording();

    // With default options a finished recording takes precedence over the history.
    EXPECT_EQ(Points(recorder->BuildReport({})).at("AudioProcessing:total time")["values"],
              nlohmann::json::array({2}));
    PerformanceDumpOptions histories;
    histories.useHistories = true;
    // Block 2 appears here as well, so a sampled block goes to the history even while a recording
    // takes it.
    EXPECT_EQ(Points(recorder->BuildReport(histories)).at("AudioProcessing:total time")["values"],
              nlohmann::json::array({1, 2}));
}

TEST(PerformanceReport, NamesAndUnitsAreEscaped)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->StartRecording("Load 'a\"b' Step 2");
    recorder->StopRecording();
    // The unit of a named value is cut to two characters, so "micros" is reported as "mi".
    recorder->SetNamedValue("a\"b", "micros", 1.0f);
    // This unit is exactly two characters before escaping and three after. It comes back whole
    // below, which shows that the cut is made before the escaping.
    recorder->SetNamedValue("back\\slash", "\"x", 2.0f);
    const std::string report = recorder->BuildReport(Only(false, false, true));
    // Searches the raw text for the backslash itself; the parsed checks further down show that the
    // escapes also decode to the original strings.
    EXPECT_NE(report.find("\"name\": \"a\\\"b\""), std::string::npos);
    EXPECT_NE(report.find("\"unit\": \"mi\""), std::string::npos);

    const nlohmann::json json = nlohmann::json::parse(report);
    const auto& test = json["testSuites"][0]["tests"][0];
    EXPECT_EQ(test["name"], "Load 'a\"b' Step 2");
    EXPECT_EQ(test["dataPoints"][1]["name"], "back\\slash");
    EXPECT_EQ(test["dataPoints"][1]["unit"], "\"x");
}

TEST(PerformanceReport, GoesToTheFileOrToTheLog)
{
    const Corvane::Test::TempFolder folder;
    auto recorder = MakeHandTickedRecorder();
    recorder->SetNamedValue("x", "ms", 1.0f);
    const std::string path = folder.Path() + "/report.json";
    PerformanceDumpOptions keep;
    // Without this the first dump would reset the recorder, and the later BuildReport calls could
    // no longer be relied on to match what was dumped.
    keep.reset = false;
    recorder->Dump(&path, keep);
    std::ifstream file(path);
    std::stringstream written;
    written << file.rdbuf();
    // The file is read as soon as Dump returns, so Dump must have written it out completely by
    // then.
    EXPECT_EQ(written.str(), recorder->BuildReport(keep));

    // The dump is logged below warning level, so the category has to be opened up for the sink to
    // receive it.
    CLog::GetInstance().SetCategoryLevel("performance", CLog::kNotice);
    Corvane::Test::CapturingLogSink sink;
    // The parent folder does not exist and Dump does not create it, so opening the file fails and
    // the failure is logged.
    const std::string unwritable = folder.Path() + "/missing/report.json";
    recorder->Dump(&unwritable, keep);
    EXPECT_TRUE(sink.Contains("Failed to open file for write:" + unwritable));

    recorder->Dump(nullptr, keep);
    EXPECT_TRUE(sink.Contains("Stats dump:\n" + recorder->BuildReport(keep)));
    // The log is a process-wide singleton, so the level is put back for later tests. Failed EXPECT
    // checks do not leave the test early, so this line is still reached.
    CLog::GetInstance().SetCategoryLevel("performance", CLog::kWarning);
}

TEST(PerformanceReport, ResetEmptiesTheRecordingAndItsName)
{
    auto recorder = MakeHandTickedRecorder();
    recorder->StartRecording("Take");
    recorder->PushAudioStatistics(AudioRecord(2.0f));
    recorder->Tick();
    recorder->StopRecording();
    // Reset is on by default, so empty options suffice to clear the recording.
    recorder->Dump(nullptr, {});

    PerformanceDumpOptions noHistories;
    const auto json = nlohmann::json::parse(recorder->BuildReport(noHistories));
    EXPECT_EQ(json["testSuites"][0]["tests"][0]["name"], "Unnamed");
    // The recording is gone: the report falls back to the history.
    recorder->PushAudioStatistics(AudioRecord(3.0f));
    recorder->Tick();
    // The 2 was sampled before the reset and is still listed, so a reset empties the recording but
    // leaves the audio history alone.
    EXPECT_EQ(Points(recorder->BuildReport(noHistories)).at("AudioProcessing:total time")["values"],
              nlohmann::json::array({2, 3}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Performance::Test
