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

#include <algorithm>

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

QFont fontOf(const panel::FontSpec &style)
{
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

QString latin(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// An error box's words in the language, naming what is missing.
[[noreturn]] void missing(const form::Message &message, const QString &name, form::Language language)
{
    throw std::runtime_error(QString::fromStdU16String(form::fill(form::translate(language, message),
                                                                  {{u"name", name.toStdU16String()}}))
                                 .toStdString());
}

QByteArray resourceBytes(const QString &path, form::Language language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        missing(form::words::kMissingPicture, path, language);
    return file.readAll();
}

// The words a screen reader gives a control; the descriptions say what a control is for,
// or the limits of a field, in words rather than interval signs. A control the panel
// leaves nameless (a click area that repeats the radio button beside it) is hidden.
void describe(QWidget *widget, const form::ControlView &view)
{
    if (view.accessibleName.empty()) {
        toolkit::setAccessibleHidden(widget);
        return;
    }
    widget->setAccessibleName(QString::fromStdU16String(view.accessibleName));
    widget->setAccessibleDescription(QString::fromStdU16String(view.description));
}

// A control where the description puts it, by the panel's name; a picture sizes itself to
// its picture, the others are given the description's size (a caption's click area reaches
// the end of its caption in the language).
template <typename Control, typename... Args>
Control *place(QWidget *parent, const form::ControlView &view, Args &&...args)
{
    const panel::Control &c = *view.row;
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(latin(c.name));
    control->move(view.rect.x, view.rect.y);
    if (c.kind != panel::Kind::Title && c.kind != panel::Kind::Button)
        control->resize(view.rect.width, view.rect.height);
    describe(control, view);
    return control;
}

// The window keeps the controls it makes under the design's names, by what the core
// indexes them with: fields by form::Field, radio buttons and caption areas by variant.
using FieldMember = toolkit::Edit *TForm1::*;
using RadioMember = toolkit::RadioButton *TForm1::*;
using AreaMember = toolkit::TImage *TForm1::*;
using Handler = void (TForm1::*)();
constexpr FieldMember kFields[] = {&TForm1::txtT1, &TForm1::txtT2, &TForm1::txtE};
constexpr RadioMember kRadios[] = {&TForm1::chkT1T2, &TForm1::chkT1E, &TForm1::chkT2E};
constexpr Handler kRadioClicks[] = {&TForm1::chkT1T2Click, &TForm1::chkT1EClick, &TForm1::chkT2EClick};
constexpr AreaMember kAreas[] = {&TForm1::Image2, &TForm1::Image3, &TForm1::Image4};
constexpr Handler kAreaClicks[] = {&TForm1::Image2Click, &TForm1::Image3Click, &TForm1::Image4Click};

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
    : toolkit::Form(host, parent),
      m_view(host.language),
      m_description(form::describe(host.language, form::Face::Desktop))
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(toolkit::fontByHeight(formFamily(), 11));
    setAccessibleName(QString::fromStdU16String(m_description.title));

    // Qt stacks later siblings above earlier ones: captions first, then the click areas
    // over them, then pictures, and the working controls on top.
    for (const panel::PlacedCaption &c : m_description.captions) {
        // The other languages' captions are laid out from their characters' advances
        // alone, so they are drawn without kerning; Czech as it always was.
        QFont font = fontOf(c.font);
        if (m_description.language != form::Language::Czech)
            font.setKerning(false);
        auto *label = new toolkit::Label(this, QString::fromStdU16String(c.text), font, c.transparent);
        label->setObjectName(latin(c.name));
        label->move(c.x, c.y);
        // Czech keeps the design's widths, pixel for pixel; the other languages' words may
        // reach past their advance.
        if (m_description.language != form::Language::Czech)
            label->widenToInk();
        if (c.reading == panel::Reading::Piece)
            toolkit::setAccessibleHidden(label);
        else if (c.reading == panel::Reading::Formula)
            label->setAccessibleName(QString::fromStdU16String(c.formula));
    }
    for (const form::ControlView &view : m_description.controls)
        makeControl(view);

    radioOf(panel::kFirstVariant)->setChecked(true);    // the design's choice: no handler runs for it
    // The design's state, which no handler has made: only the computed field has its colour
    // yet; the given ones keep the system's text colour until a variant is chosen.
    const form::Snapshot first = m_view.snapshot();
    m_shownVariant = first.variant;
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        field(f)->setReadOnly(first.fields[int(f)].readOnly);
        m_shownColour[int(f)] = first.fields[int(f)].colour;
    }
    const form::Field computed = form::variantFields(first.variant).result;
    field(computed)->setTextColor(toQColor(first.fields[int(computed)].colour));

    std::vector<QWidget *> tabOrder;
    for (panel::Role role : m_description.tabOrder)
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
        const std::u16string words = m_view.pauseEnded();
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

// One row of the description becomes its control, wired to the design's handler.
void TForm1::makeControl(const form::ControlView &view)
{
    const panel::Control &row = *view.row;
    toolkit::Host &host = this->host();
    switch (row.kind) {
    case panel::Kind::Title:
        Image1 = place<toolkit::TImage>(this, view, host);
        Image1->setPicture(loadPicture(view.picture));
        return;
    case panel::Kind::CaptionArea: {
        const calc::TCalcVariant variant = panel::variantOf(row.role);
        toolkit::TImage *area = this->*kAreas[variant] = place<toolkit::TImage>(this, view, host);
        area->onClick = [this, click = kAreaClicks[variant]](toolkit::TImage &) { (this->*click)(); };
        return;
    }
    case panel::Kind::Button:
        makeButton(view);
        return;
    case panel::Kind::Radio: {
        const calc::TCalcVariant variant = panel::variantOf(row.role);
        toolkit::RadioButton *radio = this->*kRadios[variant] = place<toolkit::RadioButton>(this, view, host);
        radio->setFont(fontOf(panel::fontSpec(panel::Font::Narrow27)));
        radio->setFixedSize(row.rect.width, row.rect.height);
        radio->onClick = [this, click = kRadioClicks[variant]](toolkit::RadioButton &) { (this->*click)(); };
        radio->onArrow = [this, role = row.role](toolkit::RadioButton &, int step) { arrowFrom(role, step); };
        return;
    }
    case panel::Kind::Field: {
        toolkit::Edit *edit = this->*kFields[int(panel::fieldOf(row.role))] = place<toolkit::Edit>(this, view, host);
        edit->setFont(fontOf(panel::fontSpec(panel::Font::Narrow27)));
        edit->setFixedSize(row.rect.width, row.rect.height);
        edit->onChange = [this](toolkit::Edit &sender) { txtT1Change(sender); };
        edit->onKeyPress = [this](toolkit::Edit &sender, QString &key) { txtT1KeyPress(sender, key); };
        edit->onPaste = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
            txtT1Paste(sender, text, caret, selected);
        };
        edit->onWrite = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
            txtT1Write(sender, text, caret, selected);
        };
        return;
    }
    }
}

