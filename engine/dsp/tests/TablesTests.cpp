/*
 * Checks the lookup tables and the table-driven LFO against values known in closed form. The
 * shared tables are built once per test and read through views, while LookupTable can either
 * borrow such a view or build its own copy. Much of the checking sits at the edges: guard entries,
 * clamped or NaN arguments, and rates for which no step table exists. The LFO test steps a phase
 * through the shared sine table and watches it wrap.
 */
#include "engine/dsp/tables/BandLimitedStepTable.h"
#include "engine/dsp/tables/DualTapSineLfo.h"
#include "engine/dsp/tables/LookupTable.h"
#include "engine/dsp/tables/ModulationSineTables.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Corvane::Processor;

TEST(SharedTables, EntriesFollowTheirRules)
{
    SharedTables tables;
    tables.Build();
    const TableView sine = tables.View(TableKind::Sine);
    ASSERT_EQ(sine.size, 8192);
    // A quarter of 8192 entries is 2048, where the sine peaks.
    EXPECT_FLOAT_EQ(sine.data[2048], 1.0f);
    EXPECT_EQ(sine.data[8192], sine.data[0]) << "guard entry";

    // e * 1365.3334 + 4096 indexes the exponential tables over [-3, 3).
    for (const auto& [kind, base] : {std::pair{TableKind::Exp512, 512.0}, std::pair{TableKind::Exp8, 8.0},
                                     std::pair{TableKind::Exp64, 64.0}, std::pair{TableKind::Exp10, 10.0},
                                     std::pair{TableKind::Exp16, 16.0}})
    {
        const TableView view = tables.View(kind);
        // Entry 4096 is exponent 0 and entry 0 is exponent -3. The 0.75 below lands on 4096 + 1024
        // = 5120, and its tolerance scales with the expected value, so a large base is held to the
        // same relative error as a small one.
        EXPECT_FLOAT_EQ(view.data[4096], 1.0f);
        EXPECT_FLOAT_EQ(view.data[0], static_cast<float>(std::pow(base, -3.0)));
        const int index = static_cast<int>(0.75f * 1365.3334f + 4096.0f);
        EXPECT_NEAR(view.data[index], std::pow(base, 0.75), std::pow(base, 0.75) * 1e-3);
    }
    const TableView semitones = tables.View(TableKind::Semitones);
    ASSERT_EQ(semitones.size, 1017);
    // Entry 508 is the centre, zero semitones. Twelve entries up or down is an octave, so 520
    // doubles and 496 halves.
    EXPECT_FLOAT_EQ(semitones.data[508], 1.0f);
    EXPECT_FLOAT_EQ(semitones.data[520], 2.0f);
    EXPECT_FLOAT_EQ(semitones.data[496], 0.5f);
    const TableView tangent = tables.View(TableKind::Tangent);
    EXPECT_FLOAT_EQ(tangent.data[0], 0.0f);
    EXPECT_FLOAT_EQ(tangent.data[4096], 1.0f);
}

TEST(LookupTable, BorrowsAGivenTableAndBuildsItsOwnOtherwise)
{
    SharedTables tables;
    tables.Build();
    LookupTable borrowed, own;
    borrowed.Acquire(tables.View(TableKind::Exp8), TableKind::Exp8);
    own.Acquire(TableView{}, TableKind::Exp8);
    EXPECT_FALSE(borrowed.IsOwned());
    EXPECT_TRUE(own.IsOwned());
    EXPECT_EQ(borrowed.Data(), tables.View(TableKind::Exp8).data);
    // The list runs past both ends and includes NaN. NaN never compares equal to itself, so this
    // check also demands an ordinary number for a NaN argument.
    for (const float x : {-5.0f, -3.0f, -1.3f, 0.0f, 0.5f, 2.99f, 3.0f, 7.0f, NAN})
        EXPECT_EQ(borrowed.Lookup(x), own.Lookup(x)) << x;
    // 1/3 maps to about 4551.11. Entry 4551 alone is near 1.99966, outside the tolerance, so the
    // lookup has to interpolate.
    EXPECT_NEAR(own.Lookup(1.0f / 3.0f), 2.0f, 1e-4f);
    EXPECT_EQ(own.Lookup(-10.0f), own.Data()[0]);
    EXPECT_EQ(own.Lookup(10.0f), own.Data()[8191]);
    own.Release();
    EXPECT_FALSE(own.IsValid());
}

