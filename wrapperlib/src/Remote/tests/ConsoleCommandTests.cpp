#include "wrapperlib/src/Remote/tests/ConsoleTestSupport.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/HomeWithoutLibrary.h"
#include "testsupport/TempFolder.h"
#include "ziptool/tests/RawZipWriter.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PerformanceRecorderAdapter.h"
#include "wrapperlib/src/actions/EngineCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

struct LineCase
{
    std::string line;
    std::string answer;
};

// Runs the lines in order on one console, so what one line changes is there for the next. A
// mismatch is reported with its line, and the remaining cases still run.
void ExpectAnswers(RemoteController& console, const std::vector<LineCase>& cases)
{
    for (const LineCase& c : cases)
        EXPECT_EQ(console.ParseCommandLine(c.line), c.answer) << c.line;
}

//--- The command line: tokens, completion requests, dispatch, help

TEST_F(ConsoleTest, ReadsTokensQuotesAndEscapesAndNamesWhatItCannotRun)
{
    // Kept as the reference for the next form: quotes and an escaped blank have to give the same
    // token, and so the same answer.
    const std::string quoted = Run("set \"Master Volume\" -6");
    EXPECT_EQ(quoted, "\"Master Volume\" -> -6.000000 (0.818182n)\n");
    EXPECT_EQ(Run("set Master\\ Volume -6"), quoted);
    // Blanks before and after the command make no tokens, unlike the doubled blank inside the next
    // line, which does.
    EXPECT_EQ(Run("  help  "), mConsole->GetHelp(""));
    EXPECT_EQ(Run("help  set"), mConsole->GetHelp("")) << "two blanks make an empty token";
    // The number after "--complete" is the index of the token to complete, 0 being the command
    // itself. Names match from their start whatever the case, so "SE" finds "set". An index
    // missing, malformed or negative is an error, while an unknown command or parameter completes
    // to nothing. For Cutoff the value hint gives the range 20 to 20020 and the current 10020, its
    // middle.
    ExpectAnswers(*mConsole,
                  {
                      {"set a\\tb", "Error: can't parse command: unknown escape sequence"},
                      {"help\\", "Error: can't parse command: cannot end with escape"},
                      {"", "Error: empty command"},
                      {"   ", "Error: empty command"},
                      {"help help",
                       "help [command] :\n    this help. Type 'help <command>' for more info on a specific commmand.\n"},
                      {"help nope", "Error: command 'nope' not found. Type 'help' for a list of commands."},
                      {"nope 1", "Error: command 'nope' not found. Type 'help' for a list of commands."},
                      {"nope --complete 1", ""},
                      {"se --complete 0", "set\nset1\nset2"},
                      {"SE --complete 0", "set\nset1\nset2"},
                      {"he --complete 0", "help"},
                      {"help s --complete 1", "save\nsaveas\nsaveto\nset\nset1\nset2\nshow_macro\nsignal\n"
                                              "smooth_preset_transition"},
                      {"set --complete", "Error: internal autocompletion error."},
                      {"set --complete x", "Error: internal autocompletion error."},
                      {"set --complete -1", "Error: internal autocompletion error."},
                      {"set --complete 3", "Error: internal autocompletion error."},
                      {"set Cutoff --complete 3", "Error: internal autocompletion error"},
                      {"set Cu --complete 1", "Curve\nCutoff"},
                      {"get1 cu --complete 1", "Curve\nCutoff"},
                      {"set Wave --complete 2", "Range:0...3\nCurrent:0"},
                      {"set Cutoff --complete 2", "Range:20.000000...20020.000000\nCurrent:10020.000000"},
                      {"set Nope --complete 2", ""},
                      {"next --complete 1", ""},
                  });
    const std::string all = Run("--complete 0");
    // The names are joined by line breaks with none at the end, so 36 commands show 35 breaks. A
    // new command changes both this number and the next.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 35) << all;
    EXPECT_EQ(mConsole->GetCommands().size(), 36u);

    const std::string help = Run("help");
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the help text free.
    EXPECT_EQ(help.rfind("Available commands: (type 'help <command>' for more info)\n    cc channel number value "
                         "[number value ...] :\n        send one or more MIDI CCs on a channel.\n    click comp_name :",
                         0),
              0u)
        << help;
}

TEST(ConsoleWithoutController, CompletesCommandNamesAndRefusesTheRest)
{
    // Declared before the console, so it is destroyed after it.
    IPC::Test::SocketFolders folders;
    // Creates JUCE's message manager if there is none yet; this test does not use the fixture.
    juce::MessageManager::getInstance();
    RemoteController console(nullptr, "console.nocontroller");
    // Completing command names needs no controller, but running a command does. Completing a
    // parameter name gives an empty answer instead of an error.
    EXPECT_EQ(console.ParseCommandLine("ge --complete 0"), "get\nget1\nget2\nget_preset\nget_preset1\nget_preset2");
    EXPECT_EQ(console.ParseCommandLine("get Cutoff"), "Error: no access to controller.");
    EXPECT_EQ(console.ParseCommandLine("get Cu --complete 1"), "");
}

//--- Parameters

