#include "toolkit/sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <numeric>
#include <optional>
#include <random>

namespace {

constexpr int kRate = 22050;  // SDL's disk driver writes a 1024-sample buffer each 46 ms

// A clip whose every sample is distinct and far from silence: where a sample turns up in
// the output tells which part of the clip played. Clip sample i is 1000 + i.
QList<qint16> ramp(int count)
{
    QList<qint16> samples(count);
    std::iota(samples.begin(), samples.end(), qint16(1000));
    return samples;
}

// A RIFF WAVE file as the program carries one: PCM, mono, 16 bits.
QByteArray wave(const QList<qint16> &samples)
{
    const auto le32 = [](quint32 value) {
        QByteArray bytes(4, 0);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto le16 = [](quint16 value) {
        QByteArray bytes(2, 0);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const quint32 dataSize = quint32(samples.size() * 2);
    QByteArray file = "RIFF" + le32(36 + dataSize) + "WAVE";
    file += "fmt " + le32(16) + le16(1) + le16(1) + le32(kRate) + le32(kRate * 2) + le16(2) + le16(16);
    file += "data" + le32(dataSize);
    for (qint16 sample : samples)
        file += le16(quint16(sample));
    return file;
}

// What SDL's disk driver has written so far: the device plays the clip's own format, so
// these are 16-bit little-endian samples.
QList<qint16> played(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<qint16> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

// Where each run of the clip starts in the output: its first sample occurs nowhere else.
QList<qsizetype> starts(const QList<qint16> &output, const QList<qint16> &clip)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < output.size(); ++i) {
        if (output[i] == clip[0])
            found.append(i);
    }
    return found;
}

// How many samples of the clip follow each other from output[at] on, as they should.
qsizetype runLength(const QList<qint16> &output, qsizetype at, const QList<qint16> &clip)
{
    qsizetype n = 0;
    while (at + n < output.size() && n < clip.size() && output[at + n] == clip[n])
        ++n;
    return n;
}

bool allSilent(const QList<qint16> &output, qsizetype from, qsizetype to)
{
    return std::all_of(output.begin() + from, output.begin() + to, [](qint16 s) { return s == 0; });
}

} // namespace

// SDL reads its driver choice when its audio starts and the disk driver's file name when
// a device opens, so every test sets both first and ends with its player destroyed, which
// quits SDL's audio again.
class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playsWholeClipFromFirstSampleThenSilence();
    void playAgainRestartsFromFirstSample();
    void stopAndDestructionSilenceAtOnce();
    void failuresAreSilent_data();
    void failuresAreSilent();
    void damagedClipsNeverCrash();

private:
    void useDriver(const char *driver);

    std::optional<QTemporaryDir> m_dir;
    QString m_output;
};

void TestSound::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    m_output = m_dir->filePath("played.raw");
    useDriver("disk");
}

void TestSound::cleanup()
{
    QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // every player has quit what it started
    m_dir.reset();
}

void TestSound::useDriver(const char *driver)
{
    qputenv("SDL_AUDIODRIVER", driver);
    qputenv("SDL_DISKAUDIOFILE", m_output.toLocal8Bit());
}

