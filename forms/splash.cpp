#include "forms/splash.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <functional>
#include <utility>

#include "forms/form1.h"
#include "resources/indexed_picture.h"
#include "toolkit/control_table.h"

namespace velistra {

namespace {

using K = SplashControlKind;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

// clang-format off
constexpr SplashControl kControls[] = {
    {"Frame1", K::Frame, nullptr, {150, 60, 7080, 4050}, kLeft, LabelSizing::Fixed, kDefaultControlFont},
    {"Image1", K::Image, nullptr, {360, 1080, 2310, 2265}, kLeft, LabelSizing::Fixed, kDefaultControlFont},
    {"lblCompanyProduct", K::Label, "Studio Velistra", {2355, 705, 2940, 435}, kLeft, LabelSizing::FitsText, {"Arial", 18.0, 700}},
    {"lblProductName", K::Label, "Velistra", {2520, 1140, 2970, 765}, kLeft, LabelSizing::FitsText, {"Arial", 32.25, 700}},
    {"lblPlatform", K::Label, "Piattaforma", {5580, 2340, 1275, 360}, kRight, LabelSizing::FitsText, {"Arial", 15.75, 700}},
    {"lblVersion", K::Label, "Versione 1", {5640, 2700, 1215, 285}, kRight, LabelSizing::FitsText, {"Arial", 12.0, 700}},
    {"lblCopyright", K::Label, "Realizzato da Studio Velistra", {4560, 3060, 2415, 255}, kLeft, LabelSizing::Fixed, {"Arial", 8.25, 400}},
    {"lblCompany", K::Label, "", {4560, 3270, 2415, 255}, kLeft, LabelSizing::Fixed, {"Arial", 8.25, 400}},
};
// clang-format on

constexpr auto kVersion = EntryNamed<QLabel>(kControls, "lblVersion");
constexpr auto kProductName = EntryNamed<QLabel>(kControls, "lblProductName");

constexpr char kAccessibleDescription[] =
    "Schermata di avvio di Velistra. Un clic sulla cornice apre la finestra principale; "
    "un tasto che scrive un carattere, come Invio, Esc, lo spazio o una lettera, chiude il "
    "programma.";

// Labels and the picture are display elements: they take their own clicks
// (which do nothing) instead of handing them on to the frame underneath.
class DisplayLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The label's background, filled by the label itself rather than by Qt:
    // Qt leaves what an opaque widget covers out of the widgets beneath it, so
    // the two labels over the picture's edge would cut its clip into several
    // rectangles, and Qt's painter blends a picture under such a clip on
    // helper threads it starts for that first paint (costly under Wine). Not
    // opaque to Qt, the labels leave the picture one rectangle, copied on the
    // painting thread, and paint over it.
    void FillOwnBackground() { m_fillsBackground = true; }

protected:
    void paintEvent(QPaintEvent *event) override {
        if (m_fillsBackground) {
            QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
        }
        QLabel::paintEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    bool m_fillsBackground = false;
};

// A frame with a Click: press and release of the left button on its own
// surface or border.
class ClickableFrame final : public QFrame {
public:
    ClickableFrame(QWidget *parent, std::function<void()> onClick)
        : QFrame(parent), m_onClick(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent *event) override {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                             rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (clicked) {
            m_onClick();
        }
    }

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

// Sets a label's caption; a label that fits its text takes the text's size on
// one line, keeping the edge its alignment names.
void SetCaption(QLabel *label, const SplashControl &control, const QString &text) {
    label->setText(text);
    if (control.Sizing != LabelSizing::FitsText) {
        return;
    }
    const QRect stored = control.Box.Pixels();
    QRect fitted(stored.topLeft(), label->sizeHint());
    if (control.Alignment & Qt::AlignRight) {
        fitted.moveRight(stored.right());
    }
    label->setGeometry(fitted);
}

// The same for the label of the row `entry`.
void SetCaption(const BuiltControls &controls, TableEntry<QLabel> entry, const QString &text) {
    SetCaption(controls[entry], kControls[entry.Row], text);
}

// The fixed dialog border, drawn by the window itself: the window manager
// draws none around a splash window.
constexpr int kBorderWidth = 2;

}  // namespace

std::span<const SplashControl> SplashControls() {
    return kControls;
}

bool ProducesCharacter(const QKeyEvent &event) {
    const QString text = event.text();
    // Alt with a letter is a menu key and types nothing, as on Windows (AltGr,
    // which X11 may report as Ctrl+Alt, still types its character).
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) {
        return false;
    }
    // Delete yields U+007F on X11 but types nothing, as on Windows.
    return !text.isEmpty() && text != QStringLiteral("\x7f");
}

frmSplash::frmSplash(ProgramVersion version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    InstallProgramFonts();
    // The window has no title for a screen reader to read, and its two ways
    // out are not visible on it.
    setAccessibleName(ProgramTitle());
    setAccessibleDescription(QString::fromUtf8(kAccessibleDescription));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmSplashClient"));
    client->setGeometry(kBorderWidth, kBorderWidth, TwipsToPixels(kSplashClientWidth),
                        TwipsToPixels(kSplashClientHeight));
    setFixedSize(client->width() + 2 * kBorderWidth, client->height() + 2 * kBorderWidth);

    QWidget *frame = nullptr;
    const auto make = [&](const SplashControl &control) {
        QWidget *widget = nullptr;
        switch (control.Kind) {
            case K::Frame: {
                auto *box = new ClickableFrame(client, [this] { OnFrameClicked(); });
                box->setFrameStyle(QFrame::Box | QFrame::Sunken);
                frame = widget = box;
                break;
            }
            case K::Image: {
                auto *image = new DisplayLabel(frame);
                image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The splash picture: the first image of the GIF file, as a still.
                image->setPixmap(PictureForScreen(kSplashPicture, kSplashPicture2x,
                                                  screen()->devicePixelRatio()));
                widget = image;
                break;
            }
            case K::Label: {
                auto *label = new DisplayLabel(frame);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(control.Alignment);
                label->setWordWrap(control.Sizing == LabelSizing::Fixed);
                label->FillOwnBackground();
                widget = label;
                break;
            }
        }
        widget->setFocusPolicy(Qt::NoFocus);
        return widget;
    };
    // The stored caption once the label has its font: a label that fits its
    // text measures the text in it.
    const auto caption = [](const SplashControl &control, QWidget *widget) {
        if (auto *label = qobject_cast<QLabel *>(widget); label && control.Text) {
            SetCaption(label, control, QString::fromUtf8(control.Text));
        }
    };
    const BuiltControls controls = BuildControls(kControls, make, caption);

    // Load.
    SetCaption(controls, kVersion, VersionText(version));
    SetCaption(controls, kProductName, ProgramTitle());

    QRect placed(QPoint(), size());
    placed.moveCenter(screen()->availableGeometry().center());
    move(placed.topLeft());

    qApp->installEventFilter(this);
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this &&
            ProducesCharacter(*static_cast<QKeyEvent *>(event))) {
            OnKeyPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmSplash::~frmSplash() {
    // Built ahead and never shown: still the splash's.
    delete m_mainWindow.data();
}

Form1 *frmSplash::BuiltMainWindow() const {
    return m_mainWindow.data();
}

void frmSplash::BuildMainWindowAhead() {
    m_buildAhead = true;
    if (m_painted) {
        QMetaObject::invokeMethod(this, &frmSplash::BuildMainWindow, Qt::QueuedConnection);
    }
}

void frmSplash::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
    if (!m_painted) {
        m_painted = true;
        // Queued: it runs once this paint is on its way to the screen.
        if (m_buildAhead) {
            QMetaObject::invokeMethod(this, &frmSplash::BuildMainWindow, Qt::QueuedConnection);
        }
    }
}

void frmSplash::BuildMainWindow() {
    if (m_unloading || m_mainWindow || QAccessible::isActive()) {
        return;
    }
    // Constructed and polished only: the platform's window is made by the
    // first show (see Form1::setVisible).
    m_mainWindow = new Form1;
    m_mainWindow->ensurePolished();
    // Painted once into an image: the fonts it asks for are looked up and
    // their glyphs drawn now, not in the first paint after the click.
    QImage scratch(m_mainWindow->size(), QImage::Format_ARGB32_Premultiplied);
    m_mainWindow->render(&scratch);
}

void frmSplash::OnFrameClicked() {
    if (m_unloading) {
        return;
    }
    m_unloading = true;
    UnloadWindow(this);
    if (Form1 *built = m_mainWindow.data()) {
        m_mainWindow.clear();
        ShowBuiltWindow(built);
    } else {
        ShowWindow<Form1>();
    }
}

void frmSplash::OnKeyPressed() {
    if (m_unloading) {
        return;
    }
    m_unloading = true;
    delete m_mainWindow.data();
    UnloadWindow(this);
}

}  // namespace velistra
