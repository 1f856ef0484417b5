#pragma once

// Preset files for the playlist tests of the host state: written into a
// temporary folder's user bank and indexed by a test browser over a real
// database there.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/TempFolder.h"

#include "TestBrowserController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Corvane::WrapperLib::Test
{

/** The database file in the folder, the user bank's folder made first. */
inline std::string PlaylistDatabaseIn(const Corvane::Test::TempFolder& folder)
{
    std::filesystem::create_directories(folder / "presets/Trellion 3/User/Bank");
    return folder / "presets/db.db3";
}

/** A preset of that name in the folder's user bank, indexed; its path. */
inline std::string WriteIndexedPreset(const Corvane::Test::TempFolder& folder,
                                      Corvane::Test::TestBrowserController& browser, const std::string& name)
{
    JuceCorvaneLib::PresetData record;
    record.id.name = name;
    record.id.pack = "Bank";
    record.id.instrumentType = 2;
    record.id.metadata[JuceCorvaneLib::PresetDataId::kTypeKey] = "Pad";
    record.id.metadata[JuceCorvaneLib::PresetDataId::kSubtypeKey] = "Warm";
    record.floatValues["P0"] = 0.5f;
    const std::string path = folder / ("presets/Trellion 3/User/Bank/" + name);
    EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, record));
    EXPECT_NE(browser.AddOrUpdatePreset(record.id, path, 0, true), 0);
    return path;
}

} // namespace Corvane::WrapperLib::Test
