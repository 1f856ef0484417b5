// The edits another connection's lock keeps: in their order, run once the
// lock goes, told once per spell, and nothing waits for the lock meanwhile;
// an edit holds the lock from its start to its end.
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryWriteQueue.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "PresetDatabaseTestSupport.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::ColumnOf;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

// Two rounds of the same lock show that the single notice is armed again by a new spell. In a
// round two edits are kept, and a third, handed over after the lock is gone, first brings the kept
// ones in.
TEST(LibraryWriteQueue, EditsKeptUnderALockRunInTheirOrderOnceItGoesAndAreToldOncePerSpell)
{
    const TempFolder folder;
    const std::string path = folder / "db.db3";
    // With this setting a held lock is to be reported at once, which the wait count at the end
    // confirms.
    Database database(path, Database::JournalSwitch::kAtOpen, Database::LockWait::kDontWait);
    database.execute("CREATE TABLE t (x)");
    LibraryWriteQueue queue(database);
    // The value is captured by copy because a kept edit runs after this helper's call has
    // returned.
    const auto insert = [&](std::int64_t value) {
        return std::function<void()>([&database, value] { database.execute("INSERT INTO t VALUES (?)", {value}); });
    };

    EXPECT_TRUE(queue.RunOrKeep(insert(1))) << "a free lock: at once";
    for (int spell = 0; spell < 2; ++spell)
    {
        SCOPED_TRACE(spell);
        // Round 0 inserts 2, 3 and 4, round 1 inserts 5, 6 and 7; with the 1 from before, the rows
        // read 1 to 7 if nothing is lost, doubled or swapped.
        const std::int64_t first = 2 + spell * 3;
        {
            RawConnection other(path);
            other.Exec("BEGIN EXCLUSIVE");
            EXPECT_FALSE(queue.RunOrKeep(insert(first)));
            EXPECT_TRUE(queue.TakeTell());
            EXPECT_FALSE(queue.RunOrKeep(insert(first + 1)));
            EXPECT_FALSE(queue.TakeTell()) << "told once";
            // Trying under the lock runs nothing and must not drop the edits.
            EXPECT_EQ(queue.RunKept(), 0u) << "still held";
            EXPECT_TRUE(queue.HasKept());
            other.Exec("ROLLBACK");
        }
        EXPECT_TRUE(queue.RunOrKeep(insert(first + 2))) << "after the kept ones";
        EXPECT_FALSE(queue.HasKept());
    }
    // Ordering by rowid gives the order of insertion, not of the values.
    EXPECT_EQ(ColumnOf(database, "SELECT x FROM t ORDER BY rowid"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(database.GetMainLockWaits(), 0u);
}

// The edit runs a committed part, a foreign write attempt, an abandoned part and a plain insert,
// in that order, so a lock let go by the first part would let the other connection in.
TEST(LibraryWriteQueue, AnEditHoldsTheLockToItsEndAndItsOwnTransactionsArePartsOfIt)
{
    // The two journal modes lock the file in different ways, and the rule has to hold in both.
    for (const char* journal : {"WAL", "DELETE"})
    {
        SCOPED_TRACE(journal);
        const TempFolder folder;
        const std::string path = folder / "db.db3";
        Database database(path, Database::JournalSwitch::kAtOpen, Database::LockWait::kDontWait);
        database.execute(std::string("PRAGMA journal_mode=") + journal);
        database.execute("CREATE TABLE t (x)");
        LibraryWriteQueue queue(database);
        RawConnection other(path);
        // The other connection is used on the same thread from inside the edit, so waiting for the
        // lock could never succeed; it has to fail at once.
        other.Exec("PRAGMA busy_timeout = 0");
        // Starts as true so that an edit that never ran would fail the check too.
        bool otherWrote = true;
        EXPECT_TRUE(queue.RunOrKeep([&] {
            {
                ScopedTransaction part(database);
                ASSERT_TRUE(part.Begun());
                database.execute("INSERT INTO t VALUES (1)");
                EXPECT_TRUE(part.Commit());
            }
            try
            {
                // Placed after the part's commit: this is the moment at which the lock would be
                // free if that commit had ended the whole transaction.
                other.Exec("INSERT INTO t VALUES (9)");
            }
            catch (const std::runtime_error&)
            {
                otherWrote = false;
            }
            {
                ScopedTransaction failed(database);
                database.execute("INSERT INTO t VALUES (2)");
            } // ends without a commit: only its own row goes
            // Still inside the edit, after the inner rollback; row 3 surviving next to row 1 shows
            // that the rollback did not reach the edit around it.
            database.execute("INSERT INTO t VALUES (3)");
        }));
        EXPECT_FALSE(otherWrote) << "the lock was the edit's from its start to its end";
        EXPECT_FALSE(database.InTransaction());
        EXPECT_EQ(ColumnOf(database, "SELECT x FROM t ORDER BY rowid"), (std::vector<std::string>{"1", "3"}));
        EXPECT_EQ(database.GetMainLockWaits(), 0u);
    }
}
