// The start-up floor: the least a Qt program can do to show what carnot shows at start.
// The same two windows (a black full-screen backdrop and a 688 x 376 panel in front of it),
// and in the panel the same controls as carnot's calculator with the same texts, fonts,
// places and sizes: 34 captions, 3 radio buttons, 3 edit fields and 11 plain widgets where
// carnot has its picture controls. Nothing else: no pictures, no model, no handlers, no
// sound. bench/startup measures carnot against it, so anything carnot does at start that
// this program does not shows up as the difference.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

namespace {

enum class Face { Narrow27, Narrow21, Narrow13, Serif27, Serif27Italic, Serif21Italic };

struct Caption {
    int x;
    int y;
    const char16_t *text;
    Face face;
};

// carnot's captions as they appear on screen: the Symbol-font ones already as the Greek and
// mathematical characters it shows them as.
constexpr Caption kCaptions[] = {
    {8, 72, u"Varianta", Face::Narrow27},        {120, 72, u"Známe T  a  T", Face::Narrow27},
    {208, 88, u"1", Face::Narrow13},             {256, 88, u"2", Face::Narrow13},
    {120, 116, u"Známe T  a ", Face::Narrow27},  {208, 136, u"1", Face::Narrow13},
    {248, 112, u"η ", Face::Serif27Italic},      {120, 160, u"Známe T  a", Face::Narrow27},
    {208, 176, u"2", Face::Narrow13},            {248, 152, u"η ", Face::Serif27Italic},
    {407, 16, u"Podmínky pro vkládaná data:", Face::Narrow21},
    {407, 63, u"T      (0K; 4000K>", Face::Narrow21},
    {416, 79, u"1", Face::Narrow13},             {425, 54, u"∈", Face::Serif27},
    {407, 95, u"T      (0K; T >", Face::Narrow21},
    {416, 111, u"2", Face::Narrow13},            {425, 86, u"∈", Face::Serif27},
    {498, 110, u"1", Face::Narrow13},            {408, 127, u"η", Face::Serif21Italic},
    {425, 121, u"∈", Face::Serif27},             {444, 128, u" <0%; 100%)", Face::Narrow21},
    {8, 250, u"T  =", Face::Narrow27},           {20, 266, u"1", Face::Narrow13},
    {176, 250, u"K", Face::Narrow27},            {232, 250, u"T  =", Face::Narrow27},
    {244, 266, u"2", Face::Narrow13},            {400, 250, u"K", Face::Narrow27},
    {464, 250, u"η = ", Face::Serif27Italic},    {648, 250, u"%", Face::Narrow27},
    {56, 296, u"Ohřívač T", Face::Narrow27},     {152, 312, u"1", Face::Narrow13},
    {288, 296, u"Chladič T", Face::Narrow27},    {380, 311, u"2", Face::Narrow13},
    {533, 296, u"Účinnost", Face::Narrow27},
};

QFont font(Face face)
{
    const bool narrow = face == Face::Narrow27 || face == Face::Narrow21 || face == Face::Narrow13;
    QFont f(narrow ? QStringLiteral("Arial Narrow") : QStringLiteral("DejaVu Serif"));
    switch (face) {
    case Face::Narrow27: case Face::Serif27: case Face::Serif27Italic: f.setPixelSize(27); break;
    case Face::Narrow21: case Face::Serif21Italic: f.setPixelSize(21); break;
    case Face::Narrow13: f.setPixelSize(13); break;
    }
    f.setItalic(face == Face::Serif27Italic || face == Face::Serif21Italic);
    return f;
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

    QWidget panel(&backdrop, Qt::Window | Qt::FramelessWindowHint);
    panel.setFixedSize(688, 376);
    panel.setPalette(colour(&panel, QColor(247, 247, 239)));   // what startup waits to see
    panel.setAutoFillBackground(true);
    QFont panelFont(QStringLiteral("MS Sans Serif"));
    panelFont.setPixelSize(11);
    panel.setFont(panelFont);

    for (const Caption &c : kCaptions) {
        auto *label = new QLabel(QString::fromUtf16(c.text), &panel);
        label->setFont(font(c.face));
        label->move(c.x, c.y);
        label->adjustSize();
    }
    const QRect pictures[] = {{8, 8, 272, 31},   {120, 72, 153, 33}, {120, 120, 153, 33},
                              {120, 160, 153, 33}, {672, 3, 10, 10}, {0, 0, 94, 27},
                              {0, 0, 94, 26},    {0, 0, 25, 27},    {0, 0, 25, 26},
                              {528, 344, 94, 27}, {648, 344, 25, 27}};
    for (int i = 0; i < 11; ++i) {
        auto *placeholder = new QWidget(&panel);
        placeholder->setGeometry(pictures[i]);
        placeholder->setVisible(i < 5 || i > 8);   // carnot keeps four picture holders hidden
    }
    const QFont narrow27 = font(Face::Narrow27);
    for (int y : {80, 124, 168}) {
        auto *radio = new QRadioButton(&panel);
        radio->setFont(narrow27);
        radio->setGeometry(288, y, 15, 25);
        radio->setChecked(y == 80);
    }
    for (int x : {53, 285, 527}) {
        auto *field = new QLineEdit(&panel);
        field->setFont(narrow27);
        field->setGeometry(x, 245, 110, 39);
        field->setReadOnly(x == 527);
    }

    if (const QScreen *screen = backdrop.screen()) {
        const QRect area = screen->geometry();
        backdrop.setGeometry(area);
        panel.move(area.x() + (area.width() - 688) / 2, area.y() + (area.height() - 376) / 2);
    }
    backdrop.showFullScreen();
    panel.show();
    panel.raise();
    panel.activateWindow();
    return QApplication::exec();
}
