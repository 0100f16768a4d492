#pragma once

#include "TypewriterDisplay.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

// Types a text out line by line into seven rows, one timer tick at a time:
// before each line the cursor "$" blinks in its row, then one character is
// typed per tick; from the seventh line on, every finished line scrolls the
// rows up. It owns no widget and no timer; the window calls Tick on every
// timer tick and carries out what the display interface is told.
class Typewriter {
public:
    static constexpr int BlinkInterval = 500;
    static constexpr int TypeInterval = 80;
    static constexpr int Rows = 7;
    // A line's cursor blinks while fewer ticks than this were spent on the
    // line; the tick that reaches it clears the row, and the ticks after it
    // type.
    static constexpr int BlinkTicks = 5;

    // How long line `index` (counted from 0) of `length` characters takes,
    // in milliseconds, from the tick that finished the line before it (for
    // the first line, from the timer's start) until the tick that types its
    // last character. The cursor blinks four ticks and the fifth types the
    // first character, then each further character takes a tick; an empty
    // line takes its tick like one character. The first line blinks a tick
    // longer: for the others, the tick that finished the line before was
    // already the first of their blink.
    static constexpr std::int64_t LineTime(int index, std::int64_t length)
    {
        const int blinkTicks = index == 0 ? 6 : 5;
        return std::int64_t(blinkTicks) * BlinkInterval + (std::max<std::int64_t>(length, 1) - 1) * TypeInterval;
    }

    // Starts with CharPos, BlinkCount and CurrentLine at 0, set in that
    // order. `lines` is read on every tick and must outlive the typewriter.
    Typewriter(const QStringList& lines, TypewriterDisplay& display);

    void Tick();

    std::int32_t CurrentLine() const { return CurrentLine_; }
    std::int32_t BlinkCount() const { return BlinkCount_; }
    std::int32_t CharPos() const { return CharPos_; }

private:
    // The steps of a tick, in the phase the line is in.
    void BlinkCursor(int row);
    void TypeCharacter(int row);
    void FinishLine(int row);

    const QStringList& lines_;
    TypewriterDisplay& display_;
    // CharPos: in the blink phase 1 when the row was shown on the last tick;
    // in the typing phase the 1-based position of the next character.
    std::int32_t CharPos_ = 0;
    // BlinkCount: ticks spent on the current line; below BlinkTicks it blinks.
    std::int32_t BlinkCount_ = 0;
    // CurrentLine: index of the line in progress, and lines finished so far.
    std::int32_t CurrentLine_ = 0;
};
