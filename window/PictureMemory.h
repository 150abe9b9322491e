#pragma once
// Every paint of the window makes a picture of the window's size and lets it go at the end, and a
// resize makes a new kept picture too. glibc hands such blocks back to the system as soon as they
// are freed (they are mapped on their own, or they lie at the heap's top and it is trimmed), so the
// next paint faults every page of its picture in again: two thousand faults at 1920 x 1080, more
// than the drawing costs. This keeps freed pictures in the heap for the next paint.
void KeepPictureMemoryForTheNextPaint();
