// The state's one order: whichever pair of writers, the later one wins, from
// whichever threads they are asked; and the restore on its way.

#include "wrapperlib/src/VST3/StateOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Asks two writers in each order and checks the outcome by the places StateOwner hands out. In the
// first row the load's place comes before the restore's, so the load is overtaken and must not
// land; in the second it comes after and lands.
TEST(StateOwner, OfEveryPairOfWritersTheLaterOneWins)
{
    enum class Writer
    {
        kLoad,
        kRestore,
        kEdit
    };
    struct Row
    {
        Writer first;
        Writer second;
        /** What the load, applied after both were asked, does. */
        bool loadLands;
        // Whether TakeEditsAfter, given the load's place, still returns the edit; looked at where
        // a row has both a load and an edit.
        bool editStays;
    };
    // An edit kept for a load is one made after it; a restore overtakes the
    // loads asked before it and the edits kept for them.
    const Row rows[] = {
        {Writer::kLoad, Writer::kRestore, false, false}, {Writer::kRestore, Writer::kLoad, true, false},
        {Writer::kLoad, Writer::kEdit, true, true},      {Writer::kEdit, Writer::kLoad, true, false},
        {Writer::kEdit, Writer::kRestore, true, false},  {Writer::kRestore, Writer::kEdit, true, false},
    };
    for (const Row& row : rows)
    {
        StateOwner owner;
        std::uint64_t load = 0;
        // Edits count only while a load is on its way: one was asked before both.
        const std::uint64_t earlier = owner.Ask();
        for (const Writer writer : {row.first, row.second})
        {
            if (writer == Writer::kLoad)
                load = owner.Ask();
            else if (writer == Writer::kRestore)
                owner.AskRestore();
            else
                owner.NoteEdit(7, 0.25f);
        }
        // Names the row in a failure by its two writers: 20 is an edit followed by a load, 12 a
        // restore followed by an edit.
        const auto rowName = static_cast<int>(row.first) * 10 + static_cast<int>(row.second);
        // Zero marks a row without a load, as 0 is no place in the order.
        if (load != 0)
        {
            EXPECT_EQ(!owner.IsOvertakenByRestore(load), row.loadLands) << rowName;
        }
        const bool restoreCame = row.first == Writer::kRestore || row.second == Writer::kRestore;
        // This place was asked before both writers, so a restore in either position overtakes it.
        EXPECT_EQ(owner.IsOvertakenByRestore(earlier), restoreCame) << rowName;
        const std::vector<StateOwner::Edit> edits = owner.TakeEditsAfter(load != 0 ? load : earlier);
        const bool editCame = row.first == Writer::kEdit || row.second == Writer::kEdit;
        if (load != 0 && editCame)
        {
            ASSERT_EQ(edits.size(), row.editStays ? 1u : 0u) << rowName;
            if (row.editStays)
            {
                EXPECT_EQ(edits.front().mValue, 0.25f);
            }
        }
        EXPECT_FALSE(owner.IsOvertakenByRestore(0)) << "no place, no order";
    }
}

TEST(StateOwner, EditsGiveTheNewestOfEachParameterInTheOrderMadeAndThoseBeforeALoadGo)
{
    StateOwner owner;
    owner.NoteEdit(1, 0.1f);
    const std::uint64_t load = owner.Ask();
    owner.NoteEdit(2, 0.2f);
    owner.NoteEdit(3, 0.3f);
    owner.NoteEdit(2, 0.4f);
    const std::vector<StateOwner::Edit> edits = owner.TakeEditsAfter(load);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].mId, 3u);
    EXPECT_EQ(edits[1].mId, 2u);
    EXPECT_EQ(edits[1].mValue, 0.4f);
    EXPECT_TRUE(owner.HasEdits()) << "a later load may still be asked before them";
    // Ask gives a place after both edits, so taking with it returns nothing and also clears them
    // from the owner. The earlier take had kept the edits it returned.
    EXPECT_EQ(owner.TakeEditsAfter(owner.Ask()).size(), 0u);
    EXPECT_FALSE(owner.HasEdits());
}