TEST(BandLimitedStepTable, StepsRiseFromZeroToOneAcrossTheMiddle)
{
    struct Case
    {
        float rate;
        int oversampling;
        int length;
        int kernel;
    };
    // The kernel is the whole number of oversampled spans in the table: 34950 / 1024 gives 34 and
    // 40400 / 2048 gives 19.
    for (const Case c : {Case{44100.0f, 512, 16384, 32}, Case{48000.0f, 1024, 34950, 34}, Case{96000.0f, 2048, 40400, 19}})
    {
        const BandLimitedStepTable* table = BandLimitedStepTable::Select(c.rate);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Oversampling(), c.oversampling);
        EXPECT_EQ(table->Length(), c.length);
        EXPECT_EQ(table->Kernel(), c.kernel);
        const float* steps = table->Data();
        EXPECT_NEAR(steps[0], 0.0f, 1e-4f);
        EXPECT_NEAR(steps[c.length - 1], 1.0f, 1e-4f);
        EXPECT_NEAR(steps[c.length / 2], 0.5f, 0.01f);
        EXPECT_LT(steps[c.length / 2 - c.oversampling], 0.2f);
        EXPECT_GT(steps[c.length / 2 + c.oversampling], 0.8f);
    }
    // Zero and NaN select no table, so a caller has to be ready for a null pointer.
    EXPECT_EQ(BandLimitedStepTable::Select(0.0f), nullptr);
    EXPECT_EQ(BandLimitedStepTable::Select(NAN), nullptr);
    EXPECT_EQ(BandLimitedStepTable::Select(44100.0f)->HistoryNeed() + 1, 9);
}

TEST(ModulationSineTables, PreparesRateFiguresTablesAndStartState)
{
    auto tables = std::make_unique<ModulationSineTables>();
    tables->Prepare(48000.0f, 44);
    EXPECT_FLOAT_EQ(tables->samplePeriod, 1.0f / 48000.0f);
    EXPECT_FLOAT_EQ(tables->blockDuration, 44.0f / 48000.0f);
    EXPECT_EQ(tables->sine[8192], tables->sine[0]);
    // The table climbs from 4^-1 at entry 0 to 4^0 at entry 4095, the index centreIndex also
    // holds.
    EXPECT_NEAR(tables->exp4[4095], 1.0f, 1e-6f);
    EXPECT_NEAR(tables->exp4[0], 0.25f, 1e-3f);
    EXPECT_EQ(tables->centreIndex, 4095);
    EXPECT_FLOAT_EQ(tables->rate, 0.1f);
    EXPECT_FLOAT_EQ(tables->phase, 0.0f);
}

TEST(DualTapSineLfo, StepsWrapAndTrailByTheOffset)
{
    SharedTables tables;
    tables.Build();
    DualTapSineLfo lfo;
    lfo.SetTable(tables.View(TableKind::Sine).data, 8192);
    lfo.incrementScale = 1.0 / 44100.0;
    lfo.rate = 441.0; // 100 steps per cycle
    lfo.phaseOffset = 2048.0; // a quarter cycle behind
    float a = 0.0f, b = 0.0f;
    for (int i = 0; i < 25; ++i)
        lfo.Step(a, b);
    // Twenty-five of 100 steps is a quarter cycle: the first tap is at its peak and the second,
    // 2048 entries behind, at zero. One step too many or too few would move b by about 0.063 and
    // fail.
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    EXPECT_NEAR(b, 0.0f, 1e-3f);
    // Ten more cycles take both phases through the wrap repeatedly. They must stay within 0 to
    // 8191, below the guard entry.
    for (int i = 0; i < 1000; ++i)
    {
        lfo.Step(a, b);
        ASSERT_GE(lfo.phase, 0.0);
        ASSERT_LE(lfo.phase, 8191.0);
        ASSERT_GE(lfo.secondPhase, 0.0);
        ASSERT_LE(lfo.secondPhase, 8191.0);
    }
}
