#pragma once

// Makes the C library's character type UTF-8 when the user's locale has
// another encoding, or none (LANG unset, "C"). The UnRAR library turns the
// names it reads into file names through it, and anything but UTF-8 mangles
// or refuses names beyond ASCII; Qt 6.4 leaves it as it finds it. Called
// once, at start-up. A system whose library takes wide names has nothing to
// set; its file says why.
void UseUtf8FileNames();
