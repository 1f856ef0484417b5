#pragma once

#include "engine/dsp/contract/ModuleConfig.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvane::Processor
{

/** The engine's shared lookup tables. */
enum class TableKind
{
    Sine,      ///< sin(2 pi i / 8192), entry 8192 repeats entry 0
    Exp512,    ///< 512^x, x = -3 + 6 i / 8192
    Exp8,
    Exp64,
    Exp10,
    Exp16,
    Semitones, ///< 2^((i - 508) / 12), i = 0 .. 1016
    Tangent,   ///< tan(pi/2 * i / 8192)
};

constexpr int kTableKindCount = 8;

/** Size, storage (size plus a guard entry for the sine) and range of a table. */
struct TableShape
{
    std::int32_t size;
    std::int32_t storage;
    float lower;
    float upper;
};

/** The one rule by which the core and any module that was given no table
    build each shared table. */
class SharedTableBuilder
{
public:
    static TableShape Shape(TableKind kind);

    /** Writes Shape(kind).storage entries into out. */
    static void Build(TableKind kind, float* out);
};

/** The core's set of shared tables, built once and handed to every module
    through ModuleConfig. */
class SharedTables
{
public:
    /** The process's set, which every engine of the module reads: built by
        the first engine that asks (thread-safe), read-only afterwards, and
        gone with the module. Throws std::bad_alloc. */
    static const SharedTables& Process();

    /** Builds every table; throws std::bad_alloc. */
    void Build();

    TableView View(TableKind kind) const;

    /** Points every table of config at these tables. */
    void FillConfig(ModuleConfig& config) const;

private:
    std::array<std::vector<float>, kTableKindCount> mTables;
};

} // namespace Corvane::Processor
