// The validation checks of one preset record, the issue lists' bookkeeping,
// the archive header check and the spelling check.
#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetIssue.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
// The display path of CleanPreset(): full instrument name, Factory or User, pack, preset name.
// Issue messages quote it, so it must change together with that preset.
const char* const kDisplay = "Trellion 3/Factory/Pk/Name";

/** A preset every check accepts against References(). */
PresetData CleanPreset()
{
    PresetData preset;
    preset.id.name = "Name";
    preset.id.pack = "Pk";
    preset.id.instrumentType = 2;
    preset.id.factory = true;
    preset.id.variationIndex = 0;
    // Begins with a capital, ends with a full stop and is long enough, so it draws none of the
    // comment warnings.
    preset.id.comment = "A warm pad for quiet evenings.";
    preset.id.SetType("Pad");
    preset.id.SetSubtype("Warm");
    preset.id.characteristics = {{"Styles", {"Dark"}}};
    return preset;
}

// Fills just the vocabulary. The lists of designers, artists and packs stay absent, which accepts
// every value. "Template" has no subtypes on purpose, because a template is allowed to have none.
PresetCheckReferences References()
{
    PresetCheckReferences references;
    references.instruments.types = {{"Pad", {"Warm", "Soft"}}, {"Template", {}}};
    references.instruments.characteristics = {{"Styles", {"Dark", "Bright"}}};
    return references;
}

// Reduces a list to its distinct codes. How often a code occurs is lost, so tests that care about
// the number use Count() or the issue list itself.
std::set<int> Codes(const PresetIssueList& list)
{
    std::set<int> codes;
    for (const auto& entry : list.GetIssues())
        codes.insert(entry.first);
    return codes;
}

struct Checked
{
    PresetIssueList errors{"/root"};
    PresetIssueList warnings{"/root"};
};

// Runs the record checks and the parameter checks into the same two lists, so a test sees
// everything a preset triggers and notices an unexpected extra code.
Checked Check(const PresetData& preset, const PresetCheckReferences& references = References())
{
    Checked checked;
    CheckPresetData(checked.errors, checked.warnings, preset, references);
    PresetIssueList::CheckParameters(checked.errors, checked.warnings, preset);
    return checked;
}

std::string MessageOf(const PresetIssueList& list, int code)
{
    const auto& issues = list.GetIssues(code);
    return issues.empty() ? std::string("<none>") : issues.front().message;
}

// Records the words it is asked about, in order, so a test can see how a comment was split. It has
// suggestions for "Helo" alone, which leaves other unknown words to cover the case without any.
class FakeSpellChecker : public ISpellChecker
{
public:
    bool Spell(const std::string& word) override
    {
        asked.push_back(word);
        return known.count(word) != 0;
    }
    std::vector<std::string> Suggest(const std::string& word) override
    {
        return word == "Helo" ? std::vector<std::string>{"Hello", "Help"} : std::vector<std::string>{};
    }
    std::set<std::string> known{"A", "warm", "pad", "there"};
    std::vector<std::string> asked;
};
} // namespace

TEST(PresetChecks, ACleanPresetHasNoIssue)
{
    const Checked checked = Check(CleanPreset());
    // The streamed part is evaluated only when the expectation fails, and the list then has an
    // issue, so begin() is not read on an empty set.
    EXPECT_TRUE(checked.errors.Empty()) << *Codes(checked.errors).begin();
    EXPECT_TRUE(checked.warnings.Empty()) << *Codes(checked.warnings).begin();
}

TEST(PresetChecks, CommentWarnings)
{
    // Code 1 is the missing closing mark, and ".", "!" and "?" all count as one. A quote or a
    // digit may open the comment. Blank or one-letter text, even with spaces around it, gets 20
    // alone: the other comment checks do not add to it.
    const struct
    {
        const char* comment;
        std::set<int> warnings;
    } cases[] = {
        {"nice", {0, 1, 19}},
        {" x ", {20}},
        {"", {20}},
        {"'Quoted' is a fine way to begin.", {}},
        {"9 voices play this one at once!", {}},
        {"Does this sound end with a question?", {}},
        {"A long enough comment but no stop", {1}},
    };
    for (const auto& c : cases)
    {
        PresetData preset = CleanPreset();
        preset.id.comment = c.comment;
        EXPECT_EQ(Codes(Check(preset).warnings), c.warnings) << '"' << c.comment << '"';
    }
}

