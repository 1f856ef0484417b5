// The merged description of selected presets and the characteristic edits
// of the preset information panel.
#include "PresetModelFixture.h"

#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSelection.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::PresetModelFixture;

namespace
{
using Characteristics = PresetInfoSelection::Characteristics;

class PresetInfoTest : public PresetModelFixture
{
protected:
    // Returns the model's key as text, the form in which PresetInfo::keys holds keys.
    std::string Index(const PresetDataId& id)
    {
        return std::to_string(mModel.AddOrUpdatePreset(id, PresetFile(id.pack + "/" + id.name), 1));
    }

    // Reads the links back through a new selection that holds just this key, so the result does
    // not depend on what the selection under test still remembers.
    Characteristics CharacteristicsOf(const std::string& key)
    {
        PresetInfoSelection selection(mBrowser, nullptr);
        selection.GetInfo().keys = {key};
        Characteristics characteristics;
        selection.GetCharacteristics(characteristics, 0);
        return characteristics;
    }
};
} // namespace

TEST_F(PresetInfoTest, MergingMarksEveryFieldWhoseValuesDiffer)
{
    struct Case
    {
        std::vector<std::string> values;
        std::string merged;
        bool mixed;
    };
    // An empty value counts as a value: {"", "c"} is mixed, while {"", ""} is not, so empty text
    // alone does not tell the two apart. In {"a", "b", "a"} the last value equals the first, yet
    // the field stays empty and mixed; once set, the mark must outlive later merges.
    const std::vector<Case> cases = {
        {{"a"}, "a", false},          {{"a", "a"}, "a", false},  {{"a", "b"}, "", true},
        {{"", "c"}, "", true},        {{"c", ""}, "", true},     {{"a", "b", "a"}, "", true},
        {{"", ""}, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.values));
        PresetInfo info;
        for (const std::string& value : c.values)
            info.MergeField(PresetInfo::kComment, value);
        EXPECT_EQ(info.comment, c.merged);
        EXPECT_EQ(info.IsMixed(PresetInfo::kComment), c.mixed);
        // Clears the comment's own bit; a bit left over would be a mark set on a field that was
        // never merged.
        EXPECT_EQ(info.mixedMarks & ~(1u << PresetInfo::kComment), 0u);
    }
}

TEST_F(PresetInfoTest, LoadingSeveralPresetsMergesTheirRows)
{
    PresetDataId first = Identity("First");
    first.artist = "Band";
    PresetDataId second = Identity("Second");
    second.comment = "c";
    PresetDataId factory = Identity("Third");
    factory.factory = true;
    const std::string a = Index(first);
    const std::string b = Index(second);
    const std::string c = Index(factory);

    PresetInfo info(a, mModel);
    EXPECT_EQ(info.name, "First");
    EXPECT_EQ(info.keys, std::vector<std::string>{a});
    EXPECT_EQ(info.mixedMarks, 0u);
    EXPECT_FALSE(info.factory);

    // Set by hand to show that neither loading nor Clear touches this field.
    info.variationKey = "panel's own";
    // The third entry is not a key: it is left out of the keys, and the count of Packs further
    // down shows the table intact.
    info.LoadFromDatabase({a, b, "1; DROP TABLE Packs"}, mModel);
    EXPECT_EQ(info.keys, (std::vector<std::string>{a, b}));
    EXPECT_EQ(info.name, "");
    EXPECT_TRUE(info.IsMixed(PresetInfo::kName));
    EXPECT_EQ(info.comment, ""); // "" then "c"
    EXPECT_TRUE(info.IsMixed(PresetInfo::kComment));
    EXPECT_EQ(info.artist, "");
    EXPECT_TRUE(info.IsMixed(PresetInfo::kArtist));
    // The exact set of marks: name, comment and artist differ, and so does the path, as each
    // preset has its own file. Pack, type, subtype and instrument agree and must stay unmarked.
    EXPECT_EQ(info.mixedMarks, (1u << PresetInfo::kName) | (1u << PresetInfo::kComment) | (1u << PresetInfo::kArtist) |
                                   (1u << PresetInfo::kFilePath));
    EXPECT_EQ(info.packName, "Bank");
    EXPECT_EQ(info.packKey, mModel.GetPackKey("Bank", false));
    EXPECT_EQ(info.typeName, "Pad");
    EXPECT_EQ(info.subtypeName, "Warm");
    EXPECT_EQ(info.instrumentKey, "2");
    EXPECT_EQ(info.variationKey, "panel's own");
    EXPECT_FALSE(info.factory);
    EXPECT_EQ(Count("Packs"), 2);

    info.LoadFromDatabase({a, c}, mModel); // one of them in a factory pack
    EXPECT_TRUE(info.factory);
    // The two packs share the name "Bank" but are separate rows, one factory and one not, which is
    // why Packs counts 2. The key is therefore mixed while the name is not, and a check of names
    // alone would miss the difference.
    EXPECT_TRUE(info.IsMixed(PresetInfo::kPackKey));
    EXPECT_FALSE(info.IsMixed(PresetInfo::kPackName));

    info.Clear();
    EXPECT_TRUE(info.keys.empty());
    EXPECT_EQ(info.mixedMarks, 0u);
    EXPECT_EQ(info.variationKey, "panel's own");
}

