/*
 * Runs check-docs.sh over the real repository and over small scratch trees, and compares its exit
 * code and printed findings with what each document should give. The tests expect 0 for a tree
 * whose documents name only what exists, 1 when there are findings and 2 when the tree itself is
 * missing. The scratch trees with documents start from one shared set of files, so a case only
 * adds or replaces the document it is about.
 */
#include "scripts/tests/RunScript.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Outcome = Corvane::Test::ScriptOutcome;

Outcome RunCheck(const std::string& tree)
{
    return Corvane::Test::RunScript("check-docs.sh", tree);
}

// A tree with one source, one case and one program the documents may name.
void WriteSmallTree(const Corvane::Test::TempFolder& tree)
{
    // Later cases rest on these names: VoiceFixture.StealsTheOldestNote has to be found through
    // the TEST_F line and engine_voice_tests through the CMake call, so a rename here must be made
    // in the cases too.
    tree.WriteFile("engine/core/Voice.h", "#pragma once\n");
    tree.WriteFile("engine/core/Voice.cpp", "#include \"engine/core/Voice.h\"\n");
    tree.WriteFile("engine/core/tests/VoiceTests.cpp", "TEST_F(VoiceFixture, StealsTheOldestNote)\n{\n}\n");
    tree.WriteFile("engine/core/tests/CMakeLists.txt",
                   "corvane_add_gtest(engine_voice_tests\n  SOURCES VoiceTests.cpp)\n");
    // This path is relative to the README's own folder: core/Voice.h stands for
    // engine/core/Voice.h.
    tree.WriteFile("engine/README.md", "# engine\n\nThe voices are in `core/Voice.h`.\n");
    tree.WriteFile("README.md", "# Title\n\nSee `engine/core/Voice.h`.\n");
}

} // namespace

TEST(CheckDocs, TheRepositoryNamesOnlyWhatItHas)
{
    const Outcome outcome = RunCheck(TRELLION_SOURCE_DIR);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

TEST(CheckDocs, NamesTheDocumentAndLineOfAMissingFileTestOrProgram)
{
    struct Case
    {
        const char* document;
        const char* text; // the document's third line
        const char* finding; // empty: the line names only what the tree has
    };
    // Several rows with a finding are near misses of names in the small tree, such as Voices.h for
    // Voice.h. In the ctest row the anchor and the escape are dropped, so the pattern is reported
    // as "Voices." with its dot. The rows with an empty finding hold forms that must pass, among
    // them a line suffix, a path without extension, wildcards, build products and paths relative
    // to the document.
    const Case cases[] = {
        {"docs/features.md", "The voices live in `engine/core/Voices.h`.", "no file or folder engine/core/Voices.h"},
        {"docs/features.md", "`VoiceFixture.StealsTheNewestNote` shows it.",
         "no test case or suite VoiceFixture.StealsTheNewestNote"},
        {"README.md", "| `ctest -R '^Voices\\.'` | runs them |", "no test case or suite Voices."},
        {"docs/architecture.md", "Run `engine_voices_tests`.", "no CMake file creates the program engine_voices_tests"},
        {"docs/performance.md", "`build/engine/core/benchmarks/engine_voice_benchmarks`",
         "no CMake file creates the program engine_voice_benchmarks"},
        {"engine/README.md", "Its tests are in `core/tests/VoiceTest.cpp`.", "no file or folder core/tests/VoiceTest.cpp"},
        {"engine/core/README.md", "It includes `../../basictools/Log.h`.",
         "no file or folder ../../basictools/Log.h"},
        {"wrapperlib/src/GUI/README.md", "Shown by `wrapperlib/src/GUI/View`.", "no file or folder wrapperlib/src/GUI/View"},
        {"docs/features.md", "Files: `engine/core/*.hpp`.", "no file or folder engine/core/*.hpp"},
        {"docs/features.md", "`engine/core/Voice.h:12`, `engine/core/Voice` and `engine/core/*.h`", ""},
        {"docs/features.md", "`VoiceFixture.StealsTheOldestNote`, `VoiceFixture.*` and `engine_voice_tests`", ""},
        {"docs/features.md", "`build/trellion_plugin.vst3` with `Contents/Resources` and `gui/page.xml`", ""},
        {"docs/features.md", "`ctest -R '^VoiceFixture\\.'` or `--gtest_filter='VoiceFixture.*'`", ""},
        {"engine/core/README.md", "Beside `Voice.cpp` and `tests/VoiceTests.cpp`; above it `../README.md`.", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.document) + ": " + c.text);
        Corvane::Test::TempFolder tree;
        WriteSmallTree(tree);
        tree.WriteFile(c.document, std::string("# Title\n\n") + c.text + "\n");

        const Outcome outcome = RunCheck(tree.Path());
        if (*c.finding == '\0')
        {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
            continue;
        }
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
        // For the first row this is docs/features.md:3: no file or folder engine/core/Voices.h.
        EXPECT_NE(outcome.output.find(std::string(c.document) + ":3: " + c.finding), std::string::npos)
            << outcome.output;
    }
}

TEST(CheckDocs, FencedCodeIsReadToo)
{
    Corvane::Test::TempFolder tree;
    WriteSmallTree(tree);
    tree.WriteFile("docs/architecture.md", "# Title\n\n```sh\nbash scripts/make-voices.sh\n"
                                           "ctest --test-dir build -R 'VoiceFixture.StealsTheOldestNote'\n```\n"
                                           "After the block, `scripts/make-voices.sh` is named again.\n");

    const Outcome outcome = RunCheck(tree.Path());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("docs/architecture.md:4: no file or folder scripts/make-voices.sh"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("docs/architecture.md:7: no file or folder scripts/make-voices.sh"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("architecture.md:5:"), std::string::npos) << outcome.output;
}

TEST(CheckDocs, AMissingTreeIsAnErrorOfItsOwn)
{
    Corvane::Test::TempFolder tree;
    EXPECT_EQ(RunCheck(tree / "nothing-here").exitCode, 2);
}
