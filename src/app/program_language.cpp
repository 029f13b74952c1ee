#include "app/program_language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace lw {

namespace {

// The translator installed for each language, owned by the application; null while another
// language is in use (or the application that owned it is gone).
QPointer<QTranslator>& installed(UiLanguage language) {
    static QPointer<QTranslator> german;
    static QPointer<QTranslator> english;
    return language == UiLanguage::German ? german : english;
}

QString translationFile(UiLanguage language) {
    return language == UiLanguage::German ? QStringLiteral(":/translations/qtbase_de.qm")
                                          : QStringLiteral(":/translations/ledgerwick_en.qm");
}

UiLanguage other(UiLanguage language) {
    return language == UiLanguage::German ? UiLanguage::English : UiLanguage::German;
}

}  // namespace

void setUiLanguage(UiLanguage language) {
    if (installed(language)) {
        return;
    }
    // Removing a translator and installing one each tell every window.
    delete installed(other(language)).data();
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(translationFile(language))) {
        QCoreApplication::installTranslator(translator);
        installed(language) = translator;
    } else {
        delete translator;
    }
}

UiLanguage uiLanguage() {
    return installed(UiLanguage::English) ? UiLanguage::English : UiLanguage::German;
}

}  // namespace lw
