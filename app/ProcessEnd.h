#pragma once

// Ends the process with `code` once the program has released everything of
// its own. How depends on the system: where the sound engine cannot be torn
// down safely at exit, without running the destructors of static objects.
[[noreturn]] void EndProcess(int code);
