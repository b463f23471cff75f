#include "app/Pozadi.h"
#include "toolkit/host.h"
#include "toolkit/sound.h"
#include "ui/Main.h"

#include <QApplication>

#include <exception>
#include <optional>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(toolkit::applicationTitle(QString::fromLocal8Bit(argv[0])));

    toolkit::SoundPlayer player;    // outlives the windows: the sound stops as the program ends
    toolkit::Host host = toolkit::Host::standard();
    host.playSound = [&player](QByteArrayView wav) { player.play(wav); };
    host.stopSound = [&player] { player.stop(); };

    try {
        // The backdrop is created first and is the main window. The calculator is its
        // transient child window, so window managers keep it in front of the backdrop
        // and the program has a single task-bar entry.
        app::TForm2 Form2(host);
        ui::TForm1 Form1(host, &Form2);
        Form2.setCalculator(&Form1);
        Form2.showMaximized();
        Form2.activateWindow();
        return QApplication::exec();
    } catch (const std::exception &error) {
        host.showError(nullptr, QString::fromUtf8(error.what()));
        return 0;
    }
}
