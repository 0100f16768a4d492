#pragma once

// Holds off the requests to end the program (SIGTERM, SIGINT, SIGHUP) while
// an extraction runs, so that the extraction can stop at once where it
// stands and take away the entry it was writing, instead of leaving it
// half written under its real name. The request is noted, not ignored:
// once the extraction has cleaned up, EndIfAsked ends the process as the
// request would have. Outside it the requests act as ever. SIGKILL cannot
// be held off; a second install then replaces what it left.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // Whether the program was asked to end since this began.
    static bool Asked();
    // Hands a noted request on as it came, with the actions from before.
    void EndIfAsked();
};
