#include "ui/Main.h"

#include "ui/Diagram.h"
#include "toolkit/accessible.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/jpeg.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QResource>

namespace ui {

namespace {

namespace panel = form::panel;

QColor toQColor(form::Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

// The Symbol face stands for the design's Greek and mathematical typeface; toolkit::Label
// draws it with a serif face that has those characters, on that face's baseline.
QString familyOf(panel::Typeface typeface)
{
    return typeface == panel::Typeface::Symbol ? QStringLiteral("Symbol") : QStringLiteral("Arial Narrow");
}

QFont panelFont(panel::Font font)
{
    const panel::FontSpec style = panel::fontSpec(font);
    return toolkit::fontByHeight(familyOf(style.typeface), style.pixels, style.italic);
}

// The form's own font, which the design gives every window; its controls have their own.
const QString &formFamily()
{
    static const QString family = QStringLiteral("MS Sans Serif");
    return family;
}

QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Chybí obrázek %1").arg(path).toStdString());
    return file.readAll();
}

// A picture by the panel's name for it: the photographs are JPEG resources, the close
// glyph a bitmap.
QImage loadPicture(std::string_view name)
{
    const QString base = QStringLiteral(":/") + QString::fromLatin1(name.data(), qsizetype(name.size()));
    const QString jpeg = base + QStringLiteral(".jpg");
    if (QFile::exists(jpeg))
        return toolkit::decodeJpeg(resourceBytes(jpeg), jpeg);
    const QString bitmap = base + QStringLiteral(".bmp");
    if (QFile::exists(bitmap))
        return toolkit::decodeBitmap(resourceBytes(bitmap), bitmap);
    throw std::runtime_error(QStringLiteral("Chybí obrázek %1").arg(base).toStdString());
}

// Names in Czech like everything else the pupil meets; descriptions say what a control
// is for, or the limits of a field, in words rather than interval signs. A control the
// panel leaves nameless (a click area that repeats the radio button beside it) is hidden.
void describe(QWidget *widget, const panel::Control &control)
{
    if (control.accessibleName.empty()) {
        toolkit::setAccessibleHidden(widget);
        return;
    }
    widget->setAccessibleName(qs(control.accessibleName));
    widget->setAccessibleDescription(qs(control.description));
}

// A control where the panel puts it, by the panel's name; a picture sizes itself to its
// picture, the others are given the panel's size by the caller.
template <typename Control, typename... Args>
Control *place(QWidget *parent, const panel::Control &c, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())));
    control->move(c.rect.x, c.rect.y);
    describe(control, c);
    return control;
}

} // namespace

std::vector<toolkit::Typeface> shownTypefaces()
{
    std::vector<toolkit::Typeface> shown{{formFamily()}, {qs(form::kDiagramTypeface)}};
    const auto add = [&shown](panel::Font font) {
        const panel::FontSpec style = panel::fontSpec(font);
        const QString family = familyOf(style.typeface);
        shown.push_back({toolkit::isSymbolFamily(family) ? toolkit::symbolStandIn() : family, style.italic});
    };
    for (const panel::Caption &c : panel::kCaptions)
        add(c.font);
    add(panel::Font::Narrow27);   // the fields and radio buttons
    add(panel::Font::Narrow21);   // the commentary's words
    return shown;
}

