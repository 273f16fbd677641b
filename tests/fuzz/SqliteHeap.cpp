// The database fuzz targets give SQLite the C library's allocator instead of
// the address sanitizer's. SQLite is not instrumented, so the sanitizer cannot
// check its memory accesses anyway, but it recorded a stack trace and kept a
// quarantine for each of the many small blocks SQLite's parser asks for with
// every statement, which took more than a third of each input's time. The
// tool's own memory, and Qt's, stays under the sanitizer and the leak checker.
//
// libFuzzer calls LLVMFuzzerInitialize before the first input, so before SQLite
// initialises itself, which is when its allocator can still be chosen.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);
extern "C" void __libc_free(void *);

namespace {
// Each block starts with its size (SQLite asks for it); 16 bytes keep what
// follows aligned as malloc's blocks are.
constexpr std::size_t kHeader = 16;

void *toUser(void *block, int size)
{
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return static_cast<char *>(block) + kHeader;
}

void *fromUser(void *user)
{
    return static_cast<char *>(user) - kHeader;
}

void *heapMalloc(int size)
{
    return toUser(__libc_malloc(std::size_t(size) + kHeader), size);
}

void heapFree(void *user)
{
    if (user)
        __libc_free(fromUser(user));
}

void *heapRealloc(void *user, int size)
{
    if (!user)
        return heapMalloc(size);
    return toUser(__libc_realloc(fromUser(user), std::size_t(size) + kHeader), size);
}

int heapSize(void *user)
{
    int size = 0;
    if (user)
        std::memcpy(&size, fromUser(user), sizeof size);
    return size;
}

int heapRoundup(int size)
{
    return (size + 7) & ~7;
}

int heapInit(void *)
{
    return SQLITE_OK;
}

void heapShutdown(void *)
{
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const sqlite3_mem_methods methods = {heapMalloc,  heapFree, heapRealloc,  heapSize,
                                                heapRoundup, heapInit, heapShutdown, nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    return 0;
}
