// The browser's preset list over a generated library of 20,000 presets
// (40 packs, 300 designers, 30 types of 6 subtypes, 3 characteristics each,
// 7 tags over 6,000 presets), built once per run in a temporary folder.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "PresetListQuery.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::PresetListQuery;

namespace
{
constexpr int kPresets = 20000;
constexpr int kPacks = 40;
constexpr int kDesigners = 300;
constexpr int kTypes = 30;
constexpr int kSubtypesPerType = 6;
constexpr int kCharacteristics = 36;
constexpr int kCharacteristicsPerPreset = 3;
constexpr int kTags = 7;
constexpr int kTaggedPresets = 6000;

// Makes the values for a one-column insert. Numbering starts at 0 while the keys used below start
// at 1, so key 1 stands for "Type 0".
std::vector<SqlValue> Numbered(const std::string& prefix, int count)
{
    std::vector<SqlValue> values;
    for (int i = 0; i < count; ++i)
        values.emplace_back(prefix + std::to_string(i));
    return values;
}

// Writes the library in dependency order: lookup tables first, then presets, then the links to
// them. Later rows name earlier ones by their position counted from 1, so the order of the inserts
// is part of the data.
void Fill(Database& database)
{
    // The fixed seed makes repeated runs of one build measure the same library. Adding or removing
    // a draw shifts all the values drawn after it.
    std::mt19937 random(18);
    ScopedTransaction transaction(database);
    database.execute("INSERT INTO Instruments (key_id, name, display_name, version, category_id) VALUES (3, "
                     "'Instrument 3', 'Instrument 3', '1', 1), (26, 'Instrument 26', 'Instrument 26', '1', 1)");
    database.execute("INSERT INTO Variations (key_id, name, display_name, variation_idx, instrument_id) VALUES (1, "
                     "'Default', 'Default', 0, 2)");
    std::vector<SqlValue> packs;
    // Values lie flat, row after row, and the number passed to InsertRows says how many make one
    // row. Every fourth pack gets factory 0, which is 10 of the 40.
    for (int i = 0; i < kPacks; ++i)
    {
        packs.emplace_back("Pack " + std::to_string(i));
        packs.emplace_back(i % 4 == 0 ? 0 : 1);
    }
    database.InsertRows("INSERT INTO Packs (name, factory) VALUES ", 2, packs);
    database.InsertRows("INSERT INTO Sound_Designers (name) VALUES ", 1, Numbered("Designer ", kDesigners));
    database.InsertRows("INSERT INTO Artists (name) VALUES ", 1, Numbered("Artist ", 50));
    database.InsertRows("INSERT INTO Types_V2 (name) VALUES ", 1, Numbered("Type ", kTypes));
    std::vector<SqlValue> subtypes;
    // Inserting type by type gives each type a block of six consecutive keys: type 1 owns 1 to 6,
    // type 30 owns 175 to 180. The subtype formula for the presets depends on this.
    for (int type = 1; type <= kTypes; ++type)
        for (int i = 0; i < kSubtypesPerType; ++i)
        {
            subtypes.emplace_back("Subtype " + std::to_string(i));
            subtypes.emplace_back(type);
        }
    database.InsertRows("INSERT INTO Subtypes_V2 (name, type_key) VALUES ", 2, subtypes);
    database.InsertRows("INSERT INTO Characteristics_Types (name) VALUES ", 1,
                        {"Characteristics", "Genres", "Styles"});
    std::vector<SqlValue> characteristics;
    for (int i = 0; i < kCharacteristics; ++i)
    {
        characteristics.emplace_back("Character " + std::to_string(i));
        // Cycles through the three kinds inserted just above, 12 characteristics for each.
        characteristics.emplace_back(1 + i % 3);
    }
    database.InsertRows("INSERT INTO Characteristics (name, type_key) VALUES ", 2, characteristics);

    // Names of two words from twenty: about one preset in ten has "Pad" in its
    // name, one in fifty a comment that mentions pads.
    const char* words[] = {"Warm",  "Pad",   "Bright", "Lead",    "Dark",  "Bass",  "Soft",
                           "Keys",  "Wide",  "Pluck",  "Deep",    "Glass", "Analog", "Vintage",
                           "Airy",  "Metal", "Dream",  "Space",   "Sharp", "Smooth"};
    constexpr unsigned kWords = sizeof(words) / sizeof(words[0]);
    std::vector<SqlValue> presets;
    // Each pass must append exactly 13 values in the column order of the insert below; one too
    // many or too few shifts all the rows after it.
    for (int i = 0; i < kPresets; ++i)
    {
        const int type = 1 + static_cast<int>(random() % kTypes);
        // The test for 20 comes first, so preset 100, divisible by both, gets instrument 3 and
        // preset 25 gets 26. That makes 1,000 presets for 3, 600 for 26 and the remaining 18,400
        // for 2.
        const int instrument = i % 20 == 0 ? 3 : (i % 25 == 0 ? 26 : 2);
        // The running number keeps names unique when the same two words are drawn again.
        presets.emplace_back(std::string(words[random() % kWords]) + " " + words[random() % kWords] + " " +
                             std::to_string(i));
        presets.emplace_back(type);
        // Picks a subtype that belongs to the preset's own type: type 4 gives 3 * 6 + 1 = 19 plus
        // a draw of 0 to 5, so 19 to 24.
        presets.emplace_back((type - 1) * kSubtypesPerType + 1 + static_cast<int>(random() % kSubtypesPerType));
        presets.emplace_back(instrument);
        presets.emplace_back(1 + static_cast<int>(random() % kDesigners));
        presets.emplace_back(1 + static_cast<int>(random() % kPacks));
        presets.emplace_back(i % 50 == 0 ? "A pad-like comment" : "");
        presets.emplace_back("/data/preset/Trellion 3/Factory/Pack/" + std::to_string(i));
        presets.emplace_back(i % 3 == 0 ? 1 : 0);
        presets.emplace_back(instrument == 26 ? 1 : static_cast<int>(random() % 2));
        // Both branches append one value, since the column has to be filled either way; nullptr
        // binds as NULL.
        if (i % 11 == 0)
            presets.emplace_back(1 + static_cast<int>(random() % 50));
        else
            presets.emplace_back(nullptr); // no artist
        presets.emplace_back("1700000000");
        presets.emplace_back("3");
    }
    database.InsertRows("INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                        "comment, file_path, favorite, mode, artist, time_last_save, instrument_version) VALUES ",
                        13, presets);