TEST(PresetChecks, NameAndPackTexts)
{
    PresetData preset = CleanPreset();
    preset.id.name = "my_pad ( x )";
    preset.id.pack = "bad_pack";
    const Checked checked = Check(preset);
    // One preset breaks several text rules at once, and each is reported: a failed check does not
    // stop the ones after it.
    EXPECT_EQ(Codes(checked.errors), (std::set<int>{2, 3, 4, 5, 6, 18}));
    EXPECT_EQ(MessageOf(checked.errors, 18), "Pack bad_pack for file Trellion 3/Factory/bad_pack/my_pad ( x )");

    preset = CleanPreset();
    preset.id.name = "Pad of the (Live) Set 2";
    // 30 characters against the limit of 24. It is the one fault left, since "and", "of", "the"
    // and the word after the bracket raise nothing.
    preset.id.pack = "Keys and More Than Twenty-Four";
    const Checked exempt = Check(preset);
    EXPECT_EQ(Codes(exempt.errors), (std::set<int>{21})) << "small words, digits and \"(\" capitals pass";
    EXPECT_EQ(MessageOf(exempt.errors, 21),
              "Keys and More Than Twenty-Four (24 characters max for instrument Trellion 3)");
}

TEST(PresetChecks, TypesSubtypesAndCharacteristics)
{
    // A preset named "Default" must be a Template with neither subtype nor characteristics; other
    // names are checked against the vocabulary. Unknown values of all kinds are gathered into one
    // message, so "Calm" and "Loud" become "Calm|Loud". Having no characteristics is merely a
    // warning, though it shares code 10 with the error.
    const struct
    {
        const char* name;
        const char* type;
        const char* subtype;
        std::map<std::string, std::vector<std::string>> characteristics;
        int code;
        bool warning;
        std::string message;
    } cases[] = {
        {"Default", "Pad", "", {}, 22, false, std::string("Expected Type:Template for file ") + kDisplay},
        {"Default", "Template", "Warm", {}, 11, false, std::string("Expected empty Subtype for file ") + kDisplay},
        {"Default", "Template", "", {{"Styles", {"Dark"}}}, 10, false,
         std::string("Expected empty characs for file ") + kDisplay},
        {"Name", "Drone", "Warm", {{"Styles", {"Dark"}}}, 22, false,
         std::string("Invalid Type Drone for file ") + kDisplay},
        {"Name", "Pad", "Hard", {{"Styles", {"Dark"}}}, 11, false,
         std::string("Invalid SubType Hard [Type:Pad] for file ") + kDisplay},
        {"Name", "Pad", "Warm", {{"Styles", {"Dark", "Loud"}}, {"Moods", {"Calm"}}}, 10, false,
         std::string("Calm|Loud for file ") + kDisplay},
        {"Name", "Pad", "Warm", {}, 10, true, std::string("No characteristic on file ") + kDisplay},
    };
    for (const auto& c : cases)
    {
        PresetData preset = CleanPreset();
        preset.id.name = c.name;
        preset.id.SetType(c.type);
        preset.id.SetSubtype(c.subtype);
        preset.id.characteristics = c.characteristics;
        const Checked checked = Check(preset);
        const PresetIssueList& list = c.warning ? checked.warnings : checked.errors;
        const std::string display = std::string("Trellion 3/Factory/Pk/") + c.name;
        std::string expected = c.message;
        // The table's messages are built with the path ending in "Name". Rows with another name
        // need their own path, so it is swapped in here.
        expected.replace(expected.find(kDisplay), std::string(kDisplay).size(), display);
        EXPECT_EQ(MessageOf(list, c.code), expected) << c.name << " " << c.type;
        // Exactly one issue per row: an unknown type such as "Drone" must not also bring a
        // complaint that its subtype is invalid.
        EXPECT_EQ(checked.errors.Count() + checked.warnings.Count(), 1u) << c.name << " " << c.type;
    }
    PresetData preset = CleanPreset();
    preset.id.SetType("Template");
    preset.id.SetSubtype("");
    EXPECT_TRUE(Check(preset).errors.Empty()) << "a template needs no subtype";
}

