// A library with 48 bytes of thread-local storage, loaded with dlopen by DynamicTlsAtExit.
thread_local void* slots[6];

extern "C" void** DynamicTlsSlots()
{
    return slots;
}
