// One press of "VAI" as the user feels it: the click on `Command1`, the
// handler's draw and write, the repaint of the answer slot that received the
// answer and of the button, and, on a real display, the round trip that sees
// the X server done with the new pixels. The main window is built directly,
// shown maximised as the program shows it, with a question selected by a
// click. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise
// (bench/run.sh runs it on both, xcb under Xvfb). The counter "allocs" is the
// number of heap allocations per press.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "bench/allocation_count.h"
#include "engine/program_random.h"
#include "forms/form1.h"
#include "toolkit/toolkit.h"

namespace {

using velistra::bench::AllocationCount;

void Click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// `question` selected (or none when -1), then "VAI" pressed again and again.
void PressVai(benchmark::State &state, int question, const char *slotName) {
    velistra::ProgramRandom random;
    velistra::Form1 window(random);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the main window was not exposed");
        return;
    }
    auto *vai = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *slot = window.findChild<QLabel *>(QLatin1String(slotName));
    if (question >= 0) {
        Click(window.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(question)));
    }
    if (vai == nullptr || slot == nullptr ||
        (question >= 0) != window.IsQuestionSelected(question < 0 ? 0 : question)) {
        state.SkipWithError("the main window is not as expected");
        return;
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        Click(vai);
        slot->repaint();
        // Delivers what the click left pending (the button's own repaint) and
        // waits for the display to have taken every request.
        QGuiApplication::sync();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_VaiPressToRepaintedSlot(benchmark::State &state) {
    // Question 13 has the longest caption; its slot is Label2.
    PressVai(state, 13, "Label2");
}
BENCHMARK(BM_VaiPressToRepaintedSlot)->Unit(benchmark::kMicrosecond);

void BM_VaiPressNothingSelected(benchmark::State &state) {
    PressVai(state, -1, "Label5");
}
BENCHMARK(BM_VaiPressNothingSelected)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    velistra::InstallProgramFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
