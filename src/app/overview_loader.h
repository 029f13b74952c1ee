#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include <QObject>

#include "core/overview.h"

namespace lw {

// Builds the overview for the window on a worker thread, which reads every shop log, while the
// window goes on handling its events; the overview is handed over, on this object's thread,
// once it is built. One build at a time: a new one, or cancel(), drops the one that runs,
// whose overview then never arrives.
class OverviewLoader : public QObject {
    Q_OBJECT

  public:
    // What a build gave: the overview, or the error that ended it.
    struct Result {
        Overview overview;
        std::exception_ptr error;
    };
    // Builds the overview on the worker; it ends early, with an overview of no use, when the
    // token asks it to stop. It gets no part of the window: what it needs it holds as a copy.
    using Build = std::function<Overview(std::stop_token)>;
    using Done = std::function<void(Result)>;

    explicit OverviewLoader(QObject* parent = nullptr);
    // Drops a running build and waits for its thread, which ends within a piece of the log it
    // reads.
    ~OverviewLoader() override;

    // Runs `build` on a worker and calls `done` with what it gave, later, from the event loop.
    void start(Build build, Done done);

    // Whether a build runs whose overview has not arrived yet.
    bool running() const { return job_ != nullptr; }

    // Drops the running build: its `done` is not called.
    void cancel();

  private:
    struct Job;

    void deliver(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> job_;  // the running build's
    std::jthread worker_;       // the thread of the last build
};

}  // namespace lw
