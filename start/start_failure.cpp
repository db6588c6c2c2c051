#include "start/start_failure.h"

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

#include "start/command_line.h"
#include "start/command_line_output.h"
#include "toolkit/toolkit.h"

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
// fatal message (an empty name: DISPLAY was not set); the Wayland platform
// that it could not connect, and Qt's plug-in loader that it found no
// Wayland plug-in at all.
DisplayAttempts Attempts(const std::vector<HeldMessage> &held) {
    static constexpr QLatin1String kXMarker("could not connect to display");
    DisplayAttempts attempts;
    for (const HeldMessage &message : held) {
        const qsizetype at = message.Text.indexOf(kXMarker);
        if (message.Category == "qt.qpa.xcb" && at >= 0) {
            attempts.XDisplay = message.Text.mid(at + kXMarker.size()).trimmed();
        } else if (message.Category == "qt.qpa.plugin" &&
                   message.Text.contains(
                       QLatin1String("Could not find the Qt platform plugin \"wayland"))) {
            attempts.WaylandOutcome = DisplayAttempts::Wayland::NoPlugin;
        } else if (message.Text.contains(QLatin1String("Failed to create wl_display"))) {
            attempts.WaylandOutcome = DisplayAttempts::Wayland::Unreached;
        }
    }
    attempts.WaylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Wayland alone is asked for when DISPLAY is not set (see PlatformArguments):
    // X was then out of reach too, as if tried.
    if (!attempts.XDisplay && attempts.WaylandOutcome != DisplayAttempts::Wayland::NotTried &&
        qEnvironmentVariableIsEmpty("DISPLAY")) {
        attempts.XDisplay = QString();
    }
    return attempts;
}

[[noreturn]] void EndStart(const std::vector<HeldMessage> &held, QtMsgType type,
                           const QMessageLogContext &context, const QString &text,
                           QtMessageHandler previous, const QString &program) {
    QString line;
    if (const std::optional<QString> missing = MissingDisplay(Attempts(held))) {
        line = QStringLiteral("%1: %2.\n").arg(program, *missing);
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

std::optional<QString> MissingDisplay(const DisplayAttempts &attempts) {
    using Wayland = DisplayAttempts::Wayland;
    const QString session =
        QStringLiteral("; %1 va avviato in una sessione grafica").arg(ProgramTitle());
    const std::optional<QString> x =
        attempts.XDisplay ? std::optional<QString>(OneLine(*attempts.XDisplay)) : std::nullopt;
    const QString wayland = OneLine(attempts.WaylandDisplay);
    if (!wayland.isEmpty() && attempts.WaylandOutcome == Wayland::NoPlugin) {
        return QStringLiteral(
                   "c'è un display Wayland («%1») ma non il plug-in Wayland di Qt: va installato "
                   "qt6-wayland, oppure %2 va avviato con un display X (DISPLAY)")
            .arg(wayland, ProgramTitle());
    }
    if (!wayland.isEmpty() && attempts.WaylandOutcome == Wayland::Unreached) {
        if (!x) {
            return QStringLiteral("il display Wayland «%1» non è raggiungibile").arg(wayland) +
                   session;
        }
        if (x->isEmpty()) {
            return QStringLiteral(
                       "il display Wayland «%1» non è raggiungibile e la variabile DISPLAY non è "
                       "impostata")
                       .arg(wayland) +
                   session;
        }
        return QStringLiteral("né il display Wayland «%1» né il display X «%2» sono raggiungibili")
                   .arg(wayland, *x) +
               session;
    }
    // Wayland not tried, or tried on no display of its own (WAYLAND_DISPLAY unset).
    if (!x) {
        switch (attempts.WaylandOutcome) {
            case Wayland::NotTried:
                return std::nullopt;
            case Wayland::NoPlugin:
                return QStringLiteral("manca il plug-in Wayland di Qt: va installato qt6-wayland");
            case Wayland::Unreached:
                return QStringLiteral(
                           "nessun display Wayland, la variabile WAYLAND_DISPLAY non è impostata") +
                       session;
        }
        return std::nullopt;
    }
    if (x->isEmpty()) {
        return (attempts.WaylandOutcome == Wayland::NotTried && !wayland.isEmpty()
                    ? QStringLiteral("nessun display grafico, la variabile DISPLAY non è impostata")
                    : QStringLiteral("nessun display grafico: manca un display Wayland "
                                     "(WAYLAND_DISPLAY) e la variabile DISPLAY non è impostata")) +
               session;
    }
    return QStringLiteral("il display grafico «%1» non è raggiungibile").arg(*x) + session;
}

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
