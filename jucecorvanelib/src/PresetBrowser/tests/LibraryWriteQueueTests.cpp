// The edits another connection's lock keeps: in their order, run once the
// lock goes, told once per spell, and nothing waits for the lock meanwhile.
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryWriteQueue.h"

#include "PresetDatabaseTestSupport.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::ColumnOf;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

TEST(LibraryWriteQueue, EditsKeptUnderALockRunInTheirOrderOnceItGoesAndAreToldOncePerSpell)
{
    const TempFolder folder;
    const std::string path = folder / "db.db3";
    Database database(path, Database::JournalSwitch::kAtOpen, Database::LockWait::kDontWait);
    database.execute("CREATE TABLE t (x)");
    LibraryWriteQueue queue(database);
    const auto insert = [&](std::int64_t value) {
        return std::function<void()>([&database, value] { database.execute("INSERT INTO t VALUES (?)", {value}); });
    };

    EXPECT_TRUE(queue.RunOrKeep(insert(1))) << "a free lock: at once";
    for (int spell = 0; spell < 2; ++spell)
    {
        SCOPED_TRACE(spell);
        const std::int64_t first = 2 + spell * 3;
        {
            RawConnection other(path);
            other.Exec("BEGIN EXCLUSIVE");
            EXPECT_FALSE(queue.RunOrKeep(insert(first)));
            EXPECT_TRUE(queue.TakeTell());
            EXPECT_FALSE(queue.RunOrKeep(insert(first + 1)));
            EXPECT_FALSE(queue.TakeTell()) << "told once";
            EXPECT_EQ(queue.RunKept(), 0u) << "still held";
            EXPECT_TRUE(queue.HasKept());
            other.Exec("ROLLBACK");
        }
        EXPECT_TRUE(queue.RunOrKeep(insert(first + 2))) << "after the kept ones";
        EXPECT_FALSE(queue.HasKept());
    }
    EXPECT_EQ(ColumnOf(database, "SELECT x FROM t ORDER BY rowid"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(database.GetMainLockWaits(), 0u);
}
