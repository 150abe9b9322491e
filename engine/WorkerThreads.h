#pragma once
// Work shared out over threads, on as many as the system starts.
#include <functional>

// The cores this process may run on.
unsigned UsableCores();

// Runs work(0) on the calling thread and work(1) ... work(count - 1) on threads of their own, as
// many of those as the system starts (a limit on threads or on memory may allow none), and returns
// once every one has finished. A thread that starts may still find no memory for its first
// allocation: a work that meets std::bad_alloc gives what it has not done to the others.
void RunOnThreads(unsigned count, const std::function<void(unsigned index)>& work);
