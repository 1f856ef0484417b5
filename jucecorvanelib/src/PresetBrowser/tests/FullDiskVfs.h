/*
 * Puts a counting shim between SQLite and its default file layer for as long as one object lives.
 * The constructor registers a copy of the default layer whose open call wraps the real file; from
 * then on the wrapped file's calls are forwarded, and a write has to pass the budget check first.
 * Budget and counters are static, because the method table holds plain functions that carry no
 * object, so two living objects would share and reset them. Connections opened through the shim
 * have to be closed before the object goes, since SQLite keeps a pointer to the layer.
 */
#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>

namespace Corvane::Test
{

/** A disk that fills up: while alive, SQLite's default file layer is one
    that counts the bytes every connection writes and, once a budget is
    spent, refuses every further write with SQLITE_FULL (the log, the
    database and the shared-memory index alike). Reads pass through.
    Connections opened before it keep the layer they had. */
class FullDiskVfs
{
public:
    // Starts the counts from zero, so a test can build an unlimited disk first, read Written(),
    // and then build a second one with a budget taken from that number.
    explicit FullDiskVfs(std::int64_t budget = std::numeric_limits<std::int64_t>::max())
    {
        sBudget = budget;
        sWritten = 0;
        sRefused = 0;
        // The default has to be looked up before the shim is registered as default; afterwards the
        // lookup would return the shim itself.
        sBase = sqlite3_vfs_find(nullptr);
        // The copy keeps the base layer's other functions and its private data pointer, so
        // deleting, path handling, time and randomness work as before.
        mVfs = *sBase;
        mVfs.zName = "corvane-full-disk";
        // SQLite allocates this many bytes per open file, so there must be room for the shim and
        // for the real file right behind it.
        mVfs.szOsFile = static_cast<int>(sizeof(File)) + sBase->szOsFile;
        mVfs.xOpen = &Open;
        mVfs.pNext = nullptr;
        EXPECT_EQ(sqlite3_vfs_register(&mVfs, 1), SQLITE_OK);
    }
    // Registering the base again makes it the default for connections opened later.
    ~FullDiskVfs()
    {
        sqlite3_vfs_unregister(&mVfs);
        sqlite3_vfs_register(sBase, 1);
    }
    // SQLite holds the address of mVfs while it is registered, so the object must stay where it
    // is.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    /** Bytes written so far (those refused not counted). */
    static std::int64_t Written() { return sWritten; }
    /** Writes refused so far. */
    static int Refused() { return sRefused; }

private:
    // base must stay the first member: SQLite sees a sqlite3_file pointer, and Real() casts it
    // back to File.
    struct File
    {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // A write that does not fit is refused whole and leaves the count alone. With a budget of 100
    // and 90 written, 20 bytes are refused, while 10 bytes still pass and bring the count to 100.
    static bool Spend(std::int64_t bytes)
    {
        if (sWritten + bytes > sBudget)
        {
            ++sRefused;
            return false;
        }
        sWritten += bytes;
        return true;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* shim = reinterpret_cast<File*>(file);
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        const int result = sBase->xOpen(sBase, name, shim->real, flags, outFlags);
        // SQLite calls xClose when pMethods is set, even after a failed open, so the shim sets it
        // just when the real file did.
        shim->base.pMethods = shim->real->pMethods != nullptr ? &Methods() : nullptr;
        return result;
    }

    static const sqlite3_io_methods& Methods()
    {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            // Version 3 tells SQLite that the shared-memory and page-fetch methods below may be
            // called, so the real file must have them too.
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            m.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
            };
            m.xWrite = [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
                // The check comes before the real call, so a refused write leaves the file's bytes
                // untouched.
                if (!Spend(amount))
                    return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return Real(f)->pMethods->xTruncate(Real(f), size);
            };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            m.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
            m.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
            };
            return m;
        }();
        return methods;
    }

    sqlite3_vfs mVfs{};
    static inline sqlite3_vfs* sBase = nullptr;
    static inline std::atomic<std::int64_t> sBudget{0};
    static inline std::atomic<std::int64_t> sWritten{0};
    static inline std::atomic<int> sRefused{0};
};

} // namespace Corvane::Test