TEST_F(PresetInfoTest, FindingAKeyByPathOrByPackAndInstrument)
{
    // The preset has two instruments to be found by: its own, 60, and that of part 1, which is 2.
    PresetDataId multi = Identity("Layer");
    multi.instrumentType = 60;
    multi.SetPartInstrument(1, 2);
    const std::string key = Index(multi);
    const std::string path = Text("SELECT file_path FROM Preset_Id WHERE key_id = ?", {std::stoll(key)});

    struct Case
    {
        const char* what;
        std::string filePath;
        std::string pack;
        std::string instrument;
        std::string name;
        bool found;
    };
    // A path outranks pack and instrument, but the name must match even then: the first case
    // succeeds with a wrong pack and instrument, the second fails on the name alone.
    const std::vector<Case> cases = {
        {"the path ignores pack and instrument", path, "Elsewhere", "99", "Layer", true},
        {"the path and another name", path, "Bank", "60", "Other", false},
        {"the preset's own instrument", "", "Bank", "60", "Layer", true},
        {"the instrument of part 1", "", "Bank", "2", "Layer", true},
        {"another instrument", "", "Bank", "3", "Layer", false},
        {"another pack", "", "Elsewhere", "2", "Layer", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetInfo info;
        info.filePath = c.filePath;
        info.packName = c.pack;
        info.instrumentKey = c.instrument;
        info.name = c.name;
        info.keys = {"earlier"};
        PresetInfoSelection selection(mBrowser, nullptr);
        // The call returns true whether or not a preset is found, so the keys are what tells. A
        // found key is appended after "earlier"; without a match the list stays as it was.
        EXPECT_TRUE(selection.FindPresetKey(info));
        const std::vector<std::string> expected =
            c.found ? std::vector<std::string>{"earlier", key} : std::vector<std::string>{"earlier"};
        EXPECT_EQ(selection.GetInfo().keys, expected);
    }
}

TEST_F(PresetInfoTest, CharacteristicEditsOverSeveralPresetsKeepWhatTheyDoNotTouch)
{
    PresetDataId first = Identity("First");
    first.characteristics = {{"Mood", {"Dark", "Soft"}}, {"Genre", {"Ambient"}}};
    PresetDataId second = Identity("Second");
    second.characteristics = {{"Mood", {"Soft"}}, {"Genre", {"Techno"}}};
    const std::string a = Index(first);
    const std::string b = Index(second);

    PresetInfoSelection selection(mBrowser, nullptr);
    PresetInfo shown;
    shown.LoadFromDatabase({a, b}, mModel);
    selection.FindPresetKey(shown);
    Characteristics all;
    // Index -1 gives the union over all keys, with "Soft" listed once though both presets have it;
    // CharacteristicsOf uses index 0 to read a single preset.
    selection.GetCharacteristics(all, -1);
    EXPECT_EQ(all, (Characteristics{{"Genre", {"Ambient", "Techno"}}, {"Mood", {"Dark", "Soft"}}}));

    // With several presets the edits decide, not the first argument. First has Dark and Soft,
    // loses Dark and gains Bright; Second has Soft and gains Bright. "Genre" appears in neither
    // argument, and each preset keeps its own.
    const PresetInfoSelection::CharacteristicEdits edits = {{"Mood", {{"Dark", false}, {"Bright", true}}}};
    EXPECT_TRUE(selection.ApplyCharacteristics({{"Mood", {"Soft", "Bright"}}}, edits));
    EXPECT_EQ(CharacteristicsOf(a), (Characteristics{{"Genre", {"Ambient"}}, {"Mood", {"Bright", "Soft"}}}));
    EXPECT_EQ(CharacteristicsOf(b), (Characteristics{{"Genre", {"Techno"}}, {"Mood", {"Bright", "Soft"}}}));

    // One preset takes the new characteristics as they are.
    PresetInfo one;
    one.keys = {a};
    selection.FindPresetKey(one);
    // With one key and no edits the first argument replaces everything, so "Mood" goes because it
    // is not listed.
    EXPECT_TRUE(selection.ApplyCharacteristics({{"Genre", {"Ambient"}}}, {}));
    EXPECT_EQ(CharacteristicsOf(a), (Characteristics{{"Genre", {"Ambient"}}}));
}

TEST_F(PresetInfoTest, WhileTheBrowserPopulatesEditsRunInTheOpenTransaction)
{
    PresetDataId preset = Identity("P");
    preset.characteristics = {{"Mood", {"Dark"}}};
    const std::string key = Index(preset);
    PresetInfo info;
    info.keys = {key};
    PresetInfoSelection selection(mBrowser, nullptr);
    selection.FindPresetKey(info);

    mBrowser.populating = true;
    {
        ScopedTransaction population(mModel.GetDatabase());
        // Emptied so that a failed begin found below can come only from the edit itself.
        mSink.Clear();
        EXPECT_TRUE(selection.ApplyCharacteristics({{"Mood", {"Bright"}}}, {}));
        EXPECT_FALSE(mSink.Contains("ScopedTransaction: could not begin"));
        EXPECT_EQ(CharacteristicsOf(key), (Characteristics{{"Mood", {"Bright"}}}));
    } // the population's transaction rolls back, the edit with it
    // The return to "Dark" proves that the edit was written inside the population's transaction;
    // an edit committed on its own would have left "Bright".
    EXPECT_EQ(CharacteristicsOf(key), (Characteristics{{"Mood", {"Dark"}}}));
}