void TestSound::playsWholeClipFromFirstSampleThenSilence()
{
    const QList<qint16> clip = ramp(3000);
    const QByteArray wav = wave(clip);
    toolkit::SoundPlayer player;
    QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // nothing happens before the first play

    // SDL takes Ctrl+C only from a process that has not handled it, like the program but
    // unlike this test, which Qt Test has given a handler.
    struct sigaction testHandler {};
    sigaction(SIGINT, nullptr, &testHandler);
    std::signal(SIGINT, SIG_DFL);
    player.play(wav);
    const auto ctrlC = std::signal(SIGINT, SIG_DFL);
    sigaction(SIGINT, &testHandler, nullptr);
    QVERIFY2(ctrlC == SIG_DFL, "SDL took Ctrl+C from the program");

    QVERIFY(player.isPlaying());
    QCOMPARE(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // sound must leave the display to Qt

    // The device may write silence before the first sample; after the clip, silence again.
    QList<qint16> output;
    QTRY_VERIFY_WITH_TIMEOUT(!starts(output = played(m_output), clip).isEmpty()
                                 && output.size() > starts(output, clip)[0] + clip.size() + 500,
                             3000);
    const qsizetype start = starts(output, clip)[0];
    QVERIFY(allSilent(output, 0, start));
    QCOMPARE(runLength(output, start, clip), clip.size());
    QVERIFY(allSilent(output, start + clip.size(), output.size()));
    QVERIFY(!player.isPlaying());
}

void TestSound::playAgainRestartsFromFirstSample()
{
    const QList<qint16> clip = ramp(30000);  // 1.4 s: far longer than the test waits
    const QByteArray wav = wave(clip);
    toolkit::SoundPlayer player;

    player.play(wav);
    QList<qint16> output;
    QTRY_VERIFY_WITH_TIMEOUT(!starts(output = played(m_output), clip).isEmpty()
                                 && runLength(output, starts(output, clip)[0], clip) >= 1000,
                             3000);
    player.play(wav);

    QTRY_VERIFY_WITH_TIMEOUT(starts(output = played(m_output), clip).size() == 2
                                 && runLength(output, starts(output, clip)[1], clip) >= 1000,
                             3000);
    const QList<qsizetype> at = starts(output, clip);
    const qsizetype firstRun = runLength(output, at[0], clip);
    QVERIFY2(firstRun < clip.size(), "the first run played to its end instead of being cut");
    QVERIFY(allSilent(output, at[0] + firstRun, at[1]));  // cut off, not carried on
}

void TestSound::stopAndDestructionSilenceAtOnce()
{
    const QList<qint16> clip = ramp(30000);
    const QByteArray wav = wave(clip);
    const auto playUntilHeard = [&](toolkit::SoundPlayer &player) {
        player.play(wav);
        QList<qint16> output;
        QTRY_VERIFY_WITH_TIMEOUT(!starts(output = played(m_output), clip).isEmpty(), 3000);
    };
    // Once the sound has stopped the output must not grow: wait a few device buffers
    // to see that it does not.
    const auto verifyEnded = [&] {
        const qsizetype size = played(m_output).size();
        QTest::qWait(200);
        const QList<qint16> output = played(m_output);
        QCOMPARE(output.size(), size);
        QVERIFY(runLength(output, starts(output, clip)[0], clip) < clip.size());
    };

    {
        toolkit::SoundPlayer player;
        playUntilHeard(player);
        player.stop();
        QVERIFY(!player.isPlaying());
        verifyEnded();
        player.stop();  // a second stop has nothing to stop

        playUntilHeard(player);  // and a stopped player plays again
    }
    verifyEnded();  // the program ending while the clip plays
}

void TestSound::failuresAreSilent_data()
{
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QByteArray>("clip");

    const QByteArray wav = wave(ramp(2000));
    QByteArray notPcm = wav;
    notPcm[20] = 0x55;  // format tag 0x55 (MPEG layer 3), which SDL does not decode

    QTest::newRow("driver without a device")   << QByteArray("dummy") << wav;
    QTest::newRow("driver that does not exist") << QByteArray("no-such-driver") << wav;
    QTest::newRow("garbage for a clip")        << QByteArray("disk") << QByteArray(5000, '\x7f');
    QTest::newRow("empty clip")                << QByteArray("disk") << QByteArray();
    QTest::newRow("clip cut in its header")    << QByteArray("disk") << wav.left(30);
    QTest::newRow("compressed clip")           << QByteArray("disk") << notPcm;
}

// The window never hears of a failure: the player stays usable and nothing is written.
void TestSound::failuresAreSilent()
{
    QFETCH(QByteArray, driver);
    QFETCH(QByteArray, clip);
    useDriver(driver.constData());
    {
        toolkit::SoundPlayer player;
        player.stop();
        player.play(clip);
        player.play(clip);
        if (driver == "disk")
            QVERIFY(!player.isPlaying());
        player.stop();
        QVERIFY(!player.isPlaying());
        player.play(clip);
    }
    if (driver != "dummy")
        QVERIFY(!QFile::exists(m_output));
}

// Headers with their format fields overwritten (channels, rate, block size, sample size,
// data size) and clips cut anywhere, as a broken recording would come, through SDL's WAVE
// reader: the player must stay silent or play, and the sanitizers watch the reader. No
// device opens (a device at a damaged rate of a few hertz takes minutes to close); a fresh
// player each time, as one player remembers a clip by its address.
void TestSound::damagedClipsNeverCrash()
{
    useDriver("no-such-driver");
    const QByteArray wav = wave(ramp(2000));
    std::mt19937 random(20240607);
    for (int round = 0; round < 120; ++round) {
        QByteArray damaged = wav;
        if (round % 3 == 0) {
            damaged.truncate(qsizetype(random() % unsigned(wav.size())));
        } else {
            for (int n = 1 + int(random() % 3); n > 0; --n)
                damaged[20 + int(random() % 24)] = char(random());
        }
        toolkit::SoundPlayer player;
        player.play(damaged);
        player.stop();
    }
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
