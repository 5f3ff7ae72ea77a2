/*
 * Puts a thin layer between SQLite and the real file system so that tests can make the disk fail
 * on demand. While a ScopedFaultyVfs lives, the layer is the default VFS: Open wraps each real
 * file in a FaultyFile, and the functions in kMethods pass calls on to it unless a switch in
 * g_faults says otherwise. The switches are shared by the whole process, and all but readOnly also
 * affect files that are already open.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace engine {
namespace {

DiskFaults g_faults;
// The default VFS found by the constructor, used for the actual opening and put back as default by
// the destructor.
sqlite3_vfs* g_real = nullptr;
// Static because SQLite keeps the pointer for as long as the VFS is registered.
sqlite3_vfs g_vfs;

struct FaultyFile {
    // Must stay the first member, since SQLite passes a sqlite3_file pointer that is cast back to
    // FaultyFile.
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
    // The flags SQLite asked for, kept before any read-only change, to recognise the main database
    // file.
    int flags;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// False for journal and WAL files, so the read faults leave those alone.
bool IsDatabase(sqlite3_file* file) {
    return (reinterpret_cast<FaultyFile*>(file)->flags & SQLITE_OPEN_MAIN_DB) != 0;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (IsDatabase(file) && g_faults.readErrors) return SQLITE_IOERR_READ;
    int rc = Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    // Counts down once for each successful read at offset 0: with 2, the first two come back
    // garbled and the third is genuine. Only the buffer changes, never the file.
    if (IsDatabase(file) && offset == 0 && rc == SQLITE_OK && g_faults.garbledHeaders > 0) {
        --g_faults.garbledHeaders;
        std::memset(buffer, 0x5a, static_cast<size_t>(amount));
    }
    return rc;
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Applies to every kind of file, unlike the read faults.
    if (g_faults.full) return SQLITE_FULL;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
    // The real VFS grows the shared-memory file by writing to it, which a full disk refuses.
    if (g_faults.full && extend) return SQLITE_IOERR_SHMSIZE;
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2: no memory-mapped reads, so every read passes through Read.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->flags = flags;
    int openFlags = flags;
    if (g_faults.readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
        // CREATE is removed as well, because it may only be combined with READWRITE.
        openFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = g_real->xOpen(g_real, name, faulty->real, openFlags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set, so it stays null when the
    // real file has nothing to close.
    file->pMethods = faulty->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}

}  // namespace

ScopedFaultyVfs::ScopedFaultyVfs() {
    Clear();
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    // SQLite allocates this many bytes per file, which makes room for the real file object behind
    // the wrapper.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    g_vfs.zName = "faulty";
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    // The 1 makes it the default, so code that names no VFS gets it. Only one instance may live at
    // a time: a second would find this VFS as the default and forward to itself.
    sqlite3_vfs_register(&g_vfs, 1);
}

ScopedFaultyVfs::~ScopedFaultyVfs() {
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
}

DiskFaults& ScopedFaultyVfs::Faults() {
    return g_faults;
}

void ScopedFaultyVfs::Clear() {
    g_faults.full = false;
    g_faults.readErrors = false;
    g_faults.readOnly = false;
    g_faults.garbledHeaders = 0;
}

}  // namespace engine
