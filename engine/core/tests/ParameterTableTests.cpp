#include "engine/core/ParameterTable.h"
#include "engine/core/tests/ExpectedParameterNames.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

using namespace Corvane::Processor;

namespace
{
std::map<std::string, std::uint32_t> IndexByName()
{
    std::map<std::string, std::uint32_t> indices;
    for (std::uint32_t i = 0; i < kParameterCount; ++i)
        indices.emplace(kParameterTable[i].mName, i);
    return indices;
}
} // namespace

TEST(ParameterTable, Holds874UniqueNamesOfAtMost255Bytes)
{
    EXPECT_EQ(kParameterCount, 874u);
    EXPECT_EQ(IndexByName().size(), kParameterCount) << "duplicate names";
    for (const ParameterEntry& entry : kParameterTable)
    {
        const std::size_t length = std::strlen(entry.mName);
        EXPECT_GT(length, 0u);
        EXPECT_LE(length, 255u) << entry.mName;
        EXPECT_TRUE(std::isfinite(entry.mDefault) && entry.mDefault >= 0.0f && entry.mDefault <= 1.0f)
            << entry.mName;
    }
}

TEST(ParameterTable, CarriesEveryBoundNameWithItsExactSpelling)
{
    const auto indices = IndexByName();
    for (const char* name : Corvane::Processor::Test::kExpectedParameterNames)
        EXPECT_EQ(indices.count(name), 1u) << name;
    for (const char* name : {"TEMPS_ATTAQUE_VCA1", "PITCH_BEND", "MASTER_TUNE", "HOLD_PEDAL", "VOICE_COUNT",
                             "KEYFOLLOW_SLOPE1", "KEYFOLLOW_SLOPE4", "KEYFOLLOW_STEP1", "KEYFOLLOW_STEP4",
                             "ALL_SOUNDS_OFF", "ALL_NOTES_OFF", "DATA_BLOCK", "RESERVED_01", "RESERVED_75"})
        EXPECT_EQ(indices.count(name), 1u) << name;
}

TEST(ParameterTable, OrdersModuleFamiliesThenCoreRolesThenDataThenReserved)
{
    const auto indices = IndexByName();
    EXPECT_EQ(indices.at("TEMPS_ATTAQUE_VCA1"), 0u);
    EXPECT_EQ(indices.at("POLYPHONIE"), 783u); // the last of the 784 module names
    EXPECT_EQ(indices.at("PITCH_BEND"), 784u);
    EXPECT_EQ(indices.at("ALL_SOUNDS_OFF"), 796u);
    EXPECT_EQ(indices.at("ALL_NOTES_OFF"), 797u);
    EXPECT_EQ(indices.at("DATA_BLOCK"), 798u);
    EXPECT_EQ(indices.at("RESERVED_01"), 799u);
    EXPECT_EQ(indices.at("RESERVED_75"), 873u);
    EXPECT_EQ(static_cast<std::uint32_t>(ParamIndex::DATA_BLOCK), 798u);

    for (std::uint32_t i = 0; i < kParameterCount; ++i)
    {
        const ParameterKind kind = kParameterTable[i].mKind;
        EXPECT_EQ(kind == ParameterKind::kData, i == 798u) << kParameterTable[i].mName;
        EXPECT_EQ(kind == ParameterKind::kReserved, i >= 799u) << kParameterTable[i].mName;
    }
}

TEST(ParameterTable, RegeneratedFilesEqualTheCheckedInOnes)
{
    Corvane::Test::TempFolder folder;
    const std::string command = std::string("'") + TRELLION_PYTHON3 + "' '" + TRELLION_SOURCE_DIR +
                                "/engine/tools/GenerateParameterTable.py' '" + folder.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* file : {"ParameterTable.cpp", "ParameterIndex.h"})
    {
        const std::string checkedIn = std::string(TRELLION_SOURCE_DIR) + "/engine/core/" + file;
        EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(folder / file), Corvane::Test::TempFolder::ReadFile(checkedIn))
            << file << " is out of date: rerun engine/tools/GenerateParameterTable.py engine/core";
    }
}
