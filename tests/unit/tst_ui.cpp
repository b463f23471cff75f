// The calculator window driven as a pupil drives it: keys typed into the real fields,
// clicks on the real radio buttons and caption areas, the pointer over the buttons.
#include "toolkit/host.h"
#include "calc/EfficiencyModel.h"
#include "form/Calculator.h"
#include "toolkit/edit.h"
#include "form/panel.h"
#include "toolkit/announcer.h"
#include "toolkit/font.h"
#include "toolkit/jpeg.h"
#include "toolkit/subtitle.h"
#include "ui/Diagram.h"
#include "ui/Main.h"
#include "ui/language.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTranslator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using ui::TForm1;

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recalculatesAfterEveryKeystroke_data();
    void recalculatesAfterEveryKeystroke();
    void deletingAnInputEmptiesTheResult();
    void computedFieldKeepsItsResult();
    void backgroundsTurnWhiteWithTheFirstComputation();
    void resultUsesTheLocaleSeparator();

    void initialState();
    void faceShowsItsPictures();
    void captionsMatchTheDesign_data();
    void captionsMatchTheDesign();
    void variantSwitchClearsAndRecolours_data();
    void variantSwitchClearsAndRecolours();
    void checkedVariantClickChangesNothing();
    void captionAreaChecksWithoutTakingFocus();
    void clickOnALongCaptionsEndChecksItsVariant_data();
    void clickOnALongCaptionsEndChecksItsVariant();
    void arrowKeysWalkTheTabOrder();
    void tabReachesOnlyTheCheckedRadio();

    void keyFilterOnRealFields_data();
    void keyFilterOnRealFields();
    void typingIntoTheResultNeverChangesIt_data();
    void typingIntoTheResultNeverChangesIt();
    void keysWithoutCharacterReachTheField();
    void handlerErrorShowsTheErrorBoxAndCarriesOn();

    void composedAndWideCharactersFollowTheKeyRules_data();
    void composedAndWideCharactersFollowTheKeyRules();
    void refusedCompositionLeavesNothingShown();
    void pastesGoInWithTheCommaMended_data();
    void pastesGoInWithTheCommaMended();
    void contextMenuOffersOnlyWhatWorks();
    void longResultShowsItsFirstDigits();
    void calculatorAgreesWithTheWindow();

    void hoverSwapsPicturesAndHeight();
    void commentaryButtonsPlayAndStop();
    void commentaryCaptionFollowsTheRecording();

    void windowSpeaksTheLanguage_data();
    void windowSpeaksTheLanguage();
    void captionsStayApartAndWhole_data();
    void captionsStayApartAndWhole();
    void commentaryFitsTheBand_data();
    void commentaryFitsTheBand();

private:
    void typeInto(toolkit::Edit *field, const QString &keys);
    // The window again, in another language.
    void remake(form::Language language);

    toolkit::Host m_host;
    int m_beeps = 0;
    QStringList m_errors;
    int m_plays = 0;
    int m_stops = 0;
    std::unique_ptr<TForm1> m_form;
};

void TestUi::init()
{
    m_beeps = 0;
    m_errors.clear();
    m_plays = m_stops = 0;
    m_host.beep = [this] { ++m_beeps; };
    m_host.showError = [this](QWidget *, const QString &message) { m_errors << message; };
    m_host.playSound = [this](QByteArrayView wav) {
        QVERIFY(wav.size() > 44);
        ++m_plays;
    };
    m_host.stopSound = [this] { ++m_stops; };
    m_form = std::make_unique<TForm1>(m_host);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestUi::cleanup()
{
    m_form.reset();
}

void TestUi::remake(form::Language language)
{
    m_form.reset();
    m_host.language = language;
    m_form = std::make_unique<TForm1>(m_host);
    m_host.language = form::Language::Czech;
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestUi::typeInto(toolkit::Edit *field, const QString &keys)
{
    field->setFocus(Qt::MouseFocusReason);
    for (QChar key : keys)
        QTest::keyClick(field, key.toLatin1());
}

// Each row: variant, keys typed into the first input, keys typed into the second, and the
// result after each keystroke of the second input. The first input alone never shows one.
void TestUi::recalculatesAfterEveryKeystroke_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("results");

    QTest::newRow("efficiency follows each digit of T2")
        << int(calc::cvT1T2) << "500" << "300" << QStringList{"99.40", "94.00", "40.00"};
    QTest::newRow("equal temperatures give zero")
        << int(calc::cvT1T2) << "4000" << "4000" << QStringList{"99.90", "99.00", "90.00", "0.00"};
    QTest::newRow("cooler above heater is an error")
        << int(calc::cvT1T2) << "300" << "500" << QStringList{"98.33", "83.33", "CHYBA"};
    QTest::newRow("present but invalid input shows the error word")
        << int(calc::cvT1T2) << "0" << "300" << QStringList{"CHYBA", "CHYBA", "CHYBA"};
    QTest::newRow("T2 from T1 and efficiency")
        << int(calc::cvT1E) << "400" << "25" << QStringList{"392.00", "300.00"};
    QTest::newRow("efficiency of 100 % leaves no cooler")
        << int(calc::cvT1E) << "400" << "100" << QStringList{"396.00", "360.00", "0K - Nelze"};
    QTest::newRow("T1 from T2 and efficiency")
        << int(calc::cvT2E) << "300" << "25" << QStringList{"306.12", "400.00"};
    QTest::newRow("T1 at 100 % is impossible")
        << int(calc::cvT2E) << "300" << "100" << QStringList{"303.03", "333.33", "Nelze"};
}

void TestUi::recalculatesAfterEveryKeystroke()
{
    QFETCH(int, variant);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, results);

    toolkit::RadioButton *radio[] = {m_form->chkT1T2, m_form->chkT1E, m_form->chkT2E};
    QTest::mouseClick(radio[variant], Qt::LeftButton);
    QCOMPARE(int(m_form->currentVariant()), variant);

    const auto fields = form::variantFields(calc::TCalcVariant(variant));
    toolkit::Edit *all[] = {m_form->txtT1, m_form->txtT2, m_form->txtE};
    toolkit::Edit *result = all[int(fields.result)];
    toolkit::Edit *input1 = all[int(fields.firstInput)];
    toolkit::Edit *input2 = all[int(fields.secondInput)];

    typeInto(input1, first);
    QCOMPARE(result->text(), QString());
    input2->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < second.size(); ++i) {
        QTest::keyClick(input2, second[i].toLatin1());
        QCOMPARE(result->text(), results[i]);
    }
    QCOMPARE(input1->text(), first);
    QCOMPARE(m_beeps, 0);
}