TEST(PresetChecks, FlagsModesAndReferenceLists)
{
    PresetCheckReferences references = References();
    references.soundDesigners = std::vector<std::string>{"Ann"};
    references.tributeArtists = std::vector<std::string>{"Band"};
    references.packs = std::vector<std::string>{"Pk"};
    references.brandWords = {"Acme"};

    PresetData preset = CleanPreset();
    preset.id.soundDesigner = "Bob";
    preset.id.artist = "Other";
    preset.id.factory = false;
    preset.id.liked = true;
    // Brand words match in any letter case: "ACME" is found through "Acme", and the message quotes
    // the reference's spelling. With the factory flag off, the path in the messages says User.
    preset.id.name = "My ACME Pad";
    preset.stringValues["X__STATE__RESERVED__"] = "1";
    Checked checked = Check(preset, references);
    EXPECT_EQ(Codes(checked.errors), (std::set<int>{8, 9, 23, 24, 29}));
    EXPECT_EQ(Codes(checked.warnings), (std::set<int>{15}));
    EXPECT_EQ(MessageOf(checked.errors, 23), "Invalid Sound Designer Bob for file Trellion 3/User/Pk/My ACME Pad");
    EXPECT_EQ(MessageOf(checked.errors, 29), "Acme for file Trellion 3/User/Pk/My ACME Pad");

    // "Acme Tribute" contains the brand word, yet 29 is absent from the expected codes because its
    // pack is the exempt one. The empty artist is still an error there, as a tribute pack needs
    // one.
    references.brandExemptPack = "Band Tribute";
    preset = CleanPreset();
    preset.id.soundDesigner = "Ann";
    preset.id.name = "Acme Tribute";
    preset.id.pack = "Band Tribute";
    checked = Check(preset, references);
    EXPECT_EQ(Codes(checked.errors), (std::set<int>{24, 25}));
    EXPECT_EQ(MessageOf(checked.errors, 24),
              "Tribute pack Band Tribute have empty Tribute Artist for file Trellion 3/Factory/Band Tribute/Acme Tribute");

    // A list that is absent switches its check off. This differs from a list that is present but
    // lacks the value, which is an error.
    PresetCheckReferences vocabularyOnly;
    vocabularyOnly.instruments = References().instruments;
    EXPECT_TRUE(Check(CleanPreset(), vocabularyOnly).errors.Empty()) << "absent lists accept every value";
}

