// What one typed digit costs, on Qt's offscreen platform: the key press and release sent to
// txtT1 of the real calculator window (txtT2 holding 30), through the key filter, the
// recalculation and the repaint of the fields it changed, timed per keystroke.
// The floor is the same keystroke into a bare QLineEdit of the same font and size whose
// change writes a ready-made result text into a second one, both repainted: what Qt itself
// needs to show a typed digit and an answer, without our key filter, model or colours.
// Both run as repetitions in random interleaved order; the medians and their ratio close
// the output. Two more runs are the calculator with its diagram (carnot --diagram) at the sizes
// a 1920 x 1080 and a 3840 x 2160 screen give it, repainted with the fields in the same keystroke.
#include "toolkit/host.h"
#include "ui/Diagram.h"
#include "ui/Main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Counts the paints a widget receives, to show that every timed keystroke really painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Types digits into `field` one keystroke per iteration, each timed from the key press to
// the end of the repaint. Every fourth digit the field goes back to "3" (untimed), so the
// text, and with it the work of each keystroke, stays the same size: T1 runs through two-,
// three- and four-digit values, and with T2 at 30 each of them gives a new efficiency.
void typeDigits(benchmark::State &state, QWidget *window, QLineEdit *field, QWidget *result,
                QWidget *diagram = nullptr)
{
    using Clock = std::chrono::steady_clock;
    PaintCounter fieldPaints, resultPaints;
    field->installEventFilter(&fieldPaints);
    result->installEventFilter(&resultPaints);
    PaintCounter diagramPaints;
    if (diagram)
        diagram->installEventFilter(&diagramPaints);
    const auto repaint = [window, diagram] {
        // What the event loop does next: deliver the update request the changes posted,
        // which paints every dirty widget of the window into its backing store.
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        if (diagram)
            QCoreApplication::sendPostedEvents(diagram, QEvent::UpdateRequest);
    };
    int next = 0;
    int fieldPainted = 0, resultPainted = 0, diagramPainted = 0;
    for (auto _ : state) {
        if (field->text().size() >= 4) {
            field->setText(QStringLiteral("3"));
            repaint();
        }
        const char digit = "1234567890"[next++ % 10];
        const auto key = Qt::Key(Qt::Key_0 + (digit - '0'));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(digit)));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(digit)));
        const int fieldBefore = fieldPaints.paints, resultBefore = resultPaints.paints;
        const int diagramBefore = diagramPaints.paints;
        const Clock::time_point start = Clock::now();
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
        repaint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        fieldPainted += fieldPaints.paints > fieldBefore;
        resultPainted += resultPaints.paints > resultBefore;
        diagramPainted += diagramPaints.paints > diagramBefore;
    }
    // Shares of the keystrokes that painted the field and the result: 1 when all did.
    const double n = double(state.iterations());
    state.counters["field painted"] = fieldPainted / n;
    state.counters["result painted"] = resultPainted / n;
    if (diagram) {
        state.counters["diagram painted"] = diagramPainted / n;
        diagram->removeEventFilter(&diagramPaints);
    }
    field->removeEventFilter(&fieldPaints);
    result->removeEventFilter(&resultPaints);
}

void showAndSettle(QWidget *window)
{
    window->show();
    window->activateWindow();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void keystrokeCarnot(benchmark::State &state, QSize diagramSize)
{
    toolkit::Host host;
    host.beep = [] {};
    host.showError = [](QWidget *, const QString &message) { qFatal("%s", qPrintable(message)); };
    host.playSound = [](QByteArrayView) {};
    host.stopSound = [] {};
    ui::TForm1 form(host);
    showAndSettle(&form);
    const bool withDiagram = !diagramSize.isEmpty();
    if (withDiagram) {
        form.showDiagram();
        form.diagram()->resize(diagramSize);
        showAndSettle(form.diagram());
    }
    form.txtT2->setText(QStringLiteral("30"));
    form.txtT1->setFocus();
    form.txtT1->setText(QStringLiteral("3"));
    typeDigits(state, &form, form.txtT1, form.txtE, withDiagram ? form.diagram() : nullptr);
    if (form.txtE->text().isEmpty())
        state.SkipWithError("no result was shown");
}

void keystrokeFloor(benchmark::State &state)
{
    QWidget window;
    window.setFixedSize(688, 376);
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPixelSize(27);
    QLineEdit *fields[3];
    for (int i = 0; i < 3; ++i) {
        fields[i] = new QLineEdit(&window);
        fields[i]->setFont(narrow);
        fields[i]->setGeometry(53 + 237 * i, 245, 110, 39);
    }
    fields[2]->setReadOnly(true);
    fields[1]->setText(QStringLiteral("30"));
    const QString answers[] = {QStringLiteral("CHYBA"), QStringLiteral("10.71"), QStringLiteral("91.02")};
    int next = 0;
    QObject::connect(fields[0], &QLineEdit::textChanged, fields[2],
                     [&] { fields[2]->setText(answers[next++ % 3]); });
    showAndSettle(&window);
    fields[0]->setFocus();
    fields[0]->setText(QStringLiteral("3"));
    typeDigits(state, &window, fields[0], fields[2]);
}

// The console report as usual, and the median of each benchmark kept for the summary.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> medians;   // microseconds

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // Ten repetitions of each in random interleaved order unless the command line says
    // otherwise; later flags win.
    std::vector<char *> arguments{argv[0], const_cast<char *>("--benchmark_repetitions=10"),
                                  const_cast<char *>("--benchmark_enable_random_interleaving=true"),
                                  const_cast<char *>("--benchmark_report_aggregates_only=true")};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    benchmark::RegisterBenchmark("keystroke/carnot", keystrokeCarnot, QSize())->UseManualTime()->Unit(benchmark::kMicrosecond);
    // The diagram's window on a 1920 x 1080 screen, and twice that on a 3840 x 2160 one.
    for (const auto &[name, size] : {std::pair{"keystroke/carnot-diagram", QSize(1646, 631)},
                                     std::pair{"keystroke/carnot-diagram-4k", QSize(3292, 1262)}})
        benchmark::RegisterBenchmark(name, keystrokeCarnot, size)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("keystroke/floor", keystrokeFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (reporter.medians.count("keystroke/carnot") && reporter.medians.count("keystroke/floor")) {
        const double mine = reporter.medians["keystroke/carnot"];
        const double base = reporter.medians["keystroke/floor"];
        std::printf("\nkeystroke: carnot %.1f us, floor %.1f us: ratio %.2f x floor   (goal <= 167 us: %s)\n",
                    mine, base, mine / base, mine <= 167 ? "met" : "MISSED");
    }
    for (const auto &[name, screen] : {std::pair{"keystroke/carnot-diagram", "1920 x 1080"},
                                       std::pair{"keystroke/carnot-diagram-4k", "3840 x 2160"}}) {
        if (reporter.medians.count(name)) {
            const double diagram = reporter.medians[name];
            std::printf("keystroke with the diagram at %s: %.1f us   (goal <= 1000 us: %s)\n", screen, diagram,
                        diagram <= 1000 ? "met" : "MISSED");
        }
    }
    return 0;
}
