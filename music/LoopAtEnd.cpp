#include "LoopAtEnd.h"

#include "MusicPlayer.h"

bool PlayAgainAtEnd(MusicPlayer& player)
{
    if (player.Position() != player.Length())
        return false;
    player.Stop();
    player.Play();
    return true;
}
