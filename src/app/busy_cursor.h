#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace lw {

// Shows the busy cursor over the whole program while it lives: the window stays live during a
// scan and while "Alle" is read, but the user should see that work goes on. Nested ones stack.
class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace lw
