#pragma once

#include "calc/EfficiencyModel.h"
#include "controls/Obrazky.h"
#include "form/rules.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/radiobutton.h"

#include <QByteArray>

#include <vector>

namespace ui {

// The calculator window: three number fields that recompute the missing quantity after
// every change, the variant choice, the captions, and the commentary buttons. It builds
// and wires its controls; the arithmetic lives in calc and the rules of the fields in form.
class TForm1 : public toolkit::Form
{
public:
    explicit TForm1(toolkit::Host &host, QWidget *parent = nullptr);

    static constexpr int ClientWidth = 688;
    static constexpr int ClientHeight = 376;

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
    toolkit::TImage *Kom;       // hidden holders of the commentary button pictures
    toolkit::TImage *KomCer;
    toolkit::TImage *KomNop;
    toolkit::TImage *KomCerNop;
    controls::TImage2 *Image21; // play
    controls::TImage2 *Image22; // stop

    calc::TCalcVariant currentVariant() const;

    void FormCreate();
    void FormCloseQuery(bool &canClose);
    void txtT1Change(toolkit::Edit &Sender);
    void txtT1KeyPress(toolkit::Edit &Sender, QString &Key);
    void txtT1Paste(toolkit::Edit &Sender, QString &Text);
    void chkT1T2Click();
    void chkT1EClick();
    void chkT2EClick();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image21MouseEnter();
    void Image21MouseLeave();
    void Image22MouseEnter();
    void Image22MouseLeave();

protected:
    void showEvent(QShowEvent *event) override;

private:
    toolkit::Edit *field(form::Field which) const;
    form::Field fieldOf(const toolkit::Edit &edit) const;
    form::FieldTexts fieldTexts() const;
    void selectVariant(calc::TCalcVariant variant);
    toolkit::TImage *makeHolder(const char *name, const char *resource);

    bool m_centred = false;
    QByteArray m_commentary;
};

} // namespace ui
