#include "toolkit/host.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

#include <exception>

namespace toolkit {

Host Host::standard()
{
    Host host;
    host.beep = [] { QApplication::beep(); };
    host.showError = [](QWidget *window, const QString &message) {
        QMessageBox::critical(window, QApplication::applicationDisplayName(), message);
    };
    host.playSound = [](QByteArrayView) {};
    host.stopSound = [] {};
    return host;
}

bool runHandler(Host &host, QWidget *source, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        host.showError(source ? source->window() : nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        host.showError(source ? source->window() : nullptr, QStringLiteral("Neznámá chyba"));
    }
    return false;
}

QString applicationTitle(QString programPath)
{
    QString name = QFileInfo(programPath).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

bool useCzechQtTexts()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void exitProgram(int status)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(status);
}

} // namespace toolkit
