// The commentary's cues in every language: each language's words over its own recording,
// in order and inside it; Czech exactly the cues the panel was written with. And the names
// by which a face finds a language's pictures and recording.
#include "form/commentary.h"
#include "form/panel.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <set>
#include <string>

// Holds the per-language commentary data to the panel's own tables: the cue times and words, the
// recording's name and length, and the names built for pictures. Tests that run once per language
// take their rows from everyLanguage(), and the others pin down one language or a fixed table.
// Czech is the reference, compared directly with form::panel, and the pseudo language is compared
// with Czech. The tests keep no state between them, so they can run singly or in any order. The
// metatype declared here lets a form::Language travel through the test data columns.
Q_DECLARE_METATYPE(form::Language)

namespace {

// Takes the length from the view, which need not end in a null, and returns a copy that no longer
// depends on it. As QStrings, both values are printed when a QCOMPARE fails.
QString qt(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

QString qt(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void everyLanguage()
{
    // The column's name and type must match the QFETCH in each test that uses these rows.
    QTest::addColumn<form::Language>("language");
    for (const form::LanguageInfo &info : form::kLanguages)
        QTest::newRow(info.code.data()) << info.language;
}

} // namespace

class TestCommentaryLanguages : public QObject
{
    Q_OBJECT

private slots:
    void cuesAreOrderedInsideTheRecording_data() { everyLanguage(); }
    void cuesAreOrderedInsideTheRecording();
    void cuesAreTheSentencesInTheLanguage_data() { everyLanguage(); }
    void cuesAreTheSentencesInTheLanguage();
    void czechIsThePanelsCommentary();
    void pseudoLanguageShowsItsWordsOverTheCzechRecording();
    void everyOfferedLanguageHasARecordingOfItsOwn();
    void cueAtFollowsTheLanguagesTimes_data() { everyLanguage(); }
    void cueAtFollowsTheLanguagesTimes();
    void recordingAndPicturesAreOfTodaysWords_data() { everyLanguage(); }
    void recordingAndPicturesAreOfTodaysWords();
    void pictureNames_data();
    void pictureNames();
};

void TestCommentaryLanguages::cuesAreOrderedInsideTheRecording()
{
    QFETCH(form::Language, language);
    const form::Commentary &c = form::commentary(language);
    QCOMPARE(c.cues.size(), std::size(form::panel::kCues));
    // Starting from 0 also rejects a first cue with a negative start.
    int previousEnd = 0;
    for (const form::TimedCue &cue : c.cues) {
        // A cue may start at the very millisecond the previous one ends: 0 to 1000 followed by
        // 1000 to 2000 passes, while a start at 999 fails.
        QVERIFY2(cue.startMs >= previousEnd, qPrintable(qt(cue.text)));
        QVERIFY2(cue.startMs < cue.endMs, qPrintable(qt(cue.text)));
        previousEnd = cue.endMs;
    }
    // The loop has shown that the ends only grow, so checking the last one covers them all.
    QVERIFY2(previousEnd <= c.lengthMs, qPrintable(QStringLiteral("%1 > %2").arg(previousEnd).arg(c.lengthMs)));
    // A minute of speech would be a recording gone wrong, not a longer translation.
    QVERIFY(c.lengthMs > 0 && c.lengthMs < 60000);
}

void TestCommentaryLanguages::cuesAreTheSentencesInTheLanguage()
{
    QFETCH(form::Language, language);
    const form::Commentary &c = form::commentary(language);
    for (std::size_t i = 0; i < c.cues.size(); ++i) {
        QVERIFY(!c.cues[i].text.empty());
        // The panel's sentence is the key for the translation, so cue i has to stand for the
        // panel's cue i.
        QCOMPARE(qt(c.cues[i].text), qt(form::translate(language, form::panel::kCues[i].text, "commentary")));
    }
}

void TestCommentaryLanguages::czechIsThePanelsCommentary()
{
    const form::Commentary &c = form::commentary(form::Language::Czech);
    QCOMPARE(qt(c.recording), QStringLiteral("AUDIO1"));
    QCOMPARE(c.lengthMs, form::panel::kCommentaryMs);
    QCOMPARE(c.cues.size(), std::size(form::panel::kCues));
    for (std::size_t i = 0; i < c.cues.size(); ++i) {
        QCOMPARE(c.cues[i].startMs, form::panel::kCues[i].startMs);
        QCOMPARE(c.cues[i].endMs, form::panel::kCues[i].endMs);
        // The very text of the panel, not a copy of it.
        QCOMPARE(c.cues[i].text.data(), form::panel::kCues[i].text.data());
        // Equal start addresses alone would let a shortened view through.
        QCOMPARE(c.cues[i].text.size(), form::panel::kCues[i].text.size());
    }
}

void TestCommentaryLanguages::pseudoLanguageShowsItsWordsOverTheCzechRecording()
{
    const form::Commentary &czech = form::commentary(form::Language::Czech);
    const form::Commentary &pseudo = form::commentary(form::Language::Pseudo);
    QCOMPARE(qt(pseudo.recording), qt(czech.recording));
    QCOMPARE(pseudo.lengthMs, czech.lengthMs);
    for (std::size_t i = 0; i < pseudo.cues.size(); ++i) {
        QCOMPARE(pseudo.cues[i].startMs, czech.cues[i].startMs);
        QCOMPARE(pseudo.cues[i].endMs, czech.cues[i].endMs);
        // Were the Czech words shown untranslated, the lengths would be equal, so strictly longer
        // text proves that the pseudo translation was applied.
        QVERIFY(pseudo.cues[i].text.size() > czech.cues[i].text.size());
    }
}

void TestCommentaryLanguages::everyOfferedLanguageHasARecordingOfItsOwn()
{
    std::set<std::string_view> recordings;
    for (const form::LanguageInfo &info : form::kLanguages) {
        if (!info.offered)
            continue;
        const std::string_view recording = form::commentary(info.language).recording;
        // The insertion reports false for a name already in the set, so two offered languages
        // sharing a recording fail here, under the second one's code.
        QVERIFY2(recordings.insert(recording).second, info.code.data());
        // Czech keeps the bare name; any other language adds its code, so "sk" gives "AUDIO1-sk".
        const std::string wanted = info.language == form::Language::Czech
            ? std::string("AUDIO1") : "AUDIO1-" + std::string(info.code);
        QCOMPARE(qt(recording), qt(std::string_view(wanted)));
    }
}

void TestCommentaryLanguages::cueAtFollowsTheLanguagesTimes()
{
    QFETCH(form::Language, language);
    const form::Commentary &c = form::commentary(language);
    // Time 0 must be silent, so no language's first cue may start at 0.
    QCOMPARE(qt(form::cueAt(language, 0)), QString());
    QCOMPARE(qt(form::cueAt(language, c.cues.front().startMs - 1)), QString());
    for (const form::TimedCue &cue : c.cues) {
        QCOMPARE(qt(form::cueAt(language, cue.startMs)), qt(cue.text));
        // A cue covers its start but not its end: one from 500 to 900 shows at 500 and at 899, and
        // if it is the last, nothing shows at 900.
        QCOMPARE(qt(form::cueAt(language, cue.endMs - 1)), qt(cue.text));
    }
    QCOMPARE(qt(form::cueAt(language, c.cues.back().endMs)), QString());
    QCOMPARE(qt(form::cueAt(language, c.lengthMs)), QString());
    if (language == form::Language::Czech) {
        // Begins before 0 and runs past the length, so both lookups must also agree on times
        // outside the recording.
        for (int ms = -10; ms <= c.lengthMs + 10; ms += 10)
            QCOMPARE(qt(form::cueAt(language, ms)), qt(form::panel::cueAt(ms)));
    }
}

void TestCommentaryLanguages::recordingAndPicturesAreOfTodaysWords()
{
    QFETCH(form::Language, language);
    // Rows are named by language code, so a failure tells which language is out of date.
    QVERIFY2(form::mediaIsCurrent(language),
             "a translation of the commentary, the title or the play button's word changed since "
             "the recording and pictures were made: run resources/make_media.sh and commit what it writes");
}

void TestCommentaryLanguages::pictureNames_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<form::Language>("language");
    QTest::addColumn<QString>("name");
    using form::Language;
    QTest::newRow("Czech title") << "title" << Language::Czech << "title";
    QTest::newRow("Slovak title") << "title" << Language::Slovak << "title-sk";
    QTest::newRow("English play") << "Kom" << Language::English << "Kom-en";
    QTest::newRow("Ukrainian lit play") << "KomCer" << Language::Ukrainian << "KomCer-uk";
    QTest::newRow("pseudo title") << "title" << Language::Pseudo << "title-qps";
    QTest::newRow("Czech lit play") << "KomCer" << Language::Czech << "KomCer";
    // These names begin like "Kom" and "KomCer", which do take a suffix, so matching by prefix
    // would wrongly give "KomNop-sk".
    QTest::newRow("stop has no words") << "KomNop" << Language::Slovak << "KomNop";
    QTest::newRow("lit stop has no words") << "KomCerNop" << Language::Ukrainian << "KomCerNop";
    QTest::newRow("close glyph has no words") << "close" << Language::English << "close";
}

void TestCommentaryLanguages::pictureNames()
{
    QFETCH(QString, picture);
    QFETCH(form::Language, language);
    QFETCH(QString, name);
    // Kept in a variable because the view passed below points into its bytes.
    const QByteArray latin = picture.toLatin1();
    QCOMPARE(QString::fromStdString(form::pictureName(std::string_view(latin.data(), latin.size()), language)),
             name);
}

// No application object is created, so tests added here can't use widgets or anything else that
// needs one.
QTEST_APPLESS_MAIN(TestCommentaryLanguages)
#include "tst_commentary_languages.moc"
