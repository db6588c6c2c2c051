// Memory over use: the main window as the program shows it, a question
// selected, then "VAI" pressed again and again, then the About window opened
// from "Informazioni" and closed with its OK button again and again. After
// each stage it prints the process's resident memory and the heap in use
// (glibc's mallinfo2: bytes handed out and not yet freed), one line each:
//   stage=presses_10 rss_kib=... heap_kib=...
// bench/run.sh compares the stages: a leak or a cache that grows with use
// shows as growth between 10 and 1000 presses, or between the first and the
// hundredth About window.
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstdio>

#include "about/about.h"
#include "forms/form1.h"
#include "toolkit/toolkit.h"

namespace {

long ResidentKib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

void Report(const char *stage) {
    // Whatever was released meanwhile is gone before the figures are taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const struct mallinfo2 heap = mallinfo2();
    std::printf("stage=%s rss_kib=%ld heap_kib=%zu\n", stage, ResidentKib(), heap.uordblks / 1024);
    std::fflush(stdout);
}

void Click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void Press(QWidget *vai, int times) {
    for (int i = 0; i < times; ++i) {
        Click(vai);
        QCoreApplication::processEvents();
    }
}

bool OpenAndCloseAbout(QAction *informazioni, int times) {
    for (int i = 0; i < times; ++i) {
        informazioni->trigger();
        auto *about = velistra::OpenWindow<velistra::frmAbout>();
        if (about == nullptr || !QTest::qWaitForWindowExposed(about)) {
            return false;
        }
        Click(about->findChild<QPushButton *>(QStringLiteral("cmdOK")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (velistra::OpenWindow<velistra::frmAbout>() != nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    velistra::InstallProgramFonts();
    auto *form = velistra::ShowWindow<velistra::Form1>();
    if (!QTest::qWaitForWindowExposed(form)) {
        std::fprintf(stderr, "the main window was not exposed\n");
        return 1;
    }
    auto *vai = form->findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *question = form->findChild<QRadioButton *>(QStringLiteral("Option1_13"));
    auto *informazioni = form->findChild<QAction *>(QStringLiteral("Informazioni"));
    if (vai == nullptr || question == nullptr || informazioni == nullptr) {
        std::fprintf(stderr, "the main window is not as expected\n");
        return 1;
    }
    Click(question);
    Report("shown");
    Press(vai, 10);
    Report("presses_10");
    Press(vai, 990);
    Report("presses_1000");
    if (!OpenAndCloseAbout(informazioni, 1)) {
        std::fprintf(stderr, "the About window did not open and close\n");
        return 1;
    }
    Report("about_1");
    if (!OpenAndCloseAbout(informazioni, 99)) {
        std::fprintf(stderr, "the About window did not open and close\n");
        return 1;
    }
    Report("about_100");
    velistra::EndProgram();
    return 0;
}
