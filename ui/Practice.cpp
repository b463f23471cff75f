#include "ui/Practice.h"

#include "form/view.h"
#include "toolkit/bitmap.h"
#include "toolkit/font.h"
#include "toolkit/jpeg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QFile>
#include <QFocusEvent>

#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

namespace panel = form::panel;
namespace practice = form::practice;
using practice::Kind;
using practice::Role;

QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString latin(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The calculator's typefaces: the Symbol face stands for the design's Greek one.
QFont fontOf(const practice::ControlView &view)
{
    const panel::FontSpec style = panel::fontSpec(view.row->font);
    const QString family =
        style.typeface == panel::Typeface::Symbol ? QStringLiteral("Symbol") : QStringLiteral("Arial Narrow");
    return toolkit::fontByHeight(family, view.pixels, style.italic);
}

constexpr Role kLevels[] = {Role::Level1, Role::Level2, Role::Level3, Role::Level4};

// A picture of the calculator's by its resource name: a JPEG or a bitmap.
QImage loadPicture(const std::string &name, form::Language language)
{
    const QString base = QStringLiteral(":/") + QString::fromStdString(name);
    for (const QString &path : {base + QStringLiteral(".bmp"), base + QStringLiteral(".jpg")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        return path.endsWith(QStringLiteral(".bmp")) ? toolkit::decodeBitmap(bytes, path, language)
                                                     : toolkit::decodeJpeg(bytes, path, language);
    }
    throw std::runtime_error(QString::fromStdU16String(form::fill(form::translate(language, form::words::kMissingPicture),
                                                                  {{u"name", base.toStdU16String()}}))
                                 .toStdString());
}

} // namespace

std::optional<PracticeRequest> choosePractice(std::span<const std::string_view> arguments, std::string &error)
{
    constexpr std::string_view option = "--practice";
    PracticeRequest request;
    for (const std::string_view argument : arguments) {
        if (argument == option) {
            request = {true, {}};
            continue;
        }
        if (!argument.starts_with(option) || argument[option.size()] != '=')
            continue;
        const std::string_view value = argument.substr(option.size() + 1);
        const std::u16string text(value.begin(), value.end());
        const std::optional<std::uint32_t> code = practice::Session::parseCode(text);
        if (!code) {
            error = "unknown class code \"" + std::string(value) + "\" for --practice; a class code is one to "
                    + std::to_string(practice::kCodeDigits) + " digits";
            return {};
        }
        request = {true, code};
    }
    return request;
}

TPractice::TPractice(toolkit::Host &host, std::uint32_t entropy, std::optional<std::uint32_t> code, QWidget *parent)
    : toolkit::Form(host, parent),
      m_session(host.language, entropy, code),
      m_description(practice::describe(host.language))
{
    setObjectName(QStringLiteral("Practice"));
    setFixedSize(panel::kWidth, panel::kHeight);
    setFont(toolkit::fontByHeight(QStringLiteral("MS Sans Serif"), 11));
    setWindowTitle(qs(m_description.title));
    setAccessibleName(qs(m_description.title));
    setColor(QColor(panel::kColour.r, panel::kColour.g, panel::kColour.b));

    for (const practice::ControlView &view : m_description.controls)
        makeControl(view);
    makeClose();

    // Tab walks the rows in their order; the level buttons are one stop, the checked one.
    std::vector<QWidget *> order;
    for (const practice::ControlView &view : m_description.controls) {
        if (view.row->kind == Kind::Radio || view.row->kind == Kind::Field || view.row->kind == Kind::Button)
            order.push_back(control(view.row->role));
    }
    setTabOrder(order);

    // The feedback is said once after each check, wherever the focus is, as the calculator
    // says its results.
    m_announcer = new toolkit::Announcer(this);
    onCloseQuery = [this](toolkit::Form &, bool &canClose) { FormCloseQuery(canClose); };

    apply(m_session.snapshot());
    control(kLevels[m_session.snapshot().level - 1])->setFocus();
}

QWidget *TPractice::control(Role role) const
{
    const auto found = std::find_if(m_controls.begin(), m_controls.end(), [role](const auto &c) { return c.first == role; });
    return found == m_controls.end() ? nullptr : found->second;
}

int TPractice::levelOf(const QWidget *radio) const
{
    for (int level = 1; level <= practice::kLevels; ++level) {
        if (control(kLevels[level - 1]) == radio)
            return level;
    }
    return 1;
}

// One row of the description becomes its control, where the row puts it, named as the row
// and as the description names it.
void TPractice::makeControl(const practice::ControlView &view)
{
    const practice::Control &row = *view.row;
    toolkit::Host &host = this->host();
    QWidget *made = nullptr;
    switch (row.kind) {
    case Kind::Caption:
    case Kind::Text:
    case Kind::Live: {
        auto *label = new QLabel(qs(view.text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | (row.kind == Kind::Caption ? Qt::AlignVCenter : Qt::AlignTop));
        label->setWordWrap(row.kind != Kind::Caption);
        made = label;
        break;
    }
    case Kind::Radio: {
        auto *radio = new toolkit::RadioButton(host, this);
        radio->setText(qs(view.text));
        radio->onClick = [this](toolkit::RadioButton &sender) { rbLevelClick(levelOf(&sender)); };
        // The arrows walk the four levels, round and round, and check the one reached.
        radio->onArrow = [this](toolkit::RadioButton &sender, int step) {
            const int level = (levelOf(&sender) - 1 + step + practice::kLevels) % practice::kLevels + 1;
            auto *to = static_cast<toolkit::RadioButton *>(control(kLevels[level - 1]));
            to->setFocus(Qt::OtherFocusReason);
            to->setChecked(true);
        };
        made = radio;
        break;
    }
    case Kind::Field: {
        auto *edit = new toolkit::Edit(host, this);
        if (row.role == Role::Code) {
            m_code = edit;
            edit->onKeyPress = [this](toolkit::Edit &sender, QString &key) { txtCodeKeyPress(sender, key); };
            edit->onChange = [this](toolkit::Edit &sender) { txtCodeChange(sender); };
            edit->onPaste = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
                txtCodePaste(sender, text, caret, selected);
            };
            edit->installEventFilter(this);
        } else {
            m_answer = edit;
            edit->onKeyPress = [this](toolkit::Edit &sender, QString &key) { txtAnswerKeyPress(sender, key); };
            edit->onChange = [this](toolkit::Edit &sender) { txtAnswerChange(sender); };
            edit->onPaste = [this](toolkit::Edit &sender, const QString &text, int caret, int selected) {
                txtAnswerPaste(sender, text, caret, selected);
            };
        }
        // A write from an assistive technology meets the paste's rule.
        edit->onWrite = edit->onPaste;
        made = edit;
        break;
    }
    case Kind::Button: {
        auto *button = new toolkit::Button(host, this);
        button->setText(qs(view.text));
        switch (row.role) {
        case Role::Check: button->onClick = [this](toolkit::Button &) { btnCheckClick(); }; break;
        case Role::Solution: button->onClick = [this](toolkit::Button &) { btnSolutionClick(); }; break;
        case Role::Next: button->onClick = [this](toolkit::Button &) { btnNextClick(); }; break;
        default: button->onClick = [this](toolkit::Button &) { btnCalculatorClick(); }; break;
        }
        made = button;
        break;
    }
    }
    made->setObjectName(latin(row.name));
    made->setGeometry(row.rect.x, row.rect.y, row.rect.width, row.rect.height);
    made->setFont(fontOf(view));
    // A caption without a name of its own reads as its words; the problem's words are its
    // description, so that a screen reader says them whole after its name.
    if (!view.accessibleName.empty())
        made->setAccessibleName(qs(view.accessibleName));
    made->setAccessibleDescription(qs(view.description));
    m_controls.emplace_back(row.role, made);
}

// The calculator's close glyph, where the calculator has it, ending the program as there.
void TPractice::makeClose()
{
    const form::Description calculator = form::describe(m_description.language, form::Face::Desktop);
    const auto close = std::find_if(calculator.controls.begin(), calculator.controls.end(),
                                    [](const form::ControlView &v) { return v.row->role == panel::Role::Close; });
    m_close = new toolkit::TImage(host(), this);
    m_close->setObjectName(latin(close->row->name));
    m_close->move(close->row->rect.x, close->row->rect.y);
    m_close->setPicture(loadPicture(close->picture, m_description.language));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(qs(close->accessibleName));
    m_close->setAccessibleDescription(qs(close->description));
    m_close->onClick = [this](toolkit::TImage &) { Image5Click(); };
}

void TPractice::apply(const practice::Snapshot &s, const toolkit::Edit *active)
{
    m_applying = true;
    if (s.beep)
        host().beep();
    if (s.chime && host().chime)
        host().chime(practice::kChime.hertz, practice::kChime.milliseconds, practice::kChime.percent);

    auto *level = static_cast<toolkit::RadioButton *>(control(kLevels[s.level - 1]));
    if (!level->isChecked())
        level->setChecked(true);

    const auto show = [&](toolkit::Edit *edit, const std::u16string &text, int caret, bool readOnly) {
        const toolkit::Edit::QuietChanges quiet(*edit);
        const QString shown = qs(text);
        if (edit->text() != shown) {
            edit->setText(shown);
            edit->setCursorPosition(caret);
        } else if (edit == active && !s.keepSelection) {
            edit->setCursorPosition(caret);
        }
        if (edit->isReadOnly() != readOnly)
            edit->setReadOnly(readOnly);
    };
    show(m_code, s.code, s.codeCaret, false);
    show(m_answer, s.answer, s.answerCaret, s.answerReadOnly);

    const auto setText = [this](Role role, const std::u16string &text) {
        auto *label = static_cast<QLabel *>(control(role));
        if (label->text() != qs(text))
            label->setText(qs(text));
    };
    setText(Role::Problem, s.problemText);
    // The problem's and the feedback's words are their descriptions, after their names, so
    // that a screen reader reviewing the panel reads them whole. Each change of one is reported
    // to assistive technologies: only when the words change.
    const std::pair<Role, const std::u16string *> described[] = {{Role::Problem, &s.problemText},
                                                                 {Role::Feedback, &s.feedback}};
    for (const auto &[role, words] : described) {
        if (QWidget *label = control(role); label->accessibleDescription() != qs(*words))
            label->setAccessibleDescription(qs(*words));
    }
    setText(Role::Unit, s.unit);
    setText(Role::Counter, s.counter);
    setText(Role::Points, s.pointsText);
    setText(Role::Feedback, s.feedback);

    // A button that goes out under the focus hands it on: to the next problem where that
    // is what comes now, else to the answer.
    QWidget *focused = focusWidget();
    const std::pair<Role, bool> enabled[] = {
        {Role::Check, s.checkEnabled}, {Role::Solution, s.solutionEnabled}, {Role::Next, s.nextEnabled}};
    bool focusLost = false;
    for (const auto &[role, on] : enabled) {
        QWidget *button = control(role);
        if (!on && button == focused)
            focusLost = true;
        if (button->isEnabled() != on)
            button->setEnabled(on);
    }
    if (focusLost)
        (s.nextEnabled ? control(Role::Next) : static_cast<QWidget *>(m_answer))->setFocus(Qt::OtherFocusReason);

    if (!s.say.empty())
        m_announcer->say(qs(s.say));
    m_applying = false;
}

void TPractice::rbLevelClick(int level)
{
    if (!m_applying)
        apply(m_session.selectLevel(level));
}

// Enter enters the code; every other key goes by the code field's rule: digits, six at most.
void TPractice::txtCodeKeyPress(toolkit::Edit &Sender, QString &Key)
{
    const QString key = Key;
    Key.clear();
    if (key == QStringLiteral("\r") || key == QStringLiteral("\n")) {
        enterCode();
        return;
    }
    apply(m_session.typeCode(key.toStdU16String(), Sender.selectionStartOrCaret(), Sender.selectionLength()), &Sender);
}

// Delete and Cut change the field themselves: its whole text goes to the session as typed
// over the old one, and the caret stays where the field put it.
void TPractice::txtCodeChange(toolkit::Edit &Sender)
{
    const int caret = Sender.cursorPosition();
    const practice::Snapshot s = m_session.snapshot();
    practice::Snapshot typed = m_session.typeCode(Sender.text().toStdU16String(), 0, int(s.code.size()));
    typed.codeCaret = caret;
    apply(typed, &Sender);
}

void TPractice::txtCodePaste(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    apply(m_session.pasteCode(Text.toStdU16String(), caret, selected), &Sender);
}

// Leaving the field with a code other than the one it was entered with, or last entered,
// enters it; the window losing the focus to another program does not.
void TPractice::txtCodeExit(toolkit::Edit &Sender)
{
    if (Sender.text().toStdU16String() != m_enteredCode)
        enterCode();
}

void TPractice::enterCode()
{
    apply(m_session.enterCode(m_code->text().toStdU16String()), m_code);
    m_enteredCode = m_code->text().toStdU16String();
}

bool TPractice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code && event->type() == QEvent::FocusIn)
        m_enteredCode = m_code->text().toStdU16String();
    if (watched == m_code && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            toolkit::runHandler(host(), m_code, [this] { txtCodeExit(*m_code); });
    }
    return toolkit::Form::eventFilter(watched, event);
}

