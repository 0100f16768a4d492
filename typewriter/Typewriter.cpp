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

    if (lines_.size() <= CurrentLine_) {
        display_.StopTimer();
        return;
    }

    // Once the rows are full, every line is typed into the last one.
    const int row = std::min<std::int32_t>(CurrentLine_, Rows - 1) + 1;
    if (BlinkCount_ < BlinkTicks)
        BlinkCursor(row);
    else
        TypeCharacter(row);

    ++BlinkCount_;
    if (BlinkCount_ == BlinkTicks) {
        // The blink is over: the cursor goes, and the next tick types the
        // line's first character.
        display_.SetCaption(row, QString());
        CharPos_ = 1;
    }
}

void Typewriter::BlinkCursor(int row)
{
    const bool shownOnLastTick = CharPos_ == 1;
    display_.SetRowVisible(row, !shownOnLastTick);
    CharPos_ = shownOnLastTick ? 0 : 1;
}

void Typewriter::TypeCharacter(int row)
{
    display_.SetRowVisible(row, true);
    display_.SetInterval(TypeInterval);
    const QString& line = lines_.at(CurrentLine_);
    if (CharPos_ >= 1 && CharPos_ <= line.size())
        display_.SetCaption(row, display_.Caption(row) + line.at(CharPos_ - 1));
    if (line.size() <= CharPos_)
        FinishLine(row);
    ++CharPos_;
}

void Typewriter::FinishLine(int row)
{
    // From the seventh line on, the rows scroll up and the cursor stands in
    // the last one; before, it stands in the row below.
    const bool scroll = CurrentLine_ > Rows - 2;
    if (scroll) {
        for (int i = 1; i < Rows; ++i)
            display_.SetCaption(i, display_.Caption(i + 1));
        display_.SetCaption(Rows, QStringLiteral("$"));
    }
    // With the step that follows in TypeCharacter, CharPos is 2: the cursor
    // counts as hidden on the last tick, so the next line's first blink
    // shows it, and this tick counts as the first of that line.
    CharPos_ = 1;
    BlinkCount_ = 0;
    ++CurrentLine_;
    display_.SetInterval(BlinkInterval);
    if (!scroll)
        display_.SetCaption(row + 1, QStringLiteral("$"));
}
