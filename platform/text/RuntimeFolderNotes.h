#pragma once
// Keeps Qt's notes about the session's runtime folder (a session without a desktop has none) from
// the user: nothing they can act on. Other messages go where they went before.
void QuietAboutTheRuntimeFolder();
