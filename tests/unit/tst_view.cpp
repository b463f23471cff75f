// The face-neutral description and the snapshot after each call: what every face builds and
// shows, so that the faces cannot differ in it.
#include "form/view.h"

#include <QTest>

using form::Field;
using form::Language;
using form::panel::Role;

// Checks the view layer against the panel tables and the calculator, with no window open. The
// first three tests build what they need from constants: describe() must reproduce the design, and
// arrowMove() must give the walk through variants and fields. The last drives one View through a
// chain of calls in which later steps rely on the state left by earlier ones. The role type is
// declared to Qt so that a data table can hold it.
Q_DECLARE_METATYPE(form::panel::Role)

namespace {

// The length is passed on because a view need not end in a null. As a QString the text is readable
// in a failed QCOMPARE.
QString q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private slots:
    void czechIsTheDesign();
    void playButtonCarriesTheTranscript();
    void arrowWalk_data();
    void arrowWalk();
    void snapshotAfterEachCall();
};

void TestView::czechIsTheDesign()
{
    const form::Description d = form::describe(Language::Czech, form::Face::Page);
    QCOMPARE(q(d.title), q(form::panel::kTitle));
    // A failed QCOMPARE leaves the test function, so the loop below cannot index past the end of
    // kCaptions.
    QCOMPARE(d.captions.size(), std::size(form::panel::kCaptions));
    for (std::size_t i = 0; i < d.captions.size(); ++i) {
        const form::panel::Caption &row = form::panel::kCaptions[i];
        QCOMPARE(d.captions[i].name, row.name);
        QCOMPARE(q(d.captions[i].text), q(row.text));
        QCOMPARE(d.captions[i].x, row.x);
        QCOMPARE(d.captions[i].y, row.y);
    }
    QCOMPARE(d.controls.size(), std::size(form::panel::kControls));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        // Addresses are compared: the description must point to the table's own row, not to a copy
        // of it.
        QCOMPARE(d.controls[i].row, &form::panel::kControls[i]);
        QCOMPARE(q(d.controls[i].accessibleName), q(form::panel::kControls[i].accessibleName));
    }
    // Every face's band is as high; only the words' size differs, and says why.
    QCOMPARE(form::band(form::Face::Desktop).height, form::band(form::Face::Page).height);
    QCOMPARE(form::band(form::Face::Desktop).textPixels, 21);
    QCOMPARE(form::band(form::Face::Windows).textPixels, 20);
    QVERIFY(!form::band(form::Face::Desktop).reason.empty());
}

void TestView::playButtonCarriesTheTranscript()
{
    for (const form::LanguageInfo &info : form::kLanguages) {
        const form::Description d = form::describe(info.language, form::Face::Desktop);
        const auto play = std::find_if(d.controls.begin(), d.controls.end(),
                                       [](const form::ControlView &c) { return c.row->role == Role::Play; });
        // Must come before the loop, which dereferences the iterator.
        QVERIFY(play != d.controls.end());
        for (const form::TimedCue &cue : d.commentary->cues)
            QVERIFY2(play->description.find(cue.text) != std::u16string::npos, info.code.data());
    }
}

void TestView::arrowWalk_data()
{
    QTest::addColumn<Role>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<Role>("to");
    QTest::addColumn<bool>("check");
    // Moving to a variant expects check, moving to a field does not.
    QTest::newRow("down to the next variant") << Role::T1T2 << 1 << Role::T1E << true;
    QTest::newRow("up wraps to the last field") << Role::T1T2 << -1 << Role::E << false;
    QTest::newRow("last variant on to the first field") << Role::T2E << 1 << Role::T1 << false;
}

void TestView::arrowWalk()
{
    QFETCH(Role, from);
    QFETCH(int, step);
    QFETCH(Role, to);
    QFETCH(bool, check);
    const auto move = form::arrowMove(from, step);
    QVERIFY(move);
    QCOMPARE(move->to, to);
    QCOMPARE(move->check, check);
    // The two flags exclude each other: a move either checks a variant or selects the whole text
    // of a field.
    QCOMPARE(move->selectAll, !check);
    // Arrows in a field move its caret: no walk.
    QVERIFY(!form::arrowMove(Role::T1, 1));
}

void TestView::snapshotAfterEachCall()
{
    form::View view(Language::Czech, u",");
    form::Snapshot s = view.snapshot();
    QCOMPARE(s.fieldBackground, form::panel::kColour);
    QVERIFY(s.fields[int(Field::E)].readOnly);
    QVERIFY(!s.drawing);
    view.showDiagram();
    // The third argument is the caret, which moves on by one with each digit until T1 holds 600.
    view.type(Field::T1, u"6", 0, 0);
    view.type(Field::T1, u"0", 1, 0);
    view.type(Field::T1, u"0", 2, 0);
    s = view.type(Field::T2, u"3", 0, 0);
    // 1 - 3/600 = 0.995, shown as a percentage with two decimals and the separator given to the
    // View.
    QCOMPARE(q(s.fields[int(Field::E)].text), "99,50");
    QCOMPARE(s.fields[int(Field::E)].caret, 0);
    QCOMPARE(s.fields[int(Field::T2)].caret, 1);
    QCOMPARE(s.fieldBackground, form::kWhite);
    QVERIFY(s.restartPause && !s.beep);
    QVERIFY(s.drawing);
    QCOMPARE(s.drawing->width, form::Drawing::kWidth);
    // The expected drawing comes from the view's own calculator, so it reflects the same values.
    QVERIFY(s.drawing->labels == form::draw(form::diagram(view.calculator())).labels);
    // A phone in portrait: the same diagram in the stacked arrangement, from then on.
    view.showDiagram(form::Arrangement::Stacked);
    s = view.snapshot();
    QVERIFY(s.drawing);
    QCOMPARE(s.drawing->width, form::Drawing::kStackedWidth);
    const form::Drawing stacked = form::draw(form::diagram(view.calculator()), form::Arrangement::Stacked);
    QCOMPARE(s.drawing->height, stacked.height);
    QVERIFY(s.drawing->shapes == stacked.shapes && s.drawing->labels == stacked.labels);
    view.showDiagram();
    // A letter is refused: it beeps and does not restart the pause, so the announcement of the
    // result before it is still waiting below.
    s = view.type(Field::T2, u"x", 1, 0);
    QVERIFY(s.beep && s.keepSelection && !s.restartPause);
    QCOMPARE(q(view.pauseEnded()), QString::fromUtf16(u"Účinnost 99,50 %"));
    // An announcement is handed out once; a second end of the pause finds nothing.
    QCOMPARE(q(view.pauseEnded()), "");
    // T2 now becomes the result, hence read-only and red, and the 600 typed into T1 is gone.
    s = view.selectVariant(calc::cvT1E);
    QCOMPARE(s.variant, calc::cvT1E);
    QVERIFY(s.fields[int(Field::T2)].readOnly);
    QCOMPARE(s.fields[int(Field::T2)].colour, form::kRed);
    QCOMPARE(q(s.fields[int(Field::T1)].text), "");
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestView)
#include "tst_view.moc"
