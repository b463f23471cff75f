#include "ui/Main.h"

#include "toolkit/accessible.h"
#include "toolkit/font.h"
#include "toolkit/jpeg.h"

#include <QFile>
#include <QLocale>
#include <QResource>

namespace ui {

namespace {

constexpr QColor kWindowColor(247, 247, 239);

QColor toQColor(form::Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

enum class CaptionFont { Narrow27, Narrow21, Narrow13, Symbol27, Symbol27Italic, Symbol21Italic };

// What a screen reader says for a caption. A formula is built from several labels (subscript
// digits, the Symbol letters): the first label of each reads the whole formula and the
// pieces are left out, so that it says "Známe T₁ a T₂" rather than "Známe T a T", "1", "2".
constexpr const char16_t *kAsShown = nullptr;
constexpr const char16_t kPiece[] = u"";

struct Caption {
    const char *name;
    int x;
    int y;
    const char16_t *text;
    CaptionFont font;
    bool transparent;
    const char16_t *reading;   // kAsShown, kPiece, or the whole formula the caption begins
};

// The static face of the window, one row per caption. A caption leaves blanks after each
// "T" for the subscript label that follows it; "h" and "Î" in the Symbol rows stand for
// η and ∈.
constexpr Caption kCaptions[] = {
    {"Label9", 8, 72, u"Varianta", CaptionFont::Narrow27, false, kAsShown},
    {"Label16", 120, 72, u"Známe T  a  T", CaptionFont::Narrow27, false, u"Známe T₁ a T₂"},
    {"Label11", 208, 88, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label12", 256, 88, u"2", CaptionFont::Narrow13, false, kPiece},
    {"Label17", 120, 116, u"Známe T  a ", CaptionFont::Narrow27, false, u"Známe T₁ a η"},
    {"Label10", 208, 136, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label14", 248, 112, u"h ", CaptionFont::Symbol27Italic, true, kPiece},
    {"Label18", 120, 160, u"Známe T  a", CaptionFont::Narrow27, false, u"Známe T₂ a η"},
    {"Label13", 208, 176, u"2", CaptionFont::Narrow13, false, kPiece},
    {"Label15", 248, 152, u"h ", CaptionFont::Symbol27Italic, true, kPiece},
    {"Label40", 407, 16, u"Podmínky pro vkládaná data:", CaptionFont::Narrow21, false, kAsShown},
    {"Label29", 407, 63, u"T      (0K; 4000K>", CaptionFont::Narrow21, false, u"T₁ ∈ (0K; 4000K>"},
    {"Label30", 416, 79, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label39", 425, 54, u"Î", CaptionFont::Symbol27, false, kPiece},
    {"Label31", 407, 95, u"T      (0K; T >", CaptionFont::Narrow21, false, u"T₂ ∈ (0K; T₁>"},
    {"Label32", 416, 111, u"2", CaptionFont::Narrow13, false, kPiece},
    {"Label34", 425, 86, u"Î", CaptionFont::Symbol27, false, kPiece},
    {"Label35", 498, 110, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label28", 408, 127, u"h", CaptionFont::Symbol21Italic, false, u"η ∈ <0%; 100%)"},
    {"Label36", 425, 121, u"Î", CaptionFont::Symbol27, false, kPiece},
    {"Label27", 444, 128, u" <0%; 100%)", CaptionFont::Narrow21, false, kPiece},
    {"Label3", 8, 250, u"T  =", CaptionFont::Narrow27, false, u"T₁ ="},
    {"Label4", 20, 266, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label7", 176, 250, u"K", CaptionFont::Narrow27, false, kAsShown},
    {"Label5", 232, 250, u"T  =", CaptionFont::Narrow27, false, u"T₂ ="},
    {"Label6", 244, 266, u"2", CaptionFont::Narrow13, false, kPiece},
    {"Label2", 400, 250, u"K", CaptionFont::Narrow27, false, kAsShown},
    {"Label1", 464, 250, u"h = ", CaptionFont::Symbol27Italic, false, u"η ="},
    {"Label8", 648, 250, u"%", CaptionFont::Narrow27, false, kAsShown},
    {"Label19", 56, 296, u"Ohřívač T", CaptionFont::Narrow27, false, u"Ohřívač T₁"},
    {"Label20", 152, 312, u"1", CaptionFont::Narrow13, false, kPiece},
    {"Label21", 288, 296, u"Chladič T", CaptionFont::Narrow27, true, u"Chladič T₂"},
    {"Label22", 380, 311, u"2", CaptionFont::Narrow13, true, kPiece},
    {"Label23", 533, 296, u"Účinnost", CaptionFont::Narrow27, true, kAsShown},
};

QFont captionFont(CaptionFont font)
{
    const QString narrow = QStringLiteral("Arial Narrow");
    const QString symbol = QStringLiteral("Symbol");
    switch (font) {
    case CaptionFont::Narrow27: return toolkit::fontByHeight(narrow, 27);
    case CaptionFont::Narrow21: return toolkit::fontByHeight(narrow, 21);
    case CaptionFont::Narrow13: return toolkit::fontByHeight(narrow, 13);
    case CaptionFont::Symbol27: return toolkit::fontByHeight(symbol, 27);
    case CaptionFont::Symbol27Italic: return toolkit::fontByHeight(symbol, 27, true);
    case CaptionFont::Symbol21Italic: return toolkit::fontByHeight(symbol, 21, true);
    }
    return {};
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Chybí obrázek %1").arg(path).toStdString());
    return file.readAll();
}

QImage loadJpeg(const QString &path)
{
    return toolkit::decodeJpeg(resourceBytes(path), path);
}

// Names in Czech like everything else the pupil meets; descriptions say what a control
// is for, or the limits of a field, in words rather than interval signs.
void describeForAssistiveTechnology(TForm1 &form)
{
    struct Control {
        QWidget *widget;
        const char16_t *name;
        const char16_t *description;
    };
    const Control controls[] = {
        {&form, u"Účinnost Carnotova stroje", u""},
        {form.Image1, u"Účinnost Carnotova stroje", u""},
        {form.chkT1T2, u"Známe T₁ a T₂", u"Zadáte teploty ohřívače a chladiče, spočítá se účinnost η"},
        {form.chkT1E, u"Známe T₁ a η", u"Zadáte teplotu ohřívače a účinnost, spočítá se teplota chladiče T₂"},
        {form.chkT2E, u"Známe T₂ a η", u"Zadáte teplotu chladiče a účinnost, spočítá se teplota ohřívače T₁"},
        {form.txtT1, u"T₁ – teplota ohřívače [K]", u"Teplota ohřívače v kelvinech, větší než 0 a nejvýše 4000"},
        {form.txtT2, u"T₂ – teplota chladiče [K]", u"Teplota chladiče v kelvinech, větší než 0 a nejvýše T₁"},
        {form.txtE, u"η – účinnost [%]", u"Účinnost v procentech, nejméně 0 a méně než 100"},
        {form.Image21, u"Přehrát komentář", u"Přehraje nahraný komentář od začátku"},
        {form.Image22, u"Zastavit komentář", u"Zastaví přehrávání komentáře"},
        {form.Image5, u"Zavřít", u"Ukončí program"},
    };
    for (const Control &c : controls) {
        c.widget->setAccessibleName(QString::fromUtf16(c.name));
        c.widget->setAccessibleDescription(QString::fromUtf16(c.description));
    }

    // The caption click areas repeat the radio buttons beside them.
    for (QWidget *area : {form.Image2, form.Image3, form.Image4})
        toolkit::setAccessibleHidden(area);
}

template <typename Control, typename... Args>
Control *place(QWidget *parent, const char *name, int x, int y, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->move(x, y);
    return control;
}

} // namespace

TForm1::TForm1(toolkit::Host &host, QWidget *parent)
    : toolkit::Form(host, parent)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(toolkit::fontByHeight(QStringLiteral("MS Sans Serif"), 11));

    // Qt stacks later siblings above earlier ones: captions first, then the click areas
    // over them, then pictures, and the working controls on top.
    for (const Caption &c : kCaptions) {
        auto *label = new toolkit::Label(this, QString::fromUtf16(c.text), captionFont(c.font),
                                         c.transparent);
        label->setObjectName(QString::fromLatin1(c.name));
        label->move(c.x, c.y);
        if (c.reading == kPiece)
            toolkit::setAccessibleHidden(label);
        else if (c.reading != kAsShown)
            label->setAccessibleName(QString::fromUtf16(c.reading));
    }

    Image1 = place<toolkit::TImage>(this, "Image1", 8, 8, host);
    Image1->setPicture(loadJpeg(QStringLiteral(":/title.jpg")));

    Image2 = place<toolkit::TImage>(this, "Image2", 120, 72, host);
    Image3 = place<toolkit::TImage>(this, "Image3", 120, 120, host);
    Image4 = place<toolkit::TImage>(this, "Image4", 120, 160, host);
    for (toolkit::TImage *area : {Image2, Image3, Image4})
        area->resize(153, 33);
    Image2->onClick = [this](toolkit::TImage &) { Image2Click(); };
    Image3->onClick = [this](toolkit::TImage &) { Image3Click(); };
    Image4->onClick = [this](toolkit::TImage &) { Image4Click(); };

    Image5 = place<toolkit::TImage>(this, "Image5", 672, 3, host);
    Image5->setPicture(QImage(QStringLiteral(":/close.bmp")));
    Image5->setCursor(Qt::PointingHandCursor);
    Image5->onClick = [this](toolkit::TImage &) { Image5Click(); };

    Kom = makeHolder("Kom", ":/Kom.jpg");
    KomCer = makeHolder("KomCer", ":/KomCer.jpg");
    KomNop = makeHolder("KomNop", ":/KomNop.jpg");
    KomCerNop = makeHolder("KomCerNop", ":/KomCerNop.jpg");

    Image21 = place<controls::TImage2>(this, "Image21", 528, 344, host);
    Image21->setPicture(Kom->picture());
    Image22 = place<controls::TImage2>(this, "Image22", 648, 344, host);
    Image22->setPicture(KomNop->picture());
    for (controls::TImage2 *button : {Image21, Image22})
        button->setCursor(Qt::PointingHandCursor);
    Image21->onClick = [this](toolkit::TImage &) { Image6Click(); };
    Image22->onClick = [this](toolkit::TImage &) { Image7Click(); };
    Image21->setOnMouseEnter([this](controls::TImage2 *) { Image21MouseEnter(); });
    Image21->setOnMouseLeave([this](controls::TImage2 *) { Image21MouseLeave(); });
    Image22->setOnMouseEnter([this](controls::TImage2 *) { Image22MouseEnter(); });
    Image22->setOnMouseLeave([this](controls::TImage2 *) { Image22MouseLeave(); });

    const QFont narrow27 = toolkit::fontByHeight(QStringLiteral("Arial Narrow"), 27);
    chkT1T2 = place<toolkit::RadioButton>(this, "chkT1T2", 288, 80, host);
    chkT1E = place<toolkit::RadioButton>(this, "chkT1E", 288, 124, host);
    chkT2E = place<toolkit::RadioButton>(this, "chkT2E", 288, 168, host);
    for (toolkit::RadioButton *radio : {chkT1T2, chkT1E, chkT2E}) {
        radio->setFont(narrow27);
        radio->setFixedSize(15, 25);
    }
    chkT1T2->setChecked(true);      // the design's choice: no handler runs for it
    chkT1T2->onClick = [this](toolkit::RadioButton &) { chkT1T2Click(); };
    chkT1E->onClick = [this](toolkit::RadioButton &) { chkT1EClick(); };
    chkT2E->onClick = [this](toolkit::RadioButton &) { chkT2EClick(); };

    txtT1 = place<toolkit::Edit>(this, "txtT1", 53, 245, host);
    txtT2 = place<toolkit::Edit>(this, "txtT2", 285, 245, host);
    txtE = place<toolkit::Edit>(this, "txtE", 527, 245, host);
    for (toolkit::Edit *edit : {txtT1, txtT2, txtE}) {
        edit->setFont(narrow27);
        edit->setFixedSize(110, 39);
        edit->onChange = [this](toolkit::Edit &sender) { txtT1Change(sender); };
        edit->onKeyPress = [this](toolkit::Edit &sender, QString &key) { txtT1KeyPress(sender, key); };
        edit->onPaste = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
            txtT1Paste(sender, text, caret, selected);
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

    setTabOrder({chkT1T2, chkT1E, chkT2E, txtT1, txtT2, txtE});
    chkT1T2->setFocus();

    onCloseQuery = [this](toolkit::Form &, bool &canClose) { FormCloseQuery(canClose); };
    describeForAssistiveTechnology(*this);
    // A screen reader speaks only the focused field, so a pupil who cannot see the window
    // would never hear the result: once typing pauses for half a second the form says it,
    // once however many keystrokes led to it, and the focus stays where the pupil types.
    m_announcer = new toolkit::Announcer(this);
    m_pause.setObjectName(QStringLiteral("announcementPause"));
    m_pause.setSingleShot(true);
    m_pause.setInterval(500);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        const std::u16string words = m_calc.takeAnnouncement();
        if (!words.empty())
            m_announcer->say(QString::fromStdU16String(words));
    });
    FormCreate();
}

toolkit::TImage *TForm1::makeHolder(const char *name, const char *resource)
{
    auto *holder = place<toolkit::TImage>(this, name, 0, 0, host());
    holder->setPicture(loadJpeg(QString::fromLatin1(resource)));
    holder->hide();
    return holder;
}

void TForm1::FormCreate()
{
    // Qt paints every widget double-buffered already; only the colour is ours to set.
    setColor(kWindowColor);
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

form::Field TForm1::fieldOf(const toolkit::Edit &edit) const
{
    if (&edit == txtT1)
        return form::Field::T1;
    if (&edit == txtT2)
        return form::Field::T2;
    return form::Field::E;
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
}

void TForm1::Image7Click()
{
    host().stopSound();
}

void TForm1::Image21MouseEnter() { Image21->setPicture(KomCer->picture()); }
void TForm1::Image21MouseLeave() { Image21->setPicture(Kom->picture()); }
void TForm1::Image22MouseEnter() { Image22->setPicture(KomCerNop->picture()); }
void TForm1::Image22MouseLeave() { Image22->setPicture(KomNop->picture()); }

} // namespace ui
