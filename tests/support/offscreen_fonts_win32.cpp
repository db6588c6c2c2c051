// The window tests' fonts on Windows. There they draw on Qt's offscreen
// platform, whose font database holds only the font files of one folder and
// no aliases: it gets the fonts the Linux tests draw with (Liberation, URW,
// DejaVu), and the Windows faces the windows ask for are mapped onto their
// metric twins among them, as fontconfig does on Linux.
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

void UseTheTestFonts() {
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", QByteArrayLiteral(VELISTRA_TEST_FONT_DIR));
    }
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    QFont::insertSubstitution(QStringLiteral("Palatino Linotype"), QStringLiteral("P052"));
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(UseTheTestFonts)
