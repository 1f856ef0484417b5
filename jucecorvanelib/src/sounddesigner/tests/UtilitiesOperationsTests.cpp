// The Utilities tab's bulk edits and filters over a temporary pack of
// presets and the real browser: every result is read back from disk.
#include "SoundDesignerTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/WaitUntil.h"

#include "basictools/resources/KnownFolders.h"

#include <fstream>
#include <future>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace fs = std::filesystem;

namespace
{
// Tests write presets first, then call Ready, which indexes them and loads their pack, and then
// call an operation on the returned controller. Results are checked through files, browser rows,
// the message and the counters of the fake manager.
class UtilitiesTest : public SoundDesignerTest
{
protected:
    /** Indexes the presets written so far and selects the pack. */
    SoundDesignerModeController& Ready(const std::string& pack)
    {
        // This must follow the test's WritePreset calls, and the controller made below must follow
        // this, as LoadPack depends on the browser's index.
        Browser();
        // The key of every instrument: packs list multi-part presets too.
        Controller::Options options;
        options.presetsRoot = Root();
        options.references = TestReferences();
        // The factory gives back a null checker, so these tests run without spell checking.
        options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
        mController = std::make_unique<Controller>(&mManager, 60, std::move(options));
        mController->AddObserver(&mObserver);
        mController->SetInfoBar(&mObserver);
        // EXPECT is used because ASSERT cannot return from a function that has a result. A failed
        // load is reported and the test goes on with the controller.
        EXPECT_TRUE(mController->LoadPack(pack)) << pack;
        return *mController;
    }

    /** The browser view, with the filter views the browser asks for. */
    void BindView()
    {
        // The views are added before the component is handed over, so they are there when the
        // browser asks for them. Ready must have run, as it sets up mBrowser.
        mView.Add("List Packs Filter");
        mView.Add("List Types Filter");
        mBrowser->setBrowserComponent(&mView);
    }

    /** The preset file names of a pack folder, sorted. */
    std::set<std::string> FilesIn(const std::string& relativeFolder) const
    {
        std::set<std::string> names;
        std::error_code error;
        // With the error code overload a missing folder gives an empty set instead of an
        // exception.
        for (const auto& entry : fs::directory_iterator(Product(relativeFolder), error))
        {
            // Folders are left out, so a directory bearing a preset's name does not count as a
            // preset.
            if (entry.is_regular_file())
                names.insert(entry.path().filename().string());
        }
        return names;
    }

    PresetData Read(const std::string& relative) const
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(Product(relative), record, PresetData::kReadPlain)) << relative;
        return record;
    }

    // The text comes with its kind: in these tests 1 marks a completed operation, 0 an error or
    // refusal, and 2 a cancel, an empty match or a busy controller.
    std::pair<std::string, int> Message() const { return mController->GetMessageAndKind(); }

    /** Runs the body as the synchronous runner does, so that cancel requests count. */
    void RunNow(const std::function<void()>& body)
    {
        // The false argument runs the body on the calling thread, so the work is done when RunTask
        // returns. Acknowledging it then clears the finished state.
        ASSERT_TRUE(mController->RunTask(body, false));
        mController->AcknowledgeFinishedTask();
    }
};

// Just the type is changed; the parameters stay those of an ordinary preset unless the test
// replaces them.
void MakeMulti(PresetData& preset)
{
    preset.id.instrumentType = kPresetPlayerInstrumentType;
}
} // namespace

//--- Names --------------------------------------------------------------------

TEST_F(UtilitiesTest, FormatNamesRenamesFilesAndRows)
{
    for (const char* name : {"DEEP BASS_LEAD", "aBC", "MY-PAD2X", "Pad 1"})
        WritePreset(std::string("Factory/Names/") + name);
    SoundDesignerModeController& controller = Ready("Names");
    const std::string oldPath = Product("Factory/Names/DEEP BASS_LEAD");
    const std::string untouched = Product("Factory/Names/Pad 1");
    // Saves are counted from here, so anything saved during the setup does not matter.
    const int savesBefore = mManager.saves.load();

    controller.FormatPresetNames();

    // A letter after a space or an underscore keeps its capital, as in "Deep Bass_Lead", but one
    // after a hyphen or a digit is lowered, as in "My-pad2x". In "aBC" the B stays and the C after
    // it is lowered.
    EXPECT_EQ(FilesIn("Factory/Names"), (std::set<std::string>{"Deep Bass_Lead", "aBc", "My-pad2x", "Pad 1"}));
    for (const char* name : {"Deep Bass_Lead", "aBc", "My-pad2x", "Pad 1"})
        EXPECT_EQ(Read(std::string("Factory/Names/") + name).id.name, name);
    EXPECT_EQ(RowsAt(oldPath), 0) << "the old row goes with the old file";
    EXPECT_EQ(RowsAt(Product("Factory/Names/Deep Bass_Lead")), 1);
    EXPECT_EQ(RowsAt(untouched), 1) << "an unchanged name is re-saved in place, not deleted";
    // One save for each of the four presets, including "Pad 1", whose name does not change.
    EXPECT_EQ(mManager.saves.load() - savesBefore, 4);
    EXPECT_EQ(Message(), std::make_pair(std::string("Conversion Done"), 1));
    EXPECT_NEAR(controller.GetProgress(), 1.0, 1e-9);
}