TEST_F(ConsoleTest, SetsParametersByMappedNormalizedAndDiscreteValues)
{
    // The suffix "n" marks a normalized value, and a plain number is in the parameter's own unit:
    // (5020 - 20) / 20000 = 0.25. The second line overwrites the first, which is why 0.25 is
    // expected below.
    ExpectAnswers(*mConsole, {
                                 {"set Cutoff 0.5n", "\"Cutoff\" -> 0.500000n\n"},
                                 {"set Cutoff 5020", "\"Cutoff\" -> 5020.000000 (0.250000n)\n"},
                                 {"set Wave 3", "\"Wave\" -> 3.000000 (1.000000n)\n"},
                             });
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.25f);
    EXPECT_FLOAT_EQ(Value("Wave"), 1.0f);
    // Four values are numbered 0 to 3, so 4 is the first one out of range, and the check after it
    // shows that Wave kept its value.
    EXPECT_EQ(Run("set Wave 4"), "Error: bad discrete value for param Wave: 4.\nParam has 4 values.\n");
    EXPECT_FLOAT_EQ(Value("Wave"), 1.0f);
    // A fraction is cut off, not rounded: 2.9 selects value 2, which is 2 / 3 normalized. The
    // answer still shows the number as typed.
    EXPECT_EQ(Run("set Wave 2.9"), "\"Wave\" -> 2.900000 (0.666667n)\n");
    EXPECT_FLOAT_EQ(Value("Wave"), 2.0f / 3.0f);

    // A number has to be finite and used up to its last character, so "inf", "5020abc" and "1e40",
    // too large for a float, are refused alike. An odd count of words is refused as a whole: the
    // pair "Cutoff 0.1n" before the lone "Curve" is not applied either, as the value check after
    // the table shows.
    ExpectAnswers(*mConsole,
                  {
                      {"set Cutoff abc", "Error: incorrect value for param Cutoff: abc\n"},
                      {"set Cutoff inf", "Error: incorrect value for param Cutoff: inf\n"},
                      {"set Cutoff 1.5n", "Error: bad normalized value for param Cutoff: 1.5n\n"},
                      {"set Cutoff -inf", "Error: incorrect value for param Cutoff: -inf\n"},
                      {"set Cutoff 5020abc", "Error: incorrect value for param Cutoff: 5020abc\n"},
                      {"set Cutoff 0.5nn", "Error: incorrect value for param Cutoff: 0.5nn\n"},
                      {"set Cutoff 1e40", "Error: incorrect value for param Cutoff: 1e40\n"},
                      {"set Cutoff 30000", "Error: bad mapped value for param Cutoff: 30000.\nShould be between "
                                           "20.000000 and 20020.000000.\n"},
                      {"set Nope 1", "Error: invalid parameter name: Nope\n"},
                      {"set \"\" 1", "Error: empty argument.\n"},
                      {"set Cutoff 0.1n Curve",
                       "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :"},
                      {"set1 Cutoff",
                       "Error: incorrect number of arguments in command 'set1'.\nusage: set1 param value [param value ...] :"},
                      // One failing pair does not stop the others.
                      {"set Nope 1 Curve 0.75n", "Error: invalid parameter name: Nope\n\"Curve\" -> 0.750000n\n"},
                  });
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.25f) << "the refused pairs changed nothing";
    // Comes from the last line of the table, whose first pair failed.
    EXPECT_FLOAT_EQ(Value("Curve"), 0.75f);

    // Parts: the digit picks the slot, "_Slot<n>_" names reach it from the main slot.
    EXPECT_EQ(Run("set1 Cutoff 0.125n"), "\"Cutoff\" -> 0.125000n\n");
    // Run from the main command, yet it has to change part 1, as the checks below show by reading
    // slot 1.
    EXPECT_EQ(Run("set _Slot1_Curve 0.375n"), "\"_Slot1_Curve\" -> 0.375000n\n");
    EXPECT_FLOAT_EQ(Value("Cutoff", 1), 0.125f);
    EXPECT_FLOAT_EQ(Value("Curve", 1), 0.375f);
    // Slot 0 has a Cutoff of its own, which the write to part 1 must leave alone.
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.25f);
}

TEST_F(ConsoleTest, GetsValuesAndSetsDataParameters)
{
    Run("set Cutoff 0.25n Wave 2");
    // Each name gets its own line, in the order asked, and a bad one does not stop the rest.
    // Normalized 0.25 reads back as 20 + 0.25 * 20000 = 5020, and Wave 2 as 2 / 3.
    EXPECT_EQ(Run("get Cutoff Wave Nope \"\""),
              "Cutoff: 5020.000000(0.250000)\nWave: 2.000000(0.666667)\nError: invalid parameter name: Nope\n"
              "Error: empty argument.\n");
    EXPECT_EQ(Run("get"), "Error: incorrect number of arguments in command 'get'.\nusage: get param [param ...] :");
    EXPECT_EQ(Run("get2 Cutoff"), "Error: invalid parameter name: Cutoff\n") << "part 2 plays no instrument";

    EXPECT_EQ(Run("set Label abc"), "\"Label\" -> \"abc\"\n");
    // The length is given because a string built from the literal alone would end at the first
    // zero byte: 7 characters for "Label: ", 8 of data and the line break make 16.
    EXPECT_EQ(Run("get Label"), std::string("Label: abc\0\0\0\0\0\n", 16)) << "filled with zero bytes";
    // Nine characters for a parameter of 8 bytes. The data is refused, not cut.
    EXPECT_EQ(Run("set Label 123456789"), "Error: data is too big for this parameter. Expected Data Size: 8\n");
}

