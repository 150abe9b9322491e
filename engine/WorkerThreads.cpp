#include "engine/WorkerThreads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <new>
#include <thread>

namespace {

constexpr std::size_t kStackBytes = std::size_t { 8 } << 20; // the usual stack of a thread

// A thread on a stack mapped here, below it a page that stops it running past its end, and both
// unmapped once it is joined. The C library keeps the stacks of the threads it makes for later
// ones: under a limit on memory, the stacks of helpers that found no memory would stay taken from
// the calling thread, which tries alone what they gave back.
class Helper {
public:
    Helper(const std::function<void(unsigned index)>& work, unsigned index) : m_work(work), m_index(index) {}
    ~Helper()
    {
        if (m_started)
            pthread_join(m_thread, nullptr);
        if (m_mapping != MAP_FAILED)
            munmap(m_mapping, m_guard + kStackBytes);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Whether the system gave the thread its stack and started it.
    bool Start()
    {
        m_mapping = mmap(
            nullptr, m_guard + kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (m_mapping == MAP_FAILED || mprotect(m_mapping, m_guard, PROT_NONE) != 0)
            return false;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
            return false;
        m_started = pthread_attr_setstack(&attributes, static_cast<char*>(m_mapping) + m_guard, kStackBytes) == 0
            && pthread_create(&m_thread, &attributes, Run, this) == 0;
        pthread_attr_destroy(&attributes);
        return m_started;
    }

private:
    static void* Run(void* helper)
    {
        const Helper& self = *static_cast<const Helper*>(helper);
        self.m_work(self.m_index);
        return nullptr;
    }

    const std::function<void(unsigned index)>& m_work;
    const unsigned m_index;
    const std::size_t m_guard = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* m_mapping = MAP_FAILED;
    pthread_t m_thread {};
    bool m_started = false;
};

} // namespace

unsigned UsableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunOnThreads(unsigned count, const std::function<void(unsigned index)>& work)
{
    std::deque<Helper> helpers;
    try {
        for (unsigned i = 1; i < count; ++i)
            if (!helpers.emplace_back(work, i).Start())
                break;
    } catch (const std::bad_alloc&) {
    }
    work(0);
}
