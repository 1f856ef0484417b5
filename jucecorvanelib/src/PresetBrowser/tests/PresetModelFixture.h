#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "PresetDatabaseTestSupport.h"
#include "TestBrowserController.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** A browser controller with its model of the product's instrument on a
    database in a temporary folder that also holds the preset files;
    statement lines are captured. */
class PresetModelFixture : public ::testing::Test
{
protected:
    std::string DatabasePath() const { return mFolder / "db.db3"; }

    /** A preset file below the folder (the model reads only its path). */
    std::string PresetFile(const std::string& relative) const { return mFolder.WriteFile(relative, "preset"); }

    /** A preset of the product's instrument with a type, subtype and pack. */
    static JuceCorvaneLib::PresetDataId Identity(const std::string& name, const std::string& pack = "Bank")
    {
        JuceCorvaneLib::PresetDataId id;
        id.name = name;
        id.pack = pack;
        id.instrumentType = 2;
        id.soundDesigner = "Designer";
        id.SetType("Pad");
        id.SetSubtype("Warm");
        id.instrumentVersion = "3";
        return id;
    }

    /** Statements sent since the last Clear of the sink. */
    long Statements() const
    {
        const auto messages = mSink.Messages();
        return std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
            return m.rfind("[execute] ", 0) == 0 && m.rfind("[execute] query failed", 0) != 0 &&
                   m.rfind("[execute] PREVIOUS CMD THROW", 0) != 0;
        });
    }

    std::vector<std::string> Column(const std::string& sql,
                                    const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        return ColumnOf(mModel.GetDatabase(), sql, values);
    }
    std::string Text(const std::string& sql, const std::vector<JuceCorvaneLib::SqlValue>& values = {})
    {
        const auto column = Column(sql, values);
        return column.empty() ? std::string() : column.front();
    }
    long long Count(const std::string& table)
    {
        return mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM " + table);
    }

    DatabaseLogScope mLogScope;
    CapturingLogSink mSink;
    TempFolder mFolder;
    TestBrowserController mBrowser{mFolder / "db.db3"};
    JuceCorvaneLib::PresetBrowserModel& mModel = mBrowser.Model();
};

} // namespace Corvane::Test