TForm1::TForm1(toolkit::Host &host, QWidget *parent)
    : toolkit::Form(host, parent)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(toolkit::fontByHeight(formFamily(), 11));
    setAccessibleName(qs(panel::kTitle));

    // Qt stacks later siblings above earlier ones: captions first, then the click areas
    // over them, then pictures, and the working controls on top.
    for (const panel::Caption &c : panel::kCaptions) {
        auto *label = new toolkit::Label(this, qs(c.text), panelFont(c.font), c.transparent);
        label->setObjectName(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())));
        label->move(c.x, c.y);
        if (c.reading == panel::Reading::Piece)
            toolkit::setAccessibleHidden(label);
        else if (c.reading == panel::Reading::Formula)
            label->setAccessibleName(qs(c.formula));
    }

    using panel::Role;
    const panel::Control &title = panel::control(Role::Title);
    Image1 = place<toolkit::TImage>(this, title, host);
    Image1->setPicture(loadPicture(title.picture));

    Image2 = place<toolkit::TImage>(this, panel::captionArea(calc::cvT1T2), host);
    Image3 = place<toolkit::TImage>(this, panel::captionArea(calc::cvT1E), host);
    Image4 = place<toolkit::TImage>(this, panel::captionArea(calc::cvT2E), host);
    for (calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        const panel::Rect area = panel::captionArea(variant).rect;
        captionAreaOf(variant)->resize(area.width, area.height);
    }
    Image2->onClick = [this](toolkit::TImage &) { Image2Click(); };
    Image3->onClick = [this](toolkit::TImage &) { Image3Click(); };
    Image4->onClick = [this](toolkit::TImage &) { Image4Click(); };

    const panel::Control &close = panel::control(Role::Close);
    Image5 = place<toolkit::TImage>(this, close, host);
    Image5->setPicture(loadPicture(close.picture));
    Image5->setCursor(Qt::PointingHandCursor);
    Image5->onClick = [this](toolkit::TImage &) { Image5Click(); };

    const panel::Control &play = panel::control(Role::Play);
    const panel::Control &stop = panel::control(Role::Stop);
    // The lit pictures are seen only under the pointer: they are decoded at the first hover,
    // not before the first frame (a fraction of a millisecond then, too little to see).
    Kom = makeHolder(play.picture);
    KomCer = makeHolder(play.hoverPicture, false);
    KomNop = makeHolder(stop.picture);
    KomCerNop = makeHolder(stop.hoverPicture, false);

    Image21 = place<controls::TImage2>(this, play, host);
    Image21->setPicture(Kom->picture());
    Image22 = place<controls::TImage2>(this, stop, host);
    Image22->setPicture(KomNop->picture());
    for (controls::TImage2 *button : {Image21, Image22})
        button->setCursor(Qt::PointingHandCursor);
    Image21->onClick = [this](toolkit::TImage &) { Image6Click(); };
    Image22->onClick = [this](toolkit::TImage &) { Image7Click(); };
    Image21->setOnMouseEnter([this](controls::TImage2 *) { Image21MouseEnter(); });
    Image21->setOnMouseLeave([this](controls::TImage2 *) { Image21MouseLeave(); });
    Image22->setOnMouseEnter([this](controls::TImage2 *) { Image22MouseEnter(); });
    Image22->setOnMouseLeave([this](controls::TImage2 *) { Image22MouseLeave(); });

    const QFont narrow27 = panelFont(panel::Font::Narrow27);
    chkT1T2 = place<toolkit::RadioButton>(this, panel::radio(calc::cvT1T2), host);
    chkT1E = place<toolkit::RadioButton>(this, panel::radio(calc::cvT1E), host);
    chkT2E = place<toolkit::RadioButton>(this, panel::radio(calc::cvT2E), host);
    for (calc::TCalcVariant variant : {calc::cvT1T2, calc::cvT1E, calc::cvT2E}) {
        toolkit::RadioButton *radio = radioOf(variant);
        radio->setFont(narrow27);
        radio->setFixedSize(panel::radio(variant).rect.width, panel::radio(variant).rect.height);
    }
    radioOf(panel::kFirstVariant)->setChecked(true);    // the design's choice: no handler runs for it
    chkT1T2->onClick = [this](toolkit::RadioButton &) { chkT1T2Click(); };
    chkT1E->onClick = [this](toolkit::RadioButton &) { chkT1EClick(); };
    chkT2E->onClick = [this](toolkit::RadioButton &) { chkT2EClick(); };

    txtT1 = place<toolkit::Edit>(this, panel::control(form::Field::T1), host);
    txtT2 = place<toolkit::Edit>(this, panel::control(form::Field::T2), host);
    txtE = place<toolkit::Edit>(this, panel::control(form::Field::E), host);
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        toolkit::Edit *edit = field(f);
        edit->setFont(narrow27);
        edit->setFixedSize(panel::control(f).rect.width, panel::control(f).rect.height);
        edit->onChange = [this](toolkit::Edit &sender) { txtT1Change(sender); };
        edit->onKeyPress = [this](toolkit::Edit &sender, QString &key) { txtT1KeyPress(sender, key); };
        edit->onPaste = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
            txtT1Paste(sender, text, caret, selected);
        };
        edit->onWrite = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
            txtT1Write(sender, text, caret, selected);
        };
    }
    // The design's state, which no handler has made: only the computed field has its colour
    // yet; the given ones keep the system's text colour until a variant is chosen.
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        field(f)->setReadOnly(m_calc.readOnly(f));
        m_shownColour[int(f)] = m_calc.colour(f);
    }
    const form::Field computed = form::variantFields(m_calc.variant()).result;
    field(computed)->setTextColor(toQColor(m_calc.colour(computed)));

    std::vector<QWidget *> tabOrder;
    for (Role role : panel::kTabOrder)
        tabOrder.push_back(widgetOf(role));
    setTabOrder(tabOrder);
    radioOf(panel::kFirstVariant)->setFocus();

    onCloseQuery = [this](toolkit::Form &, bool &canClose) { FormCloseQuery(canClose); };
    // A screen reader speaks only the focused field, so a pupil who cannot see the window
    // would never hear the result: once typing pauses the form says it, once however many
    // keystrokes led to it, and the focus stays where the pupil types.
    m_announcer = new toolkit::Announcer(this);
    m_pause.setObjectName(QStringLiteral("announcementPause"));
    m_pause.setSingleShot(true);
    m_pause.setInterval(panel::kTypingPauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        const std::u16string words = m_calc.takeAnnouncement();
        if (!words.empty())
            m_announcer->say(QString::fromStdU16String(words));
    });
    // The caption follows the recording closely enough at a tenth of a second; the timer
    // runs only while it plays.
    m_steady.start();
    m_clock = [this] { return m_steady.elapsed(); };
    m_captionTick.setObjectName(QStringLiteral("captionTick"));
    m_captionTick.setInterval(100);
    connect(&m_captionTick, &QTimer::timeout, this, [this] { showCaption(); });
    // The caption and the diagram stand on their own above the backdrop: they come in front
    // again with the calculator, and they go when another program comes in front, and back
    // with ours.
    onActivate = [this](toolkit::Form &) {
        if (m_diagram) {
            m_diagram->show();
            m_diagram->raise();
        }
        if (m_caption && m_caption->isVisible())
            m_caption->raise();
    };
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { followApplicationState(state); });
    FormCreate();
}

