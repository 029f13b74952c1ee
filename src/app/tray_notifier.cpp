#include "app/tray_notifier.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace lw {

TrayNotifier::TrayNotifier(QWidget& window) : window_(window) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;  // the flash alone
    }
    menu_ = new QMenu;
    show_ = menu_->addAction(QString());
    connect(show_, &QAction::triggered, this, &TrayNotifier::showWindow);
    quit_ = menu_->addAction(QString());
    connect(quit_, &QAction::triggered, &window_, &QWidget::close);
    retranslateUi();
    // The menu is a window of its own, which is told when the language changes.
    menu_->installEventFilter(this);
    tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    tray_->setToolTip(QStringLiteral("Ledgerwick"));
    tray_->setContextMenu(menu_);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    showWindow();
                }
            });
    connect(tray_, &QSystemTrayIcon::messageClicked, this, &TrayNotifier::showWindow);
    tray_->show();
}

void TrayNotifier::retranslateUi() {
    show_->setText(tr("Anzeigen"));
    quit_->setText(tr("Beenden"));
}

bool TrayNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_ && event->type() == QEvent::LanguageChange) {
        retranslateUi();
    }
    return QObject::eventFilter(watched, event);
}

TrayNotifier::~TrayNotifier() {
    delete menu_;  // a context menu is not owned by its tray icon
}

void TrayNotifier::notify(QWidget* window, const QString& text) {
    if (tray_ != nullptr) {
        tray_->showMessage(QStringLiteral("Ledgerwick"), text, QSystemTrayIcon::Information);
    }
    QApplication::alert(window);  // nothing while the window is the active one
}

void TrayNotifier::showWindow() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

}  // namespace lw
