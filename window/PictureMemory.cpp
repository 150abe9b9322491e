#include "window/PictureMemory.h"

#include <malloc.h>

void KeepPictureMemoryForTheNextPaint()
{
    // Blocks up to glibc's largest threshold on 64 bits come from the heap; bigger ones, such as an
    // export of a huge picture, are still given back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the heap's top is given back only beyond this: room for the few pictures a
    // resize of a full window on a 4K screen has in hand at once.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}