toolkit::TImage *TForm1::makeHolder(std::string_view picture, bool decodeNow)
{
    auto *holder = new toolkit::TImage(host(), this);
    holder->setObjectName(QString::fromLatin1(picture.data(), qsizetype(picture.size())));
    if (decodeNow)
        holder->setPicture(loadPicture(picture));
    holder->hide();
    return holder;
}

void TForm1::loadHoverPictures()
{
    for (toolkit::TImage *holder : {KomCer, KomCerNop}) {
        if (holder->picture().isNull())
            holder->setPicture(loadPicture(holder->objectName().toStdString()));
    }
}

void TForm1::FormCreate()
{
    // Qt paints every widget double-buffered already; only the colour is ours to set.
    setColor(toQColor(panel::kColour));
}

toolkit::Edit *TForm1::field(form::Field which) const
{
    switch (which) {
    case form::Field::T1: return txtT1;
    case form::Field::T2: return txtT2;
    case form::Field::E: return txtE;
    }
    return txtE;
}

toolkit::RadioButton *TForm1::radioOf(calc::TCalcVariant variant) const
{
    switch (variant) {
    case calc::cvT1E: return chkT1E;
    case calc::cvT2E: return chkT2E;
    case calc::cvT1T2: break;
    }
    return chkT1T2;
}