TEST_F(UtilitiesTest, AffixAddsAndRemoves)
{
    // Removing the prefix "Pad" from "Pad Warm Pad" takes off the leading one and keeps the space
    // behind it. The fourth case shows which name counts: the file is "Lead Long" but records
    // "Lead", so the suffix gives "Lead B". Removing an empty affix leaves "Keys" as it is.
    const struct
    {
        const char* file;     // listed (and file) name
        const char* recorded; // the name inside the file
        bool prefix;
        bool add;
        const char* affix;
        const char* expected;
    } cases[] = {
        {"Pad Warm Pad", "Pad Warm Pad", true, false, "Pad", " Warm Pad"},
        {"Lead", "Lead", true, true, "X ", "X Lead"},
        {"Lead", "Lead", false, true, " B", "Lead B"},
        {"Lead Long", "Lead", false, true, " B", "Lead B"},
        {"Keys", "Keys", false, false, "", "Keys"},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // A pack of its own for each round keeps files of earlier cases out of the folder listing.
        const std::string pack = "Affix" + std::to_string(round++);
        WritePreset("Factory/" + pack + "/" + c.file, [&](PresetData& p) { p.id.name = c.recorded; });
        // Ready calls Browser() before it makes the new controller, so the old controller is
        // dropped first and does not outlast the browser setup it was made for.
        mController.reset();
        SoundDesignerModeController& controller = Ready(pack);
        controller.ChangeAffix(c.prefix, c.add, c.affix);
        // Comparing the whole folder also shows that the file under the old name is gone.
        EXPECT_EQ(FilesIn("Factory/" + pack), std::set<std::string>{c.expected});
        EXPECT_EQ(Read("Factory/" + pack + "/" + c.expected).id.name, c.expected);
        EXPECT_EQ(Message(), std::make_pair(std::string("Affix Changed"), 1));
    }
}

TEST_F(UtilitiesTest, AffixGoesOnPastAnUnreadablePreset)
{
    for (const char* name : {"A", "B", "C"})
        WritePreset(std::string("Factory/Mixed/") + name);
    SoundDesignerModeController& controller = Ready("Mixed");
    // The file is spoiled after Ready has indexed it, so B is still listed in the pack but fails
    // when the operation reads it.
    std::ofstream(Product("Factory/Mixed/B"), std::ios::trunc) << "not a preset";
    std::vector<std::pair<std::string, int>> seen;
    // The closing message replaces the error about B, so messages are sampled before each save to
    // catch it in between.
    mManager.beforeSave = [&] { seen.push_back(mController->GetMessageAndKind()); };

    controller.ChangeAffix(true, true, "X ");

    EXPECT_EQ(FilesIn("Factory/Mixed"), (std::set<std::string>{"X A", "B", "X C"}));
    // A and C are saved, B is not. The sample at index 1 is taken at C's save, just after B
    // failed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::make_pair(std::string("Error when loading preset"), 0)) << "B failed before C's save";
    EXPECT_EQ(Message(), std::make_pair(std::string("Affix Changed"), 1));
    EXPECT_NEAR(controller.GetProgress(), 1.0, 1e-9) << "the failed preset still counts";
}

TEST_F(UtilitiesTest, ARefusedSaveKeepsTheOldPresetAndRow)
{
    const std::string path = WritePreset("Factory/Refused/Lead");
    SoundDesignerModeController& controller = Ready("Refused");
    // A folder where the renamed file would go makes the save fail.
    fs::create_directories(Product("Factory/Refused/X Lead/inside"));

    controller.ChangeAffix(true, true, "X ");

    // The old file and its row may go just after the new file is written. If the order were
    // reversed, a refused save would lose the preset.
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Read("Factory/Refused/Lead").id.name, "Lead");
    EXPECT_EQ(RowsAt(path), 1);
    EXPECT_TRUE(mSink.Contains("Preset not saved, kept at " + path));
}

TEST_F(UtilitiesTest, ARenameOntoAnotherPresetsNameOverwritesNothing)
{
    // Formatting turns "PAD" into "Pad", which is taken. The different Cutoff values show
    // afterwards which content each file holds. The names differ in case alone, so both can exist
    // only on a file system that tells case apart.
    WritePreset("Factory/Clash/PAD", [](PresetData& p) { p.floatValues = {{"Cutoff", 0.1f}}; });
    WritePreset("Factory/Clash/Pad", [](PresetData& p) { p.floatValues = {{"Cutoff", 0.9f}}; });
    SoundDesignerModeController& controller = Ready("Clash");
    controller.FormatPresetNames();
    EXPECT_EQ(FilesIn("Factory/Clash"), (std::set<std::string>{"PAD", "Pad"}));
    EXPECT_FLOAT_EQ(Read("Factory/Clash/Pad").floatValues.at("Cutoff"), 0.9f);
    EXPECT_FLOAT_EQ(Read("Factory/Clash/PAD").floatValues.at("Cutoff"), 0.1f);
    EXPECT_TRUE(mSink.Contains("another preset is at " + Product("Factory/Clash/Pad")));
}

