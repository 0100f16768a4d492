/*
 * Compares position with length; the rewinding is left to Play's AutoRewind.
 */
#include "LoopAtEnd.h"

#include "TMediaPlayer.h"

bool PlayAgainAtEnd(TMediaPlayer& player)
{
    if (player.Position() != player.Length())
        return false;
    player.Stop();
    player.Play();
    return true;
}
