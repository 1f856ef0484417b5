// The factory content: installed into the user's presets on first use without
// touching the user's files, and every factory preset loads through the
// preset manager and plays.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/WaitUntil.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;

// The top folder of this product's presets. The playing test below joins it with the shipped
// presets' root.
constexpr const char* kProduct = "Trellion 3";
// A path relative to a presets root, so it can be appended both to the shipped tree and to the
// user's installed copy.
constexpr const char* kDefaultPreset = "Trellion 3/Factory/Essentials/Init";

/** Every file of the shipped presets, relative to the presets root. */
std::vector<std::string> ShippedFiles()
{
    // Paths are made relative so that the same list can be checked against the user's folder.
    // Folders themselves are not listed, only regular files at any depth, the .xml ones included.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(TRELLION_FACTORY_PRESETS))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(TRELLION_FACTORY_PRESETS).string());
    // Directory iteration has no defined order, so sorting gives failures in the same sequence on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

/** The value the shipped default preset gives a parameter. */
float DefaultPresetValue(const std::string& name)
{
    // The file is read straight from the shipped tree, without a preset manager, so the result is
    // independent of what the instrument under test has loaded. A name the preset does not hold
    // makes at() throw std::out_of_range, which fails the test.
    JuceCorvaneLib::PresetData preset;
    EXPECT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(std::string(TRELLION_FACTORY_PRESETS) + "/" + kDefaultPreset,
                                                           preset, 0));
    return preset.floatValues.at(name);
}

// Counts lines whose level field is exactly the given word. The separators on both sides belong to
// the pattern, so a message that merely mentions "error" is not counted.
long LinesAtLevel(const CapturingLogSink& log, const std::string& level)
{
    // The lines are held in one local so that begin() and end() belong to the same container.
    const auto lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(" | " + level + " | ") != std::string::npos; });
}

// An instrument that is not started by its constructor. A test first prepares the user's folder
// through mRig.Folder() and then calls mRig.Start(), so the start meets exactly the files the test
// left there.
class FirstUse
{
public:
    FirstUse() : mRig(false) {}

    // The absolute presets root inside the rig's own folder. It ends in a slash, so entries of
    // ShippedFiles() can be appended as they are.
    std::string Root() const { return mRig.Folder() / ("user/Corvane/" + Base() + "/preset/"); }
    static std::string Base() { return Resources::GetInstance().GetModuleBaseName(); }
    float Value(const std::string& name)
    {
        // The name must be one of the product's parameters, as the looked-up id is dereferenced
        // directly.
        return mRig.Controller().GetParamFloatValue(*ProductInstrumentRig::ParamId(name));
    }

    ProductInstrumentRig mRig;
};