TEST_F(ConsoleTest, ShowsMacroTreesToTheAskedDepth)
{
    // Curve of the main slot drives two parameters of part 1, which drive nothing themselves. That
    // gives a tree two levels deep.
    mController.Macros().mTargets[Id("Curve")] = {Id("Cutoff", 1), Id("Curve", 1)};
    // At depth 2 the targets are opened as well, so each one shows that it is empty.
    const std::string deep = "Curve (0.500000n)\n"
                             "  |-> _Slot1_Cutoff (0.500000n) -> empty\n"
                             "  |-> _Slot1_Curve (0.500000n) -> empty\n";
    // Without a depth the tree stops at the targets and does not say whether they are empty; depth
    // 0 shows only the named parameter. The depth has to be a whole integer, so "2x" is refused
    // like "x". The slot 3 name gives an empty answer, while an unknown name is reported.
    ExpectAnswers(*mConsole,
                  {
                      {"show_macro Curve 2", deep},
                      {"show_macro", "Curve (0.500000n)\n  |-> _Slot1_Cutoff (0.500000n)\n  |-> _Slot1_Curve (0.500000n)\n"},
                      {"show_macro _Slot1_Cutoff", "_Slot1_Cutoff (0.500000n) -> empty\n"},
                      {"show_macro Curve 0", "Curve (0.500000n)\n"},
                      {"show_macro Curve x", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
                      {"show_macro Curve 2x", "Error: bad 'depth' argument in command 'show_macro'. Integer expected."},
                      {"show_macro _Slot3_Curve", ""},
                      {"show_macro Nope", "Nope [param not found]\n"},
                      {"show_macro C --complete 1", "Curve"},
                  });
}

//--- Presets

TEST_F(ConsoleTest, StepsThroughTheResultListAndRefusesAnEmptyOne)
{
    // No results are set yet, so both directions must fail before a load is tried, which the empty
    // record below confirms.
    EXPECT_EQ(Run("next"), "Error: failed to load preset");
    EXPECT_EQ(Run("prev"), "Error: failed to load preset");
    EXPECT_TRUE(mBrowser->mResultLoads.empty()) << "nothing to load from";

    mBrowser->SetResults({"Amber", "Basalt", "Cinder"});
    // Nothing has been chosen yet, and stepping back lands on the last entry. The next step wraps
    // around to the first.
    EXPECT_EQ(Run("prev"), "Loaded preset: Cinder");
    EXPECT_EQ(Run("next"), "Loaded preset: Amber");
    EXPECT_EQ(Run("next"), "Loaded preset: Basalt");
    // With a single entry, stepping forward has to stay inside the list.
    mBrowser->SetResults({"Amber"});
    EXPECT_EQ(Run("next"), "Loaded preset: Amber");
    // The indices of the steps in order: back to 2, around to 0, on to 1, then 0 in the one-entry
    // list. The two refused steps at the top add nothing.
    EXPECT_EQ(mBrowser->mResultLoads, (std::vector<std::int32_t>{2, 0, 1, 0}));
}

TEST_F(ConsoleTest, LoadsPresetsByNameBankAndInstrument)
{
    // Each entry holds name, bank, path and instrument type. "Pad" stands in two banks to make the
    // name ambiguous, and type 60 is the kind refused in a part.
    mBrowser->mFiles = {{"Pluck", "Factory", "/p/Factory/Pluck", 2},
                        {"Pad", "Factory", "/p/Factory/Pad", 2},
                        {"Pad", "User", "/p/User/Pad", 2},
                        {"Stack", "Factory", "/p/Factory/Stack", 60}};
    // Only "load Pluck", "load Pad User Trellion" and `load2 ""` get as far as loading; the others
    // are refused earlier or only complete a word. Index 4 lies past the last argument and
    // completes to nothing.
    ExpectAnswers(*mConsole,
                  {
                      {"load Pluck", ""},
                      {"load Pad", "Error: ambiguous preset. Could be:\n/p/Factory/Pad\n/p/User/Pad"},
                      {"load Pad User Trellion", ""},
                      {"load1 Stack", "Error: can't load an Omnirack preset in a part."},
                      {"load Nope", "Error: preset not found."},
                      {"load Pad Nowhere", "Error: unknown bank Nowhere"},
                      {"load Pad User Bogus", "Error: unknown instrument Bogus"},
                      {"load2 \"\"", ""},
                      {"load1", "Error: incorrect number of arguments in command 'load1'.\nusage: load1 preset [bank] "
                                "[instrument]"},
                      {"load P --complete 1", "Pad\nPluck"},
                      {"load Pad U --complete 2", "User"},
                      {"load Pad User --complete 4", ""},
                  });
    // Asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(mBrowser->mPathLoads.size(), 3u);
    EXPECT_EQ(mBrowser->mPathLoads[0].path, "/p/Factory/Pluck");
    // Marker 0 is the main slot, and the 3 below is the flag value the command passes with each
    // load.
    EXPECT_EQ(mBrowser->mPathLoads[0].marker, 0);
    EXPECT_EQ(mBrowser->mPathLoads[0].flags, 3);
    EXPECT_FALSE(mBrowser->mPathLoads[0].asynchronous);
    // The bank and instrument settled the ambiguity, so the User copy was loaded and not the
    // Factory one.
    EXPECT_EQ(mBrowser->mPathLoads[1].path, "/p/User/Pad");
    // The digit of "load2" arrives as the marker, together with an empty path that leaves the part
    // empty.
    EXPECT_EQ(mBrowser->mPathLoads[2].marker, 2);
    EXPECT_EQ(mBrowser->mPathLoads[2].path, "") << "an empty part";
}

TEST_F(ConsoleTest, ReportsSavesThatFailed)
{
    // "save" has only a fixed failure text, unlike "saveas" further down, which passes on the
    // manager's reason.
    mBrowser->mSaveSucceeds = false;
    EXPECT_EQ(Run("save"), "Error: failed to save preset");
    mBrowser->mSaveSucceeds = true;
    EXPECT_EQ(Run("save"), "");
    // Counts both attempts, the failed one too: the command has to reach the browser each time.
    EXPECT_EQ(mBrowser->mSaves, 2);

    EXPECT_EQ(Run("saveas \"\" Nameless"), "Error: Cannot save the preset: Please enter a bank name.")
        << "the preset manager refuses no bank, and says why";
    // Makes the save succeed while the library does not list it. The answer then has to begin with
    // "saved" and still carry the problem.
    mBrowser->mListsSaves = false;
    const std::string unlisted = Run("saveas Mine Unlisted");
    // The start and a later piece are checked separately, because the text between them is the
    // place the preset was written to.
    EXPECT_EQ(unlisted.rfind("saved: The preset was saved to ", 0), 0u) << unlisted;
    EXPECT_NE(unlisted.find("but the preset library could not list it"), std::string::npos) << unlisted;
    mBrowser->mListsSaves = true;
    EXPECT_EQ(Run("saveas Mine \"Warm Pad\""), "saved");
    // Saving under a new name also makes that preset the current one, and "get_preset" reads it
    // from there.
    EXPECT_EQ(mController.Presets().GetCurrentPresetId().name, "Warm Pad");
    EXPECT_EQ(Run("get_preset"), "Warm Pad\nMine");
    EXPECT_EQ(Run("saveas Mine"), "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank name");
    EXPECT_EQ(Run("get_preset now"), "Error: You don't need to provide arguments to this command.\n");
    // Asking for a part the preset does not have is answered with nothing, not with an error.
    EXPECT_EQ(Run("get_preset2"), "") << "a single preset has no part 2";
}

TEST_F(ConsoleTest, ANameTheLibraryWouldNotListOrHoldingALineBreakIsRefusedWithTheReason)
{
    // The line break and the tab are real characters inside quotes, so they reach the name check
    // as part of the token and are not treated as blanks or as escapes.
    for (const auto& [command, reason] : std::vector<std::pair<std::string, std::string>>{
             {"saveas Mine .Hidden2", "The preset name cannot start or end with a dot."},
             {"saveas Mine \"x\ny\"", "The preset name cannot hold a control character (such as a line break)."},
             {"saveas \"Mi\tne\" Name", "The bank name cannot hold a control character (such as a line break)."},
         })
    {
        SCOPED_TRACE(command);
        const std::string answer = Run(command);
        // Only the start is compared, so the manager may add more after the reason.
        EXPECT_EQ(answer.rfind("Error: Cannot save the preset: " + reason, 0), 0u) << answer;
    }
    // A refused name must not have become the current preset's name either.
    EXPECT_NE(mController.Presets().GetCurrentPresetId().name, ".Hidden2");
}

TEST_F(ConsoleTest, WithoutALibraryEverySaveAndExportIsRefusedNamingTheFolderThatCouldNotBeMade)
{
    // The working folder stands for the host's: nothing may land there.
    const Corvane::Test::HomeWithoutLibrary home(Resources::GetInstance().GetModuleBaseName());
    // Ends where the system's own reason would follow, so the comparison below does not depend on
    // that wording.
    const std::string cause = "The presets folder " + home.PresetsFolder() + " could not be made: ";
    // Exists and can be written to, so a refusal can only come from the missing library and not
    // from the target.
    const Corvane::Test::TempFolder target;
    // Both file paths are absolute, since the path check comes before the library check and would
    // otherwise give the answer.
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"saveas Mine \"Warm Pad\"", "Cannot save the preset"},
        {"saveto \"" + target / "x.preset" + "\"", "Cannot save the preset"},
        {"export Factory \"" + target / "out.bank" + "\"", "Cannot export the presets"},
    };
    for (const auto& [command, what] : refusals)
    {
        const std::string answer = Run(command);
        EXPECT_EQ(answer.rfind("Error: " + what + ": " + cause, 0), 0u) << command << " answered " << answer;
    }
    // A refusal alone is not enough: neither command may have written its file before answering.
    EXPECT_FALSE(std::filesystem::exists(target / "x.preset"));
    EXPECT_FALSE(std::filesystem::exists(target / "out.bank"));
    // Covers a library path that is empty and would resolve against the working folder.
    EXPECT_EQ(home.WrittenInTheWorkingFolder(), std::vector<std::string>{});
}

