#pragma once

class QKeyEvent;

// Whether a key press is the F1 key, whatever the modifiers. With some
// modifiers the keyboard map turns F1 into another key (Ctrl+Alt+F1 into a
// console switch on X), so the key's own code counts as well as its name.
bool IsF1Key(const QKeyEvent& event);
