// The start-up floor: the least a Qt program can do to show what carnot shows at start.
// The same two windows (a black full-screen backdrop and a 688 x 376 panel in front of it),
// and in the panel the same controls as carnot's calculator with the same texts, fonts,
// places and sizes, read from the same description of the panel (form/panel.h): 34
// captions, 3 radio buttons, 3 edit fields and 11 plain widgets where carnot has its
// picture controls. Nothing else: no pictures, no model, no handlers, no
// sound. bench/startup measures carnot against it, so anything carnot does at start that
// this program does not shows up as the difference.
#include "form/panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

namespace {

namespace panel = form::panel;

QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The captions' faces as carnot shows them: the Symbol ones in the serif face that draws
// their Greek and mathematical characters.
QFont font(panel::Font face)
{
    const panel::FontSpec style = panel::fontSpec(face);
    QFont f(style.typeface == panel::Typeface::Narrow ? QStringLiteral("Arial Narrow")
                                                      : QStringLiteral("DejaVu Serif"));
    f.setPixelSize(style.pixels);
    f.setItalic(style.italic);
    return f;
}

QRect rect(const panel::Control &control)
{
    return {control.rect.x, control.rect.y, control.rect.width, control.rect.height};
}

QPalette colour(const QWidget *widget, QColor window)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, window);
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop.setPalette(colour(&backdrop, Qt::black));
    backdrop.setAutoFillBackground(true);

    QWidget window(&backdrop, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(panel::kWidth, panel::kHeight);
    // The panel's colour is what bench/startup waits to see.
    window.setPalette(colour(&window, QColor(panel::kColour.r, panel::kColour.g, panel::kColour.b)));
    window.setAutoFillBackground(true);
    QFont panelFont(QStringLiteral("MS Sans Serif"));
    panelFont.setPixelSize(11);
    window.setFont(panelFont);

    for (const panel::Caption &c : panel::kCaptions) {
        auto *label = new QLabel(qs(c.text), &window);
        label->setFont(font(c.font));
        label->move(c.x, c.y);
        label->adjustSize();
    }
    // carnot's picture controls, and its four hidden holders of the buttons' pictures, which
    // have the pictures' sizes.
    const QRect holders[] = {{0, 0, 94, 27}, {0, 0, 94, 26}, {0, 0, 25, 27}, {0, 0, 25, 26}};
    for (const panel::Control &c : panel::kControls) {
        if (c.kind == panel::Kind::Radio || c.kind == panel::Kind::Field)
            continue;
        if (c.role == panel::Role::Play) {
            for (const QRect &holder : holders) {
                auto *hidden = new QWidget(&window);
                hidden->setGeometry(holder);
                hidden->hide();
            }
        }
        (new QWidget(&window))->setGeometry(rect(c));
    }
    const QFont narrow27 = font(panel::Font::Narrow27);
    for (const panel::Control &c : panel::kControls) {
        if (c.kind != panel::Kind::Radio)
            continue;
        auto *radio = new QRadioButton(&window);
        radio->setFont(narrow27);
        radio->setGeometry(rect(c));
        radio->setChecked(panel::variantOf(c.role) == panel::kFirstVariant);
    }
    const panel::Role computed = panel::control(form::variantFields(panel::kFirstVariant).result).role;
    for (const panel::Control &c : panel::kControls) {
        if (c.kind != panel::Kind::Field)
            continue;
        auto *field = new QLineEdit(&window);
        field->setFont(narrow27);
        field->setGeometry(rect(c));
        field->setReadOnly(c.role == computed);
    }

    if (const QScreen *screen = backdrop.screen()) {
        const QRect area = screen->geometry();
        backdrop.setGeometry(area);
        window.move(area.x() + (area.width() - panel::kWidth) / 2, area.y() + (area.height() - panel::kHeight) / 2);
    }
    backdrop.showFullScreen();
    window.show();
    window.raise();
    window.activateWindow();
    return QApplication::exec();
}