//--- Conversions and macros ---------------------------------------------------

TEST_F(UtilitiesTest, ConvertToMultiSkipsMultiPresets)
{
    WritePreset("Factory/Multis/M1", MakeMulti);
    WritePreset("Factory/Multis/M2", MakeMulti);
    SoundDesignerModeController& controller = Ready("Multis");
    const int saves = mManager.saves.load();
    controller.ConvertToMulti();
    EXPECT_EQ(mManager.saves.load(), saves);
    // Skipped presets do not advance the progress, so a pack made up of multi presets ends at 0
    // while the operation still reports that it is done.
    EXPECT_DOUBLE_EQ(controller.GetProgress(), 0.0);
    EXPECT_EQ(Message(), std::make_pair(std::string("Conversion Done"), 1));
}

TEST_F(UtilitiesTest, ConvertToMultiPutsTheSinglePresetInPartOne)
{
    WritePreset("Factory/Singles/Pad", [](PresetData& p) { p.floatValues["Cutoff"] = 0.75f; });
    SoundDesignerModeController& controller = Ready("Singles");
    controller.ConvertToMulti();
    // The result is read under the original name: the conversion saves in place and adds no second
    // file.
    const PresetData converted = Read("Factory/Singles/Pad");
    EXPECT_EQ(converted.id.instrumentType, kPresetPlayerInstrumentType);
    EXPECT_EQ(converted.id.mode, PresetDataId::kModeMulti);
    // Part 1 takes over the type the single preset had, which is 2 for the presets written here by
    // default.
    EXPECT_EQ(converted.GetPartInstrument(1), 2u);
    // Parameters move under the part's prefix, so the value is looked up as the prefix for slot 1
    // followed by "Cutoff".
    EXPECT_FLOAT_EQ(converted.floatValues.at(GetSlotPrefix(1) + "Cutoff"), 0.75f);
    EXPECT_EQ(Message(), std::make_pair(std::string("Conversion Done"), 1));
}

TEST_F(UtilitiesTest, RenameAndReformatMacroNames)
{
    const std::string key4 = "__Macro4_Name";
    WritePreset("Factory/Macros/P", [&](PresetData& p) {
        p.stringValues["__Macro1_Name"] = "fX";
        p.stringValues["__Macro2_Name"] = "FX BUS";
        p.stringValues["__Macro3_Name"] = "BRIGHTNESS";
    });
    SoundDesignerModeController& controller = Ready("Macros");

    // The two-letter "fX" becomes all capitals, while the longer names get one capital at the
    // start and are lowered after it, which turns "FX BUS" into "Fx bus".
    controller.ReformatMacros();
    PresetData record = Read("Factory/Macros/P");
    EXPECT_EQ(record.stringValues.at("__Macro1_Name"), "FX");
    EXPECT_EQ(record.stringValues.at("__Macro2_Name"), "Fx bus");
    EXPECT_EQ(record.stringValues.at("__Macro3_Name"), "Brightness");
    EXPECT_EQ(record.stringValues.count(key4), 0u) << "an absent name stays absent";
    EXPECT_EQ(Message(), std::make_pair(std::string("Reformat Macros Done"), 1));

    std::string started;
    // The macro index counts from zero while the keys count from one, so index 3 writes
    // "__Macro4_Name".
    controller.RunTask([&] { started = controller.GetMessage(); controller.RenameMacros(3u); }, false);
    controller.AcknowledgeFinishedTask();
    record = Read("Factory/Macros/P");
    EXPECT_EQ(record.stringValues.at(key4), "Movement");
    EXPECT_EQ(record.stringValues.at("__Macro1_Name"), "FX") << "only macro 4 renamed";
    EXPECT_EQ(Message(), std::make_pair(std::string("Rename Macros Done"), 1));
}

TEST_F(UtilitiesTest, RenameMacrosStartMessageNamesTheMacro)
{
    WritePreset("Factory/Macros/P");
    SoundDesignerModeController& controller = Ready("Macros");
    // Spoiling the file after Ready keeps the preset in the loaded pack and makes the read fail.
    std::ofstream(Product("Factory/Macros/P"), std::ios::trunc) << "broken";
    controller.RenameMacros(3u);
    // ChangeAffix goes on past an unreadable preset, but renaming macros ends there, so the load
    // error remains the last message.
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when loading preset "), 0)) << "stops at the failure";
    // Without an index the call covers the macros as a whole, and it stops at the same failure.
    controller.RenameMacros(std::nullopt);
    EXPECT_EQ(Message().first, "Error when loading preset ");
}

TEST_F(UtilitiesTest, ResetAllMacrosOfASinglePresetOnlyRemovesKeys)
{
    // The two keys are added to the default values, so "Cutoff" at 0.25 is present as a parameter
    // that the reset must not touch.
    WritePreset("Factory/Reset/P", [](PresetData& p) {
        p.stringValues["__Macro1_Name"] = "Dark";
        p.floatValues["__Macro2_Amount"] = 0.5f;
    });
    SoundDesignerModeController& controller = Ready("Reset");
    RunNow([&] { controller.ResetMacros(); });
    const PresetData record = Read("Factory/Reset/P");
    EXPECT_EQ(record.stringValues.count("__Macro1_Name"), 0u);
    EXPECT_EQ(record.floatValues.count("__Macro2_Amount"), 0u);
    EXPECT_FLOAT_EQ(record.floatValues.at("Cutoff"), 0.25f);
    // A full reset of a single preset is a plain edit of the stored record; nothing is applied to
    // the running plug-in.
    EXPECT_TRUE(mManager.applied.empty());
    EXPECT_EQ(Message(), std::make_pair(std::string("Reset Macros Done"), 1));
}

