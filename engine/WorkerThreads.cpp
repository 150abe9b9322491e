#include "engine/WorkerThreads.h"

#include <sched.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

unsigned UsableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnThreads(unsigned count, const std::function<void(unsigned index)>& work)
{
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(count - 1);
        for (unsigned i = 1; i < count; ++i)
            helpers.emplace_back(work, i);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    work(0);
}
