#include "app/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace lw {

namespace {

// The window frame's share of the outer size: 4 on each side and a title bar of 27.
constexpr QSize kFrameAllowance(8, 35);
// The band at the top of the client area that must lie on a screen: the title bar above it
// can then be reached as well, to move the window.
constexpr int kTopBand = 16;

QRect rectOf(const WindowPlace& place) {
    return {place.x, place.y, place.width, place.height};
}

}  // namespace

QSize fitOnScreen(const QWidget& window, QSize size) {
    // At a large scale factor a small screen has less room than the window: it starts within
    // the screen's free area, frame included, and the anchored controls follow its edges.
    if (const QScreen* shownOn = window.screen()) {
        size = size.boundedTo(shownOn->availableGeometry().size() - kFrameAllowance);
    }
    return size.expandedTo(window.minimumSizeHint());
}

WindowPlacement::WindowPlacement(QWidget& window)
    : window_(window), startPos_(window.pos()), startSize_(window.size()) {}

bool WindowPlacement::onAScreen(const WindowPlace& place) {
    const QRect band = rectOf(place).adjusted(0, 0, 0, kTopBand - place.height);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = band & screen->availableGeometry();
        if (shown.width() >= kVisibleWidth && shown.height() == kTopBand) {
            return true;
        }
    }
    return false;
}

void WindowPlacement::restore(const std::optional<WindowPlace>& stored) {
    if (!stored) {
        return;
    }
    stored_ = true;
    const QSize size = fitOnScreen(window_, QSize(stored->width, stored->height));
    if (onAScreen(*stored)) {
        window_.setGeometry(QRect(QPoint(stored->x, stored->y), size));
    } else {
        window_.resize(size);
    }
    if (stored->maximised) {
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    }
}

std::optional<WindowPlace> WindowPlacement::toKeep() const {
    const bool maximised = window_.isMaximized();
    if (!stored_ && !maximised && window_.pos() == startPos_ && window_.size() == startSize_) {
        return std::nullopt;
    }
    const QRect normal = window_.normalGeometry();
    return WindowPlace{normal.x(), normal.y(), normal.width(), normal.height(), maximised};
}

}  // namespace lw