TEST_F(ConsoleTest, WithoutABrowserTheLibraryIsUnavailableAndTheAnswerSaysWhy)
{
    mController.Presets().SetLibraryUnavailable("The preset database cannot be opened: it is a folder");
    // The reason is set first and the browser taken away next, which is the state after a database
    // that could not be opened.
    mController.Presets().SetPresetBrowserController(nullptr);
    // Cleared so that nothing in this test goes on using the browser just taken away.
    mBrowser = nullptr;
    const std::string unavailable =
        "Error: the preset library is unavailable: The preset database cannot be opened: it is a folder";
    // All of these ask for the browser before doing anything else that could answer, so one text
    // fits them all. "list" does so too, ahead of its database check.
    for (const char* command : {"next", "prev", "load Pad", "save", "list", "deletebank Old"})
    {
        // As the console's server answers what a command throws.
        std::string answer;
        try
        {
            answer = Run(command);
        }
        catch (const std::exception& e)
        {
            answer = std::string("Error: ") + e.what();
        }
        // The thrown text comes without "Error: ", which is added in the catch block. An answer
        // returned normally would have to carry it itself.
        EXPECT_EQ(answer, unavailable) << command;
    }
}

TEST_F(ConsoleTest, ListsBanksDeletesThemAndImportsByExtension)
{
    // The keys are instrument types as text. "list" walks them in this order, which fixes the
    // order of the expected lines.
    mBrowser->mModel.selectedInstrumentKeys = {"2", "60"};
    mBrowser->mFiles = {{"Pluck", "Factory", "/p/a", 2}, {"Stack", "Factory", "/p/b", 60}};
    EXPECT_EQ(Run("list"), "\"Pluck\" \"Factory\" \"Trellion 3\"\n\"Stack\" \"Factory\" \"" +
                               JuceCorvaneLib::GetInstrumentFullName(60, true) + "\"\n");
    // "Trellion" is type 2, so key 60 is skipped and only one line is left.
    EXPECT_EQ(Run("list_presets user Factory Trellion"), "\"Pluck\" \"Factory\" \"Trellion 3\"\n");
    // The answer does not show which origin was asked for, so the recorded query is checked; 1
    // stands for user presets.
    EXPECT_EQ(std::get<2>(mBrowser->mQueries.back()), 1) << "user banks";
    EXPECT_EQ(Run("list_presets all \"\" Bogus"), "Could not find instrument Bogus");

    // The import lines take the different ways by extension. The playlist is only handed to the
    // browser, so its file need not exist. "/x/a.b/file" has its dot in a folder, which does not
    // count, and the missing ".syx" and ".bank" files give different texts because only the pack
    // import looks for a cause.
    ExpectAnswers(*mConsole,
                  {
                      {"deletebank Old", "Deleted bank Old"},
                      {"deletebank Factory", "Error: bank Factory was not deleted"},
                      {"deletebank", "Error: incorrect number of arguments in command 'deletebank'.\n"},
                      {"import \"/x/Live Set.zplst\"", ""},
                      {"import /x/a.b/file", "Error: no file extension in /x/a.b/file"},
                      {"import rel.bank", "Error: path must be absolute: rel.bank"},
                      {"import /x/none.syx", "Error: The Sysex file could not be converted."},
                      {"import /x/none.bank", "Error: An error occurred while importing /x/none.bank: the file does not exist"},
                      {"import", "Error: incorrect number of arguments in command 'import'.\nusage:\nimport path_to_file :"},
                      {"export Factory rel.bank", "Error: path must be absolute: rel.bank"},
                      {"is_loading_preset", "false"},
                  });
    // Checks that the blank in the quoted path came through and that no other import line was
    // taken for a playlist.
    EXPECT_EQ(mBrowser->mPlaylistImports, std::vector<std::string>{"/x/Live Set.zplst"});
}