// Runs one table of starting situations. Each row prepares the folder, starts the instrument, and
// then looks at the files on disk. The second and third rows differ only in the featured list,
// whose presence decides whether the content is installed at all.
TEST(FactoryContent, IsInstalledOnFirstUseWithoutTouchingTheUsersFiles)
{
    struct Case
    {
        const char* name;
        // Runs before Start(), while the user's folder is still untouched by the instrument.
        std::function<void(FirstUse&)> before;
        std::function<void(FirstUse&)> check;
        bool quiet = true; // no error line while initialising
    };
    // Has the same relative path as a factory preset, so an install that overwrote existing files
    // would replace the user's text.
    const std::string edited = "Trellion 3/Factory/Essentials/Warm Bass";
    const Case cases[] = {
        {"a fresh user folder",
         [](FirstUse&) {},
         [&](FirstUse& use) {
             // The featured list and other .xml files are checked too, not just the presets.
             for (const std::string& file : ShippedFiles())
                 EXPECT_TRUE(fs::exists(use.Root() + file)) << file;
             // Comparing with the value in the shipped file shows that the default preset was
             // loaded after being installed, not just copied.
             EXPECT_FLOAT_EQ(use.Value("Amp1_Level"), DefaultPresetValue("Amp1_Level")) << "the default preset";
         }},
        {"a root made before the content, with a factory preset the user edited",
         [&](FirstUse& use) { use.mRig.Folder().WriteFile("user/Corvane/" + FirstUse::Base() + "/preset/" + edited, "mine"); },
         [&](FirstUse& use) {
             // The unchanged text proves that the existing file was skipped, and the loop after it
             // proves that the files around it were still filled in.
             EXPECT_EQ(TempFolder::ReadFile(use.Root() + edited), "mine");
             for (const std::string& file : ShippedFiles())
                 EXPECT_TRUE(fs::exists(use.Root() + file)) << file;
         },
         false}, // "mine" is no preset: the database population reports that file
        {"the featured list present, a factory preset the user edited",
         [&](FirstUse& use) {
             const std::string root = "user/Corvane/" + FirstUse::Base() + "/preset/";
             use.mRig.Folder().WriteFile(root + edited, "mine");
             // This file is what marks the content as installed. With it in place nothing is
             // copied, so the missing default preset stays missing.
             use.mRig.Folder().WriteFile(root + "Trellion 3/presets.featured.xml", "<presets/>");
         },
         [&](FirstUse& use) {
             EXPECT_EQ(TempFolder::ReadFile(use.Root() + edited), "mine");
             // The user's own list must survive too, even though the shipped content has a file of
             // that name.
             EXPECT_EQ(TempFolder::ReadFile(use.Root() + "Trellion 3/presets.featured.xml"), "<presets/>");
             EXPECT_FALSE(fs::exists(use.Root() + kDefaultPreset)) << "installed only while the list is missing";
         },
         false}, // the user's list names no default preset
    };
    for (const Case& c : cases)
    {
        // Each row gets its own instrument and folder, so files installed by one row cannot
        // satisfy the checks of the next.
        FirstUse use;
        c.before(use);
        // Created before Start() so that the lines logged while initialising are caught.
        CapturingLogSink log;
        ASSERT_TRUE(use.mRig.Start()) << c.name;
        if (c.quiet)
        {
            EXPECT_EQ(LinesAtLevel(log, "error"), 0) << c.name;
        }
        c.check(use);
    }
}

// Takes away the right to write below "user" and expects a start that still succeeds: the failure
// is told as warnings, no preset is installed or loaded, and the instrument plays with the values
// built into its content.
TEST(FactoryContent, AReadOnlyDataFolderLeavesTheBuiltInSettings)
{
    FirstUse use;
    ASSERT_EQ(::chmod(use.mRig.Folder().Path().c_str(), 0755), 0); // the unprivileged user reaches it
    fs::create_directories(use.mRig.Folder() / "user");
    // Mode 0555 lets everybody read and enter the folder but nobody write to it, so creating
    // anything below it fails.
    ASSERT_EQ(::chmod((use.mRig.Folder() / "user").c_str(), 0555), 0);
    CapturingLogSink log;
    {
        // Permission bits do not stop the root user, so the start has to run without those rights
        // for the folder to be really read-only. The block keeps the scope to the start alone.
        Corvane::Test::UnprivilegedScope unprivileged;
        ASSERT_TRUE(use.mRig.Start());
    }
    EXPECT_EQ(LinesAtLevel(log, "error"), 0);
    // Counting the matching lines, rather than asking whether one exists, is what catches a
    // warning repeated on several attempts.
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find(" | warning | Cannot create the presets folder") != std::string::npos;
                            }),
              1)
        << "the presets folder is said once";
    // The only other warning: the accessibility state cannot be stored there either.
    EXPECT_EQ(LinesAtLevel(log, "warning"), 2);
    EXPECT_TRUE(log.Contains("Cannot write the accessibility state file"));
    EXPECT_TRUE(log.Contains("the instrument starts with its built-in settings"));
    // With no default preset on disk to load, the parameter keeps the value from the content
    // itself.
    EXPECT_FLOAT_EQ(use.Value("Amp1_Level"), 0.75f) << "the content's own default";
    EXPECT_TRUE(use.mRig.Play({60}, 1.0f));
}

