#pragma once
// The session's runtime folder as Qt finds it. A session without a desktop names none, and Qt then
// makes one in TMPDIR: a TMPDIR that names no folder would put it at the root of the file system
// ("/runtime-USER"), so such a TMPDIR is left out, as if unset. Qt's notes about the folder are
// nothing the user can act on and are kept from them; other messages go where they went before.
// Called before Qt starts.
void SettleTheRuntimeFolder();
