#include "Typewriter.h"

#include <algorithm>

Typewriter::Typewriter(const QStringList& lines, TypewriterDisplay& display)
    : lines_(lines)
    , display_(display)
{
}

void Typewriter::Tick()
{
    // The rows paint only their characters, so whatever they showed before
    // goes away only when the picture beneath is painted again.
    display_.RepaintBackground();

    if (lines_.size() <= currentLine_) {
        display_.StopTimer();
        return;
    }

    // Once the rows are full, every line is typed into the last one.
    const int row = std::min<std::int32_t>(currentLine_, Rows - 1) + 1;
    if (CurrentPhase() == Phase::Blink)
        BlinkCursor(row);
    else
        TypeCharacter(row);
}

void Typewriter::BlinkCursor(int row)
{
    cursorShown_ = !cursorShown_;
    display_.SetRowVisible(row, cursorShown_);
    ++blinkTicks_;
    if (blinkTicks_ == BlinkTicks) {
        // The blink is over: the cursor goes, and the next tick types the
        // line's first character.
        display_.SetCaption(row, QString());
    }
}

void Typewriter::TypeCharacter(int row)
{
    display_.SetRowVisible(row, true);
    display_.SetInterval(TypeInterval);
    const QString& line = lines_.at(currentLine_);
    // An empty line takes its one typing tick with nothing to type.
    if (typed_ < line.size())
        display_.SetCaption(row, display_.Caption(row) + line.at(typed_));
    ++typed_;
    if (line.size() <= typed_)
        FinishLine(row);
}

void Typewriter::FinishLine(int row)
{
    // From the seventh line on, the rows scroll up and the cursor stands in
    // the last one; before, it stands in the row below.
    const bool scroll = currentLine_ > Rows - 2;
    if (scroll) {
        for (int i = 1; i < Rows; ++i)
            display_.SetCaption(i, display_.Caption(i + 1));
        display_.SetCaption(Rows, QStringLiteral("$"));
    }
    ++currentLine_;
    // This tick counts as the first of the next line's blink, and its cursor
    // as not shown, so the next tick shows it.
    blinkTicks_ = 1;
    cursorShown_ = false;
    typed_ = 0;
    display_.SetInterval(BlinkInterval);
    if (!scroll)
        display_.SetCaption(row + 1, QStringLiteral("$"));
}
