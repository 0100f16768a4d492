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
    // A line's cursor blinks for this many ticks, the tick that finished
    // the line before counted as its first; the last of them clears the row,
    // and the ticks after it type.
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
        // The ticks that come at the blink's interval: the line's own blink
        // ticks and the one that types its first character.
        const int slowTicks = index == 0 ? BlinkTicks + 1 : BlinkTicks;
        return std::int64_t(slowTicks) * BlinkInterval + (std::max<std::int64_t>(length, 1) - 1) * TypeInterval;
    }

    // Each line goes through two phases: the cursor blinks in its row, then
    // the line is typed into it, one character per tick.
    enum class Phase { Blink, Type };

    // Starts at the first line's blink, with nothing shown by it yet.
    // `lines` is read on every tick and must outlive the typewriter.
    Typewriter(const QStringList& lines, TypewriterDisplay& display);

    void Tick();

    std::int32_t CurrentLine() const { return currentLine_; }
    Phase CurrentPhase() const { return blinkTicks_ < BlinkTicks ? Phase::Blink : Phase::Type; }
    // Ticks of the current line's blink so far, at most BlinkTicks.
    std::int32_t BlinkTicksDone() const { return blinkTicks_; }
    // Characters of the current line typed so far.
    std::int32_t Typed() const { return typed_; }
    // Ticks spent on the current line, blinking and typing.
    std::int32_t TicksOnLine() const { return blinkTicks_ + typed_; }

private:
    // The steps of a tick, in the phase the line is in.
    void BlinkCursor(int row);
    void TypeCharacter(int row);
    void FinishLine(int row);

    const QStringList& lines_;
    TypewriterDisplay& display_;
    // Index of the line in progress, and lines finished so far.
    std::int32_t currentLine_ = 0;
    // Blink ticks of the current line; the phase is Type from BlinkTicks on.
    std::int32_t blinkTicks_ = 0;
    // Whether the last blink tick showed the cursor; the next one does the
    // opposite.
    bool cursorShown_ = false;
    // Characters of the current line typed so far, and so the index of the
    // next one.
    std::int32_t typed_ = 0;
};
