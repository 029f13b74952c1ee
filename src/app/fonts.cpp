#include "app/fonts.h"

#include <algorithm>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

namespace lw {

namespace {

// Where the OS/2 table keeps usWinAscent and usWinDescent, big-endian 16-bit each.
constexpr int kWinAscentAt = 74;

// Qt's height of a laid-out line: the rows of Qt's own text boxes are this far apart.
int qtLineHeight(const QFont& font) {
    QTextLayout sample(QStringLiteral("X"), font);
    sample.beginLayout();
    const QTextLine line = sample.createLine();
    sample.endLayout();
    return qCeil(line.height());
}

}  // namespace

void registerTahoma() {
    for (const char* file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"}) {
        if (QFile::exists(QString::fromLatin1(file))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

QFont programFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

int fontRowHeight(const QFont& font) {
    const int fallback = qtLineHeight(font);
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (!raw.isValid() || os2.size() < kWinAscentAt + 4 || raw.unitsPerEm() <= 0) {
        return fallback;
    }
    const auto at = [&](int offset) {
        return (static_cast<unsigned char>(os2[offset]) << 8) |
               static_cast<unsigned char>(os2[offset + 1]);
    };
    const qreal scale = raw.pixelSize() / raw.unitsPerEm();
    const int height = qRound(at(kWinAscentAt) * scale) + qRound(at(kWinAscentAt + 2) * scale);
    // Never closer than Qt lays the glyphs out, which would let rows overlap.
    return std::max(height, fallback);
}

}  // namespace lw
