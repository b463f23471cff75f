#pragma once

#include "form/words.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

class QWidget;

namespace toolkit {

// What the program asks of the world outside its windows: the plain beep, the error box
// and the commentary sound. main() fills it with the real services, a test with recorders.
struct Host {
    std::function<void()> beep;
    std::function<void(QWidget *window, const QString &message)> showError;
    std::function<void(QByteArrayView wav)> playSound;
    std::function<void()> stopSound;
    // A short tone of a pitch, length and volume of the program's own (a right answer's
    // chime); unset, nothing sounds.
    std::function<void(int hertz, int milliseconds, int percent)> chime;
    // The pupil's language, in which error boxes speak.
    form::Language language = form::Language::Czech;

    // The system's plain beep and a critical message box titled with applicationTitle();
    // sound does nothing until the caller supplies a player.
    static Host standard();
};

// The one door from Qt into program code; Qt catches no exceptions, so none leave here. A
// handler that fails is shown in the error box and the event goes no further: returns
// false then.
bool runHandler(Host &host, QWidget *source, const std::function<void()> &handler);

// The title of the application's task-bar entry and error boxes, made from the program
// file's name: no directory, cut at the first full stop, "carnot.bin" -> "Carnot".
QString applicationTitle(QString programPath);

// A message of the core in a language, as Qt text.
QString translated(form::Language language, const form::Message &message);

// Qt's own words (a field's context menu, the error box's button) in the language the
// program speaks, whatever the user's locale: Qt's translation qtbase_<code> ("cs", "sk"),
// installed with the application object as its parent, in place of the one installed
// before. An empty code installs none: Qt speaks English. Returns whether it was found.
bool useQtTexts(const QString &code);

// Ends the program with `status` at once from inside a handler: hides every window now,
// asks none of them whether it may close, and leaves the event loop, so that main()
// returns and destroys the windows in order.
void exitProgram(int status);

} // namespace toolkit
