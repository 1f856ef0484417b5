// The local preset manager at product sizes: listing 1,000 factory presets
// beside 20 subfolders of 50, and loading a preset of 500 parameters into
// one target.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Corvane::JuceCorvaneLib::LocalPresetManager;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

/** A folder of its own under the system's temporary folder, removed after. */
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string. On success the same
        // string holds the name of a new folder that no other run shares.
        std::string pattern = (fs::temp_directory_path() / "local-presets-XXXXXX").string();
        mPath = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports failure instead of throwing, which matters because
        // an exception leaving a destructor would end the program.
        std::error_code error;
        fs::remove_all(mPath, error);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// Creates missing parent folders first. That is no error when they already exist, so it can be
// called for every file. The stream is a temporary, so the file is written and closed by the end
// of the statement.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void RefreshOverAThousandFactoryPresetsAndTwentySubfolders(benchmark::State& state)
{
    // Declared before the manager, so the folder is removed only after the manager is gone.
    ScratchFolder scratch;
    // The "lp" part must match the name passed to SetPresetFolder, and the ".lpr" endings below
    // must match settings.extension.
    const fs::path factory = fs::path(scratch.Path()) / "resources" / "lp" / "Factory";
    for (int i = 0; i < 1000; ++i)
        WriteText(factory / ("Preset " + std::to_string(i) + ".lpr"), "<rootnode/>");
    for (int s = 0; s < 20; ++s)
        for (int i = 0; i < 50; ++i)
            WriteText(factory / ("Folder " + std::to_string(s)) / ("Sub " + std::to_string(i) + ".lpr"), "<rootnode/>");
    RecordingGenerator generator;
    LocalPresetManager manager("LPM", &generator, {}, nullptr);
    LocalPresetManager::Settings settings;
    settings.extension = "lpr";
    // Needed for the count after the loop, as half of the presets lie in subfolders.
    settings.showSubfolders = true;
    manager.SetSettings(settings);
    manager.SetPresetFolder(scratch.Path(), "lp", false, {});
    for (auto _ : state)
    {
        manager.RefreshPresetList();
        benchmark::DoNotOptimize(manager.GetFactoryList().data());
    }
    // 1000 presets at the top plus 20 × 50 in subfolders make 2000. Any other number marks the run
    // as failed, so a fast time from an incomplete listing is not reported as a result.
    if (manager.GetFactoryList().size() != 2000)
        state.SkipWithError("the lists miss presets");
}
BENCHMARK(RefreshOverAThousandFactoryPresetsAndTwentySubfolders)->Unit(benchmark::kMillisecond);

void LoadOfAFiveHundredParameterPreset(benchmark::State& state)
{
    constexpr int kParams = 500;
    ScratchFolder scratch;
    // The preset is assembled as text, and its nb-params is taken from kParams so that it agrees
    // with the number of param elements appended below.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><protection flag=\"User\"/><size "
                       "nb-params=\"" + std::to_string(kParams) + "\"/>";
    RecordingGenerator generator;
    std::vector<int> ids;
    LocalPresetManager::Target target;
    // Every id from 0 to 499 starts at 0.5 in the generator and stands at 0.25 in the file, so the
    // load has a different value to deliver for each parameter.
    for (int id = 0; id < kParams; ++id)
    {
        generator.params[id].value = 0.5f;
        ids.push_back(id);
        target.push_back({nullptr, id});
        text += "<param id=\"" + std::to_string(id) + "\" value=\"0.250000\"/>";
    }
    // The closing tag is added only here, after all parameters. This is the only preset in the
    // folder, so it is the one the loop loads.
    WriteText(fs::path(scratch.Path()) / "resources" / "lp" / "Factory" / "Big.lpr", text + "</rootnode>");
    LocalPresetManager manager("LPM", &generator, ids, nullptr);
    manager.SetTargets({target}, {-1});
    LocalPresetManager::Settings settings;
    settings.extension = "lpr";
    manager.SetSettings(settings);
    manager.SetPresetFolder(scratch.Path(), "lp", false, {});
    for (auto _ : state)
    {
        // A failed load marks the benchmark as an error, so the time of a load that did nothing is
        // never taken for a result.
        if (!manager.LoadPreset(0, 0))
            state.SkipWithError("the load failed");
        // The generator records what it is sent. Emptying both records after each load stops them
        // from growing with the number of passes.
        generator.values.clear();
        generator.edits.clear();
    }
}
BENCHMARK(LoadOfAFiveHundredParameterPreset)->Unit(benchmark::kMillisecond);

} // namespace
