#include "app/overview_loader.h"

#include <utility>

namespace lw {

struct OverviewLoader::Job {
    Build build;
    Done done;
    Result result;
};

OverviewLoader::OverviewLoader(QObject* parent) : QObject(parent) {}

OverviewLoader::~OverviewLoader() {
    cancel();
    // worker_ asks its thread to stop and waits for it; a result it posts after that is
    // dropped with this object.
}

void OverviewLoader::start(Build build, Done done) {
    cancel();
    auto job = std::make_shared<Job>(Job{std::move(build), std::move(done), {}});
    // The thread of a build dropped before waits until that one has ended, so that only one
    // build reads the logs at a time however often it is asked for.
    worker_ = std::jthread([this, job, before = std::move(worker_)](std::stop_token stop) mutable {
        if (before.joinable()) {
            before.join();
        }
        try {
            job->result.overview = job->build(stop);
        } catch (...) {
            job->result.error = std::current_exception();
        }
        if (stop.stop_requested()) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    });
    // Only now: a thread that could not be made leaves no build running.
    job_ = job;
}

void OverviewLoader::cancel() {
    if (job_) {
        job_ = nullptr;
        worker_.request_stop();
    }
}

void OverviewLoader::deliver(const std::shared_ptr<Job>& job) {
    if (job != job_) {
        return;  // dropped
    }
    job_ = nullptr;
    job->done(std::move(job->result));
}

}  // namespace lw
