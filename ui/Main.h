#pragma once

#include "calc/Variant.h"
#include "controls/Obrazky.h"
#include "form/Calculator.h"
#include "form/panel.h"
#include "form/view.h"
#include "toolkit/announcer.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/radiobutton.h"
#include "toolkit/subtitle.h"
#include "toolkit/typefaces.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// Every typeface the calculator, its commentary's words and its diagram are drawn in, for
// toolkit::showOnlyTypefaces.
std::vector<toolkit::Typeface> shownTypefaces();

class Diagram;

// The calculator window: three number fields that recompute the missing quantity after
// every change, the variant choice, the captions, and the commentary buttons. It builds its
// controls from the core's description of the panel in the host's language, and shows the
// form that one form::View holds: every event that can change a field goes to the view, and
// the window shows the snapshot it answers.
class TForm1 : public toolkit::Form
{
public:
    // In host.language, the pupil's language.
    explicit TForm1(toolkit::Host &host, QWidget *parent = nullptr);

    static constexpr int ClientWidth = form::panel::kWidth;
    static constexpr int ClientHeight = form::panel::kHeight;
    // The band below the panel where the commentary's words show while it plays.
    int captionHeight() const { return m_description.band.height; }

    toolkit::RadioButton *chkT1T2;
    toolkit::RadioButton *chkT1E;
    toolkit::RadioButton *chkT2E;
    toolkit::Edit *txtT1;
    toolkit::Edit *txtT2;
    toolkit::Edit *txtE;
    toolkit::TImage *Image1;    // title
    toolkit::TImage *Image2;    // click areas over the three variant captions
    toolkit::TImage *Image3;
    toolkit::TImage *Image4;
    toolkit::TImage *Image5;    // close glyph
    toolkit::TImage *Kom;       // hidden holders of the commentary button pictures (the lit
                                // ones, KomCer and KomCerNop, filled at the first hover)
    toolkit::TImage *KomCer;
    toolkit::TImage *KomNop;
    toolkit::TImage *KomCerNop;
    controls::TImage2 *Image21; // play
    controls::TImage2 *Image22; // stop

    calc::TCalcVariant currentVariant() const { return m_view.calculator().variant(); }
    // The form as the window shows it; tests compare the two.
    const form::Calculator &calculator() const { return m_view.calculator(); }
    // What the window was built from: the panel in the pupil's language.
    const form::Description &description() const { return m_description; }

    // The words of the commentary under the panel while it plays; none before the first play.
    toolkit::Subtitle *commentaryCaption() const { return m_caption; }
    // Milliseconds of a steady clock, from which the captions are timed: the play click is
    // the recording's start. A test gives its own.
    void setCommentaryClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // The diagram of the engine, asked for on the command line: made here, drawn from the
    // form at once and again with every change of it, shown while the program is in front.
    // The backdrop places it. Without the call nothing of it exists.
    void showDiagram();
    Diagram *diagram() const { return m_diagram; }

    // The handlers. The three fields share theirs and are told apart by the sender.
    void FormCreate();
    void FormCloseQuery(bool &canClose);               // Alt+F4 or any other close
    void txtT1Change(toolkit::Edit &Sender);           // txtT1, txtT2, txtE: an edit typing no
                                                       // character (Delete, Cut)
    void txtT1KeyPress(toolkit::Edit &Sender, QString &Key);   // txtT1, txtT2, txtE: typing;
                                                       // an emptied Key never reaches the field
    void txtT1Paste(toolkit::Edit &Sender, const QString &Text, int caret, int selected);
                                                       // txtT1, txtT2, txtE: pastes and drops
    void txtT1Write(toolkit::Edit &Sender, const QString &Text, int caret, int selected);
                                                       // txtT1, txtT2, txtE: writes from outside
                                                       // the keyboard (assistive technology)
    void chkT1T2Click();                               // the radio buttons, on becoming checked
    void chkT1EClick();
    void chkT2EClick();
    void Image2Click();                                // the click areas over the three variant
    void Image3Click();                                // captions
    void Image4Click();
    void Image5Click();                                // the close glyph
    void Image6Click();                                // Image21, play
    void Image7Click();                                // Image22, stop
    void Image21MouseEnter();
    void Image21MouseLeave();
    void Image22MouseEnter();
    void Image22MouseLeave();

private:
    void makeControl(const form::ControlView &view);
    void makeButton(const form::ControlView &view);
    toolkit::Edit *field(form::Field which) const;
    form::Field fieldOf(const toolkit::Edit &edit) const;
    toolkit::RadioButton *radioOf(calc::TCalcVariant variant) const;
    QWidget *widgetOf(form::panel::Role role) const;
    void arrowFrom(form::panel::Role role, int step);
    void selectVariant(calc::TCalcVariant variant);
    // Shows what the view answered. `active` is the field the user works in: its caret goes
    // where the rules put it even when its text stays the same.
    void apply(const form::Snapshot &snapshot, const toolkit::Edit *active = nullptr);
    void readSeparator();
    QImage loadPicture(const std::string &name) const;
    void showCaption();
    void hideCaption();
    void placeCaption();
    void followApplicationState(Qt::ApplicationState state);
    // A hidden holder of a picture of the design's name; one made with decodeNow false gets
    // its picture, `shown`, from loadHoverPictures.
    toolkit::TImage *makeHolder(std::string_view name, const std::string &shown, bool decodeNow = true);
    void loadHoverPictures();

    form::View m_view;
    const form::Description m_description;
    toolkit::Announcer *m_announcer;
    QTimer m_pause{this};       // typing pauses: the form's announcement is said
    calc::TCalcVariant m_shownVariant = calc::cvT1T2;
    form::Rgb m_shownColour[3];
    std::vector<std::pair<toolkit::TImage *, std::string>> m_laterPictures;   // holders to fill at the first hover
    QByteArray m_commentary;
    toolkit::Subtitle *m_caption = nullptr;
    Diagram *m_diagram = nullptr;
    QTimer m_captionTick{this};         // while the commentary plays: the caption follows it
    qint64 m_playedAt = 0;              // m_clock's time of the last play click
    QElapsedTimer m_steady;
    std::function<qint64()> m_clock;
};

} // namespace ui
