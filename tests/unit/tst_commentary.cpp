// A thousand clicks on the commentary's play and stop pictures of the real window, with
// the real player behind them: played over and over, stopped twice in a row, restarted
// while playing. With a device that plays (SDL's dummy driver) and with none at all, the
// program must come out of it with no more threads, open files or heap than it went in
// with; the sanitizers watch every click.
#include "toolkit/host.h"
#include "toolkit/sound.h"
#include "ui/Main.h"

#include <QDir>
#include <QTest>

#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's run-time library; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

qsizetype entriesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// Bytes the program holds on the heap now: AddressSanitizer's own count when it replaced
// malloc, the C library's otherwise.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Footprint {
    qsizetype threads = 0;
    qsizetype files = 0;
    std::size_t heap = 0;
};

Footprint footprint()
{
    return {entriesIn(QStringLiteral("/proc/self/task")), entriesIn(QStringLiteral("/proc/self/fd")),
            heapInUse()};
}

} // namespace

class TestCommentary : public QObject
{
    Q_OBJECT

private slots:
    void thousandClicksLeaveNothingBehind_data();
    void thousandClicksLeaveNothingBehind();
};

void TestCommentary::thousandClicksLeaveNothingBehind_data()
{
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<bool>("plays");
    QTest::newRow("a device that plays") << QByteArray("dummy") << true;
    QTest::newRow("no device at all") << QByteArray("no-such-driver") << false;
}

void TestCommentary::thousandClicksLeaveNothingBehind()
{
    QFETCH(QByteArray, driver);
    QFETCH(bool, plays);
    qputenv("SDL_AUDIODRIVER", driver);   // read when the player starts SDL's audio

    toolkit::SoundPlayer player;
    toolkit::Host host;
    QStringList errors;
    host.beep = [] {};
    host.showError = [&errors](QWidget *, const QString &message) { errors << message; };
    host.playSound = [&player](QByteArrayView wav) { player.play(wav); };
    host.stopSound = [&player] { player.stop(); };
    auto form = std::make_unique<ui::TForm1>(host);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Play twice as often as stop, in runs: restarts while playing, stops of a silent
    // player, and plain alternation all come up. A fixed sequence, the same every run.
    std::uint32_t state = 12345;
    int playClicks = 0;
    const auto clicks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            state = state * 1664525u + 1013904223u;
            const bool play = (state >> 16) % 3 != 0;
            playClicks += play;
            QTest::mouseClick(play ? form->Image21 : form->Image22, Qt::LeftButton, {}, QPoint(8, 8));
        }
        QTest::mouseClick(form->Image22, Qt::LeftButton, {}, QPoint(8, 8));
        QCoreApplication::processEvents();
    };

    QTest::mouseClick(form->Image21, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(player.isPlaying(), plays);   // the row tests what it says
    clicks(50);   // SDL's audio started, the clip read, caches filled
    const Footprint before = footprint();
    clicks(1000);
    const Footprint after = footprint();

    QVERIFY(errors.isEmpty());
    QVERIFY(playClicks > 600);
    QVERIFY(!player.isPlaying());
    QVERIFY2(after.threads <= before.threads,
             qPrintable(QStringLiteral("threads %1 -> %2").arg(before.threads).arg(after.threads)));
    QVERIFY2(after.files <= before.files,
             qPrintable(QStringLiteral("open files %1 -> %2").arg(before.files).arg(after.files)));
    // A leak of even 100 bytes a click would show; Qt's own event handling stays below.
    QVERIFY2(after.heap < before.heap + 100 * 1000,
             qPrintable(QStringLiteral("heap %1 -> %2 bytes").arg(before.heap).arg(after.heap)));
    qInfo("threads %lld -> %lld, open files %lld -> %lld, heap %zu -> %zu bytes",
          qint64(before.threads), qint64(after.threads), qint64(before.files), qint64(after.files),
          before.heap, after.heap);
}

QTEST_MAIN(TestCommentary)
#include "tst_commentary.moc"