TEST_F(ConsoleTest, AnImportThatPlacesNothingAnswersAnErrorNamingWhatItRefused)
{
    Corvane::Test::TempFolder temp;
    // Writes a zip file with whatever `fill` adds and gives back its path. The temporary folder is
    // declared first and so outlives the files used below.
    const auto pack = [&](const std::string& name, const std::function<void(Corvane::Test::RawZipWriter&)>& fill) {
        Corvane::Test::RawZipWriter writer;
        fill(writer);
        const std::string path = temp / name;
        writer.WriteTo(path);
        return path;
    };
    // A valid archive with no entries, to be told apart from a file that is no archive at all.
    const std::string empty = pack("empty.bank", [](auto&) {});
    const std::string notes = pack("notes.bank", [](auto& w) { w.Add("readme.txt", "no preset here"); });
    // States 100 bytes, unpacks to more than any preset may be.
    const std::string huge = pack("huge.bank", [](auto& w) {
        // The content is 17 * 2^20 = 17,825,792 bytes, while the entry claims 100. A check of the
        // stated size alone would let it through.
        w.AddStating("Presets/Trellion 3/User/Huge", std::string(std::size_t{17} << 20, 'x'), 100, true);
    });
    const std::string text = temp / "text.bank";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // import reads it.
    std::ofstream(text) << "a text file named as a pack";
    // The first file cannot be opened as a pack and gets the general failure with its cause. The
    // other three can be read but place nothing, and each names a different reason. A refused
    // preset is listed by its name, "Huge", without the folders of its entry.
    ExpectAnswers(*mConsole,
                  {
                      {"import " + text,
                       "Error: An error occurred while importing " + text + ": the file is not a zip archive"},
                      {"import " + empty, "Error: nothing was imported from " + empty + ": the pack holds no preset"},
                      {"import " + notes,
                       "Error: nothing was imported from " + notes + "; entries that are no presets: \"readme.txt\""},
                      {"import " + huge, "Error: nothing was imported from " + huge +
                                             "; presets refused (too large or unreadable): \"Huge\""},
                  });
}

TEST_F(ConsoleTest, SwitchesSmoothPresetTransitions)
{
    PlugInsManager* engines = mController.GetPlugInsManager();
    // Asserted because the pointer is used from here on, and a null one would end the whole run.
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(Run("smooth_preset_transition on"), "Successfully enabled smooth preset transition");
    // No engine cache has been given to slot 0 yet, so "on" has to fall back to 3.
    EXPECT_EQ(engines->mTransitionKind.load(), 3u) << "no transition of the product's own: auto";
    EngineCacheSettings settings;
    settings.mTransitionKind = 2;
    settings.mWaitForAsyncLoad = true;
    // Goes into slot 0, the one the command reads. The values 2 and true differ from the fallback
    // and from what "off" writes, so the later checks can tell where they came from.
    mController.GetLiveSet().GetSlot(0).mEngineCache = std::make_unique<EngineCache>(settings);
    // Switching off first clears both engine values; otherwise the checks after "on" could pass on
    // leftovers.
    Run("smooth_preset_transition off");
    EXPECT_EQ(engines->mTransitionKind.load(), 0u);
    EXPECT_FALSE(engines->mWaitForAsyncLoad.load());
    Run("smooth_preset_transition on");
    EXPECT_EQ(engines->mTransitionKind.load(), 2u);
    EXPECT_TRUE(engines->mWaitForAsyncLoad.load());
    EXPECT_EQ(Run("smooth_preset_transition maybe"), "Error: invalid parameter, please use 'on' or 'off'");
}

//--- MIDI, notes and logs

