// The sanitizer runtime of GCC 12 guesses where a dynamically loaded library's thread-local block
// starts: a block 16 bytes past a page boundary is taken for glibc 2.19's layout, and the two words
// before it are read as the block's start and size. Under AddressSanitizer those words are the
// allocator's own chunk header, so the leak checker scans a bogus range at exit and dies with
// "Tracer caught signal 11". Which block lands there depends on everything allocated before, so
// the programs hit it by chance (a first run, with no settings folder yet, allocates differently).
//
// This program puts a library's block on that offset on purpose, keeps a heap pointer only there,
// and exits: under the test environment it must end with status 0 and report no leak.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uintptr_t kPageSize = 4096;
constexpr std::uintptr_t kSuspectedOffset = 16;
constexpr std::size_t kBlockSize = 48; // the module's thread-local bytes
constexpr std::uintptr_t kStride = 64; // the allocator's slot for 48 bytes and its header
constexpr int kMissed = 3;             // a try whose block landed elsewhere

std::uintptr_t PageOffset(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % kPageSize;
}

// Allocates blocks of the module's size until the last one ends slotsLeft slots before the
// suspected offset.
std::vector<void*> FillUpTo(std::uintptr_t slotsLeft)
{
    const std::uintptr_t last = (kPageSize + kSuspectedOffset - (slotsLeft + 1) * kStride % kPageSize) % kPageSize;
    std::vector<void*> blocks;
    blocks.reserve(kPageSize / kStride + 1);
    do
        blocks.push_back(std::malloc(kBlockSize));
    while (PageOffset(blocks.back()) != last && blocks.size() <= kPageSize / kStride);
    return blocks;
}

// Loads the module with slotsLeft blocks of its size still to be allocated on the way: exits with
// kMissed when its block lands elsewhere, else through the leak check at the end of the process.
[[noreturn]] void TryWithSlotsLeft(const char* module, std::uintptr_t slotsLeft)
{
    std::vector<void*> blocks = FillUpTo(slotsLeft);
    void* library = dlopen(module, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::_Exit(2);
    }
    auto slots = reinterpret_cast<void** (*)()>(dlsym(library, "DynamicTlsSlots"))();
    for (void* block : blocks)
        std::free(block);
    if (PageOffset(slots) != kSuspectedOffset)
        std::_Exit(kMissed);
    slots[0] = std::malloc(100);
    std::exit(0);
}

} // namespace

// Loading the module may allocate blocks of the same size first (its path, for one), so each try
// runs in a child process that leaves one more slot free before the suspected offset.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    for (std::uintptr_t slotsLeft = 0; slotsLeft < kPageSize / kStride; ++slotsLeft) {
        const pid_t child = fork();
        if (child == 0)
            TryWithSlotsLeft(argv[1], slotsLeft);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return 2;
        if (!WIFEXITED(status))
            return 1;
        if (WEXITSTATUS(status) != kMissed)
            return WEXITSTATUS(status);
    }
    std::fprintf(stderr, "no thread-local block landed at page offset %#lx: this check proves nothing here\n",
        static_cast<unsigned long>(kSuspectedOffset));
    return 1;
}
