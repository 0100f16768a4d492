// Prints where the intro window's buttons stand on the screen, from the
// layout that the window builds itself from: one line per button, its name
// and its centre's x and y, for the scripts that click them with xdotool.
//   divuvad-layout
#include "WindowLayout.h"

#include <cstdio>

int main()
{
    const struct {
        const char* name;
        QRect place;
    } buttons[] = {
        {"install", WindowLayout::InstallButton},
        {"about", WindowLayout::AboutButton},
        {"exit", WindowLayout::ExitButton},
    };
    for (const auto& button : buttons) {
        const QPoint centre = WindowLayout::Window.topLeft() + button.place.topLeft() +
                              QPoint(button.place.width() / 2, button.place.height() / 2);
        std::printf("%s %d %d\n", button.name, centre.x(), centre.y());
    }
    return 0;
}
