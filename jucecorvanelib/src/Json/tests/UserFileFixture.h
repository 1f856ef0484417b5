#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "TestBrowserController.h"

#include "basictools/path/FileTools.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** A browser controller over a real database in a presets folder inside a
    temporary folder (whose other content lies outside the presets folder),
    real preset files below it, and the log lines of the test. */
class UserFileFixture : public ::testing::Test
{
protected:
    ~UserFileFixture() override { CLog::DestroyInstance(); }

    static std::string DatabaseIn(const TempFolder& folder)
    {
        std::filesystem::create_directories(folder / "presets");
        return folder / "presets/db.db3";
    }

    /** The presets folder as the model names it. */
    std::string Root() const { return mModel.GetDataRoot().generic_string(); }

    /** Writes a preset file of the product's instrument at root/relative
        (factory when its group folder is "Factory") and returns its path. */
    std::string WritePreset(const std::string& relative, std::uint32_t instrumentType = 2) const
    {
        JuceCorvaneLib::PresetData record;
        record.id.name = relative.substr(relative.find_last_of('/') + 1);
        record.id.instrumentType = instrumentType;
        record.id.instrumentVersion = "3";
        record.id.version = "3.0.0";
        record.floatValues["CUTOFF"] = 0.25f;
        const std::string path = Root() + "/" + relative;
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, record)) << path;
        return path;
    }

    /** WritePreset, then its database row; returns the path. */
    std::string IndexedPreset(const std::string& relative)
    {
        const std::string path = WritePreset(relative);
        JuceCorvaneLib::PresetDataId id;
        EXPECT_TRUE(JuceCorvaneLib::PresetData::ReadPresetId(path, id, JuceCorvaneLib::PresetData::kReadCheckFileSystem));
        EXPECT_NE(mBrowser.AddOrUpdatePreset(id, path, 0, true), 0);
        return path;
    }

    std::vector<std::string> Column(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        JuceCorvaneLib::StringListTarget target;
        target.columnCount = 1;
        mModel.GetDatabase().execute(sql, values, JuceCorvaneLib::ReadStringListCallback, &target);
        return target.texts;
    }
    std::string Text(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        const auto column = Column(sql, values);
        return column.empty() ? std::string() : column.front();
    }
    long long Count(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        return mModel.GetDatabase().QueryInt(sql, values);
    }

    /** How many captured messages contain the text. */
    long Logged(const std::string& prefix) const
    {
        const auto messages = mSink.Messages();
        return std::count_if(messages.begin(), messages.end(),
                             [&](const std::string& m) { return m.find(prefix) != std::string::npos; });
    }

    CapturingLogSink mSink;
    TempFolder mFolder;
    TestBrowserController mBrowser{DatabaseIn(mFolder)};
    JuceCorvaneLib::PresetBrowserModel& mModel = mBrowser.Model();
};

} // namespace Corvane::Test
