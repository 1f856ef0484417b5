// Indexing a generated library of 20,000 real preset files (40 packs, 300
// designers, 30 types of 6 subtypes, 3 of 36 characteristics each, 200
// parameter values per preset), written once per run in a temporary folder:
// a full pass in the population's order, the same pass over the unchanged
// library, one single-preset update, the key caches, and the open of a
// database of 5,000 and 20,000 rows with its integrity check.
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Times how a preset database is filled, refreshed, opened and checked through PresetBrowserModel.
// Library generates the preset files; ReadAndWriteReferences reads their identities and stores the
// reference rows, and WritePresetRows turns the returned PendingRows into preset rows keyed by
// those references. IndexedModel and CheckedDatabase keep finished databases in function statics,
// so the benchmarks using them pay for the building outside their loops. The full pass shares the
// db.db3 path with IndexedModel and is registered ahead of the benchmarks that open it, since
// FreshDatabase deletes whatever lies there.
constexpr int kPresets = 20000;
constexpr int kPacks = 40;
constexpr int kDesigners = 300;
constexpr int kTypes = 30;
constexpr int kSubtypesPerType = 6;
constexpr int kCharacteristicsPerKind = 12;
constexpr int kValuesPerPreset = 200;
// A pass over 20,000 rows makes 606 commits inside the loop (19,998 rows) and leaves 2 rows to the
// final Commit.
constexpr int kRowsPerCommit = 33;
const char* const kKinds[] = {"Characteristics", "Genres", "Styles"};

// Builds one preset from its index and the next numbers of the caller's generator. The draws
// happen in a fixed order, so adding, removing or moving one changes this preset and the ones
// generated after it.
PresetData MakeRecord(int index, std::mt19937& random)
{
    PresetData record;
    PresetDataId& id = record.id;
    // Pack and factory flag come from the index alone: index 47 gives pack 7, a factory pack as 7
    // % 4 is 3; index 48 gives pack 8, a user pack. A pack thus has a single flag, and each of the
    // 40 packs holds 500 presets.
    const int pack = index % kPacks;
    id.name = "Preset " + std::to_string(index);
    id.pack = "Pack " + std::to_string(pack);
    id.factory = pack % 4 != 0;
    id.instrumentType = 2;
    id.instrumentVersion = "3";
    id.version = "3.0.0";
    id.soundDesigner = "Designer " + std::to_string(random() % kDesigners);
    if (index % 5 == 0)
        id.artist = "Artist " + std::to_string(random() % 50);
    id.comment = "A generated preset";
    const int type = static_cast<int>(random() % kTypes);
    id.SetType("Type " + std::to_string(type));
    // The name carries the type's number, so "Subtype 7.3" occurs only under "Type 7" and at most
    // 30 * 6 = 180 pairs exist.
    id.SetSubtype("Subtype " + std::to_string(type) + "." + std::to_string(random() % kSubtypesPerType));
    for (const char* kind : kKinds)
        id.characteristics[kind].push_back(std::string(kind) + " " +
                                           std::to_string(random() % kCharacteristicsPerKind));
    // Steps of 0.001 from 0 to 0.999. They add to the file that is read, while PendingRow keeps
    // only the identity.
    for (int value = 0; value < kValuesPerPreset; ++value)
        record.floatValues["PARAM_" + std::to_string(value)] = static_cast<float>(random() % 1000) / 1000.0f;
    return record;
}

struct PendingRow
{
    std::string path;
    PresetDataId identity;
    // Modification time in seconds, or 0 when it could not be read.
    std::uint64_t stamp;
};

/** The reference values of a walk, as the population collects them. */
struct Collected
{
    std::set<std::uint32_t> instruments;
    // Keyed with the factory flag, so a user pack and a factory pack of the same name stay two
    // entries.
    std::set<std::pair<std::string, bool>> packs;
    std::set<std::string> types, legacyTypes, designers, artists;
    // The subtype comes first, then its type; the same subtype name under two types stays two
    // entries.
    std::set<std::pair<std::string, std::string>> subtypes;
    std::map<std::string, std::set<std::string>> characteristics;