void TestUi::deletingAnInputEmptiesTheResult()
{
    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    QCOMPARE(m_form->txtE->text(), "40.00");

    m_form->txtT2->selectAll();
    QTest::keyClick(m_form->txtT2, Qt::Key_Delete);
    QCOMPARE(m_form->txtT2->text(), QString());
    QCOMPARE(m_form->txtE->text(), QString());

    typeInto(m_form->txtT2, "3");
    QCOMPARE(m_form->txtE->text(), "99.40");
    m_form->txtT1->selectAll();
    m_form->txtT1->cut();
    QCOMPARE(m_form->txtE->text(), QString());
}

// The computed field shows the form's result whatever writes into it: a change there never
// recomputes, and nothing but the form puts a text in.
void TestUi::computedFieldKeepsItsResult()
{
    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    m_form->txtE->setText("12");
    QCOMPARE(m_form->txtE->text(), "40.00");
    typeInto(m_form->txtT2, "0");
    QCOMPARE(m_form->txtE->text(), "CHYBA");  // 3000 K is hotter than the heater

    m_form->txtT2->clear();
    QCOMPARE(m_form->txtE->text(), QString());
    m_form->txtE->setText("12");
    QCOMPARE(m_form->txtE->text(), QString());
}

void TestUi::backgroundsTurnWhiteWithTheFirstComputation()
{
    m_form->txtE->setBackgroundColor(Qt::yellow);   // mark: the result's own change must not repaint
    m_form->txtE->setText("1");
    QCOMPARE(m_form->txtE->backgroundColor(), QColor(Qt::yellow));

    typeInto(m_form->txtT1, "5");
    for (toolkit::Edit *field : {m_form->txtT1, m_form->txtT2, m_form->txtE})
        QCOMPARE(field->backgroundColor(), QColor(255, 255, 255));
}

void TestUi::resultUsesTheLocaleSeparator()
{
    // Run once as it is and once by CTest under LC_ALL=cs_CZ.UTF-8.
    const QChar separator = QLocale::system().decimalPoint().front();
    if (qgetenv("LC_ALL").startsWith("cs_CZ"))
        QCOMPARE(separator, QChar(u','));
    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    QCOMPARE(m_form->txtE->text(), QString("40") + separator + "00");
    typeInto(m_form->txtT2, ",5");   // the comma key types a point whatever the locale
    QCOMPARE(m_form->txtT2->text(), "300.5");
    QCOMPARE(m_form->txtE->text(), QString("39") + separator + "90");

    // The regional settings decide it, not the language the window speaks, whose locale
    // the application takes: English would have a point, Slovak and Czech a comma.
    for (const form::Language language : {form::Language::English, form::Language::Slovak, form::Language::Czech}) {
        ui::useLanguage(language);
        remake(language);
        typeInto(m_form->txtT1, "500");
        typeInto(m_form->txtT2, "300");
        QCOMPARE(m_form->txtE->text(), QString("40") + separator + "00");
    }
}

void TestUi::initialState()
{
    QCOMPARE(m_form->size(), QSize(688, 376));
    QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(247, 247, 239));
    QVERIFY(m_form->chkT1T2->isChecked());
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);
    for (toolkit::Edit *field : {m_form->txtT1, m_form->txtT2, m_form->txtE})
        QCOMPARE(field->text(), QString());
    QVERIFY(m_form->txtE->isReadOnly());
    QVERIFY(!m_form->txtT1->isReadOnly() && !m_form->txtT2->isReadOnly());
    QCOMPARE(m_form->txtE->textColor(), QColor(255, 0, 0));

    struct Expected {
        QWidget *control;
        QRect geometry;
    };
    const Expected controls[] = {
        {m_form->chkT1T2, {288, 80, 15, 25}},   {m_form->chkT1E, {288, 124, 15, 25}},
        {m_form->chkT2E, {288, 168, 15, 25}},   {m_form->txtT1, {53, 245, 110, 39}},
        {m_form->txtT2, {285, 245, 110, 39}},   {m_form->txtE, {527, 245, 110, 39}},
        {m_form->Image5, {672, 3, 10, 10}},     {m_form->Image1, {8, 8, 272, 31}},
        {m_form->Image2, {120, 72, 153, 33}},   {m_form->Image3, {120, 120, 153, 33}},
        {m_form->Image4, {120, 160, 153, 33}},  {m_form->Image21, {528, 344, 94, 27}},
        {m_form->Image22, {648, 344, 25, 27}},
    };
    for (const Expected &e : controls)
        QCOMPARE(e.control->geometry(), e.geometry);
    for (QWidget *holder : {m_form->Kom, m_form->KomCer, m_form->KomNop, m_form->KomCerNop})
        QVERIFY(!holder->isVisible());
}

void TestUi::faceShowsItsPictures()
{
    const QImage face = m_form->grab().toImage();
    QCOMPARE(face.size(), QSize(688, 376));
    QCOMPARE(face.pixelColor(4, 360), QColor(247, 247, 239));
    QCOMPARE(face.pixelColor(672, 3), QColor(115, 115, 115));   // the close glyph's frame
    QCOMPARE(face.pixelColor(681, 12), QColor(115, 115, 115));
    const auto darkIn = [&face](QRect area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(face.pixel(x, y)) < 90;
        return dark;
    };
    QVERIFY(darkIn({8, 8, 272, 31}) > 200);       // the title's letters
    QVERIFY(darkIn({248, 112, 23, 34}) > 15);     // η drawn, not left blank
    QVERIFY(darkIn({425, 54, 19, 34}) > 15);      // ∈
    QCOMPARE(darkIn({0, 200, 688, 30}), 0);       // nothing stray between the blocks
}