    std::vector<SqlValue> links;
    for (int preset = 1; preset <= kPresets; ++preset)
    {
        // One random start and steps of 5 give three different characteristics without checking
        // for repeats. A start of 30 yields 30, 35 and 40 % 36 = 4, stored as keys 31, 36 and 5.
        const int first = static_cast<int>(random() % kCharacteristics);
        for (int k = 0; k < kCharacteristicsPerPreset; ++k)
        {
            links.emplace_back(preset);
            links.emplace_back(1 + (first + k * 5) % kCharacteristics);
        }
    }
    database.InsertRows("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ", 2, links);

    const char* tags[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
    std::vector<SqlValue> tagRows;
    for (int i = 0; i < kTags; ++i)
    {
        tagRows.emplace_back(tags[i]);
        tagRows.emplace_back(tags[i]);
        tagRows.emplace_back(i);
    }
    database.InsertRows("INSERT INTO Tags_V2 (name, display_name, idx) VALUES ", 3, tagRows);
    std::vector<SqlValue> tagged;
    // Steps of 3 reach presets 1, 4, 7 up to 17998 without wrapping, so no preset is tagged twice.
    // The tags take turns: i = 7 gives preset 22 the first tag again, and "Red" ends up with 858
    // presets.
    for (int i = 0; i < kTaggedPresets; ++i)
    {
        tagged.emplace_back(1 + (i * 3) % kPresets);
        tagged.emplace_back(1 + i % kTags);
        tagged.emplace_back("1700000000");
    }
    database.InsertRows("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES ", 3, tagged);
    // The featured_idx values run against the preset keys, so sorting by one gives the reverse of
    // sorting by the other.
    database.execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (2, 5, 3), (2, 9, 2), "
                     "(2, 13, 1)");
    // Stops here, as timings over a library that was not written would mean nothing.
    if (!transaction.Commit())
        throw std::runtime_error("the benchmark library was not written");
}