    // The sets drop repeats, so 20,000 presets shrink to 40 packs, at most 300 designers and at
    // most 36 characteristics before anything is written.
    void Add(const PresetDataId& id)
    {
        instruments.insert(id.instrumentType);
        packs.emplace(id.pack, id.factory);
        types.insert(id.GetType());
        legacyTypes.insert(id.GetLegacyType());
        designers.insert(id.soundDesigner);
        // Four presets in five have no artist; without the test the empty name would join the set
        // as an artist of its own.
        if (!id.artist.empty())
            artists.insert(id.artist);
        subtypes.emplace(id.GetSubtype(), id.GetType());
        for (const auto& [kind, names] : id.characteristics)
            characteristics[kind].insert(names.begin(), names.end());
    }
};

/** The generated files, written once and removed at exit. */
class Library
{
public:
    // The first call generates all the files, which is why the benchmarks reach it before their
    // timed loops.
    static Library& Get()
    {
        static Library library;
        return library;
    }
    const std::string& Root() const { return mFolder; }
    const std::vector<std::string>& Files() const { return mFiles; }

    ~Library()
    {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

private:
    Library()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "presetindex-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's writable
        // buffer.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        // Resolves symbolic links in the temporary folder's path, so the entries of mFiles are
        // absolute and free of links.
        mFolder = std::filesystem::canonical(pattern).string();
        // A fixed seed and plain modulo draws give the same library in every run, which keeps
        // timings comparable.
        std::mt19937 random(24);
        for (int index = 0; index < kPresets; ++index)
        {
            const PresetData record = MakeRecord(index, random);
            const std::string folder = mFolder + "/Trellion 3/" + (record.id.factory ? "Factory/" : "User/") +
                                       record.id.pack + "/";
            std::filesystem::create_directories(folder);
            // The writer's archive, written without its sync-and-rename step.
            std::ofstream(folder + record.id.name, std::ios::binary) << PresetArchive::Write(record);
            // The order of mFiles is the generation order, which the `count` of WritePresetRows
            // relies on to pick the first files.
            mFiles.push_back(folder + record.id.name);
        }
    }

    std::string mFolder;
    std::vector<std::string> mFiles;
};

std::unique_ptr<PresetBrowserModel> OpenModel(const std::string& path)
{
    return std::make_unique<PresetBrowserModel>(path, std::vector<std::string>{"Trellion 3"});
}

/** Reads every file's identity and writes its reference rows in one
    transaction, as the population does before writing preset rows. */
