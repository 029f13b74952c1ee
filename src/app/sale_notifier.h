#pragma once

#include <QString>

class QWidget;

namespace lw {

// Tells the user of new sales while the program runs. The program's own shows a desktop
// notification and asks for the taskbar's attention; tests count what it was asked to tell.
class SaleNotifier {
  public:
    virtual ~SaleNotifier() = default;

    // New sales came in: `text` says whose, how many and for how much, one line per character.
    // `window` asks for attention while it is not the active one.
    virtual void notify(QWidget* window, const QString& text) = 0;

    // Whether the program has an icon in the system tray, which can bring a hidden window back.
    virtual bool hasTray() const = 0;
};

}  // namespace lw
