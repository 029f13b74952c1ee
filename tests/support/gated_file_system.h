#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

#include "support/faulty_file_system.h"

namespace lw::test {

// The machine's file system with FaultyFileSystem's faults and a gate before every file read:
// while the gate is closed, a read waits at it, as a read of a huge log takes its time, so that
// a test can act while a log is being read on the window's worker thread and then let it end.
// Reads may come from any thread.
class GatedFileSystem : public FaultyFileSystem {
  public:
    void close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Waits until `count` reads have come to the gate.
    void waitForArrivals(int count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= count; });
    }
    // Waits until `count` reads have passed the gate and ended.
    void waitForReads(int count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ >= count; });
    }

    std::string readFile(std::string_view path) const override {
        {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        struct Finished {
            const GatedFileSystem& fs;
            ~Finished() {
                {
                    const std::lock_guard lock(fs.mutex_);
                    ++fs.finished_;
                }
                fs.changed_.notify_all();
            }
        } finished{*this};
        const std::lock_guard counted(countMutex_);  // FaultyFileSystem counts the reads
        return FaultyFileSystem::readFile(path);
    }

  private:
    mutable std::mutex mutex_;
    mutable std::mutex countMutex_;
    mutable std::condition_variable changed_;
    bool open_ = true;
    mutable int arrived_ = 0;
    mutable int finished_ = 0;
};

}  // namespace lw::test
