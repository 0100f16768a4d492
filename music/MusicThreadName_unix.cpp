/*
 * Labels the calling thread through pthreads; Linux allows fifteen characters.
 */
#include "MusicThreadName.h"

#include <pthread.h>

void NameMusicThread()
{
    pthread_setname_np(pthread_self(), "music");
}