// Follows the preset database from its first population to a save. The counts in the tables are
// compared with the shipped files, then the models the browser shows are compared with the tables,
// and last a saved user preset must appear without a new population.
TEST(FactoryContent, TheBrowserIndexesTheLibraryAndSavesGoIntoTheDatabase)
{
    FirstUse use;
    CapturingLogSink log;
    ASSERT_TRUE(use.mRig.Start());
    JuceCorvaneLib::IPresetManager& presets = *use.mRig.Controller().GetPresetManager();
    // The manager hands out an interface. The cast reaches the concrete controller, whose model
    // and database the checks below query.
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(presets.FindPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    // Population is a separate task, so a query made before it has finished could see a partly
    // filled database.
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return browser->IsPopulationTaskFinished(); }));
    // The poll timer's callback is called by hand once the task is finished, so the test does not
    // depend on when the timer would fire.
    browser->timerCallback(JuceCorvaneLib::PresetBrowserController::kPollTimer);
    JuceCorvaneLib::Database& database = browser->Model().GetDatabase();
    const auto files = ShippedFiles();
    // Presets have no .xml extension, so this leaves out the featured list and leaves one expected
    // database row per preset file.
    const auto presetFiles = std::count_if(files.begin(), files.end(), [](const std::string& file) {
        return fs::path(file).extension() != ".xml";
    });
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id"), presetFiles);
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Featured"), 9) << "the shipped featured list";
    // The browser lists its tags through the tag list model, filled by the population.
    auto* tags = dynamic_cast<JuceCorvaneLib::TagsListModel*>(&browser->GetTagList());
    ASSERT_NE(tags, nullptr);
    std::vector<std::string> listed;
    // Names are compared as ordered vectors, so the list model must match the tags in sequence as
    // well as in content.
    for (const JuceCorvaneLib::TagRow& tag : tags->rows)
        listed.push_back(tag.name);
    std::vector<std::string> shown;
    for (const JuceCorvaneLib::TagRow& tag : browser->Model().GetTags(true))
        shown.push_back(tag.name);
    EXPECT_EQ(listed, shown);
    EXPECT_EQ(static_cast<int>(listed.size()), database.QueryInt("SELECT COUNT(*) FROM Tags_V2 WHERE show_in_menu = 1"));
    // Two empty lists would satisfy the comparisons above, so this makes sure there was something
    // to compare.
    EXPECT_FALSE(listed.empty());
    // The browser's active filters are the list its view shows.
    EXPECT_NE(dynamic_cast<JuceCorvaneLib::ActiveFiltersList*>(&browser->GetActiveFilters()), nullptr);

    // Starts from a valid installed preset and changes only its identity. The new name and pack
    // keep it apart from the factory original, and clearing the factory mark makes it a user
    // preset.
    JuceCorvaneLib::PresetData record;
    ASSERT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(use.Root() + kDefaultPreset, record, 0));
    record.id.name = "Mine";
    record.id.pack = "My Bank";
    record.id.factory = false;
    ASSERT_TRUE(presets.SavePreset(record, 0, true));
    // Exactly one row, found without another population, shows that the save itself wrote to the
    // database and did so once.
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Mine'"), 1);
    EXPECT_FALSE(log.Contains("Preset not added to the preset database"));
    EXPECT_EQ(LinesAtLevel(log, "error"), 0);
}

