#pragma once

// Names the calling thread "music", where the system keeps thread names, so
// that the bench and a debugger find the music's thread by its name.
void NameMusicThread();
