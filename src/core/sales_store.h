#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file_system.h"
#include "core/period_totals.h"
#include "core/sales_store_schema.h"
#include "core/time_zone.h"

namespace lw {

class MemoryBudget;

// The name of the sales history's file, in the folder of the settings file.
inline constexpr std::string_view kSalesStoreFileName = "LedgerwickVerlauf.db";

// A shop log as the store names it: its path below the game's Prefs folder, with "\" between
// its parts (letter case does not tell logs apart); and when it lies in a character's folder
// (Prefs\account\character\Playershoplog.html), that account and character folder.
struct HistoryLog {
    std::string path;
    std::string account;
    std::string character;
    friend bool operator==(const HistoryLog&, const HistoryLog&) = default;
};

// The store's name for the shop log at `logPath`, which lies below aoDir + "Prefs"; nullopt
// when it does not. A game folder moved or installed anew keeps the names of its logs, so their
// history goes on.
std::optional<HistoryLog> historyLog(std::string_view aoDir, std::string_view logPath);

// One character's logs, by account and character folder (without regard to ASCII case).
struct HistoryCharacter {
    std::string account;
    std::string character;
};

// How a sale came into the store, which tells what its time means.
enum class SeenHow : std::int64_t {
    kLive = 0,        // seen while the program followed the log: its time is when it was read
    kFoundFirst = 1,  // in the log when the store first took it in: time unknown, at the latest
                      // the log's change time then
    kFoundLater = 2,  // new in a log the store held, at a start or a click: at the latest the
                      // log's change time then
};

// A sale as the store holds it.
struct StoredSale {
    std::string_view text;  // the cleaned line, UTF-8 when `utf8`, else Windows-1252
    std::int32_t credits = 0;
    UtcSeconds seen = 0;
    SeenHow how = SeenHow::kLive;
    bool utf8 = true;
};

// Why the store does not store now.
enum class StoreTrouble {
    kNone,
    kHeldElsewhere,  // another copy of the program keeps the store open
    kCannotWrite,    // the folder or the disk does not take the writes: read-only, full, failing
};

// Why a store file was set aside.
enum class SetAsideReason {
    kDamaged,  // not an SQLite file, or damaged
    kNotOurs,  // an SQLite file of another program
    kNewer,    // written by a newer version of the program
};

// A store file that could not be used and now lies under another name, never overwritten.
struct SetAsideStore {
    SetAsideReason reason = SetAsideReason::kDamaged;
    std::string path;    // where the old file is now
    std::string detail;  // SQLite's words, for the curious
};

// The sales a take-in added to one log that count as new: not those found at the log's first
// take-in, which were there before the store knew the log.
struct NewLogSales {
    HistoryLog log;
    std::int64_t sales = 0;
    std::int64_t credits = 0;
    friend bool operator==(const NewLogSales&, const NewLogSales&) = default;
};

// How many sales of a log came in since it was last shown (SalesStore::markShown).
struct UnshownSales {
    HistoryLog log;
    std::int64_t sales = 0;
    friend bool operator==(const UnshownSales&, const UnshownSales&) = default;
};

// Whether the log is one of the character's (account and character folder without regard to
// ASCII case); every log is when `who` is nullopt.
bool isLogOf(const HistoryLog& log, const std::optional<HistoryCharacter>& who);

// The unshown sales of one character's logs, or of all when `who` is nullopt.
std::int64_t unshownOf(std::span<const UnshownSales> unshown,
                       const std::optional<HistoryCharacter>& who);

// What one take-in did.
struct TakeInResult {
    std::size_t added = 0;          // sales added to the store
    std::vector<NewLogSales> news;  // of them, those new per log, in the order of the logs
    bool wholeNeeded =
        false;  // the bytes do not follow what the store holds: take in the whole log
    std::vector<std::string> unreadable;  // logs that could not be read: left as they were
};

// A shop log to take in: its name in the store and its file.
struct LogFile {
    HistoryLog log;
    std::string path;
};

// The sales history: every sale of every shop log the program has seen, with the time it was
// first seen, in an SQLite file (WAL) that the program keeps open, and locked, while it runs.
// Each take-in is one transaction, so a process killed at any moment leaves the store as it was
// before the take-in or after it. What was taken in of each log (identity, size, change time,
// the bytes up to the last whole line and the last of them) is kept with it, so that only what
// is new is added and no sale is counted twice. Only its own file is ever written.
//
// A store that cannot be used is set aside and a new one begun; one that another copy of the
// program keeps, or a folder or disk that takes no writes, leaves the store not storing, with
// trouble() telling why: the program goes on without it. Not for use by two threads at once.
class SalesStore {
  public:
    // Opens the store in `folder` (UTF-8), making it when it is not there. `now` and `zone` name
    // the date of a set-aside file. Never throws for the file's sake: see setAside() and
    // trouble().
    explicit SalesStore(std::string folder, UtcSeconds now = utcNow(),
                        const TimeZone& zone = localTimeZone());
    ~SalesStore();
    SalesStore(const SalesStore&) = delete;
    SalesStore& operator=(const SalesStore&) = delete;

    // The store's file.
    const std::string& path() const noexcept { return path_; }

