#pragma once

#include "form/practice.h"
#include "toolkit/announcer.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"
#include "toolkit/radiobutton.h"

#include <QLabel>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The practice asked for on the command line: "--practice", whose round draws its own code,
// or "--practice=4821", a class code of digits only, six at most; the last one given
// decides. A code of anything else gives nothing and says why in `error`.
struct PracticeRequest {
    bool asked = false;
    std::optional<std::uint32_t> code;
};
std::optional<PracticeRequest> choosePractice(std::span<const std::string_view> arguments, std::string &error);

// The practice panel: the calculator sets the problems and checks the answers. It takes the
// calculator's place, at its size, in its colour and typefaces, with its close glyph in the
// same corner. It builds its controls from the core's description of the practice panel in
// the host's language and shows what one form::practice::Session answers: every event goes
// to the session and the window applies the snapshot it returns.
class TPractice : public toolkit::Form
{
public:
    // A round of `code`, or without one of a code drawn from `entropy`.
    TPractice(toolkit::Host &host, std::uint32_t entropy, std::optional<std::uint32_t> code = {},
              QWidget *parent = nullptr);

    // "Kalkulačka": the calculator is to come back in the panel's place.
    std::function<void()> onCalculator;

    const form::practice::Description &description() const { return m_description; }
    const form::practice::Session &session() const { return m_session; }
    // The control of a row of the description, by its role.
    QWidget *control(form::practice::Role role) const;
    // The words the live region said last.
    QString announced() const { return m_announcer->words(); }

    // The handlers; the level buttons share one, told apart by the level.
    void rbLevelClick(int level);
    void txtCodeKeyPress(toolkit::Edit &Sender, QString &Key);     // Enter enters the code
    void txtCodeChange(toolkit::Edit &Sender);                     // Delete, Cut
    void txtCodePaste(toolkit::Edit &Sender, const QString &Text, int caret, int selected);
    void txtCodeExit(toolkit::Edit &Sender);                       // the focus left the field
    void txtAnswerKeyPress(toolkit::Edit &Sender, QString &Key);   // Enter checks the answer
    void txtAnswerChange(toolkit::Edit &Sender);
    void txtAnswerPaste(toolkit::Edit &Sender, const QString &Text, int caret, int selected);
    void btnCheckClick();
    void btnSolutionClick();
    void btnNextClick();
    void btnCalculatorClick();
    void Image5Click();                                            // the close glyph
    void FormCloseQuery(bool &canClose);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeControl(const form::practice::ControlView &view);
    void makeClose();
    int levelOf(const QWidget *radio) const;
    void enterCode();
    // Shows what the session answered. `active` is the field the user works in: its caret
    // goes where the session puts it.
    void apply(const form::practice::Snapshot &snapshot, const toolkit::Edit *active = nullptr);

    form::practice::Session m_session;
    const form::practice::Description m_description;
    std::vector<std::pair<form::practice::Role, QWidget *>> m_controls;
    toolkit::Edit *m_code = nullptr;
    toolkit::Edit *m_answer = nullptr;
    toolkit::TImage *m_close = nullptr;
    toolkit::Announcer *m_announcer = nullptr;
    std::u16string m_enteredCode;   // the code field's text when it took the focus or last entered
    bool m_applying = false;      // checking a level button from a snapshot starts no round
};

// The button in the band under the calculator that brings the practice back, once the pupil
// has gone from it to the calculator. A small window of its own below the calculator's, as
// the commentary's words are: it follows that window, shown and hidden with it.
class PracticeLauncher : public QWidget
{
public:
    PracticeLauncher(toolkit::Host &host, form::Language language, QWidget *calculator, int band);

    std::function<void()> onPractice;
    toolkit::Button *button() const { return m_button; }

    // Shown under the calculator, or not at all.
    void setWanted(bool wanted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Alt+F4 here, or a window manager closing this window, ends the program as closing
    // the calculator does.
    void closeEvent(QCloseEvent *event) override;

private:
    void follow();

    QWidget *m_calculator;
    int m_band;
    bool m_wanted = false;
    toolkit::Button *m_button;
};

} // namespace ui
