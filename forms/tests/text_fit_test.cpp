// Every text of the three windows and of the message box inside its box,
// laid out with the font its control actually got: one line where the control
// keeps one line, word-wrapped where it wraps. The answer slots are cut at
// their bottom edge by design; there every word of every answer must fit the
// slot's width. Each window's worst margin is printed.
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <algorithm>
#include <limits>
#include <memory>

#include "about/about.h"
#include "about/sysinfo.h"
#include "engine/catalogue.h"
#include "forms/form1.h"
#include "forms/splash.h"
#include "tests/support/window_test_support.h"
#include "toolkit/toolkit.h"

namespace velistra {
namespace {

// Room left around one text: the least of what is left across and down.
struct Room {
    int Across;
    int Down;
    int Least() const { return std::min(Across, Down); }
};

Room OneLine(const QFontMetrics &metrics, const QString &text, const QRect &area) {
    return {area.width() - metrics.horizontalAdvance(text), area.height() - metrics.height()};
}

Room Wrapped(const QFontMetrics &metrics, const QString &text, const QRect &area) {
    // A word wider than the box sticks out of the wrapped text's bounding box.
    const QRect laid = metrics.boundingRect(QRect(0, 0, area.width(), 100000),
                                            Qt::AlignLeft | Qt::TextWordWrap, text);
    return {area.width() - laid.width(), area.height() - laid.height()};
}

// The widest word of `text` against the box's width.
int WidestWordRoom(const QFontMetrics &metrics, const QString &text, const QRect &area) {
    int widest = 0;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return area.width() - widest;
}

// Collects every control's room in one window and reports the worst.
class WindowFit {
public:
    explicit WindowFit(QString window) : m_window(std::move(window)) {}

    void Add(const QWidget *control, const QString &rule, int room) {
        const QString line =
            QStringLiteral("%1 (%2, %3 %4 pt): %5 px")
                .arg(control->objectName(), rule, QFontInfo(control->font()).family())
                .arg(QFontInfo(control->font()).pointSizeF())
                .arg(room);
        if (room < m_worst) {
            m_worst = room;
            m_worstLine = line;
        }
        if (room < 0) {
            m_failures.append(line);
        }
    }

    void Label(const QLabel *label) {
        const QRect area = label->contentsRect();
        const QString text = label->text();
        if (label->wordWrap()) {
            Add(label, QStringLiteral("wrapped"),
                Wrapped(label->fontMetrics(), text, area).Least());
            return;
        }
        Add(label, QStringLiteral("one line"), OneLine(label->fontMetrics(), text, area).Least());
        // A one-line label grows with its text (the splash's): it must stay
        // inside the frame that holds it.
        const QRect parent = label->parentWidget()->rect();
        const QRect box = label->geometry();
        Add(label, QStringLiteral("inside its parent"),
            std::min({box.left(), box.top(), parent.right() - box.right(),
                      parent.bottom() - box.bottom()}));
    }

    void Button(const QPushButton *button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect area =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        QString shown = button->text();
        shown.remove(QLatin1Char('&'));
        Add(button, QStringLiteral("one line"),
            OneLine(button->fontMetrics(), shown, area).Least());
    }

    void Option(const QRadioButton *option) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const QRect area =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        Add(option, QStringLiteral("wrapped"),
            Wrapped(option->fontMetrics(), option->text(), area).Least());
    }

    void Report() const {
        qInfo("%s: worst margin %s", qPrintable(m_window), qPrintable(m_worstLine));
        if (!m_failures.isEmpty()) {
            QFAIL(qPrintable(m_window + QStringLiteral(" clips: ") +
                             m_failures.join(QStringLiteral("; "))));
        }
    }

private:
    QString m_window;
    int m_worst = std::numeric_limits<int>::max();
    QString m_worstLine;
    QStringList m_failures;
};

// Every label and button below `window`, the ones in `skip` aside.
void AddControls(WindowFit &fit, const QWidget *window, const QStringList &skip = {}) {
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (!skip.contains(label->objectName()) && !label->text().isEmpty()) {
            fit.Label(label);
        }
    }
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons) {
        fit.Button(button);
    }
    const QList<QRadioButton *> options = window->findChildren<QRadioButton *>();
    for (const QRadioButton *option : options) {
        fit.Option(option);
    }
}

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { test::DeleteAllWindows(); }

    void splashTextsFit() {
        auto *splash = new frmSplash;
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        WindowFit fit(QStringLiteral("frmSplash"));
        AddControls(fit, splash);
        fit.Report();
    }

    void mainWindowTextsFit() {
        auto *form = new Form1;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        WindowFit fit(QStringLiteral("Form1"));
        QStringList slotNames;
        for (const Form1Control &control : Form1Controls()) {
            if (control.Kind != Form1ControlKind::AnswerSlot) {
                continue;
            }
            slotNames.append(QString::fromLatin1(control.Name));
            const auto *slot = form->findChild<QLabel *>(slotNames.last());
            QVERIFY(slot);
            int room = std::numeric_limits<int>::max();
            for (int draw = 1; draw <= kLastDraw; ++draw) {
                const QString answer = QString::fromUtf8(
                    AnswerText(control.Question, draw).data(),
                    static_cast<qsizetype>(AnswerText(control.Question, draw).size()));
                room = std::min(room,
                                WidestWordRoom(slot->fontMetrics(), answer, slot->contentsRect()));
            }
            fit.Add(slot, QStringLiteral("widest answer word"), room);
        }
        AddControls(fit, form, slotNames);
        fit.Report();
    }

    void aboutWindowTextsFit() {
        auto *about = new frmAbout;
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        WindowFit fit(QStringLiteral("frmAbout"));
        AddControls(fit, about);
        fit.Report();
    }

    void messageBoxTextsFit() {
        // The box that ShowMessage brings up, shown without its modal loop.
        QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), QString::fromUtf8(kSysInfoUnavailable),
                        QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        WindowFit fit(QStringLiteral("message box"));
        AddControls(fit, &box);
        fit.Report();
    }
};

}  // namespace
}  // namespace velistra

QTEST_MAIN(velistra::TextFitTest)
#include "text_fit_test.moc"
