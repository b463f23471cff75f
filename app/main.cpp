#include "app/Pozadi.h"
#include "app/ending.h"
#include "toolkit/host.h"
#include "toolkit/sound.h"
#include "toolkit/typefaces.h"
#include "ui/Diagram.h"
#include "ui/Main.h"
#include "ui/Practice.h"
#include "ui/language.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// In a Wayland session the program runs through XWayland. A Wayland client cannot place its
// windows or keep one in front of another, so natively the calculator could not be kept
// centred in front of the backdrop; an X client can. Whoever sets QT_QPA_PLATFORM (or
// passes -platform) still gets the platform they ask for.
void preferXWaylandInWaylandSessions()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// `carnot --diagram` shows the diagram of the engine below the calculator. Qt has taken its
// own options by now; any other argument is left alone, as it always was.
bool diagramAsked()
{
    return QCoreApplication::arguments().mid(1).contains(QStringLiteral("--diagram"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The language is read before Qt starts: a wrong --lang is a mistake on the command
    // line, told at once, with or without a display.
    std::string error;
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const std::optional<form::Language> language =
        ui::chooseLanguage(arguments, ui::LanguageEnvironment::current(), error);
    if (!language) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "carnot", error.c_str());
        return 2;
    }
    const std::optional<ui::PracticeRequest> practiceAsked = ui::choosePractice(arguments, error);
    if (!practiceAsked) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "carnot", error.c_str());
        return 2;
    }

    app::SystemEnd::catchSignals();
    preferXWaylandInWaylandSessions();
    toolkit::showOnlyTypefaces(ui::shownTypefaces());
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.fyzika.Carnot"));   // menu entry and icon
    QApplication::setApplicationDisplayName(toolkit::applicationTitle(QString::fromLocal8Bit(argv[0])));
    ui::useLanguage(*language);

    toolkit::SoundPlayer player;    // outlives the windows: the sound stops as the program ends
    toolkit::Host host = toolkit::Host::standard();
    host.language = *language;
    host.playSound = [&player](QByteArrayView wav) { player.play(wav); };
    host.stopSound = [&player] { player.stop(); };

    try {
        // The backdrop is created first and is the main window. The calculator is its
        // transient child window, so window managers keep it in front of the backdrop
        // and the program has a single task-bar entry.
        app::TForm2 Form2(host);
        ui::TForm1 Form1(host, &Form2);
        Form2.setCalculator(&Form1);
        if (diagramAsked()) {
            Form1.showDiagram();
            Form2.setDiagram(Form1.diagram(), Form1.captionHeight());
        }
        // Asked for, the practice panel takes the calculator's place, and the two swap
        // there: the one shown is the backdrop's calculator, which it keeps in front.
        std::unique_ptr<ui::TPractice> practice;
        std::unique_ptr<ui::PracticeLauncher> launcher;
        if (practiceAsked->asked) {
            practice = std::make_unique<ui::TPractice>(host, std::random_device{}(), practiceAsked->code, &Form2);
            launcher = std::make_unique<ui::PracticeLauncher>(host, *language, &Form1, Form1.captionHeight());
            const auto swap = [&Form2](QWidget *from, QWidget *to) {
                to->move(from->pos());
                Form2.setCalculator(to);
                Form2.FormActivate();
                from->hide();
            };
            practice->onCalculator = [&, swap] {
                swap(practice.get(), &Form1);
                launcher->setWanted(true);
            };
            launcher->onPractice = [&, swap] {
                launcher->setWanted(false);
                if (QWidget *diagram = Form1.diagram())
                    diagram->hide();
                swap(&Form1, practice.get());
            };
            Form2.setCalculator(practice.get());
        }
        // A signal or the session's end asks the calculator to close, as Alt+F4 does; its
        // close query ends the program.
        app::SystemEnd systemEnd([&Form1] { Form1.close(); });
        Form2.showMaximized();
        // On X the calculator is shown and activated at once, rather than when the
        // backdrop's own activation comes back from the X server: the panel is up one
        // round trip sooner, and a screen reader hears one activation, the calculator's,
        // instead of the backdrop's followed by the calculator's. Qt activates it once it
        // is mapped. A Wayland compositor decides on activation itself and gets the
        // backdrop first, as before, which hands the front to the calculator.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            Form2.FormActivate();
        else
            Form2.activateWindow();
        return QApplication::exec();
    } catch (const std::exception &error) {
        host.showError(nullptr, QString::fromUtf8(error.what()));
        return 0;
    }
}
