#pragma once

#include <QObject>

#include "app/sale_notifier.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace lw {

// The program's notifier: where the desktop has a system tray, an icon there (a click shows
// the window; its menu "Anzeigen" and "Beenden") whose message bubble tells of new sales; and
// everywhere the taskbar's attention flash while the window is not active.
class TrayNotifier : public QObject, public SaleNotifier {
    Q_OBJECT

  public:
    // The icon belongs to `window`, which "Anzeigen" and a click bring back and "Beenden"
    // closes.
    explicit TrayNotifier(QWidget& window);
    ~TrayNotifier() override;

    void notify(QWidget* window, const QString& text) override;

    // Whether the desktop has a tray and the icon is in it.
    bool hasTray() const override { return tray_ != nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Sets the menu's texts in the language in use.
    void retranslateUi();
    void showWindow();

    QWidget& window_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* show_ = nullptr;
    QAction* quit_ = nullptr;
};

}  // namespace lw