void TForm1::makeButton(const form::ControlView &view)
{
    toolkit::Host &host = this->host();
    switch (view.row->role) {
    case panel::Role::Close:
        Image5 = place<toolkit::TImage>(this, view, host);
        Image5->setPicture(loadPicture(view.picture));
        Image5->setCursor(Qt::PointingHandCursor);
        Image5->onClick = [this](toolkit::TImage &) { Image5Click(); };
        return;
    case panel::Role::Play: {
        // The pictures of both commentary buttons are held before the buttons, the lit ones
        // for the pointer. They are seen only under it: decoded at the first hover, not
        // before the first frame (a fraction of a millisecond then, too little to see).
        const auto stop = std::find_if(m_description.controls.begin(), m_description.controls.end(),
                                       [](const form::ControlView &v) { return v.row->role == panel::Role::Stop; });
        Kom = makeHolder(view.row->picture, view.picture);
        KomCer = makeHolder(view.row->hoverPicture, view.hoverPicture, false);
        KomNop = makeHolder(stop->row->picture, stop->picture);
        KomCerNop = makeHolder(stop->row->hoverPicture, stop->hoverPicture, false);
        Image21 = place<controls::TImage2>(this, view, host);
        Image21->setPicture(Kom->picture());
        Image21->setCursor(Qt::PointingHandCursor);
        Image21->onClick = [this](toolkit::TImage &) { Image6Click(); };
        Image21->setOnMouseEnter([this](controls::TImage2 *) { Image21MouseEnter(); });
        Image21->setOnMouseLeave([this](controls::TImage2 *) { Image21MouseLeave(); });
        return;
    }
    case panel::Role::Stop:
        Image22 = place<controls::TImage2>(this, view, host);
        Image22->setPicture(KomNop->picture());
        Image22->setCursor(Qt::PointingHandCursor);
        Image22->onClick = [this](toolkit::TImage &) { Image7Click(); };
        Image22->setOnMouseEnter([this](controls::TImage2 *) { Image22MouseEnter(); });
        Image22->setOnMouseLeave([this](controls::TImage2 *) { Image22MouseLeave(); });
        return;
    default:
        return;
    }
}