toolkit::TImage *TForm1::captionAreaOf(calc::TCalcVariant variant) const
{
    switch (variant) {
    case calc::cvT1E: return Image3;
    case calc::cvT2E: return Image4;
    case calc::cvT1T2: break;
    }
    return Image2;
}

QWidget *TForm1::widgetOf(form::panel::Role role) const
{
    using form::panel::Role;
    switch (role) {
    case Role::Title: return Image1;
    case Role::T1T2:
    case Role::T1E:
    case Role::T2E: return radioOf(panel::variantOf(role));
    case Role::T1:
    case Role::T2:
    case Role::E: return field(panel::fieldOf(role));
    case Role::Play: return Image21;
    case Role::Stop: return Image22;
    case Role::Close: break;
    }
    return Image5;
}

form::Field TForm1::fieldOf(const toolkit::Edit &edit) const
{
    if (&edit == txtT1)
        return form::Field::T1;
    if (&edit == txtT2)
        return form::Field::T2;
    return form::Field::E;
}

void TForm1::followApplicationState(Qt::ApplicationState state)
{
    const bool inFront = state == Qt::ApplicationActive;
    if (m_captionTick.isActive() && m_caption)
        m_caption->setVisible(inFront);
    if (m_diagram)
        m_diagram->setVisible(inFront && isVisible());
}

// Made hidden, at its own size until the backdrop places it; shown as the calculator
// becomes active.
void TForm1::showDiagram()
{
    if (m_diagram)
        return;
    m_diagram = new Diagram(this);
    m_diagram->resize(form::Drawing::kWidth, form::Drawing::kHeight);
    m_diagram->setDrawing(form::draw(form::diagram(m_calc)));
    if (isActiveWindow())
        onActivate(*this);
}

void TForm1::readSeparator()
{
    // Looked up at every event, so that a change of the user's settings shows with the
    // next result.
    m_calc.setDecimalSeparator(QLocale::system().decimalPoint().toStdU16String());
}

void TForm1::render(const toolkit::Edit *active)
{
    m_pause.start();
    const bool newVariant = m_shownVariant != m_calc.variant();
    m_shownVariant = m_calc.variant();
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        toolkit::Edit *edit = field(f);
        // The calculator has run the whole cascade already: the writes raise no handler.
        const toolkit::Edit::QuietChanges quiet(*edit);
        const QString text = QString::fromStdU16String(m_calc.text(f));
        if (edit->text() != text) {
            edit->setText(text);
            // A result shows from its first digits; the user's field where the rules put it.
            edit->setCursorPosition(m_calc.caret(f));
        } else if (edit == active) {
            edit->setCursorPosition(m_calc.caret(f));
        }
        if (edit->isReadOnly() != m_calc.readOnly(f))
            edit->setReadOnly(m_calc.readOnly(f));
        // A variant switch colours all three fields; the design coloured only the computed one.
        if (newVariant || m_shownColour[int(f)] != m_calc.colour(f)) {
            m_shownColour[int(f)] = m_calc.colour(f);
            edit->setTextColor(toQColor(m_shownColour[int(f)]));
        }
        if (m_calc.whiteBackground() && edit->backgroundColor() != toQColor(form::kWhite))
            edit->setBackgroundColor(toQColor(form::kWhite));
    }
    // Painted with the fields, at the same moment.
    if (m_diagram)
        m_diagram->setDrawing(form::draw(form::diagram(m_calc)));
}

// An edit that typed no character: Delete, Cut, or any other change the field made itself.
void TForm1::txtT1Change(toolkit::Edit &Sender)
{
    readSeparator();
    m_calc.edited(fieldOf(Sender), Sender.text().toStdU16String(), Sender.cursorPosition());
    render(&Sender);
}

// Typed keys and what a compose sequence or an input method commits alike. The calculator
// does whatever the typing does, a let-through key included, so the field itself never
// takes it.
void TForm1::txtT1KeyPress(toolkit::Edit &Sender, QString &Key)
{
    readSeparator();
    const auto answer = m_calc.type(fieldOf(Sender), Key.toStdU16String(), Sender.selectionStartOrCaret(),
                                     Sender.selectionLength());
    Key.clear();
    if (answer.beep()) {
        host().beep();
        return;
    }
    render(answer.keepSelection ? nullptr : &Sender);
}