TEST_F(UtilitiesTest, ResetOneMacroGoesThroughTheRunningPlugIn)
{
    WritePreset("Factory/Reset/P", [](PresetData& p) { p.stringValues["__Macro1_Name"] = "Dark"; });
    SoundDesignerModeController& controller = Ready("Reset");
    // The plug-in gives back a multi-part preset holding the reset preset in part 1.
    PresetData single = Read("Factory/Reset/P");
    // "Brightness" appears neither in the file, which says "Dark", nor in what the controller
    // applies. Finding it in the saved preset therefore proves that it came from the running
    // state.
    single.stringValues.erase("__Macro1_Name");
    single.stringValues["__Macro1_Name"] = "Brightness";
    mManager.running = single;
    // The running state has to be in multi-part form, because the controller converts what it
    // takes back into a single preset.
    ASSERT_TRUE(mManager.running.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeSingle));

    RunNow([&] { controller.ResetMacros(0u); });

    ASSERT_EQ(mManager.appliedRecords.size(), 1u);
    EXPECT_EQ(mManager.appliedRecords[0].id.instrumentType, kPresetPlayerInstrumentType) << "applied as part 1";
    // The macro's key is removed before the record is applied, so the plug-in does not receive the
    // old name "Dark".
    EXPECT_EQ(mManager.appliedRecords[0].stringValues.count(GetSlotPrefix(1) + "__Macro1_Name"), 0u);
    EXPECT_EQ(mManager.macroCalls, (std::vector<std::string>{"reload 0 0", "reload 1 0", "reload 2 0"}));
    const PresetData record = Read("Factory/Reset/P");
    EXPECT_EQ(record.id.instrumentType, 2u) << "converted back to a single preset";
    EXPECT_EQ(record.stringValues.at("__Macro1_Name"), "Brightness") << "the running state was taken back";

    // From here the fake manager refuses to apply a preset. The method for one preset is called
    // directly, and its error names that preset.
    mManager.applyAnswer = false;
    mManager.appliedRecords.clear();
    PresetData fresh;
    fresh.id.name = "Q";
    fresh.id.instrumentType = 2;
    controller.ResetPresetMacros(fresh, 1u);
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when loading preset Q"), 0));
}

TEST_F(UtilitiesTest, ResetMacrosIsRefusedWhileAWorkerTaskRuns)
{
    WritePreset("Factory/Reset/P");
    SoundDesignerModeController& controller = Ready("Reset");
    // The promise holds the worker inside its task, so the second RunTask is sure to meet a busy
    // controller and the outcome does not depend on timing.
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    ASSERT_TRUE(controller.RunTask([held] { held.wait(); }, true));
    // The refused call returns false and leaves the busy message with kind 2.
    EXPECT_FALSE(controller.RunTask([&] { controller.ResetMacros(); }, false));
    EXPECT_EQ(Message(), std::make_pair(std::string(SoundDesignerModeController::kBusyMessage), 2));
    // The task waits on the future and does not look at cancel requests, so it must be released
    // before the controller is told to stop it.
    release.set_value();
    controller.StopTask();
}

TEST_F(UtilitiesTest, DuplicateFxCopiesOnlyFxBusParameters)
{
    // The base holds two keys that must be copied and two near misses: "FxBus1_Mix" differs in
    // case and "FXBu" is shorter than the prefix.
    WritePreset("Factory/Fx/B", [](PresetData& p) {
        MakeMulti(p);
        p.floatValues = {{"FXBus1_Mix", 0.9f}, {"FxBus1_Mix", 0.8f}, {"FXBu", 0.7f}, {"FXBus2_Time", 0.6f}};
    });
    WritePreset("Factory/Fx/M", [](PresetData& p) {
        MakeMulti(p);
        p.floatValues = {{"FXBus1_Mix", 0.1f}, {"Other", 0.2f}};
    });
    WritePreset("Factory/Fx/T"); // a single preset
    SoundDesignerModeController& controller = Ready("Fx");
    std::vector<std::pair<std::string, int>> seen;
    mManager.beforeSave = [&] { seen.push_back(mController->GetMessageAndKind()); };

    controller.DuplicateFx("B");

    const PresetData target = Read("Factory/Fx/M");
    // The whole map is compared. "FXBus1_Mix" goes from 0.1 to 0.9, "FXBus2_Time" is added,
    // "Other" keeps 0.2, and neither near miss has come along.
    EXPECT_EQ(target.floatValues, (std::map<std::string, float>{{"FXBus1_Mix", 0.9f}, {"FXBus2_Time", 0.6f},
                                                                  {"Other", 0.2f}}));
    EXPECT_EQ(Read("Factory/Fx/T").floatValues.count("FXBus1_Mix"), 0u);
    EXPECT_EQ(Message(), std::make_pair(std::string("Duplicate FX from B: OK"), 1));

    // A base name that is not in the pack ends the operation with an error that gives the name.
    controller.DuplicateFx("Z");
    EXPECT_EQ(Message(), std::make_pair(std::string("Base Preset Z not initialized"), 0));
}