TEST_F(ConsoleTest, PlaysMidiThroughTheStandaloneApplication)
{
    // Run before a listener is set, so the lines are correct in form and only the missing
    // application can refuse them.
    ExpectAnswers(*mConsole, {
                                 {"midi 90 3c 40", "Error: midi commands only available in standalone."},
                                 {"note on 0 C3 100", "Error: midi commands only available in standalone."},
                                 {"cc 0 64 127", "Error: midi commands only available in standalone."},
                             });
    RecordingHostListener application;
    mController.SetListener(&application);
    // Drops whatever was reported while the listener was being set, so that only events caused by
    // commands are compared.
    application.events.clear();

    struct MidiCase
    {
        std::string line;
        std::string answer;
        // The messages expected at the application, one byte list each. Some cases expect both an
        // error and a delivery.
        std::vector<std::vector<std::uint8_t>> delivered;
    };
    // Messages go out as they are read: "90 3c 40 c0" delivers the first one and then fails on the
    // incomplete second. Numbers after "midi" are hexadecimal, those of "note" and "cc" decimal.
    // C3 is note 60 and E3 is 64, and a small "c3" is refused. "note off 3 all" becomes controller
    // 123 on channel 3, so its status byte is 0xB0 + 3 = 0xB3.
    const std::vector<MidiCase> cases = {
        {"midi 90 3c 40", "", {{0x90, 0x3c, 0x40}}},
        {"midi 90 3c 40 c0", "Error: bad midi message: length does not match status byte.", {{0x90, 0x3c, 0x40}}},
        {"midi F0 7E F7", "", {{0xf0, 0x7e, 0xf7}}},
        {"midi f0 01 02", "Error: Unfinished SysEx: missing F7.", {}},
        {"midi 3c 40 40", "Error: bad midi message : should start with a status byte", {}},
        {"midi 9", "Error: bad midi message size (should be even): 9", {}},
        {"midi zz", "Error: bad midi message: zz", {}},
        {"midi", "Error: empty midi message.", {}},
        {"note on 0 C3 100 E3 90", "", {{0x90, 60, 100}, {0x90, 64, 90}}},
        {"note on 0 60 100", "", {{0x90, 60, 100}}},
        {"note off 3 all", "", {{0xB3, 123, 0}}},
        {"note on 3 all", "Error: can't use 'all' for note on. Only note off.", {}},
        {"note on 16 C3 100", "Error: bad channel: must be between 0 and 15.", {}},
        {"note on 0 c3 100", "Error: bad note/velo : invalid stoi argument", {}},
        {"note on 0 60x 100", "Error: bad note/velo : invalid stoi argument", {}},
        {"cc 0x 64 127", "Error: bad channel: invalid stoi argument", {}},
        {"note on 0 C3 128", "Error: bad note/velo : must be between 0 and 127.", {}},
        {"note up 0 C3 1", "Error: expected 'on' or 'off' after 'note'", {}},
        {"note on 0 C3",
         "Error: incorrect number of arguments in command 'note'.\nusage:\nnote on|off channel note velo [note velo ...] "
         ":\nnote off channel all :",
         {}},
        {"cc 0 64 127 74 1", "", {{0xB0, 64, 127}, {0xB0, 74, 1}}},
        {"cc 0 128 1", "Error: bad cc/value: must be between 0 and 127.", {}},
        {"cc 0 64", "Error: incorrect number of arguments in command 'cc'.\nusage:\ncc channel number value [number "
                    "value ...] :",
         {}},
    };
    for (const MidiCase& c : cases)
    {
        // Cleared for each case, so a delivery is counted only for the line that caused it.
        application.events.clear();
        EXPECT_EQ(Run(c.line), c.answer) << c.line;
        std::vector<std::vector<std::uint8_t>> delivered;
        for (const auto& event : application.events)
        {
            EXPECT_EQ(event.code, 3) << c.line;
            delivered.push_back(event.payload);
        }
        // Also compared for the lines answered with an error, where the list is usually empty: a
        // refused message must not reach the application.
        EXPECT_EQ(delivered, c.delivered) << c.line;
    }
    // Channels complete as text, so "1" matches 1 and 10 to 15. A word that matches no channel,
    // such as "x", brings up the whole list.
    ExpectAnswers(*mConsole, {
                                 {"note --complete 1", "on\noff"},
                                 {"note of --complete 1", "off"},
                                 {"cc 1 --complete 1", "1\n10\n11\n12\n13\n14\n15"},
                                 {"cc x --complete 1", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15"},
                             });
    // The listener is a local object, so it has to be detached before it is destroyed at the end
    // of the test.
    mController.DetachListener();
}

TEST_F(ConsoleTest, ReportsTheNotesTheKeyboardHolds)
{
    EXPECT_EQ(Run("noteplayed"), "[]");
    // The parameter names count from 1 and the notes from 0: note 60 is held through
    // "KeyboardNote61".
    for (const int note : {60, 64})
        ASSERT_TRUE(mController.SetParamValue(ParamOrigin::kProgramChange, Id("KeyboardNote" + std::to_string(note + 1)),
                                              1.0f));
    EXPECT_EQ(Run("noteplayed"), "[60,64]");
    // Releases note 60 only, so the list has to shrink to the other note.
    ASSERT_TRUE(mController.SetParamValue(ParamOrigin::kProgramChange, Id("KeyboardNote61"), 0.0f));
    EXPECT_EQ(Run("noteplayed"), "[64]");
    EXPECT_EQ(Run("noteplayed now"), "Error: incorrect number of arguments in command 'note played'\n");
}

TEST_F(ConsoleTest, SetsLogLevelsByName)
{
    // The log levels belong to one shared instance that outlives this test, so the old level is
    // kept and put back at the end. The checks in between are EXPECTs, so a mismatch does not skip
    // that last step.
    const int before = CLog::GetInstance().GetCategoryLevel("gui");
    EXPECT_EQ(Run("logs gui verbose"), "[LOG] Category gui updated to verbose\n");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("gui"), CLog::kError);
    EXPECT_EQ(Run("logs gui debug"), "[LOG] Category gui updated to debug\n");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("gui"), CLog::kDebug);
    EXPECT_EQ(Run("logs gui"), "Error: incorrect number of arguments in command 'logs'\n");
    CLog::GetInstance().SetCategoryLevel("gui", before);
}

//--- Widgets

TEST_F(ConsoleTest, WithoutTheEditorTheGuiCommandsAnswerTheirNoGuiTexts)
{
    // No editor access has been set here. Each command has its own text for that, and
    // "debug_repaint" stays silent.
    ExpectAnswers(*mConsole, {
                                 {"click Knob", "Error: UIBuilder not ready yet"},
                                 {"signal Slot Knob", "Error: BaseController or UIBuilder not ready yet"},
                                 {"mouse down x Knob", "Error: Component doesn't exist Knob"},
                                 {"debug_repaint 1", ""},
                             });
}

