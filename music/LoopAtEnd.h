#pragma once

class MusicPlayer;

// The music's endless loop, asked after each notice that a play ended: a
// play that reached the end of the file starts over from the start; one that
// ended early was stopped or failed, and the music stays silent. Returns
// whether it started over. It does not open the file or watch for notices;
// its caller does.
bool PlayAgainAtEnd(MusicPlayer& player);