// Selects one value in one filter at a time and compares the names left in the results. "Delay
// Pluck", for example, must be found by its type "Keys", its subtype "Pluck", its characteristic
// "Wide" and its designer "Factory".
TEST(FactoryContent, TheBrowserFindsTheFactoryPresetsByTypeSubtypeAndCharacteristic)
{
    FirstUse use;
    ASSERT_TRUE(use.mRig.Start());
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
        use.mRig.Controller().GetPresetManager()->FindPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return browser->IsPopulationTaskFinished(); }));
    browser->timerCallback(JuceCorvaneLib::PresetBrowserController::kPollTimer);

    // Reads the model's current results on each call. A set makes the comparison independent of
    // the order in which the browser sorts them.
    const auto shown = [&] {
        std::set<std::string> names;
        for (const auto& entry : browser->Model().results)
            names.insert(entry.id.name);
        return names;
    };
    struct Case
    {
        // A reference to the browser's own controller, so the selection acts on the live filter.
        // The row being const does not prevent this, since constness does not pass through a
        // reference member.
        JuceCorvaneLib::SmartFilledController& filter;
        std::vector<std::string> chosen;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {browser->GetTypesController(), {"Bass"}, {"Warm Bass"}},
        {browser->GetTypesController(), {"Keys"}, {"Pluck", "FM Bell", "Delay Pluck"}},
        {browser->GetSubtypesController(), {"Pluck"}, {"Pluck", "Delay Pluck"}},
        {browser->GetSubtypesController(), {"Percussion"}, {"Noise Hit"}},
        {browser->GetCharacteristicsController(), {"Metallic"}, {"FM Bell"}},
        {browser->GetCharacteristicsController(), {"Wide"}, {"Phased Pad", "Delay Pluck", "Chorus Strings"}},
        {browser->GetDesignersController(), {"Factory"}, {"Init", "Warm Bass", "Phased Pad", "Bright Lead", "Pluck",
                                                           "FM Bell", "Sync Lead", "Arpeggio", "Noise Hit",
                                                           "Resonator Texture", "Formant Voice", "Delay Pluck",
                                                           "Chorus Strings"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen.front());
        c.filter.SetSelectedItems(c.chosen, true);
        EXPECT_EQ(shown(), c.expected);
        // Clears the selection so that the next row, which may use another controller, starts from
        // the unfiltered list. The count after the loop relies on this too.
        c.filter.SetSelectedItems({}, true);
    }
    EXPECT_EQ(shown().size(), 13u) << "no filter left";
}

// Reads each shipped preset directly and collects what three checks report on its data, its file
// name and its parameters. Warnings fail the test just as errors do.
TEST(FactoryContent, EveryFactoryPresetPassesTheSoundDesignersValidation)
{
    FirstUse use;
    // Must come before the references are loaded, as they are taken from these resources.
    ASSERT_TRUE(use.mRig.Start()); // the product's resources
    const auto references = JuceCorvaneLib::PresetCheckReferences::LoadProductReferences();
    int checked = 0;
    for (const std::string& file : ShippedFiles())
    {
        if (fs::path(file).extension() == ".xml")
            continue;
        JuceCorvaneLib::PresetData preset;
        ASSERT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(std::string(TRELLION_FACTORY_PRESETS) + "/" + file,
                                                               preset, JuceCorvaneLib::PresetData::kReadApplyUpdates))
            << file;
        JuceCorvaneLib::PresetIssueList errors;
        JuceCorvaneLib::PresetIssueList warnings;
        JuceCorvaneLib::CheckPresetData(errors, warnings, preset, references);
        preset.CheckFileName(errors, fs::path(file).filename().string());
        JuceCorvaneLib::PresetIssueList::CheckParameters(errors, warnings, preset);
        // Iterating over pointers avoids copying the two lists. ADD_FAILURE does not stop the
        // test, so one run reports the issues of all presets together.
        for (const auto* list : {&errors, &warnings})
            for (const auto& [code, issues] : list->GetIssues())
                for (const auto& issue : *issues)
                    ADD_FAILURE() << file << ": " << code << " " << issue.message;
        ++checked;
    }
    // Without this count an empty or misplaced presets folder would pass, because the loop would
    // have nothing to check.
    EXPECT_EQ(checked, 13);
}