// Captions size themselves from their fonts; with the metric twins of the design's fonts
// they come within two pixels of the design's sizes. Two are wider by design of the fonts:
// " <0%; 100%)" measured wider in the original than its glyph advances add up to, and
// the serif face that stands in for Symbol has a wider "=" and space.
void TestUi::captionsMatchTheDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthSlack");
    const struct {
        const char *name;
        QRect geometry;
        const char16_t *text;
        int widthSlack = 2;
    } rows[] = {
        {"Label9", {8, 72, 81, 31}, u"Varianta"},
        {"Label16", {120, 72, 138, 31}, u"Známe T  a  T"},
        {"Label11", {208, 88, 6, 16}, u"1"},
        {"Label12", {256, 88, 6, 16}, u"2"},
        {"Label17", {120, 116, 118, 31}, u"Známe T  a "},
        {"Label10", {208, 136, 6, 16}, u"1"},
        {"Label14", {248, 112, 23, 34}, u"η "},
        {"Label18", {120, 160, 112, 31}, u"Známe T  a"},
        {"Label13", {208, 176, 6, 16}, u"2"},
        {"Label15", {248, 152, 23, 34}, u"η "},
        {"Label40", {407, 16, 230, 25}, u"Podmínky pro vkládaná data:"},
        {"Label29", {407, 63, 139, 25}, u"T      (0K; 4000K>"},
        {"Label30", {416, 79, 6, 16}, u"1"},
        {"Label39", {425, 54, 19, 34}, u"∈"},
        {"Label31", {407, 95, 104, 25}, u"T      (0K; T >"},
        {"Label32", {416, 111, 6, 16}, u"2"},
        {"Label34", {425, 86, 19, 34}, u"∈"},
        {"Label35", {498, 110, 6, 16}, u"1"},
        {"Label28", {408, 127, 13, 27}, u"η"},
        {"Label36", {425, 121, 19, 34}, u"∈"},
        {"Label27", {444, 128, 109, 25}, u" <0%; 100%)", 8},
        {"Label3", {8, 250, 39, 31}, u"T  ="},
        {"Label4", {20, 266, 6, 16}, u"1"},
        {"Label7", {176, 250, 15, 31}, u"K"},
        {"Label5", {232, 250, 39, 31}, u"T  ="},
        {"Label6", {244, 266, 6, 16}, u"2"},
        {"Label2", {400, 250, 15, 31}, u"K"},
        {"Label1", {464, 250, 45, 34}, u"η = ", 12},
        {"Label8", {648, 250, 20, 31}, u"%"},
        {"Label19", {56, 296, 96, 31}, u"Ohřívač T"},
        {"Label20", {152, 312, 6, 16}, u"1"},
        {"Label21", {288, 296, 93, 31}, u"Chladič T"},
        {"Label22", {380, 311, 6, 16}, u"2"},
        {"Label23", {533, 296, 85, 31}, u"Účinnost"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.geometry
                                << QString::fromUtf16(row.text) << row.widthSlack;
}

void TestUi::captionsMatchTheDesign()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, widthSlack);

    const auto *label = m_form->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), geometry.topLeft());
    const QSize size = label->size();
    QVERIFY2(qAbs(size.width() - geometry.width()) <= widthSlack && qAbs(size.height() - geometry.height()) <= 2,
             qPrintable(QStringLiteral("%1 is %2 x %3").arg(name).arg(size.width()).arg(size.height())));
}

void TestUi::variantSwitchClearsAndRecolours_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("result");
    QTest::newRow("T1 and efficiency given") << int(calc::cvT1E) << int(form::Field::T2);
    QTest::newRow("T2 and efficiency given") << int(calc::cvT2E) << int(form::Field::T1);
}

void TestUi::variantSwitchClearsAndRecolours()
{
    QFETCH(int, variant);
    QFETCH(int, result);

    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    QCOMPARE(m_form->txtE->text(), "40.00");

    toolkit::RadioButton *radio[] = {m_form->chkT1T2, m_form->chkT1E, m_form->chkT2E};
    toolkit::Edit *fields[] = {m_form->txtT1, m_form->txtT2, m_form->txtE};
    QTest::mouseClick(radio[variant], Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fields[i]->text(), QString());
        QCOMPARE(fields[i]->isReadOnly(), i == result);
        QCOMPARE(fields[i]->textColor(), i == result ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }

    QTest::mouseClick(m_form->chkT1T2, Qt::LeftButton);   // and back
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(fields[i]->isReadOnly(), i == 2);
        QCOMPARE(fields[i]->textColor(), i == 2 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
}

void TestUi::checkedVariantClickChangesNothing()
{
    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    QTest::mouseClick(m_form->chkT1T2, Qt::LeftButton);
    QTest::mouseClick(m_form->Image2, Qt::LeftButton);
    QCOMPARE(m_form->txtT1->text(), "500");
    QCOMPARE(m_form->txtE->text(), "40.00");
}

void TestUi::captionAreaChecksWithoutTakingFocus()
{
    typeInto(m_form->txtT1, "500");
    QTest::mouseClick(m_form->Image3, Qt::LeftButton);
    QVERIFY(m_form->chkT1E->isChecked());
    QCOMPARE(m_form->txtT1->text(), QString());
    QVERIFY(m_form->txtT2->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), m_form->txtT1);

    QTest::mouseClick(m_form->Image4, Qt::LeftButton);
    QVERIFY(m_form->chkT2E->isChecked());
    QVERIFY(m_form->txtT1->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), m_form->txtT1);
}

void TestUi::clickOnALongCaptionsEndChecksItsVariant_data()
{
    QTest::addColumn<form::Language>("language");
    QTest::newRow("sk") << form::Language::Slovak;
    QTest::newRow("en") << form::Language::English;
}

// A translated caption reaches past the design's click area: a click on its last letters,
// sent to whatever widget stands there, still checks its variant.
void TestUi::clickOnALongCaptionsEndChecksItsVariant()
{
    QFETCH(form::Language, language);
    remake(language);
    const char *rows[][3] = {{"Label16", "Label11", "Label12"}, {"Label17", "Label10", "Label14"},
                             {"Label18", "Label13", "Label15"}};
    int beyond = 0;
    for (const calc::TCalcVariant variant : {calc::cvT1E, calc::cvT2E, calc::cvT1T2}) {
        const form::panel::Rect design = form::panel::captionArea(variant).rect;
        int right = 0;
        for (const form::panel::PlacedCaption &c : m_form->description().captions) {
            for (const char *row : rows[variant]) {
                if (c.name == row)
                    right = std::max(right, form::panel::box(c).x + form::panel::box(c).width);
            }
        }
        beyond += right > design.x + design.width;
        const QPoint end(right - 2, design.y + design.height / 2);
        QWidget *target = m_form->childAt(end);
        QVERIFY2(target, qPrintable(QStringLiteral("nothing at %1,%2").arg(end.x()).arg(end.y())));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(m_form.get(), end));
        QCOMPARE(m_form->currentVariant(), variant);
    }
    QVERIFY2(beyond > 0, "a caption longer than the design's area");
}

void TestUi::arrowKeysWalkTheTabOrder()
{
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(m_form->chkT1E->isChecked());
    QVERIFY(m_form->txtT2->isReadOnly());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(m_form->chkT2E->isChecked());
    QCOMPARE(QApplication::focusWidget(), m_form->chkT2E);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_form->txtT1);
    QVERIFY(m_form->chkT2E->isChecked());

    m_form->chkT1T2->setFocus(Qt::MouseFocusReason);   // no check from a mouse focus
    QVERIFY(m_form->chkT2E->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);   // wraps to the last control
    QCOMPARE(QApplication::focusWidget(), m_form->txtE);
}

