/*
 * Computes the lookup tables the modules read and hands out views of them. Shape fixes a table's
 * entry count, storage and range, and Build writes exactly that storage, so a change to one has to
 * be matched in the other. SharedTables allocates by Shape, fills by Build and keeps the result in
 * vectors that View and FillConfig point into. A view is good only while its SharedTables lives
 * and isn't rebuilt.
 */
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr int kExpEntries = 8192;
constexpr int kSemitoneEntries = 1017;
constexpr int kSemitoneCentre = 508;
constexpr double kPi = 3.14159265358979323846;

double ExponentBase(TableKind kind)
{
    switch (kind)
    {
    case TableKind::Exp512: return 512.0;
    case TableKind::Exp8: return 8.0;
    case TableKind::Exp64: return 64.0;
    case TableKind::Exp10: return 10.0;
    default: return 16.0;
    }
}
} // namespace

TableShape SharedTableBuilder::Shape(TableKind kind)
{
    switch (kind)
    {
    case TableKind::Sine:
        return {kExpEntries, kExpEntries + 1, 0.0f, static_cast<float>(2.0 * kPi)};
    // The upper end is 509, one past the last entry's 508, so 1017 semitones span 1017 entries;
    // entry 508 holds 2^0 = 1.
    case TableKind::Semitones:
        return {kSemitoneEntries, kSemitoneEntries, -static_cast<float>(kSemitoneCentre),
                static_cast<float>(kSemitoneCentre + 1)};
    case TableKind::Tangent:
        return {kExpEntries, kExpEntries, 0.0f, static_cast<float>(kPi / 2.0)};
    default:
        return {kExpEntries, kExpEntries, -3.0f, 3.0f};
    }
}

void SharedTableBuilder::Build(TableKind kind, float* out)
{
    switch (kind)
    {
    case TableKind::Sine:
        for (int i = 0; i < kExpEntries; ++i)
            out[i] = static_cast<float>(std::sin(2.0 * kPi * i / kExpEntries));
        // Copied, not computed: the sine of a rounded 2 pi isn't exactly zero, and interpolation
        // past entry 8191 has to meet entry 0's value.
        out[kExpEntries] = out[0];
        break;
    case TableKind::Semitones:
        for (int i = 0; i < kSemitoneEntries; ++i)
            out[i] = static_cast<float>(std::pow(2.0, (i - kSemitoneCentre) / 12.0));
        break;
    case TableKind::Tangent:
        for (int i = 0; i < kExpEntries; ++i)
            out[i] = static_cast<float>(std::tan(kPi / 2.0 * i / kExpEntries));
        break;
    default:
    {
        const double base = ExponentBase(kind);
        // Entry 4096 is base^0 = 1; the range's end, x = 3, would be entry 8192 and isn't stored.
        for (int i = 0; i < kExpEntries; ++i)
            out[i] = static_cast<float>(std::pow(base, -3.0 + 6.0 * i / kExpEntries));
        break;
    }
    }
}

const SharedTables& SharedTables::Process()
{
    // A function-local static is initialised once even when several threads arrive together; if
    // Build throws, the next call tries again.
    static const SharedTables tables = [] {
        SharedTables built;
        built.Build();
        return built;
    }();
    return tables;
}

void SharedTables::Build()
{
    for (int k = 0; k < kTableKindCount; ++k)
    {
        const auto kind = static_cast<TableKind>(k);
        mTables[k].assign(static_cast<std::size_t>(SharedTableBuilder::Shape(kind).storage), 0.0f);
        SharedTableBuilder::Build(kind, mTables[k].data());
    }
}

TableView SharedTables::View(TableKind kind) const
{
    const auto& table = mTables[static_cast<int>(kind)];
    // Before Build the vectors are empty, and an empty view tells LookupTable to build its own
    // table.
    if (table.empty())
        return {};
    const TableShape shape = SharedTableBuilder::Shape(kind);
    return {table.data(), shape.size, shape.lower, shape.upper};
}

void SharedTables::FillConfig(ModuleConfig& config) const
{
    config.sine = View(TableKind::Sine);
    config.exp512 = View(TableKind::Exp512);
    config.exp8 = View(TableKind::Exp8);
    config.exp64 = View(TableKind::Exp64);
    config.exp10 = View(TableKind::Exp10);
    config.exp16 = View(TableKind::Exp16);
    config.semitones = View(TableKind::Semitones);
    config.tangent = View(TableKind::Tangent);
}

} // namespace Corvane::Processor
