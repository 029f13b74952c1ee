#pragma once

#include <stop_token>
#include <thread>
#include <utility>

#include <QMetaObject>
#include <QObject>

namespace lw {

// A thread that first waits for `before` (the thread of the work it replaces) to end, so that
// only one such work runs at a time however often it is asked for, then runs `work` with its
// stop token and, unless it was asked to stop meanwhile, posts `then` to `receiver`'s thread,
// which runs it from its event loop (never once `receiver` is gone).
template <class Work, class Then>
std::jthread threadAfter(std::jthread before, QObject* receiver, Work work, Then then) {
    return std::jthread([before = std::move(before), receiver, work = std::move(work),
                         then = std::move(then)](std::stop_token stop) mutable {
        if (before.joinable()) {
            before.join();
        }
        work(stop);
        if (!stop.stop_requested()) {
            QMetaObject::invokeMethod(receiver, std::move(then), Qt::QueuedConnection);
        }
    });
}

}  // namespace lw