    // Whether take-ins are stored: the file is open and no write has failed.
    bool storing() const noexcept { return trouble_ == StoreTrouble::kNone; }
    StoreTrouble trouble() const noexcept { return trouble_; }
    // SQLite's or the system's words for the trouble.
    const std::string& troubleDetail() const noexcept { return troubleDetail_; }

    // The file that opening the store (or a damage found later) set aside, if any.
    const std::optional<SetAsideStore>& setAside() const noexcept { return setAside_; }

    // Takes in what is new in the shop logs, in one transaction: for each, nothing when it did
    // not change since its last take-in; the lines after what was taken in when it was added
    // to; else, for a log the store holds, the new lines by the overlap rule (log_overlap.h)
    // and, for one it does not, all of its sales, found at first take-in. `live`: the program
    // follows the logs, so new sales are seen now; else they count as found, at the latest at
    // the log's change time. A log that is not there adds nothing, nor does a file that is no
    // shop log to the log reader (no regular file, one on a pseudo file system); one that
    // cannot be read, or whose read would take more than the memory free (memory_budget.h),
    // is left as it was and named in the result. Nothing after a NUL is taken in.
    TakeInResult takeInLogs(std::span<const LogFile> logs, const FileSystem& fs, bool live,
                            UtcSeconds now = utcNow());

    // takeInLogs for one log.
    TakeInResult takeInLog(const HistoryLog& log, const FileSystem& fs, std::string_view filePath,
                           bool live, UtcSeconds now = utcNow());

    // Takes in `bytes` that a follower of the log read from offset `from` of the file whose stamp
    // was then `stamp` (a log tail's new bytes): their whole lines are added, with `from` where
    // the store's last take-in of the log ended and the same file. When they do not follow it,
    // nothing is added and wholeNeeded says to take in the whole log (takeInLog).
    TakeInResult takeInAppended(const HistoryLog& log, std::uint64_t from, std::string bytes,
                                const FileStamp& stamp, bool live, UtcSeconds now = utcNow());

    // Where the store's last take-in of a log ended, the byte after its last whole line; nullopt
    // for a log it does not hold. A follower starts reading there.
    std::optional<std::uint64_t> takenUpTo(const HistoryLog& log) const;

    // The sales per period of `kind` in the local time of `zone`, of one character's logs or of
    // all; the periods run through `through` (a local date) when it is later than the last sale.
    PeriodTotals periodTotals(PeriodKind kind, const std::optional<HistoryCharacter>& who,
                              const TimeZone& zone = localTimeZone(),
                              std::optional<std::chrono::sys_days> through = std::nullopt);

    // Marks the sales of one character's logs (account and character folder without regard to
    // ASCII case), or of all logs when `who` is nullopt, as shown: they count as unshown no
    // more, also after a restart.
    void markShown(const std::optional<HistoryCharacter>& who);

    // The logs with sales that came in since the log was last shown (markShown): sales added to
    // a log the store held, seen while followed or found later, not those of its first take-in.
    std::vector<UnshownSales> unshown() const;

    // The logs the store holds, in the order it first took them in.
    std::vector<HistoryLog> logs() const;

    // Calls fn for every sale of the log (by its path below Prefs), in the log's order; fn must
    // not call the store.
    void forEachSale(std::string_view logPath, const std::function<void(const StoredSale&)>& fn);

    // Forgets every sale and what was taken in of every log: the next take-in of a log is its
    // first again. The file shrinks to its empty size.
    void clear();

  private:
    // What the store keeps of a log, mirrored from its row.
    struct LogState {
        std::int64_t id = 0;
        HistoryLog log;
        FileStamp stamp;
        std::uint64_t taken = 0;
        std::string seam;
        bool ended = false;
        std::int64_t sales = 0;
        std::int64_t unshown = 0;
    };
    struct NewSales;
    struct Batch;

    void open(UtcSeconds now, const TimeZone& zone);
    void prepareFile(SchemaState schema);
    void setFileAside(SetAsideReason reason, const std::string& detail, UtcSeconds now,
                      const TimeZone& zone);
    void loadLogs();
    // Runs `work` on the store when it is storing and tells whether it ran to its end; a failure
    // of SQLite leaves the store as it was and says why it stores no more; a damaged file is set
    // aside and a new one begun.
    template <class Work>
    bool guarded(Work&& work);
    LogState* find(std::string_view logPath);
    std::vector<std::string> lastTexts(const LogState& state, std::size_t count);
    // Takes in one log within the batch's transaction; returns the sales added. Throws Error
    // when the log cannot be read, SqliteError when the store fails.
    std::size_t takeInOne(Batch& batch, const LogFile& file, const FileSystem& fs,
                          const MemoryBudget& budget, bool live, UtcSeconds now);
    // Writes the sales and the log's new state; `state` becomes that state. Those that count
    // as new are added to the batch's news and to the log's unshown sales.
    void writeSales(const NewSales& sales, LogState& state, Batch& batch);
    // Takes over the states of a committed batch.
    void keep(Batch&& batch);

    std::string path_;
    std::unique_ptr<SqliteDb> db_;
    StoreTrouble trouble_ = StoreTrouble::kNone;
    std::string troubleDetail_;
    std::optional<SetAsideStore> setAside_;
    std::vector<LogState> logs_;
    std::unordered_map<std::string, std::size_t> byPath_;  // upper-cased path to index in logs_
    std::string readBuffer_;                               // the bytes of the last whole read
};

}  // namespace lw