TEST(PresetChecks, ParametersAndMacros)
{
    // A code of -1 means that no error is expected. Macro limits above 1 give 12, also behind a
    // slot prefix, but "__Macro21_Max3" and "__Macro2_Value" are not taken as limits. Type 60
    // needs its part switches at 1, so 0.5 gives 14, while type 2 may have 0. A macro name outside
    // a slot gives 13 for type 60 and nothing for type 2.
    const struct
    {
        std::uint32_t type;
        std::map<std::string, float> values;
        std::string macroKey;
        int code;
        bool warning;
    } cases[] = {
        {2, {{"__Macro1_Min1", 1.5f}}, "", 12, false},
        {2, {{"__Macro2_Max3", 1.25f}}, "", 12, false},
        {2, {{"__Macro21_Max3", 1.25f}, {"__Macro2_Value", 1.25f}}, "", -1, false},
        {60, {{"_Slot1___Macro4_Min1", 2.0f}, {"Part1_OnOff", 1.0f}}, "", 12, false},
        {60, {{"Part1_OnOff", 1.0f}, {"Part2_OnOff", 0.5f}}, "", 14, false},
        {2, {{"Part1_OnOff", 0.0f}}, "", -1, false},
        {2, {{"_Slot2_HardwareMappingChanged", 1.0f}}, "", 16, false},
        {2, {{"VST3_CtrlModWheel", 0.5f}}, "", 17, true},
        {60, {}, "__Macro3_Name", 13, false},
        {60, {}, "_Slot1___Macro3_Name", -1, false},
        {2, {}, "__Macro3_Name", -1, false},
    };
    for (const auto& c : cases)
    {
        PresetData preset = CleanPreset();
        preset.id.instrumentType = c.type;
        // Set for every row because type 60 in single mode raises 35, which would add a second
        // code to its rows. Type 2 raises no error in multi mode.
        preset.id.mode = PresetDataId::kModeMulti;
        preset.floatValues = c.values;
        if (!c.macroKey.empty())
            preset.stringValues[c.macroKey] = "Bright";
        const Checked checked = Check(preset);
        const std::set<int> expected = c.code < 0 ? std::set<int>{} : std::set<int>{c.code};
        EXPECT_EQ(Codes(c.warning ? checked.warnings : checked.errors), expected)
            << c.type << " " << (c.values.empty() ? c.macroKey : c.values.begin()->first);
    }

    PresetData preset = CleanPreset();
    preset.floatValues = {{"VST3_CtrlModWheel", 0.5f}, {"Cutoff", -1.0f}, {"Drive", -0.5f}};
    Checked checked = Check(preset);
    EXPECT_EQ(MessageOf(checked.warnings, 17), "Mod Wheel activated 0.5");
    // Negative values are collected into one issue that names the parameters in key order.
    // "VST3_CtrlModWheel" is positive and therefore not listed.
    EXPECT_EQ(MessageOf(checked.errors, 47), "Cutoff, Drive for file Trellion 3/Factory/Pk/Name");
    preset.id.SetType("Template");
    // Looks at code 17 alone, because the negative parameters are still in this preset.
    EXPECT_TRUE(Check(preset).warnings.GetIssues(17).empty()) << "templates may use the mod wheel";

    preset = CleanPreset();
    preset.id.instrumentType = 60;
    preset.id.mode = PresetDataId::kModeSingle;
    EXPECT_EQ(Codes(Check(preset).errors), (std::set<int>{35}));
}

TEST(PresetChecks, FileNames)
{
    // The name stored in the record and the name on disk are checked separately, and the tag in
    // the message tells which one is bad: [PDATA] or [DISK]. That the two differ is no issue here.
    // 64 characters pass and 65 fail, with a single issue even when both names are too long.
    const struct
    {
        std::string dataName;
        std::string diskName;
        std::vector<std::pair<int, std::string>> issues;
    } cases[] = {
        {"Fine", "Fine", {}},
        {"Pad: Dark", "Pad Dark", {{30, "Pad: Dark - [PDATA]"}}},
        {"Pad", std::string("Pad\x01", 4), {{30, std::string("Pad\x01", 4) + " - [DISK]"}}},
        {"Pad", "..", {{31, ".."}}},
        {std::string(65, 'x'), std::string(65, 'x'),
         {{32, std::string(65, 'x') + " (64 characters max for instrument Trellion 3)"}}},
        {std::string(64, 'x'), std::string(64, 'x'), {}},
    };
    for (const auto& c : cases)
    {
        PresetData preset = CleanPreset();
        preset.id.name = c.dataName;
        PresetIssueList errors("/root");
        preset.CheckFileName(errors, c.diskName);
        std::vector<std::pair<int, std::string>> found;
        // Each code maps to a pointer to its issues, hence the dereference. Going through all
        // codes also catches issues that a row does not expect.
        for (const auto& [code, list] : errors.GetIssues())
            for (const PresetIssue& issue : *list)
                found.emplace_back(code, issue.message);
        EXPECT_EQ(found, c.issues) << c.diskName;
    }
}

