// The multi-column browser at the sizes of a large library: the data tree
// of 20,000 leaves in 400 folders rewritten by grouping, a 50-line
// relocation file and a 20-line prefix file (done at every show), and one
// column over 20,000 children sized and filled around row 10,000.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBColumnOwner.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeRules.h"

#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Each folder's fifty leaves share five prefixes: leaf 7 is "Bass_Group 2 - Sound 7", as 7 % 5 is
// 2, so every prefix before " - " has ten leaves to group.
std::unique_ptr<MCBTreeNode> MakeLibrary()
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    root->SetDepth(-1);
    for (int f = 0; f < 400; ++f)
    {
        MCBTreeNode* folder = root->AddChild(std::make_unique<MCBTreeNode>("Folder " + std::to_string(f), false));
        for (int l = 0; l < 50; ++l)
            folder->AddChild(std::make_unique<MCBTreeNode>(
                "Bass_Group " + std::to_string(l % 5) + " - Sound " + std::to_string(l), true));
    }
    return root;
}

// Times Apply with three of its five rules; defaultPath and unlistedFile stay empty, so their
// steps are skipped. The list files are written once, before the loop, but Apply reads them in
// each iteration, so file access counts in the result.
void BM_MCBBuildDataTree(benchmark::State& state)
{
    Corvane::Test::TempFolder resources;
    std::string reorder;
    for (int i = 0; i < 50; ++i)
        reorder += "Folder " + std::to_string(i) + ";##ROOT;Moved/Part " + std::to_string(i % 5) + "\n";
    resources.WriteFile("reorder.txt", reorder);
    std::string regroup;
    // The sources are folders 100 to 119, apart from folders 0 to 49 that the relocations name.
    for (int i = 0; i < 20; ++i)
        regroup += "Folder " + std::to_string(100 + i) + ";Regrouped " + std::to_string(i) + ";Bass\n";
    resources.WriteFile("regroup.txt", regroup);
    MCBTreeRules rules;
    rules.resourcesFolder = resources.Path();
    rules.groupDelimiter = " - ";
    rules.relocationFile = "reorder.txt";
    rules.regroupFile = "regroup.txt";
    for (auto _ : state)
    {
        // Apply rewrites the tree, so each iteration needs a new one; building and destroying it
        // is part of the measured time.
        std::unique_ptr<MCBTreeNode> root = MakeLibrary();
        rules.Apply(*root);
        benchmark::DoNotOptimize(root->GetChildCount());
    }
}
BENCHMARK(BM_MCBBuildDataTree)->Unit(benchmark::kMillisecond);

// Minimal owner that derives a row's text from its number, so the column is measured without a
// data tree behind it.
class NamedRows : public IMCBColumnOwner
{
public:
    MCBItemInfo GetItemInfo(std::uint64_t, std::uint64_t row) override
    {
        MCBItemInfo info;
        info.displayName = "Preset " + std::to_string(row);
        return info;
    }
    bool OnItemClicked(std::uint64_t, std::uint64_t) override { return false; }
    void OnItemDoubleClicked() override {}
    void ConfirmRemoveAt(std::uint64_t, std::uint64_t) override {}
    void OnColumnMouseEnter(const juce::MouseEvent&) override {}
    bool OnColumnKeyPressed(const juce::KeyPress&) override { return false; }
};

void BM_MCBColumnWindow(benchmark::State& state)
{
    // Declared first so that it is destroyed last: JUCE must stay initialised while the components
    // below exist. The owner likewise precedes the column that is given its address.
    juce::ScopedJuceInitialiser_GUI gui;
    NamedRows owner;
    MCBBrowserListContainer column("C", nullptr);
    column.setSize(200, 600);
    column.UpdateAfterChildrenLoading();
    auto item = std::make_unique<MCBBrowserItem>("IT", nullptr, "t");
    // Thirty items of this height fit the column's 600 pixels, a small part of the 20,000 rows.
    item->setSize(200, 20);
    column.SetItemTemplate(std::move(item));
    column.SetOwner(&owner);
    column.SetColumnIndex(0);
    for (auto _ : state)
    {
        column.SetRowCount(20000);
        column.EnsureRowsCreated(10000);
        benchmark::DoNotOptimize(column.GetRow(10000));
    }
}
BENCHMARK(BM_MCBColumnWindow)->Unit(benchmark::kMillisecond);

} // namespace

