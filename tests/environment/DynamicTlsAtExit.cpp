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

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uintptr_t kPageSize = 4096;
constexpr std::uintptr_t kSuspectedOffset = 16;
constexpr std::size_t kBlockSize = 48; // the module's thread-local bytes

std::uintptr_t PageOffset(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p) % kPageSize;
}

// Allocates blocks of the module's size until the next one would start at the suspected offset.
std::vector<void *> FillUpToSuspectedOffset()
{
    constexpr std::uintptr_t kStride = 64; // the allocator's slot for 48 bytes and its header
    std::vector<void *> blocks;
    blocks.reserve(kPageSize / kStride + 1);
    do
        blocks.push_back(std::malloc(kBlockSize));
    while (PageOffset(blocks.back()) != kSuspectedOffset + kPageSize - kStride && blocks.size() <= kPageSize / kStride);
    return blocks;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    std::vector<void *> blocks = FillUpToSuspectedOffset();
    void *module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto slots = reinterpret_cast<void **(*)()>(dlsym(module, "DynamicTlsSlots"))();
    for (void *block : blocks)
        std::free(block);
    if (PageOffset(slots) != kSuspectedOffset) {
        std::fprintf(stderr, "the thread-local block is at page offset %#lx, not %#lx: this check proves nothing here\n",
                     static_cast<unsigned long>(PageOffset(slots)), static_cast<unsigned long>(kSuspectedOffset));
        return 1;
    }
    slots[0] = std::malloc(100);
    return 0;
}