void TestUi::tabReachesOnlyTheCheckedRadio()
{
    QWidget *expected[] = {m_form->txtT1, m_form->txtT2, m_form->txtE, m_form->chkT1T2, m_form->txtT1};
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::mouseClick(m_form->Image3, Qt::LeftButton);
    QWidget *afterSwitch[] = {m_form->txtT2, m_form->txtE, m_form->chkT1E, m_form->txtT1};
    for (QWidget *next : afterSwitch) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    typeInto(m_form->txtT1, "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->txtT1);
    QCOMPARE(m_form->txtT1->selectedText(), "12");   // Tab into a field selects its text
}

// The decision function has its own exhaustive table; these rows prove the handler applies
// its results to a real QLineEdit: caret, selection, beep and change notification.
void TestUi::keyFilterOnRealFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");   // the text X gives the key: Ctrl+letters type control characters
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("changed");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("digit into an empty field") << "" << 0 << 0 << int(Qt::Key_7) << none << QString() << "7" << 1 << false << true;
    QTest::newRow("point into an empty field gives 0") << "" << 0 << 0 << int(Qt::Key_Period) << none << QString() << "0" << 1 << false << true;
    QTest::newRow("comma types a point") << "12" << 2 << 0 << int(Qt::Key_Comma) << none << QString() << "12." << 3 << false << true;
    QTest::newRow("second point beeps") << "1.5" << 3 << 0 << int(Qt::Key_Period) << none << QString() << "1.5" << 3 << true << false;
    QTest::newRow("fifth decimal beeps") << "12.3456" << 7 << 0 << int(Qt::Key_1) << none << QString() << "12.3456" << 7 << true << false;
    QTest::newRow("digit before the point passes") << "12.3456" << 0 << 0 << int(Qt::Key_9) << none << QString() << "912.3456" << 1 << false << true;
    QTest::newRow("digit replaces a lone zero") << "0" << 0 << 0 << int(Qt::Key_5) << none << QString() << "5" << 1 << false << true;
    QTest::newRow("point before a lone zero") << "0" << 0 << 0 << int(Qt::Key_Period) << none << QString() << "0." << 2 << false << true;
    QTest::newRow("point after a lone zero") << "0" << 1 << 0 << int(Qt::Key_Period) << none << QString() << "0." << 2 << false << true;
    QTest::newRow("backspace on the last character leaves 0") << "5" << 1 << 0 << int(Qt::Key_Backspace) << none << QString() << "0" << 1 << false << true;
    QTest::newRow("backspace on a lone zero changes nothing") << "0" << 1 << 0 << int(Qt::Key_Backspace) << none << QString() << "0" << 1 << false << false;
    QTest::newRow("backspace erases") << "12" << 2 << 0 << int(Qt::Key_Backspace) << none << QString() << "1" << 1 << false << true;
    QTest::newRow("Ctrl+H erases like backspace") << "12" << 2 << 0 << int(Qt::Key_H) << ctrl << "\x08" << "1" << 1 << false << true;
    QTest::newRow("digit over the whole selection") << "123" << 0 << 3 << int(Qt::Key_4) << none << QString() << "4" << 1 << false << true;
    QTest::newRow("letter beeps") << "12" << 2 << 0 << int(Qt::Key_A) << none << QString() << "12" << 2 << true << false;
    QTest::newRow("minus beeps") << "12" << 2 << 0 << int(Qt::Key_Minus) << none << QString() << "12" << 2 << true << false;
    QTest::newRow("Enter beeps") << "12" << 2 << 0 << int(Qt::Key_Return) << none << QString() << "12" << 2 << true << false;
    QTest::newRow("Escape beeps") << "12" << 2 << 0 << int(Qt::Key_Escape) << none << QString() << "12" << 2 << true << false;
    QTest::newRow("Ctrl+V beeps, pastes nothing") << "12" << 2 << 0 << int(Qt::Key_V) << ctrl << "\x16" << "12" << 2 << true << false;
    QTest::newRow("Ctrl+A beeps, selects nothing") << "12" << 1 << 0 << int(Qt::Key_A) << ctrl << "\x01" << "12" << 1 << true << false;
}

void TestUi::keyFilterOnRealFields()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    QFETCH(bool, beep);
    QFETCH(bool, changed);

    toolkit::Edit *field = m_form->txtT1;
    field->setText(text);
    field->setFocus(Qt::MouseFocusReason);
    field->setSelection(caret, selected);
    if (selected == 0)
        field->setCursorPosition(caret);
    QSignalSpy changes(field, &QLineEdit::textChanged);

    if (typed.isNull())
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->text(), after);
    QCOMPARE(field->cursorPosition(), caretAfter);
    QCOMPARE(m_beeps, beep ? 1 : 0);
    QCOMPARE(!changes.isEmpty(), changed);
    QVERIFY(m_errors.isEmpty());
}

void TestUi::typingIntoTheResultNeverChangesIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("beep");
    QTest::newRow("digit over the selected result") << int(Qt::Key_7) << true << false;
    QTest::newRow("digit at the caret") << int(Qt::Key_7) << false << false;
    QTest::newRow("backspace over the selected result") << int(Qt::Key_Backspace) << true << false;
    QTest::newRow("backspace at the caret") << int(Qt::Key_Backspace) << false << false;
    QTest::newRow("point into a result with a point") << int(Qt::Key_Period) << true << true;
    QTest::newRow("letter") << int(Qt::Key_X) << false << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << true << false;
}

void TestUi::typingIntoTheResultNeverChangesIt()
{
    QFETCH(int, key);
    QFETCH(bool, selectAll);
    QFETCH(bool, beep);

    typeInto(m_form->txtT1, "500");
    typeInto(m_form->txtT2, "300");
    m_form->txtE->setFocus(Qt::TabFocusReason);
    if (selectAll)
        m_form->txtE->selectAll();
    QTest::keyClick(m_form->txtE, Qt::Key(key));
    QCOMPARE(m_form->txtE->text(), "40.00");
    QCOMPARE(m_beeps, beep ? 1 : 0);
}

void TestUi::keysWithoutCharacterReachTheField()
{
    toolkit::Edit *field = m_form->txtT1;
    typeInto(field, "1234");
    QTest::keyClick(field, Qt::Key_Home);
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(field->selectedText(), "1");
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), "234");
    QTest::keyClick(field, Qt::Key_End);
    QCOMPARE(field->cursorPosition(), 3);
    QCOMPARE(m_beeps, 0);
}

void TestUi::handlerErrorShowsTheErrorBoxAndCarriesOn()
{
    m_form->txtT2->onKeyPress = [](toolkit::Edit &, QString &) { throw std::runtime_error("Porucha"); };
    QTest::keyClick(m_form->txtT2, Qt::Key_5);
    QCOMPARE(m_errors, QStringList{"Porucha"});
    QCOMPARE(m_form->txtT2->text(), QString());   // the key was not delivered
    typeInto(m_form->txtT1, "5");
    QCOMPARE(m_form->txtT1->text(), "5");
}

