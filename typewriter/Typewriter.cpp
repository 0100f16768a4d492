/*
 * Advances the text by one step per tick, either toggling the current row or typing one character,
 * with three counters carrying the state between ticks.
 */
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

    // Line index 2 uses row 3; from index 6 on, it stays at row 7.
    const int k = std::min<std::int32_t>(CurrentLine_, Rows - 1);
    const int row = k + 1;

    if (BlinkCount_ <= 4) {
        if (CharPos_ == 1) {
            CharPos_ = 0;
            display_.SetRowVisible(row, false);
        } else {
            display_.SetRowVisible(row, true);
            CharPos_ = 1;
        }
    } else {
        display_.SetRowVisible(row, true);
        display_.SetInterval(TypeInterval);
        const QString& line = lines_.at(CurrentLine_);
        // An empty line skips this but still finishes below, as 0 <= 1.
        if (CharPos_ >= 1 && CharPos_ <= line.size())
            display_.SetCaption(row, display_.Caption(row) + line.at(CharPos_ - 1));
        if (line.size() <= CharPos_) {
            const bool scroll = CurrentLine_ > Rows - 2;
            if (scroll) {
                // Going from the top down, each caption is read before it is overwritten.
                for (int i = 1; i < Rows; ++i)
                    display_.SetCaption(i, display_.Caption(i + 1));
                display_.SetCaption(Rows, QStringLiteral("$"));
            }
            CharPos_ = 1;
            BlinkCount_ = 0;
            ++CurrentLine_;
            display_.SetInterval(BlinkInterval);
            if (!scroll)
                display_.SetCaption(k + 2, QStringLiteral("$"));
        }
        // This also runs after a finished line, leaving CharPos at 2, so the next tick shows the
        // new cursor.
        ++CharPos_;
    }

    ++BlinkCount_;
    // Reached once per line, as typing counts on from 5: the cursor is cleared and the next tick
    // types character 1.
    if (BlinkCount_ == 5) {
        display_.SetCaption(row, QString());
        CharPos_ = 1;
    }
}