TEST_F(ConsoleTest, DrivesWidgetsThroughTheEditorAccess)
{
    FakeGuiAccess gui;
    // The controller gets only a pointer, so the widgets added to `gui` later are visible to the
    // commands as well.
    mController.mGui = &gui;
    FakeComponent& knob = gui.Add("Knob");

    EXPECT_EQ(Run("mouse hover true Knob"), "Simulated hover");
    EXPECT_TRUE(knob.mHovered);
    // A visible component is repainted after the hover. The hidden one further down gets its
    // events without any repaint.
    EXPECT_EQ(knob.mEvents, (std::vector<std::string>{"hover", "repaint"}));
    knob.mEvents.clear();
    // An unknown action, an unknown component and a missing word have to fail before any event is
    // sent, which the empty list after them confirms.
    ExpectAnswers(*mConsole, {
                                 {"mouse drag x Knob", "Error:  Action not found drag"},
                                 {"mouse down x Nope", "Error: Component doesn't exist Nope"},
                                 {"mouse down Knob", "Error: incorrect number of arguments in command 'mouse'.\n"},
                             });
    EXPECT_TRUE(knob.mEvents.empty());

    knob.mVisible = false;
    EXPECT_EQ(Run("click Knob"), "MouseClick Knob");
    EXPECT_EQ(knob.mEvents, (std::vector<std::string>{"hover", "down", "up", "unhover"})) << "hidden: no repaint";
    knob.mEvents.clear();
    // The word after "click" may name a kind of widget instead of a component. Nothing of those
    // kinds has been added yet, so these lines show the answers for bad arguments and missing
    // widgets; the same forms succeed further down.
    ExpectAnswers(*mConsole, {
                                 {"click Nope", "Error: Component doesn't exists "},
                                 {"click Knob extra", "Error: incorrect number of arguments in command 'click'.\n"},
                                 {"click playlist 12", "Error, should be a number between 0-9"},
                                 {"click playlist a", "Error: Wrong index"},
                                 {"click playlist 3", "Error: Couldn't get [Playlist Titles] (playlistsmenu) component "},
                                 {"click playlist", "Error: incorrect number of arguments in command 'playlist'"},
                                 {"click textbox Box hello", "Error: Component Box doesn't exists"},
                                 {"click smartfilled List", "Error: incorrect number of arguments in command "
                                                            "'smartfilled'.\n"},
                                 {"click smartfilledchild List 1", "Error: Component List doesn't exists"},
                             });

    // The widgets the click forms reach by kind.
    gui.mPlaylistMenu = "Playlist Titles";
    // Items are counted from 0: "Bass" is 0 and has no child, "Pad" is 1 and has the child "Pad
    // Star".
    gui.AddListItem("Types", "Bass");
    gui.AddListItem("Types", "Pad", "Pad Star");
    gui.mTextBoxes["Artist"] = "";
    // Index 2 is one past the two items. For children, item 0 exists but has none, and 99 is no
    // item at all, which gives two different answers. "1x" is refused as a whole and not read as
    // 1.
    ExpectAnswers(*mConsole, {
                                 {"click playlist 1", "Selected playlist 1"},
                                 {"click smartfilled Types 1", "MouseClick Pad"},
                                 {"click smartfilled Types 2", "Error: Component doesn't exists "},
                                 {"click smartfilled Types x", "Error: Wrong indexx"},
                                 {"click smartfilled Types 1x", "Error: Wrong index1x"},
                                 {"click smartfilledchild Types 1", "MouseClick Pad Star"},
                                 {"click smartfilledchild Types 0", "Error: Component doesn't exists "},
                                 {"click smartfilledchild Types 99", "Error: Component not found"},
                                 {"click smartfilledchild Types x", "Error: Wrong index x"},
                                 {"click textbox Artist Nobody", "Artist"},
                             });
    // Only the successful line after the menu was set may have selected something, not the refused
    // ones above.
    EXPECT_EQ(gui.mSelectedPlaylists, std::vector<int>{1});
    EXPECT_EQ(gui.mTextBoxes["Artist"], "Nobody");
    // The full click on a visible widget: a repaint follows both the hover and its end. The list
    // holds exactly one click, so the line for the child did not touch the item itself.
    EXPECT_EQ(gui.mLists["Types"][1].item->mEvents, (std::vector<std::string>{"hover", "repaint", "down", "up",
                                                                              "unhover", "repaint"}));
    EXPECT_EQ(gui.mLists["Types"][1].child->mEvents.size(), 6u);

    // In place before the signals are sent, because it has to catch the message logged by the
    // failing one in the table below.
    Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(Run("signal Slot Knob"), "SlotKnob");
    EXPECT_EQ(knob.mEvents, std::vector<std::string>{"slot"});
    // Disconnected again: the same connection can be made the next time.
    EXPECT_EQ(Run("signal Slot Knob"), "SlotKnob");
    EXPECT_EQ(knob.mEvents, (std::vector<std::string>{"slot", "slot"}));
    // The console keeps its entries after use, so what is checked is that each one is
    // disconnected, not that the map is empty.
    for (const auto& [key, connection] : mConsole->GetConnections())
        EXPECT_FALSE(connection.connected()) << key.signalName;
    ExpectAnswers(*mConsole, {
                                 {"signal Nope Knob", "Error"},
                                 {"signal Slot Broken", "Error while sending signal : Broken"},
                                 {"signal Slot Missing", "Error while sending signal : Missing"},
                                 {"signal Slot", "Error: incorrect number of arguments in command 'signal'.\n"},
                             });
    // "Slot" works on Knob above, so this message belongs to "signal Nope Knob", whose answer is
    // just "Error".
    EXPECT_TRUE(log.Contains("RemoteController - Couldn't send signal to : Knob"));

    EXPECT_EQ(Run("debug_repaint 1"), "");
    EXPECT_TRUE(gui.mZones);
    EXPECT_EQ(Run("debug_repaint 0"), "");
    EXPECT_FALSE(gui.mZones);
    EXPECT_EQ(gui.mRootRepaints, 1) << "switching off repaints the whole view";
    // Without an argument no further repaint of the root takes place, so the count stays at 1.
    Run("debug_repaint");
    EXPECT_EQ(gui.mRootRepaints, 1);
    EXPECT_EQ(Run("debug_repaint --complete 1"), "0\n1");
}

