/*
 * Builds the about box's rich text through Qt's translation lookup, filling in the version the
 * build defines and the Qt version loaded at run time.
 */
#include "app/about_text.h"

#include <QCoreApplication>
#include <QtGlobal>

#ifndef LEDGERWICK_VERSION
#error "LEDGERWICK_VERSION is set from the CMake project version"
#endif

namespace lw {

QString aboutText() {
    // Markers %1 and %2 are filled after translation, so a translated text must keep both.
    return QCoreApplication::translate(
               "lw::AboutText",
               "<p><b>Ledgerwick %1</b></p>"
               "<p>Zeigt die Verkäufe der Spielershops Ihrer Anarchy-Online-Charaktere und "
               "rechnet Einnahmen, Orgsteuer und Gewinn aus.</p>"
               "<p>Freie Software unter der MIT-Lizenz. Mit Qt %2 (LGPL-3.0), Boost (Boost "
               "Software License 1.0) und SQLite (gemeinfrei); die Lizenztexte liegen dem "
               "Programm bei.</p>")
        .arg(QStringLiteral(LEDGERWICK_VERSION), QString::fromLatin1(qVersion()));
}

}  // namespace lw