// A paste or drop goes in as it is, past the key rules, and the recalculation follows; only
// a decimal comma becomes a point, so that a result copied from the window with the Czech
// comma is computed as it reads.
void TForm1::txtT1Paste(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    readSeparator();
    m_calc.paste(fieldOf(Sender), Text.toStdU16String(), caret, selected);
    render(&Sender);
}

// A write from outside the keyboard (an assistive technology, dictation, an on-screen
// keyboard): the calculator takes it or refuses it whole, and the field shows what it holds
// either way.
void TForm1::txtT1Write(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    readSeparator();
    m_calc.write(fieldOf(Sender), Text.toStdU16String(), caret, selected);
    render(&Sender);
}

void TForm1::selectVariant(calc::TCalcVariant variant)
{
    m_calc.selectVariant(variant);
    render();
}

void TForm1::chkT1T2Click() { selectVariant(calc::cvT1T2); }
void TForm1::chkT1EClick() { selectVariant(calc::cvT1E); }
void TForm1::chkT2EClick() { selectVariant(calc::cvT2E); }

// The caption areas check their variant without taking the keyboard focus.
void TForm1::Image2Click() { chkT1T2->setChecked(true); }
void TForm1::Image3Click() { chkT1E->setChecked(true); }
void TForm1::Image4Click() { chkT2E->setChecked(true); }

void TForm1::Image5Click()
{
    toolkit::exitProgram(0);
}

void TForm1::FormCloseQuery(bool &canClose)
{
    canClose = false;
    toolkit::exitProgram(0);
}

void TForm1::Image6Click()
{
    if (m_commentary.isEmpty()) {
        // Uncompressed resources are used in place; compressed ones are unpacked once.
        const QResource clip(QStringLiteral(":/AUDIO1.wav"));
        m_commentary = clip.compressionAlgorithm() == QResource::NoCompression
                           ? QByteArray::fromRawData(reinterpret_cast<const char *>(clip.data()),
                                                     static_cast<qsizetype>(clip.size()))
                           : clip.uncompressedData();
    }
    host().playSound(m_commentary);
    m_playedAt = m_clock();
    m_captionTick.start();
    showCaption();
}

void TForm1::Image7Click()
{
    host().stopSound();
    hideCaption();
}

// The words the recording says now, on the black below the panel, as the web page shows
// them. The window for them is made at the first play: until then, and whenever nothing
// plays, the backdrop is all there is below the panel.
void TForm1::showCaption()
{
    const qint64 at = m_clock() - m_playedAt;
    if (at >= panel::kCommentaryMs || at < 0) {
        hideCaption();
        return;
    }
    if (!m_caption)
        m_caption = new toolkit::Subtitle(panelFont(panel::Font::Narrow21), this);
    m_caption->setText(qs(panel::cueAt(int(at))));
    placeCaption();
    if (!m_caption->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_caption->show();
}

void TForm1::hideCaption()
{
    m_captionTick.stop();
    if (m_caption) {
        m_caption->hide();
        m_caption->setText(QString());
    }
}

// The band below the panel, as wide as the panel, centred under it; it follows the panel
// when a new screen has centred that again.
void TForm1::placeCaption()
{
    const QRect band(frameGeometry().left(), frameGeometry().bottom() + 1, width(), CaptionHeight);
    if (m_caption->geometry() != band)
        m_caption->setGeometry(band);
}

void TForm1::Image21MouseEnter()
{
    loadHoverPictures();
    Image21->setPicture(KomCer->picture());
}
void TForm1::Image21MouseLeave() { Image21->setPicture(Kom->picture()); }
void TForm1::Image22MouseEnter()
{
    loadHoverPictures();
    Image22->setPicture(KomCerNop->picture());
}
void TForm1::Image22MouseLeave() { Image22->setPicture(KomNop->picture()); }

} // namespace ui