std::vector<PendingRow> ReadAndWriteReferences(PresetBrowserModel& model)
{
    std::vector<PendingRow> pending;
    pending.reserve(kPresets);
    Collected collected;
    for (const std::string& path : Library::Get().Files())
    {
        // The identity starts empty and is filled by ReadPresetId below; a missing modification
        // time becomes 0 and does not stop the pass.
        PendingRow row{path, {}, GetFileModificationSeconds(path).value_or(0)};
        if (!PresetData::ReadPresetId(path, row.identity,
                                      PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
            throw std::runtime_error("cannot read " + path);
        collected.Add(row.identity);
        pending.push_back(std::move(row));
    }
    // AddCharacteristics is given vectors, so the sets are copied over in their sorted order.
    std::map<std::string, std::vector<std::string>> characteristics;
    for (const auto& [kind, names] : collected.characteristics)
        characteristics[kind].assign(names.begin(), names.end());
    // Created after the last file is read, so the slow file access stays outside the transaction.
    ScopedTransaction transaction(model.GetDatabase());
    model.AddInstrumentsWithVariations(collected.instruments);
    // Types go in ahead of the subtypes, whose rows hold a type's key.
    model.AddTypesV2(collected.types);
    model.AddTypes(collected.legacyTypes);
    model.AddSubtypes(collected.subtypes);
    model.AddSoundDesigners(collected.designers);
    model.AddArtists(collected.artists);
    model.AddPacks(collected.packs);
    model.AddCharacteristics(characteristics);
    if (!transaction.Commit())
        throw std::runtime_error("reference rows not committed");
    return pending;
}

/** Writes the rows in one transaction committed every 33 rows; update:
    every file has its row, keyed through its stored path. A count above 0
    writes only that many first rows. */
void WritePresetRows(PresetBrowserModel& model, const std::vector<PendingRow>& pending, bool update, int count = 0)
{
    // Loaded once for all rows. Callers pass the result of ReadAndWriteReferences as an argument,
    // so the reference rows are committed before this line runs; a reference added later would be
    // absent from the caches.
    const PresetKeyCaches caches = model.LoadKeyCaches();
    std::unordered_map<std::string, std::string> storedKeys;
    if (update)
    {
        // The result is one flat list of texts, path and key by turns: entries 0 and 1 are the
        // first row, 2 and 3 the second. One query fetches the keys for the whole pass.
        StringListTarget rows;
        model.GetDatabase().execute("SELECT file_path, key_id FROM Preset_Id", ReadStringListCallback, &rows);
        for (std::size_t i = 0; i + 1 < rows.texts.size(); i += 2)
            storedKeys.emplace(rows.texts[i], rows.texts[i + 1]);
    }
    ScopedTransaction transaction(model.GetDatabase());
    int counter = 0;
    for (const PendingRow& row : pending)
    {
        // The pointer difference is the row's index: with a count of 5000, rows 0 to 4999 are
        // written and the loop ends at index 5000.
        if (count > 0 && &row - pending.data() == count)
            break;
        const PresetRowKeys keys = model.LookUpRowKeys(row.identity, caches);
        std::string key;
        if (update)
        {
            // Throws std::out_of_range for a path without a stored row, so an update pass needs a
            // database that was filled from the same files.
            key = storedKeys.at(row.path);
            model.UpdatePreset(key, PresetRowUpdate::FromIdentity(row.identity, keys, row.stamp, false));
        }
        else
            key = std::to_string(model.InsertPreset(row.identity, keys, row.path, row.stamp, false));
        model.LinkPresetToCharacteristics(key, row.identity.characteristics, caches.characteristics);
        if (++counter == kRowsPerCommit)
        {
            transaction.CommitAndBegin();
            counter = 0;
        }
    }
    if (!transaction.Commit())
        throw std::runtime_error("preset rows not committed");
}

std::string FreshDatabase()
{
    // This one path serves all callers, so a model opened on it must be closed before the next
    // call.
    const std::string path = Library::Get().Root() + "/db.db3";
    // The write-ahead log and shared-memory files go too, otherwise SQLite could find a log that
    // belongs to the deleted database. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    return path;
}

void BM_FullIndexingPass(benchmark::State& state)
{
    // Generates the files here, before the loop, so the first repetition does not time it.
    Library::Get();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto model = OpenModel(FreshDatabase());
        state.ResumeTiming();
        WritePresetRows(*model, ReadAndWriteReferences(*model), false);
        // The row count and the closing of the model stay untimed; the model must be closed before
        // the next FreshDatabase call deletes its file.
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(model->GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"));
        model.reset();
        state.ResumeTiming();
    }
}
// One iteration per repetition, so each of the three results is a single pass into an empty
// database.
BENCHMARK(BM_FullIndexingPass)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

/** A database that holds the whole library, for the benchmarks below. */
PresetBrowserModel& IndexedModel()
{
    // Library is complete before this static is, so at exit the model is destroyed first and the
    // database closes before its folder is removed.
    static std::unique_ptr<PresetBrowserModel> model = [] {
        auto opened = OpenModel(FreshDatabase());
        WritePresetRows(*opened, ReadAndWriteReferences(*opened), false);
        return opened;
    }();
    return *model;
}

// Each file is still read and each row rewritten, though nothing has changed; only the insert is
// replaced by an update.
void BM_UnchangedLibraryPass(benchmark::State& state)
{
    PresetBrowserModel& model = IndexedModel();
    for (auto _ : state)
        WritePresetRows(model, ReadAndWriteReferences(model), true);
}
BENCHMARK(BM_UnchangedLibraryPass)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_AddOrUpdatePreset(benchmark::State& state)
{
    PresetBrowserModel& model = IndexedModel();
    const std::string& path = Library::Get().Files()[kPresets / 2];
    PresetDataId identity;
    PresetData::ReadPresetId(path, identity, PresetData::kReadCheckFileSystem);
    for (auto _ : state)
    {
        // Alternates between two comments, so each call brings a change to the row: the generated
        // text becomes "a", then "b", then "a" again. The row stays altered in the shared
        // database.
        identity.comment = identity.comment == "a" ? "b" : "a";
        if (model.AddOrUpdatePreset(identity, path, 0) == 0)
            state.SkipWithError("not indexed");
    }
}
BENCHMARK(BM_AddOrUpdatePreset)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_LoadKeyCaches(benchmark::State& state)
{
    PresetBrowserModel& model = IndexedModel();
    for (auto _ : state)
    {
        // The caches are destroyed at the end of the loop body, so the time covers freeing them as
        // well as loading them.
        const PresetKeyCaches caches = model.LoadKeyCaches();
        benchmark::DoNotOptimize(caches.packs.size());
    }
}
BENCHMARK(BM_LoadKeyCaches)->Unit(benchmark::kMillisecond)->Repetitions(3);

/** A closed database of the first `count` files' rows (written once per
    count), beside the library. */
const std::string& CheckedDatabase(int count)
{
    static std::map<int, std::string> paths;
    // A new count yields an empty string, which marks a database still to be written. References
    // into a std::map survive later insertions, so the returned one stays valid.
    std::string& path = paths[count];
    if (path.empty())
    {
        path = Library::Get().Root() + "/checked-" + std::to_string(count) + ".db3";
        auto model = OpenModel(path);
        // All 20,000 files are read and their reference rows written whatever the count, so the
        // databases differ in preset rows and their links, not in reference rows.
        WritePresetRows(*model, ReadAndWriteReferences(*model), false, count);
        // Moves the log's content into the main file before the model closes, so the file size
        // reported later covers the rows.
        model->GetDatabase().WalCheckpoint();
    }
    return path;
}

/** The whole open as the browser's start does it: the connection, the
    version, the table list, the integrity check, the instruments' rows.
    Second argument 1: another connection holds the write lock meanwhile
    (what the calling thread pays then). */
void BM_OpenCheckedDatabase(benchmark::State& state)
{
    const std::string& path = CheckedDatabase(static_cast<int>(state.range(0)));
    sqlite3* holder = nullptr;
    if (state.range(1) != 0)
    {
        // In WAL mode an exclusive transaction blocks other writers but still lets connections
        // read. sqlite3_open can hand back a handle even when it fails, so the close below depends
        // on the pointer and not on success.
        if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
            sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("the lock was not taken");
    }
    for (auto _ : state)
    {
        auto model = OpenModel(path);
        benchmark::DoNotOptimize(model.get());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    if (holder != nullptr)
    {
        // Nothing was written under the lock, so the rollback only releases it.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(holder);
    }
    // Integer division drops the fraction before the cast: 2,500 bytes count as 2.
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path) / 1024);
}
BENCHMARK(BM_OpenCheckedDatabase)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

/** The integrity checks alone, each on a new connection (an open reads the
    file's pages once): 0 the whole file's quick check, 1 the preset
    table's and its indexes', 2 the preset table's pages only. */
void BM_IntegrityCheck(benchmark::State& state)
{
    const std::string& path = CheckedDatabase(static_cast<int>(state.range(0)));
    // The number in the first check caps the problems reported at one; a name limits the check to
    // that table. In the third, NOT INDEXED keeps SQLite from counting through a smaller index,
    // and the condition on file_path makes it look into the rows.
    const char* const checks[] = {"PRAGMA quick_check(1)", "PRAGMA quick_check(Preset_Id)",
                                  "SELECT count(*) FROM Preset_Id NOT INDEXED WHERE file_path IS NOT NULL"};
    const std::string check = checks[state.range(1)];
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new connection starts with an empty page cache of its own, so a check cannot reuse
        // pages the previous iteration loaded.
        Database database(path);
        state.ResumeTiming();
        std::string result;
        if (database.execute(check, ReadSingleStringCallback, &result) != 0)
            state.SkipWithError("check failed");
        benchmark::DoNotOptimize(result);
    }
}
// Runs six combinations, each of the three checks at both row counts.
BENCHMARK(BM_IntegrityCheck)
    ->ArgsProduct({{5000, 20000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

} // namespace