TEST(PresetIssueList, IssuesFollowTheFixedPresetToItsNewPath)
{
    PresetIssueList list("/presets");
    PresetData preset = CleanPreset();
    preset.id.factory = false;
    list.AddIssue(4, "a", preset);
    list.AddIssue(5, "b", preset);
    PresetData other = CleanPreset();
    other.id.name = "Other";
    list.AddIssue(5, "c", other);

    // Has to be a copy: the update removes this issue from the list, and the checks afterwards
    // still need its paths.
    PresetIssue fixed = list.GetIssues(4).front();
    EXPECT_EQ(fixed.filePath, "/presets/Trellion 3/User/Pk/Name");
    EXPECT_EQ(fixed.targetPath, fixed.filePath);
    fixed.preset.id.name = "New Name";
    // The caller sets the new path and the corrected preset together. The old filePath stays
    // untouched, because it is what links this issue to the others of the same file.
    fixed.targetPath = "/presets/Trellion 3/User/Pk/New Name";
    list.UpdateIssues(fixed);

    EXPECT_TRUE(list.GetIssues(4).empty());
    ASSERT_EQ(list.GetIssues(5).size(), 2u);
    // The issue left under code 5 takes over the new path and the new preset but keeps its own
    // message. Both of its paths are now equal, as on a freshly added issue.
    const PresetIssue& moved = list.GetIssues(5)[0];
    EXPECT_EQ(moved.filePath, fixed.targetPath);
    EXPECT_EQ(moved.targetPath, fixed.targetPath);
    EXPECT_EQ(moved.preset.id.name, "New Name");
    EXPECT_EQ(moved.message, "b");
    EXPECT_EQ(list.GetIssues(5)[1].filePath, "/presets/Trellion 3/Factory/Pk/Other") << "other files keep theirs";
}

TEST(PresetIssueList, ASnapshotKeepsItsIssuesWhileTheListChanges)
{
    PresetIssueList list("/presets");
    PresetData preset = CleanPreset();
    preset.id.factory = false;
    PresetData other = CleanPreset();
    other.id.name = "Other";
    list.AddIssue(4, "a", preset);
    list.AddIssue(4, "b", other);
    list.AddIssue(5, "c", preset);
    // A code without issues gives a null pointer, so callers must test it before use. GetIssues
    // returns an empty list in that case.
    EXPECT_EQ(list.GetSharedIssues(6), nullptr);

    const PresetIssueList::SharedIssues four = list.GetSharedIssues(4);
    const PresetIssueList::SharedIssues five = list.GetSharedIssues(5);
    ASSERT_NE(four, nullptr);
    ASSERT_NE(five, nullptr);
    // Equal addresses show that taking a snapshot costs no copy. The copy is made later, when the
    // list has to change issues that a snapshot still holds.
    EXPECT_EQ(&*four, &list.GetIssues(4)) << "a snapshot shares, it does not copy";

    // Both snapshots are alive from here on, so this addition and the update below must leave them
    // as they were: "a" and "b" under 4, and the old path under 5.
    list.AddIssue(4, "d", other);
    PresetIssue fixed = list.GetIssues(4).front();
    fixed.preset.id.name = "New Name";
    fixed.targetPath = "/presets/Trellion 3/User/Pk/New Name";
    list.UpdateIssues(fixed);

    ASSERT_EQ(four->size(), 2u);
    EXPECT_EQ((*four)[0].message, "a");
    EXPECT_EQ((*four)[1].message, "b");
    ASSERT_EQ(five->size(), 1u);
    EXPECT_EQ(five->front().filePath, "/presets/Trellion 3/User/Pk/Name") << "the snapshot keeps the old path";
    EXPECT_EQ(five->front().preset.id.name, "Name");

    // The list has moved on: "a" was resolved by the update and "d" was added, which leaves "b"
    // and "d".
    ASSERT_EQ(list.GetIssues(4).size(), 2u);
    EXPECT_EQ(list.GetIssues(4)[0].message, "b");
    EXPECT_EQ(list.GetIssues(4)[1].message, "d");
    ASSERT_EQ(list.GetIssues(5).size(), 1u);
    EXPECT_EQ(list.GetIssues(5).front().filePath, fixed.targetPath);
    EXPECT_EQ(list.GetIssues(5).front().preset.id.name, "New Name");

    // Unshared, the list changes in place.
    const PresetIssueList::Issues* before = &list.GetIssues(4);
    list.AddIssue(4, "e", preset);
    EXPECT_EQ(&list.GetIssues(4), before);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(four->size(), 2u) << "a snapshot outlives the list's findings";
}