void TestUi::hoverSwapsPicturesAndHeight()
{
    struct Button {
        controls::TImage2 *button;
        toolkit::TImage *normal;
        toolkit::TImage *hover;
    };
    const Button buttons[] = {{m_form->Image21, m_form->Kom, m_form->KomCer},
                              {m_form->Image22, m_form->KomNop, m_form->KomCerNop}};
    for (const Button &b : buttons) {
        const QPoint topLeft = b.button->pos();
        QCOMPARE(b.button->picture(), b.normal->picture());
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(b.button, &enter);
        QCOMPARE(b.button->picture(), b.hover->picture());
        QCOMPARE(b.button->height(), 26);
        QCOMPARE(b.button->pos(), topLeft);
        QApplication::sendEvent(b.button, &enter);   // a repeated enter changes nothing
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b.button, &leave);
        QCOMPARE(b.button->picture(), b.normal->picture());
        QCOMPARE(b.button->height(), 27);
        QVERIFY(!b.hover->isVisible());
    }
    // The orange-red of the hover picture shows in the window itself.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(m_form->Image21, &enter);
    const QImage shot = m_form->grab().toImage();
    int reddish = 0;
    for (int y = 344; y < 370; ++y)
        for (int x = 528; x < 622; ++x) {
            const QColor c = shot.pixelColor(x, y);
            reddish += c.red() > 150 && c.green() < 100 && c.blue() < 80;
        }
    QVERIFY2(reddish > 40, qPrintable(QString::number(reddish)));
}

void TestUi::commentaryButtonsPlayAndStop()
{
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_plays, 2);
    QTest::mouseClick(m_form->Image22, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_stops, 1);
}

// The words under the panel follow the recording from the play click, on a clock of the
// test's own; a caption changes at the next tick of the window's timer, which the test waits
// for. Showing them moves neither the focus nor the active window.
void TestUi::commentaryCaptionFollowsTheRecording()
{
    namespace panel = form::panel;
    QVERIFY(!m_form->commentaryCaption());   // nothing made before the first play
    qint64 now = 50000;
    m_form->setCommentaryClock([&now] { return now; });
    const auto cue = [](int index) { return QString::fromStdU16String(std::u16string(panel::kCues[index].text)); };
    const auto at = [&](qint64 ms, const QString &expected) {
        now = 50000 + ms;
        QTRY_COMPARE(m_form->commentaryCaption()->text(), expected);
    };

    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    toolkit::Subtitle *caption = m_form->commentaryCaption();
    QVERIFY(caption);
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), QString());            // before the first words
    const QRect panelFrame = m_form->frameGeometry();
    QCOMPARE(caption->geometry(), QRect(panelFrame.left(), panelFrame.bottom() + 1, 688, 40));
    QCOMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);

    at(panel::kCues[0].startMs, cue(0));
    at(panel::kCues[1].startMs - 1, QString());      // between two sentences
    at(panel::kCues[1].startMs + 100, cue(1));
    at(panel::kCues[3].startMs, cue(3));             // where one ends and the next begins
    // The words in white on the black.
    const QImage shot = caption->grab().toImage();
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            white += qGray(shot.pixel(x, y)) > 200;
    QVERIFY2(white > 50, qPrintable(QString::number(white)));
    QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));

    // A new play starts the words again; stop takes them away at once.
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(caption->text(), QString());
    at(panel::kCues[3].startMs + panel::kCues[0].startMs, cue(0));
    QTest::mouseClick(m_form->Image22, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!caption->isVisible());

    // The end of the recording takes them away too.
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(caption->isVisible());
    now += panel::kCommentaryMs;
    QTRY_VERIFY(!caption->isVisible());
    QCOMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), m_form->chkT1T2);
}

namespace {

void commit(QWidget *field, const QString &text, const QString &preedit = {})
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

} // namespace

// What a dead key and a letter, an input method or a key beyond the Basic Multilingual Plane
// types reaches the field past its key presses; the key rules decide on it all the same.
void TestUi::composedAndWideCharactersFollowTheKeyRules_data()
{
    QTest::addColumn<bool>("asCommit");    // an input method's commit, or else a key's text
    QTest::addColumn<bool>("intoResult");  // the computed field, which holds "40.00"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");    // of T1, "500" with the caret at its end; or of E
    QTest::addColumn<bool>("beep");

    const QString grinning = QString::fromUtf16(u"\U0001F600");
    QTest::newRow("composed letter") << true << false << QString::fromUtf16(u"é") << "500" << true;
    QTest::newRow("dead caron and 0 give a subscript") << true << false << QString::fromUtf16(u"₀") << "500" << true;
    QTest::newRow("dead acute and space give an apostrophe") << true << false << "'" << "500" << true;
    QTest::newRow("composed digit") << true << false << "5" << "5005" << false;
    QTest::newRow("composed comma is a point") << true << false << "," << "500." << false;
    QTest::newRow("commit of several digits") << true << false << "25" << "50025" << false;
    QTest::newRow("commit with a letter in it") << true << false << "2a" << "500" << true;
    QTest::newRow("wide character as a commit") << true << false << grinning << "500" << true;
    QTest::newRow("wide character as a key") << false << false << grinning << "500" << true;
    QTest::newRow("composed letter into the result") << true << true << QString::fromUtf16(u"č") << "40.00" << true;
    QTest::newRow("composed digit into the result") << true << true << "7" << "40.00" << false;
    QTest::newRow("wide character into the result") << false << true << grinning << "40.00" << true;
}

void TestUi::composedAndWideCharactersFollowTheKeyRules()
{
    QFETCH(bool, asCommit);
    QFETCH(bool, intoResult);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, beep);

    typeInto(m_form->txtT2, "300");
    typeInto(m_form->txtT1, "500");
    toolkit::Edit *field = intoResult ? m_form->txtE : m_form->txtT1;
    field->setFocus(Qt::MouseFocusReason);
    field->end(false);
    if (asCommit)
        commit(field, typed);
    else
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(field->text(), after);
    QCOMPARE(m_beeps, beep ? 1 : 0);
    const QString expected = QString::fromStdString(calc::EvaluateVariant(
            calc::cvT1T2, calc::ReadFieldValue(m_form->txtT1->text().toStdString()), 300, 0));
    QCOMPARE(m_form->txtE->text(), expected);
    QVERIFY(m_errors.isEmpty());
}

// While a dead key waits for its letter, an input method may show it in the field; once the
// composed letter is refused, nothing of it may stay.
void TestUi::refusedCompositionLeavesNothingShown()
{
    QApplication::setCursorFlashTime(0);   // the caret always drawn: pictures comparable
    toolkit::Edit *field = m_form->txtT1;
    typeInto(field, "500");
    const QImage before = field->grab().toImage();
    commit(field, QString(), QString::fromUtf16(u"ˇ"));
    QVERIFY(field->grab().toImage() != before);   // the preedit shows while composing
    commit(field, QString::fromUtf16(u"č"));
    QCOMPARE(m_beeps, 1);
    QCOMPARE(field->text(), "500");
    QCOMPARE(field->grab().toImage(), before);

    // A refused commit that starts the next composition in the same breath shows only that.
    commit(field, QString::fromUtf16(u"č"), QString::fromUtf16(u"ˇ"));
    QCOMPARE(m_beeps, 2);
    QCOMPARE(field->text(), "500");
    QVERIFY(field->grab().toImage() != before);
    commit(field, QString());
    QCOMPARE(field->grab().toImage(), before);

    // The read-only field does not even show it.
    m_form->txtE->setFocus(Qt::MouseFocusReason);
    const QImage result = m_form->txtE->grab().toImage();
    commit(m_form->txtE, QString(), QString::fromUtf16(u"´"));
    QCOMPARE(m_form->txtE->grab().toImage(), result);
}

