/*
 * Supplies the working services behind Host and the guard through which widget events reach
 * program code. runHandler() turns whatever a handler throws into a showError call and a false
 * result, which Form::closeEvent takes as a refusal to close. The other functions derive the
 * title, swap Qt's translation and leave the event loop.
 */
#include "toolkit/host.h"

#include "toolkit/bell.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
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
    host.chime = ringBell;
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
        host.showError(source ? source->window() : nullptr, translated(host.language, form::words::kUnknownError));
    }
    return false;
}

QString applicationTitle(QString programPath)
{
    QString name = QFileInfo(programPath).fileName();
    // A name that starts with a full stop, such as ".bin", is cut at 0 and comes back empty.
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString translated(form::Language language, const form::Message &message)
{
    const std::u16string_view text = form::translate(language, message);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

bool useQtTexts(const QString &code)
{
    // The application, as parent, may delete the translator first; QPointer then reads null and
    // the delete does nothing.
    static QPointer<QTranslator> installed;
    delete installed;   // removes itself from the application as it goes
    if (code.isEmpty())
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The previous translator is already gone, so a failed load leaves none installed from
        // here.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

void exitProgram(int status)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    // This only tells the loop to end; the calling handler still runs on to its return.
    QCoreApplication::exit(status);
}

} // namespace toolkit