// A picture by its resource name in the language: the photographs are JPEG resources, the
// close glyph a bitmap.
QImage TForm1::loadPicture(const std::string &name) const
{
    const form::Language language = m_description.language;
    const QString base = QStringLiteral(":/") + QString::fromStdString(name);
    const QString jpeg = base + QStringLiteral(".jpg");
    if (QFile::exists(jpeg))
        return toolkit::decodeJpeg(resourceBytes(jpeg, language), jpeg, language);
    const QString bitmap = base + QStringLiteral(".bmp");
    if (QFile::exists(bitmap))
        return toolkit::decodeBitmap(resourceBytes(bitmap, language), bitmap, language);
    missing(form::words::kMissingPicture, base, language);
}

toolkit::TImage *TForm1::makeHolder(std::string_view name, const std::string &shown, bool decodeNow)
{
    auto *holder = new toolkit::TImage(host(), this);
    holder->setObjectName(latin(name));
    if (decodeNow)
        holder->setPicture(loadPicture(shown));
    else
        m_laterPictures.emplace_back(holder, shown);
    holder->hide();
    return holder;
}

void TForm1::loadHoverPictures()
{
    for (const auto &[holder, picture] : m_laterPictures)
        holder->setPicture(loadPicture(picture));
    m_laterPictures.clear();
}

void TForm1::FormCreate()
{
    // Qt paints every widget double-buffered already; only the colour is ours to set.
    setColor(toQColor(panel::kColour));
}

toolkit::Edit *TForm1::field(form::Field which) const
{
    return this->*kFields[int(which)];
}

toolkit::RadioButton *TForm1::radioOf(calc::TCalcVariant variant) const
{
    return this->*kRadios[variant];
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
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        if (field(f) == &edit)
            return f;
    }
    return form::Field::E;
}

// The arrow keys on a radio button walk the whole tab order, as the core has it: the focus
// moves as Tab moves it, and a radio button reached is checked, a field's text selected.
void TForm1::arrowFrom(form::panel::Role role, int step)
{
    const std::optional<form::ArrowMove> move = form::arrowMove(role, step);
    if (!move)
        return;
    QWidget *to = widgetOf(move->to);
    to->setFocus(Qt::TabFocusReason);
    if (move->check)
        radioOf(panel::variantOf(move->to))->setChecked(true);
    if (move->selectAll)
        field(panel::fieldOf(move->to))->selectAll();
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
    m_view.showDiagram();
    m_diagram = new Diagram(this);
    m_diagram->resize(form::Drawing::kWidth, form::Drawing::kHeight);
    m_diagram->setDrawing(*m_view.snapshot().drawing);
    if (isActiveWindow())
        onActivate(*this);
}

void TForm1::readSeparator()
{
    // Looked up at every event, so that a change of the user's settings shows with the
    // next result: the regional settings' separator, whatever language the window speaks.
    m_view.setDecimalSeparator(QLocale::system().decimalPoint().toStdU16String());
}