// A paste goes straight in, past the key rules, and is computed as it then reads: with a
// comma turned into a point, a result copied from the window computes as it is shown. The
// computed field takes none.
void TestUi::pastesGoInWithTheCommaMended_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("intoResult");
    for (const char *way : {"context menu", "Shift+Insert", "drop"}) {
        QTest::addRow("%s", way) << QString::fromLatin1(way) << false;
        QTest::addRow("%s into the result", way) << QString::fromLatin1(way) << true;
    }
}

void TestUi::pastesGoInWithTheCommaMended()
{
    QFETCH(QString, way);
    QFETCH(bool, intoResult);

    QTest::mouseClick(m_form->chkT1E, Qt::LeftButton);
    typeInto(m_form->txtT1, "2520");
    typeInto(m_form->txtE, "1");
    toolkit::Edit *field = intoResult ? m_form->txtT2 : m_form->txtE;
    const QString before = field->text();
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("93,73"));

    if (way == u"context menu") {
        std::unique_ptr<QMenu> menu(toolkit::createFieldContextMenu(*field));
        QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        QCOMPARE(paste && paste->isVisible() && menu->actions().contains(paste), !intoResult);
        if (paste)
            paste->trigger();
    } else if (way == u"Shift+Insert") {
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // Dropped at the start, in front of the selection, which the drop leaves in place.
        QMimeData data;
        data.setText(QStringLiteral("93,73"));
        QDragEnterEvent enter(QPoint(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDragMoveEvent move(QPoint(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(QPointF(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        if (!intoResult) {
            QCOMPARE(field->text(), "93.731");
            field->setSelection(5, 1);
            QTest::keyClick(field, Qt::Key_Delete);
        }
    }

    if (intoResult) {
        QCOMPARE(field->text(), before);
    } else {
        QCOMPARE(m_form->txtE->text(), "93.73");
        QCOMPARE(m_form->txtT2->text(), "158.00");   // 176.40 would be the answer for 93
    }
    QCOMPARE(m_beeps, 0);
    QVERIFY(m_errors.isEmpty());
}

void TestUi::contextMenuOffersOnlyWhatWorks()
{
    const auto offered = [](toolkit::Edit *field) {
        std::unique_ptr<QMenu> menu(toolkit::createFieldContextMenu(*field));
        QStringList names;
        for (QAction *action : menu->actions()) {
            if (!action->isVisible())
                continue;
            QString name = action->isSeparator() ? QStringLiteral("-") : action->objectName();
            if (action->text().contains(u'\t') || !action->shortcut().isEmpty())
                name += QStringLiteral(" with a shortcut");
            if (action->menu())
                name += QStringLiteral(" submenu");
            names << name;
        }
        return names;
    };
    const QStringList editable = offered(m_form->txtT1);
    QCOMPARE(editable, (QStringList{"edit-cut", "edit-copy", "edit-paste", "edit-delete", "-", "select-all"}));
    const QStringList readOnly = offered(m_form->txtE);
    QCOMPARE(readOnly, (QStringList{"edit-copy", "-", "select-all"}));

    // In Qt's own words, so that Qt's Czech translation, where the program loads it, speaks
    // Czech in the menu too.
    QTranslator czech;
    if (!czech.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Czech translation is not installed");
    QCoreApplication::installTranslator(&czech);
    std::unique_ptr<QMenu> menu(toolkit::createFieldContextMenu(*m_form->txtT1));
    QCoreApplication::removeTranslator(&czech);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"&Vyjmout", "&Kopírovat", "&Vložit", "Smazat", "", "Vybrat vše"}));
}

// A result longer than the field shows its first digits, as set from the program; typing
// into an input keeps its caret where the rules put it.
void TestUi::longResultShowsItsFirstDigits()
{
    QTest::mouseClick(m_form->chkT2E, Qt::LeftButton);
    typeInto(m_form->txtT2, "4000");
    typeInto(m_form->txtE, "99.9999");
    toolkit::Edit *result = m_form->txtT1;
    QCOMPARE(result->text(), "3999999999.87");
    QCOMPARE(m_form->txtE->cursorPosition(), 7);
    result->repaint();   // the field scrolls to its caret when it paints
    const int middle = result->height() / 2;
    QVERIFY2(result->cursorPositionAt(QPoint(result->width() - 4, middle)) < 12, "the text is wider than the field");
    QCOMPARE(result->cursorPositionAt(QPoint(4, middle)), 0);
}

// The web page keeps its values in form::Calculator rather than in its fields; the same
// typing, pastes, deletions and variant switches must leave it exactly where they leave the
// window: texts, carets, read-only states, colours and refusals.
void TestUi::calculatorAgreesWithTheWindow()
{
    const QString separator = QLocale::system().decimalPoint();
    form::Calculator calculator(separator.toStdU16String());
    toolkit::Edit *fields[] = {m_form->txtT1, m_form->txtT2, m_form->txtE};
    toolkit::RadioButton *radios[] = {m_form->chkT1T2, m_form->chkT1E, m_form->chkT2E};
    static const char16_t *const pieces[] = {
        u"0", u"1", u"2", u"5", u"9", u"4", u"7", u"0", u".", u",", u"\b", u"\b", u"a", u"-",
        u"é", u"\U0001F600", u"12", u",5", u"0.25", u"1a", u"\b\b", u"00"};
    static const char16_t *const pastes[] = {u"93,73", u"4000", u"1,5e2", u"abc", u"", u"0.5",
                                             u"12\n", u"\U0001F600"};
    QRandomGenerator random(2024);
    QString log;
    int numbers = 0;   // steps that ended with a number computed: the run compares real work
    for (int step = 0; step < 4000; ++step) {
        const int which = random.bounded(3);
        toolkit::Edit *field = fields[which];
        const auto f = form::Field(which);
        const int length = int(field->text().size());
        const int caret = random.bounded(length + 1);
        const int selected = random.bounded(4) == 0 ? length - caret : random.bounded(length - caret + 1);
        field->setFocus(Qt::MouseFocusReason);
        field->setSelection(caret, selected);
        if (selected == 0)
            field->setCursorPosition(caret);

        const int beeps = m_beeps;
        const int kind = random.bounded(100);
        if (kind < 70) {
            const QString typed = QString::fromUtf16(pieces[random.bounded(int(std::size(pieces)))]);
            log = QStringLiteral("type \"%1\"").arg(QString(typed).replace(u'\b', u'<'));
            const auto action = calculator.type(f, typed.toStdU16String(), caret, selected).action;
            if (typed == u"\b")
                QTest::keyClick(field, Qt::Key_Backspace);
            else if (typed.size() == 1 || random.bounded(2) == 0)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, typed, Qt::NoModifier);
            else
                commit(field, typed);
            QCOMPARE(m_beeps - beeps, action == form::KeyDecision::Action::Beep ? 1 : 0);
        } else if (kind < 85) {
            const QString text = QString::fromUtf16(pastes[random.bounded(int(std::size(pastes)))]);
            log = QStringLiteral("paste \"%1\"").arg(text);
            QGuiApplication::clipboard()->setText(text);
            field->paste();
            calculator.paste(f, text.toStdU16String(), caret, selected);
        } else if (kind < 95) {
            log = QStringLiteral("Delete");
            QTest::keyClick(field, Qt::Key_Delete);
            calculator.edited(f, field->text().toStdU16String(), field->cursorPosition());
        } else {
            const int variant = random.bounded(3);
            log = QStringLiteral("variant %1").arg(variant);
            QTest::mouseClick(radios[variant], Qt::LeftButton);
            calculator.selectVariant(calc::TCalcVariant(variant));
        }

        const QString context = QStringLiteral("step %1: %2 into %3 at %4+%5")
                                        .arg(step).arg(log, field->objectName()).arg(caret).arg(selected);
        QCOMPARE(calculator.variant(), m_form->currentVariant());
        for (int i = 0; i < 3; ++i) {
            const auto g = form::Field(i);
            QVERIFY2(QString::fromStdU16String(calculator.text(g)) == fields[i]->text(),
                     qPrintable(context + QStringLiteral(": %1 is \"%2\" in the window, \"%3\" in the calculator")
                                                  .arg(fields[i]->objectName(), fields[i]->text(),
                                                       QString::fromStdU16String(calculator.text(g)))));
            QCOMPARE(calculator.readOnly(g), fields[i]->isReadOnly());
            const form::Rgb colour = calculator.colour(g);
            if (m_form->currentVariant() != calc::cvT1T2 || g == form::Field::E)
                QCOMPARE(QColor(colour.r, colour.g, colour.b), fields[i]->textColor());
        }
        // Where a selection stays, the window's caret stands at its end; the calculator
        // knows its start.
        if (!log.startsWith(u"variant") && !field->hasSelectedText())
            QVERIFY2(calculator.caret(f) == field->cursorPosition(),
                     qPrintable(context + QStringLiteral(": caret %1 in the window, %2 in the calculator")
                                                  .arg(field->cursorPosition()).arg(calculator.caret(f))));
        if (calculator.whiteBackground())
            QCOMPARE(fields[0]->backgroundColor(), QColor(Qt::white));
        const QString result = fields[int(form::variantFields(m_form->currentVariant()).result)]->text();
        numbers += !result.isEmpty() && result.front().isDigit();
    }
    QVERIFY2(numbers > 400, qPrintable(QString::number(numbers)));
    QVERIFY(m_errors.isEmpty());
}

namespace {

QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

void addLanguageRows(bool czechToo)
{
    QTest::addColumn<int>("language");
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (czechToo || info.language != form::Language::Czech)
            QTest::newRow(info.code.data()) << int(info.language);
    }
}

} // namespace

// Every word the window shows or gives a screen reader, in the pupil's language: the
// title, the captions as the core lays them out for it, the controls' names and
// descriptions, the error word, what is said once typing pauses, the diagram's reason,
// the commentary's words and the pictures.
void TestUi::windowSpeaksTheLanguage_data()
{
    addLanguageRows(false);
}

void TestUi::windowSpeaksTheLanguage()
{
    namespace panel = form::panel;
    QFETCH(int, language);
    const auto lang = form::Language(language);
    remake(lang);
    const auto in = [lang](std::u16string_view czech, std::string_view context = {}) {
        return qs(form::translate(lang, czech, context));
    };
    if (lang == form::Language::Pseudo)   // the one language whose words always differ
        QVERIFY(in(panel::kTitle) != qs(panel::kTitle));

    QCOMPARE(m_form->accessibleName(), in(panel::kTitle));
    // One label for each caption the core lays out, in its order; the pieces of one
    // translated caption may share a name.
    const QList<QLabel *> labels = m_form->findChildren<QLabel *>(QRegularExpression("^Label"));
    const std::vector<panel::PlacedCaption> captions = panel::captions(lang);
    QCOMPARE(labels.size(), qsizetype(captions.size()));
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const panel::PlacedCaption &caption = captions[i];
        const QLabel *label = labels[qsizetype(i)];
        QCOMPARE(label->objectName(), QString::fromLatin1(caption.name.data(), qsizetype(caption.name.size())));
        QCOMPARE(label->pos(), QPoint(caption.x, caption.y));
        const bool symbol = caption.font.typeface == panel::Typeface::Symbol;
        QCOMPARE(label->text(), symbol ? toolkit::symbolToUnicode(qs(caption.text)) : qs(caption.text));
        QCOMPARE(label->font().pixelSize(), caption.font.pixels);
        if (caption.reading == panel::Reading::Formula)
            QCOMPARE(label->accessibleName(), qs(caption.formula));
    }
    const form::Commentary &commentary = form::commentary(lang);
    for (const panel::Control &control : panel::kControls) {
        const auto *widget = m_form->findChild<QWidget *>(QString::fromLatin1(control.name.data(), qsizetype(control.name.size())));
        QVERIFY(widget);
        if (control.accessibleName.empty())
            continue;
        QCOMPARE(widget->accessibleName(), in(control.accessibleName));
        QVERIFY2(widget->accessibleDescription().startsWith(in(control.description)), control.name.data());
        if (control.role == panel::Role::Play) {   // the commentary's whole text for screen readers
            for (const form::TimedCue &cue : commentary.cues)
                QVERIFY(widget->accessibleDescription().contains(qs(cue.text)));
        }
    }
    // Every picture and the recording that the language names is compiled in.
    const auto compiledIn = [](const std::string &name) {
        const QString base = ":/" + QString::fromStdString(name);
        return QFile::exists(base + ".jpg") || QFile::exists(base + ".bmp") || QFile::exists(base + ".wav");
    };
    for (const form::ControlView &view : m_form->description().controls) {
        for (const std::string &picture : {view.picture, view.hoverPicture})
            QVERIFY2(picture.empty() || compiledIn(picture), picture.c_str());
    }
    QVERIFY(compiledIn(std::string(commentary.recording)));
    QFile title(":/" + QString::fromStdString(form::pictureName("title", lang)) + ".jpg");
    QVERIFY(title.open(QIODevice::ReadOnly));
    QCOMPARE(m_form->Image1->picture(), toolkit::decodeJpeg(title.readAll(), u"title"));

    // A cooler hotter than the heater: the language's error word, said once typing pauses
    // and given as the diagram's reason.
    m_form->showDiagram();
    typeInto(m_form->txtT1, "300");
    typeInto(m_form->txtT2, "500");
    const QString error = in(form::words::kError.czech, form::words::kError.context);
    QCOMPARE(m_form->txtE->text(), error);
    auto *announcer = dynamic_cast<toolkit::Announcer *>(m_form->findChild<QWidget *>("announcer"));
    QVERIFY(announcer);
    QTRY_VERIFY2(announcer->words().endsWith(error), qPrintable(announcer->words()));
    QCOMPARE(qs(m_form->diagram()->drawing().description),
             QString::fromStdU16String(form::fill(form::translate(lang, form::words::kReasonLimits),
                                                  {{u"word", error.toStdU16String()}})));

    qint64 now = 0;
    m_form->setCommentaryClock([&now] { return now; });
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    now = commentary.cues.front().startMs;
    QTRY_COMPARE(m_form->commentaryCaption()->text(), in(panel::kCues[0].text, "commentary"));
    QTest::mouseClick(m_form->Image22, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(m_errors.isEmpty());
}

// The captions as the window really draws them, in every language and in the long
// pseudo-language above all: each inside the panel, wide and high enough for its text,
// clear of the controls (but for the click areas laid over the variants' captions on
// purpose), and no two drawing on the same pixel.
void TestUi::captionsStayApartAndWhole_data()
{
    addLanguageRows(true);
}

void TestUi::captionsStayApartAndWhole()
{
    QFETCH(int, language);
    remake(form::Language(language));
    const QRect panel = m_form->rect();
    const QColor background(247, 247, 239);
    // Which caption inks each pixel of the panel; antialiasing's faintest edge aside.
    std::vector<int> owner(std::size_t(panel.width() * panel.height()), -1);
    const QList<QLabel *> labels = m_form->findChildren<QLabel *>(QRegularExpression("^Label"));
    QVERIFY(labels.size() >= int(std::size(form::panel::kCaptions)));
    QStringList faults;
    for (int index = 0; index < labels.size(); ++index) {
        QLabel *label = labels[index];
        const QString name = label->objectName();
        const QRect box = label->geometry();
        if (!panel.contains(box))
            faults << QStringLiteral("%1 leaves the panel: %2,%3 %4x%5").arg(name).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        // The text drawn as the label draws it but with room all round: its ink must fall
        // inside the label, which clips it.
        const QFontMetrics metrics(label->font());
        const int slack = 40;
        QImage free(box.size() + QSize(2 * slack, 2 * slack), QImage::Format_ARGB32_Premultiplied);
        free.fill(background);
        {
            QPainter painter(&free);
            painter.setFont(label->font());
            painter.setPen(Qt::black);
            painter.drawText(label->contentsRect().translated(slack, slack).adjusted(0, 0, slack, slack),
                             int(label->alignment()), label->text());
        }
        QRect ink;
        for (int y = 0; y < free.height(); ++y)
            for (int x = 0; x < free.width(); ++x)
                if (qGray(free.pixel(x, y)) < 160)
                    ink |= QRect(x - slack, y - slack, 1, 1);
        // Across, that is: the narrow face's descenders lose their faintest row at the
        // bottom of a line as the design has them, in Czech too.
        if (metrics.horizontalAdvance(label->text()) > box.width() || ink.left() < 0 || ink.right() >= box.width()
            || metrics.height() > box.height())
            faults << QStringLiteral("%1 is cut off: its ink %2,%3 %4x%5 in %6x%7").arg(name).arg(ink.x()).arg(ink.y())
                          .arg(ink.width()).arg(ink.height()).arg(box.width()).arg(box.height());
        for (const form::panel::Control &control : form::panel::kControls) {
            const QRect rect(control.rect.x, control.rect.y, control.rect.width, control.rect.height);
            if (control.kind != form::panel::Kind::CaptionArea && box.intersects(rect))
                faults << QStringLiteral("%1 lies on %2").arg(name, QString::fromLatin1(control.name.data()));
        }
        QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(background);
        label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                const int difference = std::max({qAbs(c.red() - background.red()), qAbs(c.green() - background.green()),
                                                 qAbs(c.blue() - background.blue())});
                const QPoint at = box.topLeft() + QPoint(x, y);
                if (difference < 48 || !panel.contains(at))
                    continue;
                int &who = owner[std::size_t(at.y() * panel.width() + at.x())];
                if (who >= 0 && who != index)   // the first pixel of each pair tells enough
                    faults << QStringLiteral("%1 draws over %2").arg(name, labels[who]->objectName());
                who = index;
            }
        }
    }
    // A label that fills its background hides what the labels made before it draw there.
    // The design itself does so once, and stays as it is wherever its captions stand as
    // they are: in "T₂ ∈ (0K; T₁>" the subscript covers four pixels of the ">" before it.
    const auto asDesigned = [](const QLabel *label) {
        for (const form::panel::Caption &c : form::panel::kCaptions) {
            if (label->objectName() == QLatin1String(c.name.data(), qsizetype(c.name.size())))
                return label->pos() == QPoint(c.x, c.y) && label->text() == qs(c.text);
        }
        return false;
    };
    for (int index = 0; index < labels.size(); ++index) {
        if (!labels[index]->autoFillBackground())
            continue;
        const QRect box = labels[index]->geometry() & panel;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const int who = owner[std::size_t(y * panel.width() + x)];
                if (who >= 0 && who < index && !(asDesigned(labels[index]) && asDesigned(labels[who])))
                    faults << QStringLiteral("%1 hides %2").arg(labels[index]->objectName(), labels[who]->objectName());
            }
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The commentary's words stand whole in the band below the panel in every language: a
// longer sentence is drawn smaller, never cut off; Czech in the design's size.
void TestUi::commentaryFitsTheBand_data()
{
    addLanguageRows(true);
}

