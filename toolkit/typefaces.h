#pragma once

#include <QString>

#include <vector>

namespace toolkit {

// A typeface the program draws with, as its widgets ask for it.
struct Typeface {
    QString family;
    bool italic = false;
};

// Shows Qt only the font files that the given typefaces and the desktop's sans-serif face
// come out as, the same files it would pick from all of them. Qt reads every installed font
// into its database before it draws the first letter, and a desktop has thousands: on the
// test machine, 2,600 fonts took 60 to 80 ms of a start-up of 155 ms, for the five files the
// program shows. The system's and the user's font settings (aliases, hinting, antialiasing)
// stay as they are; only the other fonts are left out. Must come before the QApplication.
// On any failure fontconfig is left as it was.
void showOnlyTypefaces(const std::vector<Typeface> &wanted);

} // namespace toolkit