// Eight threads ask at once, and the places are judged after all have joined. The exact
// interleaving does not matter: places must be unique, and a load is overtaken just when some
// restore has a higher one.
TEST(StateOwner, LoadsAndRestoresAskedFromManyThreadsAreOvertakenExactlyByTheRestoresAfterThem)
{
    StateOwner owner;
    constexpr int kThreads = 8;
    constexpr int kAsks = 4000;
    // Sized before the threads start, and each thread appends only to its own inner vector, so the
    // test needs no lock of its own.
    std::vector<std::vector<std::uint64_t>> loads(kThreads);
    std::vector<std::vector<std::uint64_t>> restores(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kAsks; ++i)
            {
                // Every sixteenth ask is a restore, shifted by the thread's number: thread 0
                // starts at i = 0, thread 3 at i = 13. That makes 250 restores and 3750 loads per
                // thread.
                if ((i + t) % 16 == 0)
                {
                    restores[t].push_back(owner.AskRestore());
                }
                else
                {
                    loads[t].push_back(owner.Ask());
                }
                // Edits run in between, so the order must also hold while the edit list changes.
                owner.NoteEdit(static_cast<std::uint32_t>(t), static_cast<float>(i));
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    // The highest restore place is enough to judge each load: if that one does not come after the
    // load, no other restore does.
    std::uint64_t lastRestore = 0;
    for (const auto& asked : restores)
        for (const std::uint64_t place : asked)
            lastRestore = std::max(lastRestore, place);
    std::vector<std::uint64_t> all;
    for (const auto& asked : loads)
        all.insert(all.end(), asked.begin(), asked.end());
    for (const auto& asked : restores)
        all.insert(all.end(), asked.begin(), asked.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "every writer has a place of its own";
    for (const auto& asked : loads)
        for (const std::uint64_t place : asked)
            EXPECT_EQ(owner.IsOvertakenByRestore(place), place < lastRestore) << place;
}

// Follows one state, hash 11, from waiting through being applied to applied. While it waits, the
// hash and the host value count, here 5, decide; once applied, the plug-in must also still save
// what it saved then.
TEST(StateOwner, TheSameBytesAreJustAppliedWhileWaitingOrWhileTheyStillSaveTheSame)
{
    StateOwner owner;
    StateOwner::Record record;
    record.id.name = "S";
    owner.Receive(record, 11, 5);
    int fingerprints = 0;
    std::size_t saved = 100;
    // Stands in for building and hashing the plug-in's state, and counts how often it is asked
    // for.
    const auto fingerprint = [&]() -> std::optional<std::size_t> {
        ++fingerprints;
        return saved;
    };
    EXPECT_TRUE(owner.IsJustApplied(11, true, 5, fingerprint)) << "waiting, nothing set since";
    EXPECT_FALSE(owner.IsJustApplied(11, true, 6, fingerprint)) << "a host value came since";
    EXPECT_FALSE(owner.IsJustApplied(12, false, 5, fingerprint));

    // Taking ends the waiting but does not yet count as applied; that needs MarkApplied with the
    // hash handed out here.
    const auto [taken, hash] = owner.TakeForApplication();
    EXPECT_EQ(taken.id.name, "S");
    ASSERT_EQ(hash, std::optional<std::size_t>(11));
    EXPECT_FALSE(owner.IsJustApplied(11, false, 5, fingerprint)) << "being applied: neither waiting nor applied";
    // Stores the hash of the received bytes together with the fingerprint 100, against which later
    // calls compare.
    owner.MarkApplied(hash, saved);
    EXPECT_TRUE(owner.IsJustApplied(11, false, 5, fingerprint));
    EXPECT_FALSE(owner.IsJustApplied(11, true, 5, fingerprint)) << "a load in flight would land after it";
    saved = 101;
    EXPECT_FALSE(owner.IsJustApplied(11, false, 5, fingerprint)) << "changed since";
    // The two calls are the match at 100 and the mismatch at 101. The other answers came from the
    // hash, the host value count, the load in flight or the stage of the restore.
    EXPECT_EQ(fingerprints, 2) << "the plug-in's state is built only when it can decide";

    StateOwner::Record component;
    component.id.restoredFromHostState = true;
    component.floatValues["C"] = 0.5f;
    owner.KeepComponentState(component);
    EXPECT_FALSE(owner.IsJustApplied(11, false, 5, fingerprint)) << "the component's values come with it";
    // The record passed in has no value for C: Receive merges the kept component state into it and
    // uses that state up, so it cannot be merged into a later one.
    owner.Receive(record, 13, 5);
    EXPECT_EQ(owner.GetRecord().floatValues.at("C"), 0.5f);
    EXPECT_FALSE(owner.HasComponentState());
}

// EndRestore tells whether a restore was on its way: false at first, true after SetPendingValues.
// Only parameters the restore names get an answer, so 4 gives 0.75 and 5 nothing, and ending it
// removes the answer for 4 too.
TEST(StateOwner, ARestoreOnItsWayAnswersItsValuesUntilItEnds)
{
    StateOwner owner;
    EXPECT_FALSE(owner.FindPendingValue(4));
    EXPECT_FALSE(owner.EndRestore());
    owner.SetPendingValues({{4, 0.75}});
    EXPECT_TRUE(owner.IsRestorePending());
    EXPECT_EQ(owner.FindPendingValue(4), std::optional<double>(0.75));
    EXPECT_FALSE(owner.FindPendingValue(5));
    EXPECT_TRUE(owner.EndRestore());
    EXPECT_FALSE(owner.FindPendingValue(4));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
