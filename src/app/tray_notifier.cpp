#include "app/tray_notifier.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace lw {

TrayNotifier::TrayNotifier(QWidget& window) : window_(window) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;  // the flash alone
    }
    menu_ = new QMenu;
    connect(menu_->addAction(QStringLiteral("Anzeigen")), &QAction::triggered, this,
            &TrayNotifier::showWindow);
    connect(menu_->addAction(QStringLiteral("Beenden")), &QAction::triggered, &window_,
            &QWidget::close);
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