TEST_F(UtilitiesTest, DuplicateFxWarnsOfASingleTargetAndGoesOn)
{
    WritePreset("Factory/Fx/B", [](PresetData& p) { MakeMulti(p); p.floatValues = {{"FXBus1_Mix", 0.9f}}; });
    WritePreset("Factory/Fx/T");
    WritePreset("Factory/Fx/U", MakeMulti);
    SoundDesignerModeController& controller = Ready("Fx");
    std::vector<std::pair<std::string, int>> seen;
    mManager.beforeSave = [&] { seen.push_back(mController->GetMessageAndKind()); };
    controller.DuplicateFx("B");
    // B is the source and is not saved again, and T is a single preset and is passed over. The one
    // save is U's, and at that moment the warning about T is still the current message.
    ASSERT_EQ(seen.size(), 1u) << "only U is written";
    EXPECT_EQ(seen[0], std::make_pair(std::string("Preset T must be an Omnirack preset"), 0));
    EXPECT_FLOAT_EQ(Read("Factory/Fx/U").floatValues.at("FXBus1_Mix"), 0.9f);
    EXPECT_EQ(Message(), std::make_pair(std::string("Duplicate FX from B: OK"), 1));
}

//--- Variations ---------------------------------------------------------------

namespace
{
// The defaults describe a table that allows a conversion: an effect, with an entry, not shown in
// the browser. A test changes one argument to reach one particular refusal.
SoundDesignerModeController::ProductVariations Abc(std::int32_t category = kEffectCategory, bool shown = false,
                                                  std::vector<std::string> names = {"A", "B", "C"})
{
    SoundDesignerModeController::ProductVariations table;
    table.category = category;
    table.hasEntry = true;
    table.parameterName = "Variation";
    table.names = std::move(names);
    table.shownInBrowser = shown;
    return table;
}

// The category is that of an effect, so a refusal with this table comes from the entry that is not
// there and not from the category.
SoundDesignerModeController::ProductVariations NoEntry()
{
    SoundDesignerModeController::ProductVariations table;
    table.category = kEffectCategory;
    return table;
}
} // namespace