void TForm1::apply(const form::Snapshot &snapshot, const toolkit::Edit *active)
{
    // A refused key changes nothing: the field keeps its caret and selection, and the pause
    // goes on.
    if (snapshot.beep) {
        host().beep();
        return;
    }
    if (snapshot.restartPause)
        m_pause.start();
    if (snapshot.keepSelection)
        active = nullptr;
    const bool newVariant = m_shownVariant != snapshot.variant;
    m_shownVariant = snapshot.variant;
    const QColor background = toQColor(snapshot.fieldBackground);
    for (form::Field f : {form::Field::T1, form::Field::T2, form::Field::E}) {
        const form::Snapshot::FieldView &shown = snapshot.fields[int(f)];
        toolkit::Edit *edit = field(f);
        // The calculator has run the whole cascade already: the writes raise no handler.
        const toolkit::Edit::QuietChanges quiet(*edit);
        const QString text = QString::fromStdU16String(shown.text);
        if (edit->text() != text) {
            edit->setText(text);
            // A result shows from its first digits; the user's field where the rules put it.
            edit->setCursorPosition(shown.caret);
        } else if (edit == active) {
            edit->setCursorPosition(shown.caret);
        }
        if (edit->isReadOnly() != shown.readOnly)
            edit->setReadOnly(shown.readOnly);
        // A variant switch colours all three fields; the design coloured only the computed one.
        if (newVariant || m_shownColour[int(f)] != shown.colour) {
            m_shownColour[int(f)] = shown.colour;
            edit->setTextColor(toQColor(shown.colour));
        }
        // The fields keep the system's background until the first computation.
        if (snapshot.fieldBackground == form::kWhite && edit->backgroundColor() != background)
            edit->setBackgroundColor(background);
    }
    // Painted with the fields, at the same moment.
    if (m_diagram && snapshot.drawing)
        m_diagram->setDrawing(*snapshot.drawing);
}

// An edit that typed no character: Delete, Cut, or any other change the field made itself.
void TForm1::txtT1Change(toolkit::Edit &Sender)
{
    readSeparator();
    apply(m_view.edited(fieldOf(Sender), Sender.text().toStdU16String(), Sender.cursorPosition()), &Sender);
}

// Typed keys and what a compose sequence or an input method commits alike. The calculator
// does whatever the typing does, a let-through key included, so the field itself never
// takes it.
void TForm1::txtT1KeyPress(toolkit::Edit &Sender, QString &Key)
{
    readSeparator();
    const form::Snapshot snapshot = m_view.type(fieldOf(Sender), Key.toStdU16String(),
                                                Sender.selectionStartOrCaret(), Sender.selectionLength());
    Key.clear();
    apply(snapshot, &Sender);
}

// A paste or drop goes in as it is, past the key rules, and the recalculation follows; only
// a decimal comma becomes a point, so that a result copied from the window with the Czech
// comma is computed as it reads.
void TForm1::txtT1Paste(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    readSeparator();
    apply(m_view.paste(fieldOf(Sender), Text.toStdU16String(), caret, selected), &Sender);
}

// A write from outside the keyboard (an assistive technology, dictation, an on-screen
// keyboard): the calculator takes it or refuses it whole, and the field shows what it holds
// either way.
void TForm1::txtT1Write(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    readSeparator();
    apply(m_view.write(fieldOf(Sender), Text.toStdU16String(), caret, selected), &Sender);
}

void TForm1::selectVariant(calc::TCalcVariant variant)
{
    apply(m_view.selectVariant(variant));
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
        // The language's recording. Uncompressed resources are used in place; compressed
        // ones are unpacked once.
        const QString name = QStringLiteral(":/") + latin(m_description.commentary->recording) + QStringLiteral(".wav");
        const QResource clip(name);
        if (!clip.isValid())
            missing(form::words::kMissingResource, name, m_description.language);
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
    if (at >= m_description.commentary->lengthMs || at < 0) {
        hideCaption();
        return;
    }
    if (!m_caption) {
        const form::Band &band = m_description.band;
        m_caption = new toolkit::Subtitle(fontOf({panel::Typeface::Narrow, band.textPixels, false}),
                                          QMargins(band.side, band.top, band.side, 0), this);
    }
    m_caption->setText(qs(m_view.cue(int(at))));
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
    const QRect band(frameGeometry().left(), frameGeometry().bottom() + 1, width(), captionHeight());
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
