#include "app/overview_loader.h"

#include <utility>

#include "app/worker_thread.h"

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
    worker_ = threadAfter(
        std::move(worker_), this,
        [job](std::stop_token stop) {
            try {
                job->result.overview = job->build(stop);
            } catch (...) {
                job->result.error = std::current_exception();
            }
        },
        [this, job] { deliver(job); });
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
