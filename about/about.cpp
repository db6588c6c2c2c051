#include "about/about.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <utility>

#include "resources/indexed_picture.h"
#include "toolkit/command_button.h"
#include "toolkit/control_table.h"
#include "toolkit/layout.h"
#include "toolkit/twips.h"

namespace velistra {

namespace {

using K = AboutControlKind;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr ColourSpec kBlack = Colour(0x00000000);

constexpr char kDescription[] =
    "Il programma consente di avere una serie di risposte alle domande sull'amore. Una funzione "
    "di causalità sceglierà la risposta alla vostra domanda. Se credete al caso o all'ifluenza di "
    "una qualche forza trascendentale allora... il giudizio fa per voi. Se non credete ... non "
    "importa! Sarà per voi un gioco di curiosità.";

// clang-format off
constexpr AboutControl kControls[] = {
    {"picIcon", K::Picture, nullptr, {240, 240, 540, 540}, kLeft, kDefaultColour, 1},
    {"lblTitle", K::Label, nullptr, {1050, 240, 3885, 480}, kCentre, kBlack, 5},
    {"lblVersion", K::Label, nullptr, {1050, 780, 3885, 225}, kLeft, kDefaultColour, 6},
    {"lblDescription", K::Label, kDescription, {1050, 1125, 3885, 1170}, kLeft, kBlack, 3},
    {"lblDisclaimer", K::Label, "Realizzato da Studio Velistra", {255, 2625, 3870, 825}, kLeft, kBlack, 4},
    {"cmdOK", K::PushButton, "OK", {4245, 2625, 1260, 345}, kLeft, kDefaultColour, 0},
    {"cmdSysInfo", K::PushButton, "&System Info...", {4260, 3075, 1245, 345}, kLeft, kDefaultColour, 2},
};

constexpr AboutLine kSeparator[] = {
    {1, 90, 2445, 5654, 2445, qRgb(128, 128, 128), 1},
    {0, 105, 2460, 5654, 2460, qRgb(255, 255, 255), 2},
};
// clang-format on

constexpr auto kTitle = EntryNamed<QLabel>(kControls, "lblTitle");
constexpr auto kVersion = EntryNamed<QLabel>(kControls, "lblVersion");
constexpr auto kOk = EntryNamed<QPushButton>(kControls, "cmdOK");
constexpr auto kSysInfo = EntryNamed<QPushButton>(kControls, "cmdSysInfo");

// The line's pixels in client coordinates: from the first point to the
// second, `ThicknessPixels` wide, growing down (or right) from the line.
QRect LinePixels(const AboutLine &line) {
    const QPoint from(TwipsToPixels(line.X1), TwipsToPixels(line.Y1));
    const QPoint to(TwipsToPixels(line.X2), TwipsToPixels(line.Y2));
    QRect pixels = QRect(from, to).normalized();
    if (pixels.height() < pixels.width()) {
        pixels.setHeight(line.ThicknessPixels);
    } else {
        pixels.setWidth(line.ThicknessPixels);
    }
    return pixels;
}

// The control array `Line1`: the lines of the separator, drawn by one widget
// that covers them and takes no input.
class SeparatorLines final : public QWidget {
public:
    explicit SeparatorLines(QWidget *parent) : QWidget(parent) {
        QRect covered;
        for (const AboutLine &line : kSeparator) {
            covered = covered.united(LinePixels(line));
        }
        setGeometry(covered);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        for (const AboutLine &line : kSeparator) {
            painter.fillRect(LinePixels(line).translated(-pos()), QColor(line.Colour));
        }
    }
};

// The toolkit's services for StartSysInfo, in the launcher's UTF-8 texts.
SysInfoServices WithToolkitServices(SysInfoServices services, QWidget *window) {
    if (!services.FileExists) {
        services.FileExists = [](const std::string &path) -> std::optional<bool> {
            return FileExists(QString::fromStdString(path));
        };
    }
    if (!services.LaunchProgram) {
        services.LaunchProgram = [](const std::string &program) {
            return LaunchProgram(QString::fromStdString(program));
        };
    }
    if (!services.ShowMessage) {
        services.ShowMessage = [window](const std::string &text) {
            const QPointer<QWidget> covered = window;
            ShowMessage(QString::fromStdString(text), window);
            // As on Windows, the window that the box covered is active again
            // once it is dismissed (if it is still there); window managers that
            // leave tool windows out of their focus order would hand the focus
            // elsewhere.
            if (covered) {
                covered->activateWindow();
            }
        };
    }
    return services;
}

}  // namespace

std::span<const AboutControl> AboutControls() {
    return kControls;
}

std::span<const AboutLine> AboutSeparator() {
    return kSeparator;
}

void ShowAboutWindow() {
    ShowWindow<frmAbout>();
}

frmAbout::frmAbout(ProgramVersion version, Registry &registry, SysInfoServices services)
    // A fixed dialog frame with title bar, system menu and close button only. A
    // tool window gets no task-bar entry of its own.
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_registry(registry)
    , m_services(WithToolkitServices(std::move(services), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    // Qt leaves parentless tool windows out of the last-window count: an open
    // About window must keep the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    setSizeGripEnabled(false);
    setFont(DefaultControlFont());

    const auto make = [this](const AboutControl &control) {
        QWidget *widget = nullptr;
        switch (control.Kind) {
            case K::Picture: {
                auto *picture = new QLabel(this);
                picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
                picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The picture (about.png, 32 x 32), from the pixels compiled into the
                // program.
                picture->setPixmap(
                    PictureForScreen(kAboutPicture, kAboutPicture2x, screen()->devicePixelRatio()));
                picture->setFocusPolicy(Qt::NoFocus);
                widget = picture;
                break;
            }
            case K::Label: {
                auto *label = new QLabel(this);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(control.Alignment);
                label->setWordWrap(true);
                label->setAutoFillBackground(true);
                if (control.Text) {
                    label->setText(QString::fromUtf8(control.Text));
                }
                widget = label;
                break;
            }
            case K::PushButton: {
                widget = new CommandButton(QString::fromUtf8(control.Text), this);
                break;
            }
        }
        return widget;
    };
    // The buttons are the window's tab stops: nothing else takes the focus.
    m_controls = BuildControls(kControls, make);
    auto *separator = new SeparatorLines(this);
    separator->setObjectName(QStringLiteral("Line1"));

    ApplyTextColours();

    // Ctrl+Q ends the program from here too, as "Esci" does on the main window.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, &EndProgram);

    QPushButton *ok = m_controls[kOk];
    QPushButton *sysInfo = m_controls[kSysInfo];
    ok->setDefault(true);
    ok->setFocus(Qt::OtherFocusReason);
    connect(ok, &QPushButton::clicked, this, &frmAbout::OnOkClicked);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::OnSysInfoClicked);

    // The stored place and size of the client area; the frame goes around it.
    const QPoint screenCorner = QGuiApplication::primaryScreen()->geometry().topLeft();
    const QRect client(
        screenCorner + QPoint(TwipsToPixels(kAboutClientLeft), TwipsToPixels(kAboutClientTop)),
        TwipsSize(kAboutClientWidth, kAboutClientHeight));
    setFixedSize(client.size());
    setGeometry(client);

    // Load.
    setWindowTitle(QStringLiteral("Informazioni su ") + ProgramTitle());
    m_controls[kVersion]->setText(VersionText(version));
    m_controls[kTitle]->setText(ProgramTitle());
}

void frmAbout::ApplyTextColours() {
    // The labels stand on the system's background, so a stored colour shows
    // only while it reads there (black on a light theme); on a dark theme they
    // take the theme's own text colour.
    const QPalette system = palette();
    for (std::size_t row = 0; row < m_controls.size(); ++row) {
        const AboutControl &control = kControls[row];
        auto *label = qobject_cast<QLabel *>(m_controls[row]);
        if (!label || !control.TextColour.IsSet) {
            continue;
        }
        // The text colour alone: the label's background stays the system's.
        QPalette colours;
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, QPalette::WindowText,
                             ReadableTextColour(QColor(control.TextColour.Value),
                                                system.color(group, QPalette::Window),
                                                system.color(group, QPalette::WindowText)));
        }
        label->setPalette(colours);
    }
}

void frmAbout::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ApplyTextColours();
    }
}

void frmAbout::reject() {
    OnOkClicked();
}

void frmAbout::closeEvent(QCloseEvent *event) {
    // QDialog would turn the close into a rejection; here it simply unloads.
    event->accept();
}

void frmAbout::OnOkClicked() {
    UnloadWindow(this);
}

void frmAbout::OnSysInfoClicked() {
    StartSysInfo(m_registry, m_services);
}

}  // namespace velistra