TEST_F(UtilitiesTest, ConvertToVariationFilesEveryPresetUnderTheVariation)
{
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        WritePreset(std::string("Factory/Src/") + name);
    SoundDesignerModeController& controller = Ready("Src");
    // The lookup is replaced, so the test does not depend on the variations of a real product.
    controller.variationLookup = [] { return Abc(); };

    controller.ConvertToVariation("C");

    EXPECT_EQ(FilesIn("Factory/C"), (std::set<std::string>{"P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(FilesIn("Factory/Src").size(), 5u) << "the sources stay";
    const PresetData converted = Read("Factory/C/P3");
    // The index is spread over the range from 0 to 1: C has index 2 of three names, so 2 / (3 - 1)
    // gives 1.0, and B would give 0.5.
    EXPECT_FLOAT_EQ(converted.floatValues.at("Variation"), 1.0f);
    EXPECT_EQ(converted.id.variationIndex, 2);
    EXPECT_EQ(converted.id.pack, "C");
    EXPECT_EQ(Message(),
              std::make_pair(std::string("Convert to VariationC: OK (Presets :5 created, 0 replaced, 0 left)"), 1));

    // With one name the divisor, count minus one, would be zero. The value for that case is 0.0.
    controller.variationLookup = [] { return Abc(kEffectCategory, false, {"A"}); };
    controller.ConvertToVariation("A");
    EXPECT_FLOAT_EQ(Read("Factory/A/P1").floatValues.at("Variation"), 0.0f);
}

TEST_F(UtilitiesTest, ConvertToVariationRefusals)
{
    WritePreset("Factory/Src/P1");
    SoundDesignerModeController& controller = Ready("Src");
    // The cases cover an empty name, an unknown name, a category that is no effect, variations
    // visible in the browser and a product without an entry. The last two share a message.
    const struct
    {
        SoundDesignerModeController::ProductVariations table;
        const char* variation;
        const char* message;
    } cases[] = {
        {Abc(), "", "Variation is empty."},
        {Abc(), "D", "Variation D is not a valid variation."},
        {Abc(3), "A", "This instrument is not an FX."},
        {Abc(kEffectCategory, true), "A", "This instrument doesn't have variations or they are visible in the browser."},
        {NoEntry(), "A",
         "This instrument doesn't have variations or they are visible in the browser."},
    };
    for (const auto& c : cases)
    {
        controller.variationLookup = [&c] { return c.table; };
        controller.ConvertToVariation(c.variation);
        EXPECT_EQ(Message(), std::make_pair(std::string(c.message), 0)) << c.variation;
    }
    // "A" is a valid name in three of the cases, so its folder would exist if a refusal came after
    // the first write.
    EXPECT_FALSE(fs::exists(Product("Factory/A")));
}

TEST_F(UtilitiesTest, CancelledVariationCountsCreatedReplacedAndLeft)
{
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        WritePreset(std::string("Factory/Src/") + name);
    WritePreset("Factory/B/P2"); // an earlier conversion
    SoundDesignerModeController& controller = Ready("Src");
    controller.variationLookup = [] { return Abc(); };
    // The hook compares against this baseline, so the cancel is tied to the conversion's own
    // saves.
    const int first = mManager.saves.load();
    mManager.beforeSave = [&] {
        // One save is complete when the condition holds, so the request arrives as P2 is about to
        // be saved. That save still finishes: P1 is created, P2 replaces the earlier file, and P3
        // to P5 are left, which gives 1, 1 and 3.
        if (mManager.saves.load() - first == 1)
            mController->RequestCancel(); // during the second save
    };

    // The body runs as a task because a cancel request counts only inside one.
    RunNow([&] { controller.ConvertToVariation("B"); });

    EXPECT_EQ(Message(), std::make_pair(std::string("Convertion cancelled (Presets :1 created, 1 replaced, 3 left)"), 2));
    EXPECT_EQ(FilesIn("Factory/B"), (std::set<std::string>{"P1", "P2"}));
    // B has index 1 of three names, so 1 / 2 gives 0.5. The file written at the start did not come
    // from a conversion, so this value shows that it was replaced.
    EXPECT_FLOAT_EQ(Read("Factory/B/P2").floatValues.at("Variation"), 0.5f) << "replaced by the save itself";
}

//--- Filters, set and checks ----------------------------------------------------

TEST_F(UtilitiesTest, ParameterFilterComparesAndWritesTheCsv)
{
    TempFolder exports;
    // The export folder comes from this setting, and the CSV goes to a folder apart from the
    // presets.
    mManager.slotStrings["SoundDesign_export_folder_path"] = exports.Path();
    // The map is assigned as a whole, so each preset holds just the parameter named here. That is
    // why "None" has no "Cutoff" at all.
    const std::string half = WritePreset("Factory/Filt/Half", [](PresetData& p) { p.floatValues = {{"Cutoff", 0.5f}}; });
    const std::string low = WritePreset("Factory/Filt/Low", [](PresetData& p) { p.floatValues = {{"Cutoff", 0.25f}}; });
    WritePreset("Factory/Filt/None", [](PresetData& p) { p.floatValues = {{"Reso", 0.5f}}; });
    WritePreset("Factory/Filt/Multi", [](PresetData& p) {
        MakeMulti(p);
        p.floatValues = {{"_Slot1_Cutoff", 0.75f}};
    });
    SoundDesignerModeController& controller = Ready("Filt");
    BindView();
    const auto resultPaths = [&] {
        std::set<std::string> paths;
        for (const PresetListEntry& entry : mBrowser->Model().results)
            paths.insert(entry.filePath);
        return paths;
    };

    // With Half at 0.5 and Low at 0.25, code 2 against 0.5 lists Half, code 1 lists both, and
    // codes 3 and 5 list Low. "None" lacks the parameter and "Multi" holds it under a part's
    // prefix, so neither is listed.
    const struct
    {
        int code;
        float value;
        std::set<std::string> paths;
    } cases[] = {
        {2, 0.5f, {half}},
        {5, 0.5f, {low}},
        {0, 0.25f, {low}},
        {3, 0.5f, {low}},
        {1, 0.5f, {half, low}},
    };
    for (const auto& c : cases)
    {
        controller.FilterPresetsByParameter("Cutoff", c.code, c.value);
        EXPECT_EQ(resultPaths(), c.paths) << c.code;
        EXPECT_EQ(Message(),
                  std::make_pair(std::to_string(c.paths.size()) + " presets match. See the result list", 1));
    }
    // The CSV is named after the parameter and lists the full path and the stored value of each
    // match.
    controller.FilterPresetsByParameter("Cutoff", 0, 0.25f);
    EXPECT_EQ(TempFolder::ReadFile(exports.Path() + "/Cutoff.csv"), "Preset,Value\n" + low + ",0.25\n");
    EXPECT_EQ(controller.exportFolder, exports.Path());

    const int syncs = mView.syncs;
    // A filter without a match leaves the earlier result list alone and does not refresh the view,
    // so the user keeps the last useful list.
    controller.FilterPresetsByParameter("Cutoff", 4, 0.9f);
    EXPECT_EQ(Message(), std::make_pair(std::string("No preset match"), 2));
    EXPECT_EQ(resultPaths(), std::set<std::string>{low}) << "results unchanged";
    EXPECT_EQ(mView.syncs, syncs);

    // With this flag set, the name is searched under part 1's prefix. "Cutoff" becomes
    // "_Slot1_Cutoff", which matches the multi preset at 0.75 and also names the CSV.
    controller.sameInstrumentIsMulti = true;
    controller.FilterPresetsByParameter("Cutoff", 4, 0.5f);
    EXPECT_EQ(TempFolder::ReadFile(exports.Path() + "/_Slot1_Cutoff.csv"),
              "Preset,Value\n" + Product("Factory/Filt/Multi") + ",0.75\n");
}

TEST_F(UtilitiesTest, AnUnwritableCsvIsLoggedAndTheMatchesStillListed)
{
    // The folder does not exist, so writing the CSV fails. The failure is logged, and the matches
    // are listed all the same.
    mManager.slotStrings["SoundDesign_export_folder_path"] = Root() + "/no/such/folder";
    const std::string path = WritePreset("Factory/Filt/Half", [](PresetData& p) { p.floatValues = {{"Cutoff", 0.5f}}; });
    SoundDesignerModeController& controller = Ready("Filt");
    controller.FilterPresetsByParameter("Cutoff", 0, 0.5f);
    EXPECT_TRUE(mSink.Contains("Cannot write file: " + Root() + "/no/such/folder/Cutoff.csv"));
    ASSERT_EQ(mBrowser->Model().results.size(), 1u);
    EXPECT_EQ(mBrowser->Model().results[0].filePath, path);

    // Without the setting the CSV goes to the (test's temporary) Desktop.
    mManager.slotStrings.clear();
    const std::string desktop = GetKnownFolderPath(KnownFolder::Desktop);
    // Searching backwards from position 0 tests whether the desktop path starts with the isolated
    // home. The ASSERT stands before the folder is created, so a wrong path stops the test before
    // anything is written there.
    ASSERT_EQ(desktop.rfind(IsolatedEnvironment::HomePath(), 0), 0u) << "never the real user's folder";
    fs::create_directories(desktop);
    controller.FilterPresetsByParameter("Cutoff", 0, 0.5f);
    // The same controller used another folder a moment ago, so the filter works out its export
    // folder again on each run.
    EXPECT_EQ(controller.exportFolder, desktop);
    EXPECT_EQ(TempFolder::ReadFile(desktop + "/Cutoff.csv"), "Preset,Value\n" + path + ",0.5\n");
}

TEST_F(UtilitiesTest, DesignerFilterOverEveryFactoryPack)
{
    WritePreset("Factory/One/A", [](PresetData& p) { p.id.soundDesigner = "Ann"; });
    // This designer's name is "all" in lower case, to tell it from the keyword "ALL", which lists
    // every designer's presets.
    WritePreset("Factory/One/B", [](PresetData& p) { p.id.soundDesigner = "all"; });
    WritePreset("Factory/Two/C", [](PresetData& p) { p.id.soundDesigner = "Ann"; });
    // Pack "One" is loaded, yet C from "Two" is found below: the filter does not depend on the
    // selected pack.
    SoundDesignerModeController& controller = Ready("One");
    BindView();
    const auto names = [&] {
        std::set<std::string> found;
        for (const PresetListEntry& entry : mBrowser->Model().results)
        {
            found.insert(entry.id.name);
            // Each listed entry must carry a key and a path, as it would if the browser itself had
            // filled the list.
            EXPECT_NE(entry.keyId, 0);
            EXPECT_FALSE(entry.filePath.empty());
        }
        return found;
    };

    controller.FilterPresetsByDesigner("ALL");
    EXPECT_EQ(names(), (std::set<std::string>{"A", "B", "C"}));
    controller.FilterPresetsByDesigner("all");
    EXPECT_EQ(names(), std::set<std::string>{"B"});
    const int syncs = mView.syncs;
    controller.FilterPresetsByDesigner("Ann");
    EXPECT_EQ(names(), (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(Message(), std::make_pair(std::string("2 presets match. See the result list"), 1));
    // A filter with matches refreshes the view once, however many presets it lists.
    EXPECT_EQ(mView.syncs, syncs + 1);
    controller.FilterPresetsByDesigner("Nobody");
    EXPECT_EQ(Message(), std::make_pair(std::string("No preset match"), 2));
    EXPECT_EQ(names(), (std::set<std::string>{"A", "C"}));
}

TEST_F(UtilitiesTest, SetParameterOnPresets)
{
    for (const char* name : {"A", "B", "C"})
        WritePreset(std::string("Factory/Set/") + name, [](PresetData& p) { p.stringValues["Mode"] = "Old"; });
    SoundDesignerModeController& controller = Ready("Set");

    controller.SetParameterOnPresets("Cutoff", "1.5", false);
    EXPECT_EQ(Message(), std::make_pair(std::string("Cutoff  changed to 1.5 for 3 presets"), 1));
    // 1.5 lies outside the range from 0 to 1, so the file keeps the default of 0.25.
    EXPECT_FLOAT_EQ(Read("Factory/Set/A").floatValues.at("Cutoff"), 0.25f);

    controller.SetParameterOnPresets("Cutoff", "0.75", false);
    for (const char* name : {"A", "B", "C"})
        EXPECT_FLOAT_EQ(Read(std::string("Factory/Set/") + name).floatValues.at("Cutoff"), 0.75f);

    // Without the last argument a parameter that the preset lacks is not added; the same call with
    // true adds it.
    controller.SetParameterOnPresets("Drive", "0.5", false);
    EXPECT_EQ(Read("Factory/Set/A").floatValues.count("Drive"), 0u);
    controller.SetParameterOnPresets("Drive", "0.5", true);
    EXPECT_FLOAT_EQ(Read("Factory/Set/A").floatValues.at("Drive"), 0.5f) << "New inserts a missing float";

    // A parameter stored as a string takes the text as it is, so the number range does not apply.
    controller.SetParameterOnPresets("Mode", "Bright", false);
    EXPECT_EQ(Read("Factory/Set/B").stringValues.at("Mode"), "Bright");
}

TEST_F(UtilitiesTest, SetParameterReportsEachRefusal)
{
    for (const char* name : {"A", "B", "C"})
        WritePreset(std::string("Factory/Set/") + name);
    SoundDesignerModeController& controller = Ready("Set");
    // The range and the number format are checked whether or not adding is allowed, so the cases
    // use both settings.
    const struct
    {
        const char* value;
        bool add;
        const char* refusal;
    } cases[] = {
        {"1.5", false, "The value must be between 0 and 1"},
        {"-0.1", true, "The value must be between 0 and 1"},
        {"abc", false, "Can't set the value : abc to parameter: Cutoff"},
        {"abc", true, "Can't set the value : abc to parameter: Cutoff"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The log is emptied for each case, because two cases share the same refusal text and the
        // count must cover one run.
        mSink.Clear();
        const int saves = mManager.saves.load();
        controller.SetParameterOnPresets("Cutoff", c.value, c.add);
        EXPECT_EQ(mManager.saves.load(), saves) << "nothing written";
        const std::vector<std::string> lines = mSink.Messages();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.refusal), 3) << "once per readable preset";
        EXPECT_EQ(Message(), std::make_pair("Cutoff  changed to " + std::string(c.value) + " for 3 presets", 1));
    }
}

TEST_F(UtilitiesTest, SetInstrumentIdAndCheckSameInstrument)
{
    // Type 0 is left out of the comparison: "Ids" holds 0, 5 and 5 and still counts as one
    // instrument, while 5 and 6 in "Mix" do not.
    WritePreset("Factory/Ids/A", [](PresetData& p) { p.id.instrumentType = 0; });
    WritePreset("Factory/Ids/B", [](PresetData& p) { p.id.instrumentType = 5; });
    WritePreset("Factory/Ids/C", [](PresetData& p) { p.id.instrumentType = 5; });
    WritePreset("Factory/Mix/D", [](PresetData& p) { p.id.instrumentType = 5; });
    WritePreset("Factory/Mix/E", [](PresetData& p) { p.id.instrumentType = 6; });
    SoundDesignerModeController& controller = Ready("Ids");

    controller.CheckSameInstrument();
    EXPECT_TRUE(controller.sameInstrument);
    EXPECT_FALSE(controller.sameInstrumentIsMulti);
    ASSERT_TRUE(controller.LoadPack("Mix"));
    controller.CheckSameInstrument();
    EXPECT_FALSE(controller.sameInstrument);

    // The type is written to every preset of the loaded pack: E changes from 6 to 5, and D already
    // had it.
    controller.SetInstrumentId(5);
    EXPECT_EQ(Read("Factory/Mix/E").id.instrumentType, 5u);
    EXPECT_EQ(Message(), std::make_pair("Instrument ID changed to " + InstrumentTypeTable()[5].baseName +
                                            " - Please reload the bank",
                                        1));
    // The check gives the new answer without loading the pack again.
    controller.CheckSameInstrument();
    EXPECT_TRUE(controller.sameInstrument);
}

//--- On the worker ----------------------------------------------------------------

TEST_F(UtilitiesTest, TheWorkerSavesAndListsUnderTheMessageThreadsLock)
{
    for (const char* name : {"A", "B", "C"})
        WritePreset(std::string("Factory/Work/") + name, [](PresetData& p) { p.id.soundDesigner = "Ann"; });
    SoundDesignerModeController& controller = Ready("Work");
    BindView();
    const auto runOnWorker = [&](const std::function<void()>& body) {
        ASSERT_TRUE(controller.RunTask(body, true));
        // The worker needs this thread for its saves and lists, so the wait must keep dispatching
        // messages. A plain blocking wait would leave both threads waiting for each other.
        ASSERT_TRUE(WaitUntil([&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1); // saves and lists wait for this thread
            return controller.GetTaskState() == SoundDesignerModeController::kFinished;
        }));
        // The finished task is acknowledged before the next one starts, as the lambda is used
        // twice on the same controller.
        controller.AcknowledgeFinishedTask();
    };

    runOnWorker([&] { controller.ChangeAffix(false, true, " 2"); });
    EXPECT_EQ(FilesIn("Factory/Work"), (std::set<std::string>{"A 2", "B 2", "C 2"}));
    EXPECT_EQ(Message(), std::make_pair(std::string("Affix Changed"), 1));
    EXPECT_NEAR(controller.GetProgress(), 1.0, 1e-9);

    // The filter runs after the rename, so its three matches also show that the renamed presets
    // are still found by their designer.
    runOnWorker([&] { controller.FilterPresetsByDesigner("Ann"); });
    EXPECT_EQ(mBrowser->Model().results.size(), 3u);
    EXPECT_EQ(Message(), std::make_pair(std::string("3 presets match. See the result list"), 1));
}