/** The generated library, written once and removed at exit. */
class Library
{
public:
    // Built on the first call and shared by the benchmarks below. They call it before their timed
    // loops, so the cost of filling it is not measured.
    static Library& Get()
    {
        static Library library;
        return library;
    }
    const std::string& Path() const { return mPath; }
    PresetBrowserModel& Model() { return *mModel; }

    ~Library()
    {
        // Closes the model before the folder with its database file is deleted.
        mModel.reset();
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

private:
    Library()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "presetdb-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mFolder = pattern;
        mPath = mFolder + "/db.db3";
        // The model has to exist before Fill runs, because the inserts go through its database and
        // need the tables to be there.
        mModel = std::make_unique<PresetBrowserModel>(mPath, std::vector<std::string>{"Trellion 3"});
        Fill(mModel->GetDatabase());
        // Moves the freshly written rows from the write-ahead log into the database file, so the
        // queries do not have to read through a large log.
        mModel->GetDatabase().WalCheckpoint();
    }

    std::string mFolder;
    std::string mPath;
    std::unique_ptr<PresetBrowserModel> mModel;
};

// Times a finished query together with turning its rows into the model's results. The query is
// built by the caller, outside the measured loop.
void RunList(benchmark::State& state, const PresetListQuery& query)
{
    PresetBrowserModel& model = Library::Get().Model();
    for (auto _ : state)
    {
        // Without this the rows of successive passes would pile up, and the counter below would no
        // longer give the size of one result.
        model.ClearResults();
        if (model.GetDatabase().execute(query.sql, query.values, PresetListRowCallback, &model) != 0)
            state.SkipWithError("query failed");
    }
    state.counters["rows"] = static_cast<double>(model.results.size());
}

void BM_PresetListSearchByName(benchmark::State& state)
{
    RunList(state, PresetListQuery::Build({"2"}, true, "pad", 2, false, false, 1, false, 3, false));
}
BENCHMARK(BM_PresetListSearchByName)->Unit(benchmark::kMillisecond);

void BM_PresetListSearchOneTag(benchmark::State& state)
{
    // Differs from the search by name only in the added tag, so the two times can be compared
    // directly.
    RunList(state, PresetListQuery::Build({"2"}, true, "pad", 2, false, false, 1, false, 3, false, "Red"));
}
BENCHMARK(BM_PresetListSearchOneTag)->Unit(benchmark::kMillisecond);

void BM_PresetListAllByName(benchmark::State& state)
{
    RunList(state, PresetListQuery::Build({"2"}, true, "", 2, false, false, 1, false, 3, false));
}
BENCHMARK(BM_PresetListAllByName)->Unit(benchmark::kMillisecond);

void BM_PresetCount(benchmark::State& state)
{
    const PresetListQuery query = PresetListQuery::BuildCount({"2"}, true);
    Database& database = Library::Get().Model().GetDatabase();
    // Lives outside the loop so that the last answer can be reported as a counter.
    long long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = database.QueryInt(query.sql));
    state.counters["presets"] = static_cast<double>(count);
}
BENCHMARK(BM_PresetCount)->Unit(benchmark::kMillisecond);

void BM_OpenLibrary(benchmark::State& state)
{
    // Fetching the path also makes sure the library is written before the first timed opening.
    const std::string path = Library::Get().Path();
    for (auto _ : state)
    {
        // Opens a second model on the file while the library's own stays open. It is destroyed at
        // the end of each pass, so the time covers closing as well as opening.
        PresetBrowserModel model(path, {"Trellion 3"});
        benchmark::DoNotOptimize(model.selectedInstrumentKeys.data());
    }
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);
} // namespace
