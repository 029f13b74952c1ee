#pragma once

#include <optional>

#include <QPoint>
#include <QSize>

#include "core/settings.h"

class QWidget;

namespace lw {

// The size a window of `size` starts with on the screen it opens on: no larger than the
// screen's free area, frame included.
QSize fitOnScreen(const QWidget& window, QSize size);

// Where the main window opens and what of its place the settings keep. It opens as it was
// created unless the settings hold a place: then with that size (as far as the screen allows),
// maximised when it was, and at that position when some screen shows the window's top edge;
// a position off every screen is ignored, so the window always opens where it can be seen.
class WindowPlacement {
  public:
    // Takes the window's place as it was created as the start layout.
    explicit WindowPlacement(QWidget& window);

    // Puts the window where `stored` says, before it is shown; nothing when it holds no place.
    void restore(const std::optional<WindowPlace>& stored);

    // The place to keep in the settings: the window's normal place and whether it is maximised
    // once it differs from the start layout, or once the settings held one; else nullopt.
    std::optional<WindowPlace> toKeep() const;

    // Whether a window at `place` shows its top edge on some screen, at least kVisibleWidth
    // pixels of it.
    static bool onAScreen(const WindowPlace& place);
    static constexpr int kVisibleWidth = 64;

  private:
    QWidget& window_;
    QPoint startPos_;
    QSize startSize_;
    bool stored_ = false;
};

}  // namespace lw