// Enter checks the answer; every other key goes by the calculator's own key rules.
void TPractice::txtAnswerKeyPress(toolkit::Edit &Sender, QString &Key)
{
    const QString key = Key;
    Key.clear();
    if (key == QStringLiteral("\r") || key == QStringLiteral("\n")) {
        apply(m_session.checkAnswer(), &Sender);
        return;
    }
    apply(m_session.typeAnswer(key.toStdU16String(), Sender.selectionStartOrCaret(), Sender.selectionLength()),
          &Sender);
}

void TPractice::txtAnswerChange(toolkit::Edit &Sender)
{
    apply(m_session.editedAnswer(Sender.text().toStdU16String(), Sender.cursorPosition()), &Sender);
}

void TPractice::txtAnswerPaste(toolkit::Edit &Sender, const QString &Text, int caret, int selected)
{
    apply(m_session.pasteAnswer(Text.toStdU16String(), caret, selected), &Sender);
}

void TPractice::btnCheckClick()
{
    apply(m_session.checkAnswer());
}

void TPractice::btnSolutionClick()
{
    apply(m_session.showSolution());
}

// The next problem is typed into at once.
void TPractice::btnNextClick()
{
    apply(m_session.nextProblem());
    m_answer->setFocus(Qt::OtherFocusReason);
}