TEST(PresetIssueList, ArchiveHeaderAndClassVersion)
{
    Corvane::Test::TempFolder folder;
    PresetData preset = CleanPreset();
    const std::string written = folder / "written";
    ASSERT_TRUE(PresetData::WritePresetFile(written, preset));
    // Differs from a written file in the archive number, 11 instead of 10. The class version is
    // still found, so the result is 9 and the mismatch is reported as issue 38. The message quotes
    // the text up to the class version and leaves out " rest".
    const std::string relabelled = folder.WriteFile("relabelled", "22 serialization::archive 11 0 9 rest");
    const std::string shortFile = folder.WriteFile("short", "22 serial");

    PresetIssueList errors("/root");
    EXPECT_EQ(errors.GetArchiveVersion(written, preset), 9);
    EXPECT_TRUE(errors.Empty());

    EXPECT_EQ(errors.GetArchiveVersion(relabelled, preset), 9);
    EXPECT_EQ(MessageOf(errors, 38), relabelled + " : 22 serialization::archive 11 0 9");

    errors.Clear();
    // Too short to contain a class version, so the result is -1 and the message shows the few
    // characters there are. A file that cannot be opened also gives -1, but under code 34.
    EXPECT_EQ(errors.GetArchiveVersion(shortFile, preset), -1);
    EXPECT_EQ(MessageOf(errors, 38), shortFile + " : 22 serial");
    EXPECT_EQ(errors.GetArchiveVersion(folder / "missing", preset), -1);
    EXPECT_EQ(MessageOf(errors, 34), folder / "missing");
}

TEST(PresetIssueList, SpellingChecksEveryWordOfTheComment)
{
    PresetData preset = CleanPreset();
    preset.id.comment = "  Helo there,warm-pad!  ";
    FakeSpellChecker checker;
    PresetIssueList warnings("/root");
    warnings.CheckSpelling(preset, checker);
    // Spaces, commas, hyphens and the exclamation mark all separate words, and the blanks at both
    // ends yield no empty word. The words reach the checker in their original order and case.
    EXPECT_EQ(checker.asked, (std::vector<std::string>{"Helo", "there", "warm", "pad"}));
    ASSERT_EQ(warnings.GetIssues(44).size(), 1u);
    EXPECT_EQ(MessageOf(warnings, 44), "Name: Helo -> (Hello, Help)");

    preset.id.comment = "Zorg";
    warnings.Clear();
    warnings.CheckSpelling(preset, checker);
    EXPECT_EQ(MessageOf(warnings, 44), "Name: Zorg") << "no suggestions, no arrow";

    // "Zorg" is still in the comment and was reported a moment ago, so an empty list means that
    // these instrument types skip the spelling check.
    for (const std::uint32_t type : {16u, 18u})
    {
        preset.id.instrumentType = type;
        warnings.Clear();
        warnings.CheckSpelling(preset, checker);
        EXPECT_TRUE(warnings.Empty()) << type;
    }
}

TEST(IssueTables, NamesAndHelpTexts)
{
    // 47 names cover the codes 0 to 47 because 41 is left out. Asking for a code without a name
    // throws, so callers must pass codes from the table.
    EXPECT_EQ(IssueNames().size(), 47u);
    EXPECT_THROW(GetIssueName(41), std::out_of_range);
    EXPECT_THROW(GetIssueName(48), std::out_of_range);
    EXPECT_EQ(GetIssueName(16), "Preset have custom control panel assignments");
    EXPECT_EQ(GetIssueName(47), "Preset contains negative parameter values");
    std::set<int> helped;
    for (const auto& entry : IssueHelpTexts())
        helped.insert(entry.first);
    // Just these codes have a help text; a lookup for another code has to cope with finding none.
    EXPECT_EQ(helped, (std::set<int>{10, 11, 12, 13, 14}));
}
