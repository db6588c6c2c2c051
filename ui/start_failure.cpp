#include "ui/start_failure.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "ui/command_line.h"
#include "ui/command_line_output.h"
#include "ui/toolkit.h"

namespace velistra {

namespace {

struct HeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};

struct StartState {
    std::mutex Lock;
    bool Holding = false;
    QtMessageHandler Previous = nullptr;
    std::vector<HeldMessage> Held;
    const char *Argument0 = nullptr;
};

StartState &State() {
    static StartState state;
    return state;
}

const char *OrNull(const QByteArray &text) {
    return text.isNull() ? nullptr : text.constData();
}

void Forward(QtMessageHandler handler, const HeldMessage &message) {
    const QMessageLogContext context(OrNull(message.File), message.Line, OrNull(message.Function),
                                     OrNull(message.Category));
    handler(message.Type, context, message.Text);
}

// The X11 platform says which display it could not reach just before Qt's
// fatal message; an empty name means DISPLAY was not set.
std::optional<QString> UnreachedDisplay(const std::vector<HeldMessage> &held) {
    static constexpr QLatin1String kMarker("could not connect to display");
    for (const HeldMessage &message : held) {
        const qsizetype at = message.Text.indexOf(kMarker);
        if (message.Category == "qt.qpa.xcb" && at >= 0) {
            QString name = message.Text.mid(at + kMarker.size()).trimmed();
            // Whatever DISPLAY holds, the message stays one line.
            for (QChar &c : name) {
                if (c.category() == QChar::Other_Control) {
                    c = QLatin1Char('?');
                }
            }
            return name;
        }
    }
    return std::nullopt;
}

[[noreturn]] void EndStart(const std::vector<HeldMessage> &held, QtMsgType type,
                           const QMessageLogContext &context, const QString &text,
                           QtMessageHandler previous, const QString &program) {
    QString line;
    if (const std::optional<QString> display = UnreachedDisplay(held)) {
        const QString missing =
            display->isEmpty()
                ? QStringLiteral("nessun display grafico, la variabile DISPLAY non è impostata")
                : QStringLiteral("il display grafico «%1» non è raggiungibile").arg(*display);
        line = QStringLiteral("%1: %2; %3 va avviato in una sessione grafica.\n")
                   .arg(program, missing, ProgramTitle());
    } else {
        // Not the display: Qt's own lines say what is missing, and stay.
        for (const HeldMessage &message : held) {
            Forward(previous, message);
        }
        previous(type, context, text);
        line = QStringLiteral(
                   "%1: l'interfaccia grafica non si è potuta avviare (il motivo è "
                   "nei messaggi di Qt qui sopra).\n")
                   .arg(program);
    }
    std::fflush(stdout);
    // On Windows the program has no console: the line comes in a message box there.
    ShowCommandLineText(line.toStdString(), true, ProgramTitle().toStdString());
    std::fflush(stderr);
    // Nothing to save and no window yet; static destructors must not run
    // over an application object that is half built.
    std::_Exit(kStatusNoDisplay);
}

void HoldingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    StartState &state = State();
    std::unique_lock lock(state.Lock);
    if (type == QtFatalMsg && state.Holding) {
        EndStart(state.Held, type, context, text, state.Previous, ProgramName(state.Argument0));
    }
    if (state.Holding) {
        state.Held.push_back({type, QByteArray(context.file), context.line,
                              QByteArray(context.function), QByteArray(context.category), text});
        return;
    }
    const QtMessageHandler previous = state.Previous;
    lock.unlock();
    previous(type, context, text);
}

// Called by QCoreApplication's constructor once the platform exists.
void PlatformStarted() {
    StartState &state = State();
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(state.Lock);
        if (!state.Holding) {
            return;
        }
        state.Holding = false;
        held.swap(state.Held);
        previous = state.Previous;
    }
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : held) {
        Forward(previous, message);
    }
}

}  // namespace

void CatchFailedPlatformStart(const char *argument0) {
    // With fatal warnings asked for, a held warning would end the program
    // unseen: then Qt keeps its own way.
    if (qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") ||
        qEnvironmentVariableIsSet("QT_FATAL_CRITICALS") ||
        QCoreApplication::instance() != nullptr) {
        return;
    }
    StartState &state = State();
    {
        const std::lock_guard lock(state.Lock);
        if (state.Holding) {
            return;
        }
        state.Holding = true;
        state.Argument0 = argument0;
        state.Previous = qInstallMessageHandler(HoldingHandler);
    }
    qAddPreRoutine(PlatformStarted);
}

bool ReachedTheScreen(const QWidget *window) {
    // Hidden again already: a key waiting at the start closed it (see RunProgram).
    return window->isHidden() ||
           (window->windowHandle() != nullptr && window->windowHandle()->handle() != nullptr);
}

int EndWithoutAWindow(const char *argument0) {
    const QString line = QStringLiteral(
                             "%1: la finestra non si è potuta aprire, nessun display grafico è "
                             "raggiungibile; %2 va avviato in una sessione grafica.\n")
                             .arg(ProgramName(argument0), ProgramTitle());
    ShowCommandLineText(line.toStdString(), true, ProgramTitle().toStdString());
    return kStatusNoDisplay;
}

}  // namespace velistra
