/*
 * Checks how the path of a host program becomes a host code, and how that code becomes a name.
 * Paths go into DetectHostType, which gives 0 when no known host fits, and GetHostTypeName turns a
 * code and a path into text. The last test passes no path, so both functions work on the running
 * test program.
 */
#include "wrapperlib/src/VST3/HostDetection.h"

#include "basictools/resources/ModulePaths.h"

#include <gtest/gtest.h>

#include <string>

using namespace Corvane::WrapperLib;

TEST(HostDetection, FirstMatchingNeedleDecides)
{
    struct Case
    {
        const char* path;
        int code;
    };
    const Case cases[] = {
        {"/opt/Ableton/Ableton Live 11 Suite.exe", 4},
        {"/opt/Ableton/Ableton Live 8.exe", 3},
        {"/opt/Image-Line/FL64.exe", 15},
        {"/opt/flux/Flux.exe", 15}, // "FL" ignoring case
        {"/opt/Steinberg/Cubase12.exe", 27},
        {"/opt/Steinberg/Cubase7.exe", 26},
        {"/opt/Steinberg/Wavelab 8/app.exe", 35}, // the folder name counts
        {"/opt/Steinberg/Nuendo/app.exe", 31},
        {"/opt/Sampler.exe", 17},
        {"/opt/REAPER/reaper", 21},
        {"/usr/bin/bitwig-studio", 10},
        {"/opt/Corvane/Trellion 3", 9},
        {"/usr/bin/unknown-daw", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectHostType(c.path), c.code) << c.path;
}

TEST(HostDetection, UnknownHostIsNamedByItsFileName)
{
    // The path matters only for the unknown code: its last component, "unknown-daw", becomes the
    // name. A known code brings its own name, so "/x" still gives "Waveform".
    EXPECT_EQ(GetHostTypeName(kHostUnknown, "/usr/bin/unknown-daw"), "unknown-daw");
    EXPECT_EQ(GetHostTypeName(kHostReaper, "/opt/REAPER/reaper"), "Reaper");
    EXPECT_EQ(GetHostTypeName(kHostWaveform, "/x"), "Waveform");
}

TEST(HostDetection, FailedPathQueryGivesUnknownAndTellsStandardError)
{
    testing::internal::CaptureStderr();
    const std::uint8_t code = DetectHostType(Corvane::GetHostFullPath("/nonexistent/exe-link"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GetHostFullPath failed\n");
    EXPECT_EQ(code, 0);
}

TEST(HostDetection, RunningProcessIsATestProgram)
{
    // This test program's own name names no host.
    EXPECT_EQ(DetectHostType(), 0);
    EXPECT_EQ(GetHostTypeName(0), "wrapper_vst3_unit_tests");
}