// The browser is optional: when its database fails to open, the manager returns no browser
// controller, while playing and the state round trip go on working.
TEST(FactoryContent, ADatabaseThatCannotBeOpenedLeavesTheInstrumentWithoutBrowser)
{
    FirstUse use;
    fs::create_directories(use.Root() + "db.db3"); // a folder where the file belongs
    CapturingLogSink log;
    ASSERT_TRUE(use.mRig.Start());
    EXPECT_EQ(use.mRig.Controller().GetPresetManager()->FindPresetBrowserController(), nullptr);
    EXPECT_TRUE(log.Contains("The preset database cannot be opened, the instrument runs without preset browser"));
    EXPECT_TRUE(use.mRig.Play({60}, 1.0f));
    // owned() takes over the reference that the new object starts with, so the stream is released
    // when the pointer goes out of scope.
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(use.mRig.Controller().getState(stream), Steinberg::kResultOk);
    // getState leaves the position behind the data it wrote. Without going back to the start,
    // setState would begin reading at the end.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(use.mRig.Controller().setState(stream), Steinberg::kResultOk) << "a restore still works";
}

/** Levels of a render, and how often its left channel crosses zero. */
struct Levels
{
    // Linear magnitudes over both channels, where 1.0 is full scale. Db() turns them into
    // decibels.
    double peak = 0.0;
    double rms = 0.0;
    bool finite = true;
    long crossings = 0;
};

/** Plays the notes at full velocity from the first block for the given time. */
Levels Render(ProductInstrumentRig& rig, const std::vector<std::int16_t>& notes, double seconds)
{
    Levels levels;
    double energy = 0.0;
    float last = 0.0f;
    // The time is rounded down to whole blocks, so a rest shorter than a block is not rendered.
    // The time must cover at least one block, because the RMS divides by the block count.
    const int blocks = static_cast<int>(seconds * ProductInstrumentRig::kRate) / ProductInstrumentRig::kBlock;
    for (int block = 0; block < blocks; ++block)
    {
        // The notes are passed with the first block only. Later blocks pass none, so the voices
        // already started go on sounding without being struck again.
        EXPECT_TRUE(rig.Play(block == 0 ? notes : std::vector<std::int16_t>{}, 1.0f));
        for (const float sample : rig.Left())
        {
            // Counts each change between positive and not positive, with zero taken as not
            // positive. The samples 0.2, 0.0, -0.1, 0.3 give three changes, as the count starts
            // from 0.0. Keeping the last sample across blocks also catches a crossing at a block's
            // edge.
            levels.crossings += (sample > 0.0f) != (last > 0.0f) ? 1 : 0;
            last = sample;
        }
        for (const auto* channel : {&rig.Left(), &rig.Right()})
            for (const float sample : *channel)
            {
                // Once false, this stays false. It is needed beside the peak, because
                // std::max(peak, NaN) returns the peak and would hide a broken sample.
                levels.finite = levels.finite && std::isfinite(sample);
                levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(sample)));
                energy += static_cast<double>(sample) * sample;
            }
    }
    // The factor 2.0 stands for the two channels, so this is the mean over all samples of both.
    levels.rms = std::sqrt(energy / (2.0 * blocks * ProductInstrumentRig::kBlock));
    return levels;
}

double Db(double level)
{
    // The tiny offset keeps the logarithm finite for silence, which becomes -240 dB. A level of
    // 1.0 gives 0 dB and 0.5 about -6 dB.
    return 20.0 * std::log10(level + 1e-12);
}

std::string FactoryPreset(const std::string& name)
{
    // Points to the shipped file, not to the copy installed in the user's folder.
    return std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/" + name;
}