//--- Paths and the performance recorder

TEST_F(ConsoleTest, WritesOnlyToAbsolutePathsAndDumpsIntoTheLogFolder)
{
    const Corvane::Test::TempFolder target;
    const std::string preset = target / "x.preset";
    EXPECT_EQ(Run("saveto \"" + preset + "\""), "");
    JuceCorvaneLib::PresetData written;
    // Reading the file back shows that a preset was really written, since a successful "saveto"
    // answers with nothing.
    EXPECT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(preset, written, 0)) << "the current preset went there";
    EXPECT_EQ(Run("saveto rel/x"), "Error: path must be absolute: rel/x");
    // The refusal has to come before any folder is made in the working folder.
    EXPECT_FALSE(std::filesystem::exists("rel"));
    EXPECT_EQ(Run("saveto"), "Error: missing argument for command 'saveto'.\nusage: saveto filepath");

    // Run before a recorder is set, which is the only reason for this answer; the same line
    // succeeds in the table below.
    EXPECT_EQ(Run("perf start"), "Error: no access to perf manager.");
    FakeRecorder recorder;
    mController.mRecorder = &recorder;
    const std::string logFolder = Resources::GetInstance().GetUserLogFolder();
    // Asserted before any dump: the log folder has to lie inside the test's own data folder, or
    // the test would go on with the user's real one.
    ASSERT_EQ(logFolder.rfind(mFolders.Data().Path(), 0), 0u) << logFolder;
    // A bare file name goes into the log folder, an absolute path is used as it is, and a relative
    // path with a folder in it is refused. With no name the file is "perflog.json". The single
    // word "no_named_dps" serves as the file name here, and the first report is also expected
    // without named points.
    ExpectAnswers(*mConsole,
                  {
                      {"perf", "Error: incorrect number of arguements in command 'perf'"},
                      {"perf start", "Started recording performance statistics."},
                      {"perf stop", "Stopped recording performance statistics."},
                      {"perf dump no_named_dps", "Dumped performance statistics to file 'no_named_dps'."},
                      {"perf dump " + target.Path() + "/p.json only_named_dps",
                       "Dumped performance statistics to file '" + target.Path() + "/p.json'."},
                      {"perf dump", "Dumped performance statistics to file 'perflog.json'."},
                      {"perf dump sub/p.json", "Error: path must be absolute: sub/p.json"},
                      {"perf clean_named_dps", ""},
                      {"perf get_named_dp_value load", "0.250000"},
                      {"perf get_named_dp_value other", "null"},
                      {"perf jump", "Error: unknown perf command 'jump'"},
                  });
    // "start" without a name records under "FromRco". The two value queries and the unknown
    // command leave no entry here.
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"start FromRco", "stop", "clean"}));
    // The refused relative path must not have produced a report, so three dumps are left, and the
    // lines below may index them.
    ASSERT_EQ(recorder.mReports.size(), 3u);
    EXPECT_EQ(recorder.mReports[0].first, logFolder + "no_named_dps");
    EXPECT_FALSE(recorder.mReports[0].second.mNamedPoints);
    EXPECT_TRUE(recorder.mReports[0].second.mAudioProcessingPoints);
    EXPECT_TRUE(recorder.mReports[0].second.mClearAfterDump);
    EXPECT_FALSE(recorder.mReports[0].second.mLiveBuffers);
    EXPECT_EQ(recorder.mReports[1].first, target.Path() + "/p.json");
    // "only_named_dps" switches the other kinds of points off and leaves the named ones on.
    EXPECT_FALSE(recorder.mReports[1].second.mAudioProcessingPoints);
    EXPECT_FALSE(recorder.mReports[1].second.mRenderFramePoints);
    EXPECT_TRUE(recorder.mReports[1].second.mNamedPoints);
    EXPECT_EQ(recorder.mReports[2].first, logFolder + "perflog.json");
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
}

TEST_F(ConsoleTest, PerfCommandsDriveTheInstancesRecorder)
{
    struct Case
    {
        // Run in order on one recorder. The last line also labels the case in a failure message.
        std::vector<std::string> lines;
        std::string testName;  // in the report of the last line; empty: no report
        std::string warning;   // logged on the way; empty: none expected
    };
    const Corvane::Test::TempFolder target;
    const std::string report = target.Path() + "/r.json";
    // A recording started without a name is reported as "FromRco". One that is dumped without
    // being stopped is reported as "Unnamed", although it was started as X. Stopping with nothing
    // started and starting twice are no errors but leave a warning in the log.
    const std::vector<Case> cases = {
        {{"perf start", "perf stop", "perf dump " + report}, "FromRco", ""},
        {{"perf start X", "perf dump " + report}, "Unnamed", ""},
        {{"perf stop"}, "", "Stopped recording, but no recording was started."},
        {{"perf start X", "perf start Y"}, "",
         "Starting a new recording while another was active. Discarding previous with name:X"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines.back());
        // Made anew for each case, so a recording left running by one case cannot cause a warning
        // in the next.
        JuceCorvaneLib::Performance::PerformanceManagerImpl manager(nullptr);
        PerformanceRecorderAdapter recorder(manager);
        mController.mRecorder = &recorder;
        // Opened before the lines run, since the warnings are logged while they do.
        Corvane::Test::CapturingLogSink sink;
        for (const std::string& line : c.lines)
            EXPECT_EQ(Run(line).rfind("Error", 0), std::string::npos) << line;
        if (!c.warning.empty())
        {
            EXPECT_TRUE(sink.Contains(c.warning));
        }
        if (!c.testName.empty())
        {
            std::ifstream file(report);
            // The extra parentheses around the first argument keep the statement from being read
            // as a function declaration.
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("\"name\": \"" + c.testName + "\","), std::string::npos) << text;
        }
        // The adapter is destroyed at the end of this pass, so the controller must not keep a
        // pointer to it.
        mController.mRecorder = nullptr;
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
