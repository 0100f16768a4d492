#pragma once

// Ends the process with `code` once the program has released everything of
// its own. How depends on the system: on Linux without running the
// destructors of static objects of the libraries it loaded.
[[noreturn]] void EndProcess(int code);