void TestUi::commentaryFitsTheBand()
{
    QFETCH(int, language);
    const auto lang = form::Language(language);
    remake(lang);
    qint64 now = 0;
    m_form->setCommentaryClock([&now] { return now; });
    QTest::mouseClick(m_form->Image21, Qt::LeftButton, {}, QPoint(10, 10));
    toolkit::Subtitle *caption = m_form->commentaryCaption();
    QVERIFY(caption);
    QCOMPARE(caption->height(), form::band(form::Face::Desktop).height);
    for (const form::TimedCue &cue : form::commentary(lang).cues) {
        now = cue.startMs;
        QTRY_COMPARE(caption->text(), qs(cue.text));
        const QFont font = caption->shownFont();
        const QRect needed = QFontMetrics(font).boundingRect(caption->textRoom(), toolkit::Subtitle::kFlags, caption->text());
        QVERIFY2(caption->textRoom().contains(needed), qPrintable(caption->text()));
        if (lang == form::Language::Czech)
            QCOMPARE(font.pixelSize(), form::band(form::Face::Desktop).textPixels);
        else
            QVERIFY2(font.pixelSize() >= 12, qPrintable(caption->text()));
    }
    QTest::mouseClick(m_form->Image22, Qt::LeftButton, {}, QPoint(5, 5));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