void TPractice::btnCalculatorClick()
{
    if (onCalculator)
        onCalculator();
}

void TPractice::Image5Click()
{
    toolkit::exitProgram(0);
}

void TPractice::FormCloseQuery(bool &canClose)
{
    canClose = false;
    toolkit::exitProgram(0);
}

PracticeLauncher::PracticeLauncher(toolkit::Host &host, form::Language language, QWidget *calculator, int band)
    : QWidget(calculator, Qt::Tool | Qt::FramelessWindowHint),
      m_calculator(calculator),
      m_band(band),
      m_button(new toolkit::Button(host, this))
{
    setObjectName(QStringLiteral("practiceLauncher"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The practice panel's heading names the practice in the pupil's language.
    const practice::Description words = practice::describe(language);
    const practice::ControlView &heading = *std::find_if(words.controls.begin(), words.controls.end(), [](const auto &v) {
        return v.row->role == Role::Heading;
    });
    m_button->setObjectName(QStringLiteral("btnPractice"));
    m_button->setText(qs(heading.text));
    m_button->setAccessibleName(qs(heading.text));
    m_button->setFont(toolkit::fontByHeight(QStringLiteral("Arial Narrow"), 21));
    m_button->adjustSize();
    m_button->onClick = [this](toolkit::Button &) {
        if (onPractice)
            onPractice();
    };
    resize(m_button->width() + 8, std::min(band, m_button->height() + 8));
    m_button->move(4, (height() - m_button->height()) / 2);
    calculator->installEventFilter(this);
    auto *altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this, &QWidget::close);
}

void PracticeLauncher::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_calculator->close();
}

void PracticeLauncher::setWanted(bool wanted)
{
    m_wanted = wanted;
    follow();
}

bool PracticeLauncher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calculator) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// At the band's right end, below the calculator's frame, where the commentary's words,
// centred, leave room.
void PracticeLauncher::follow()
{
    if (!m_wanted || !m_calculator->isVisible()) {
        hide();
        return;
    }
    const QRect frame = m_calculator->frameGeometry();
    move(frame.right() + 1 - width(), frame.bottom() + 1 + (m_band - height()) / 2);
    show();
}

} // namespace ui
