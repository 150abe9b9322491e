#pragma once
// Qt reports memory it cannot get by raising std::bad_alloc inside code built without exceptions,
// so the exception cannot reach the program's own handlers and the run would end in the C++
// runtime's abort. This ends it as every other failed run ends: one line and status 2. No file is
// left half written, as every file is written whole or not at all.
void ExitWithMessageWhenOutOfMemory();