// Renders the same preset and note twice, once loaded before any block and once after a short
// silent run, and expects both to sound alike. A third render without a load proves that the
// preset really differs from the default one.
TEST(FactoryContent, APresetLoadedBeforeTheFirstBlockIsWhatPlays)
{
    // A host restores its project before it processes: the values the load
    // sends must not be overtaken by older ones queued while initialising.
    ProductInstrumentRig early;
    ASSERT_TRUE(early.LoadPreset(FactoryPreset("Sync Lead")));
    const Levels loadedEarly = Render(early, {48}, 0.5);

    ProductInstrumentRig late;
    // Renders a short silence so that values queued while initialising are consumed before the
    // preset is loaded.
    Render(late, {}, 0.05);
    ASSERT_TRUE(late.LoadPreset(FactoryPreset("Sync Lead")));
    const Levels loadedLate = Render(late, {48}, 0.5);
    EXPECT_NEAR(Db(loadedEarly.rms), Db(loadedLate.rms), 0.5);
    // The tolerance is a tenth of the count: 1300 crossings would allow a difference of 130.
    EXPECT_NEAR(loadedEarly.crossings, loadedLate.crossings, loadedLate.crossings / 10);

    // The default preset's sine crosses zero at the note's pitch; the synced
    // sawtooth many times as often.
    ProductInstrumentRig init;
    // Note 48 is about 130.8 Hz, and a sine crosses zero twice per cycle, so the default preset
    // gives roughly 131 crossings in half a second. If the early load had been overtaken, its
    // count would be near that figure.
    EXPECT_GT(loadedEarly.crossings, 2 * Render(init, {48}, 0.5).crossings);
}

TEST(FactoryContent, TheDefaultPresetKeepsThirtyTwoVoicesBelowFullScale)
{
    ProductInstrumentRig rig;
    std::vector<std::int16_t> notes;
    // Notes 36 to 67, one voice for each semitone, make 32 different notes.
    for (std::int16_t note = 36; note < 36 + 32; ++note)
        notes.push_back(note);
    const Levels levels = Render(rig, notes, 1.0);
    std::printf("Init, 32 voices: peak %.2f dBFS\n", Db(levels.peak));
    EXPECT_LT(levels.peak, 1.0);
    // The lower limit of -60 dB keeps a silent render from passing as one that stays below full
    // scale.
    EXPECT_GT(levels.rms, 1e-3);
}

TEST(FactoryContent, EveryFactoryPresetLoadsAndPlaysSixteenVoicesBelowFullScale)
{
    // The same four-note chord in four octaves: 36, 40, 43 and 47, then each of them raised by 12,
    // 24 and 36.
    const std::vector<std::int16_t> chord = {36, 40, 43, 47, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76, 79, 83};
    std::size_t played = 0;
    // Walks the bank folders and the presets directly inside them. The featured list lies a level
    // higher, beside "Factory", so no .xml filter is needed here.
    for (const auto& bank : fs::directory_iterator(std::string(TRELLION_FACTORY_PRESETS) + "/" + kProduct + "/Factory"))
        for (const auto& file : fs::directory_iterator(bank.path()))
        {
            // A fresh instrument per preset: no voice of the one before still sounds.
            ProductInstrumentRig rig;
            ASSERT_TRUE(rig.IsReady());
            const std::string name = file.path().filename().string();
            ASSERT_TRUE(rig.LoadPreset(file.path().string())) << name;
            const Levels levels = Render(rig, chord, 2.0);
            std::printf("%-24s peak %6.2f dBFS  RMS %6.2f dBFS\n", name.c_str(), Db(levels.peak), Db(levels.rms));
            EXPECT_TRUE(levels.finite) << name;
            EXPECT_LT(levels.peak, 1.0) << name << " clips";
            EXPECT_GT(levels.rms, 1e-3) << name << " is silent";
            ++played;
        }
    // A lower bound, so that further presets can be added while an empty folder still fails.
    EXPECT_GE(played, 13u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
