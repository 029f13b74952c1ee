#include "core/sales_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <utility>

#include "core/ascii_case.h"
#include "core/error.h"
#include "core/log_overlap.h"
#include "core/memory_budget.h"
#include "core/path.h"
#include "core/sale_runs.h"
#include "core/sales_store_schema.h"
#include "core/shop_log.h"
#include "core/sqlite_db.h"

namespace lw {

namespace {

// The most sales one row of `runs` holds: a first take-in of a big log is a few rows, each read
// back whole when the log's last lines are compared.
constexpr std::size_t kRunSales = 4096;
// The most memory a whole read leaves for the next one.
constexpr std::size_t kKeptReadBytes = 16 << 20;
// How far a file is read past the size it told when it was opened.
constexpr std::size_t kReadPastSize = std::size_t{128} << 10;

// Memory for a whole read of a log, as the log reader reads one: a file that reads on past the
// size it told (one of a pseudo file system that reads without end) is read no further than a
// piece past it; Ended is thrown then, and filled() tells what was read.
class LogReadBuffer final : public ReadBuffer {
  public:
    struct Ended {};

    explicit LogReadBuffer(std::string& bytes) noexcept : bytes_(bytes) {}

    std::span<char> room(std::size_t filled, std::size_t more) override {
        if (!told_) {
            told_ = true;
            size_ = more;
        }
        filled_ = filled;
        if (filled >= size_ && filled - size_ >= kReadPastSize) {
            throw Ended{};
        }
        const std::size_t want =
            filled < size_ ? std::max(more, size_ - filled) : kReadPastSize - (filled - size_);
        if (bytes_.size() - filled < want) {
            bytes_.resize(
                std::max(filled + want, std::min(2 * bytes_.size(), size_ + kReadPastSize)));
        }
        return std::span<char>(bytes_).subspan(filled, want);
    }

    std::size_t filled() const noexcept { return filled_; }

  private:
    std::string& bytes_;
    bool told_ = false;
    std::size_t size_ = 0;
    std::size_t filled_ = 0;
};

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), asciiUpper);
    return upper;
}

std::filesystem::path utf8Path(const std::string& path) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.node == b.node;
}

// The change time of a file stamp in UTC seconds; 0 when the file system does not tell it.
UtcSeconds changeTime(const FileStamp& stamp) {
#ifdef _WIN32
    // 100-nanosecond steps since 1601.
    constexpr std::int64_t k1970 = 116'444'736'000'000'000;
    return stamp.modified > k1970 ? (stamp.modified - k1970) / 10'000'000 : 0;
#else
    return stamp.modified > 0 ? stamp.modified / 1'000'000'000 : 0;
#endif
}

// When sales found in a log were there at the latest: the log's change time, or now when the
// file system does not tell it or it lies ahead of the clock.
UtcSeconds latestTime(const FileStamp& stamp, UtcSeconds now) {
    const UtcSeconds changed = changeTime(stamp);
    return changed > 0 && changed <= now ? changed : now;
}

// Whether a failure of SQLite means that the file is no store that can be read.
bool isDamage(const SqliteError& e) {
    return e.primaryCode() == SQLITE_CORRUPT || e.primaryCode() == SQLITE_NOTADB;
}

bool isHeldElsewhere(const SqliteError& e) {
    return e.primaryCode() == SQLITE_BUSY || e.primaryCode() == SQLITE_LOCKED;
}

std::string dateText(UtcSeconds now, const TimeZone& zone) {
    const std::chrono::year_month_day date{localDay(now, zone)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace

std::optional<HistoryLog> historyLog(std::string_view aoDir, std::string_view logPath) {
    constexpr std::string_view kPrefs = "Prefs";
    if (aoDir.empty() || !logPath.starts_with(aoDir)) {
        return std::nullopt;
    }
    const std::string_view rest = logPath.substr(aoDir.size());
    if (rest.size() <= kPrefs.size() + 1 ||
        !equalsIgnoreAsciiCase(rest.substr(0, kPrefs.size()), kPrefs) ||
        rest[kPrefs.size()] != kSep) {
        return std::nullopt;
    }
    HistoryLog log;
    log.path = rest.substr(kPrefs.size() + 1);
    std::replace(log.path.begin(), log.path.end(), kSep, '\\');
    if (std::count(log.path.begin(), log.path.end(), '\\') == 2) {
        const std::size_t first = log.path.find('\\');
        const std::size_t second = log.path.find('\\', first + 1);
        log.account = log.path.substr(0, first);
        log.character = log.path.substr(first + 1, second - first - 1);
    }
    return log;
}

// The sales one take-in adds to a log, and the log's state after it.
struct SalesStore::NewSales {
    const HistoryLog& log;
    std::span<const Sale> sales;
    SeenHow how = SeenHow::kLive;
    UtcSeconds seen = 0;
    bool utf8 = true;
    FileStamp stamp;
    std::uint64_t taken = 0;
    std::string seam;
    bool ended = false;
};

SalesStore::SalesStore(std::string folder, UtcSeconds now, const TimeZone& zone)
    : path_(std::move(folder)) {
    if (!path_.empty() && !path_.ends_with(kSep)) {
        path_ += kSep;
    }
    path_ += kSalesStoreFileName;
    open(now, zone);
}

SalesStore::~SalesStore() = default;

void SalesStore::open(UtcSeconds now, const TimeZone& zone) {
    // A file set aside is followed by one more try, on a new file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db_ = std::make_unique<SqliteDb>(path_, true);
            // Held locked while open: a second copy of the program finds the store busy, and
            // the WAL index lives in this process's memory, so no "-shm" file is made.
            db_->exec("PRAGMA locking_mode = EXCLUSIVE");
            // Read before anything is written: a file that is not the store stays as it was.
            const SchemaState schema = schemaState(*db_);
            if (schema == SchemaState::kNewer || schema == SchemaState::kNotOurs) {
                setFileAside(schema == SchemaState::kNewer ? SetAsideReason::kNewer
                                                           : SetAsideReason::kNotOurs,
                             {}, now, zone);
            } else {
                prepareFile(schema);
                loadLogs();
                return;
            }
        } catch (const SqliteError& e) {
            if (!isDamage(e)) {
                db_.reset();
                trouble_ =
                    isHeldElsewhere(e) ? StoreTrouble::kHeldElsewhere : StoreTrouble::kCannotWrite;
                troubleDetail_ = e.what();
                return;
            }
            setFileAside(SetAsideReason::kDamaged, e.what(), now, zone);
        }
        if (trouble_ != StoreTrouble::kNone) {
            return;
        }
    }
    // The new file could not serve either.
    db_.reset();
    trouble_ = StoreTrouble::kCannotWrite;
    troubleDetail_ = "cannot make a new store at " + path_;
}

void SalesStore::prepareFile(SchemaState schema) {
    if (schema == SchemaState::kEmpty) {
        // Large pages: the runs of sales are large, and SQLite's work per page is what a big
        // take-in costs. Counts for a new file only.
        db_->exec("PRAGMA page_size = 65536");
    }
    db_->exec("PRAGMA journal_mode = WAL");
    // In WAL mode a commit is whole after a crash of the program; a power cut may lose the last
    // commits, which the next start takes in again from the logs.
    db_->exec("PRAGMA synchronous = NORMAL");
    // The WAL is copied into the file once it holds 64 MiB, and at the close: a first take-in
    // of a million lines is written once while it runs, and copied at the close, not on the way.
    db_->exec("PRAGMA wal_autocheckpoint = 1024");
    db_->exec("PRAGMA journal_size_limit = 16777216");
    prepareSchema(*db_, schema);
}

void SalesStore::setFileAside(SetAsideReason reason, const std::string& detail, UtcSeconds now,
                              const TimeZone& zone) {
    db_.reset();
    const std::string stem = path_.substr(0, path_.size() - 3);  // without ".db"
    const FileSystem& fs = platformFileSystem();
    const std::string date = dateText(now, zone);
    for (int n = 1; n < 1000; ++n) {
        const std::string aside =
            stem + "-" + date + (n > 1 ? "-" + std::to_string(n) : "") + ".db";
        if (fs.resolve(aside) || fs.resolve(aside + "-wal") || fs.resolve(aside + "-shm")) {
            continue;
        }
        if (!moveFileNoReplace(path_, aside)) {
            break;
        }
        // The journal goes along, or it would be taken for the new store's.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs.resolve(path_ + suffix) && !moveFileNoReplace(path_ + suffix, aside + suffix)) {
                std::error_code ec;
                std::filesystem::remove(utf8Path(path_ + suffix), ec);
            }
        }
        setAside_ = SetAsideStore{reason, aside, detail};
        return;
    }
    trouble_ = StoreTrouble::kCannotWrite;
    troubleDetail_ = "cannot set aside " + path_;
}

void SalesStore::loadLogs() {
    logs_.clear();
    byPath_.clear();
    SqliteStatement select(*db_,
                           "SELECT id, path, account, character, device, node, size, modified, "
                           "taken, seam, ended, sales, unshown FROM logs ORDER BY id");
    while (select.step()) {
        LogState state;
        state.id = select.integer(0);
        state.log = {std::string(select.bytes(1)), std::string(select.bytes(2)),
                     std::string(select.bytes(3))};
        state.stamp = {static_cast<std::uint64_t>(select.integer(4)),
                       static_cast<std::uint64_t>(select.integer(5)),
                       static_cast<std::uint64_t>(select.integer(6)), select.integer(7)};
        state.taken = static_cast<std::uint64_t>(select.integer(8));
        state.seam = select.bytes(9);
        state.ended = select.integer(10) != 0;
        state.sales = select.integer(11);
        state.unshown = select.integer(12);
        byPath_.emplace(upperAscii(state.log.path), logs_.size());
        logs_.push_back(std::move(state));
    }
}

template <class Work>
bool SalesStore::guarded(Work&& work) {
    if (!storing()) {
        return false;
    }
    try {
        work();
        return true;
    } catch (const SqliteError& e) {
        if (isDamage(e)) {
            // Found only now: set aside as at a start, and a new store begins.
            logs_.clear();
            byPath_.clear();
            setFileAside(SetAsideReason::kDamaged, e.what(), utcNow(), localTimeZone());
            if (storing()) {
                open(utcNow(), localTimeZone());
            }
            return false;
        }
        trouble_ = isHeldElsewhere(e) ? StoreTrouble::kHeldElsewhere : StoreTrouble::kCannotWrite;
        troubleDetail_ = e.what();
        return false;
    }
}

SalesStore::LogState* SalesStore::find(std::string_view logPath) {
    const auto it = byPath_.find(upperAscii(logPath));
    return it == byPath_.end() ? nullptr : &logs_[it->second];
}

std::optional<std::uint64_t> SalesStore::takenUpTo(const HistoryLog& log) const {
    const auto it = byPath_.find(upperAscii(log.path));
    return it == byPath_.end() ? std::nullopt : std::optional(logs_[it->second].taken);
}

// The logs' states as one transaction leaves them, taken over once it is committed.
struct SalesStore::Batch {
    std::vector<LogState> states;
    std::vector<NewLogSales> news;
    std::unordered_map<std::string, std::size_t> byPath;  // upper-cased path to index in states

    // The state of a log as the transaction has it so far, made from the store's own when the
    // transaction has not touched the log yet; a log the store does not hold gets id 0.
    LogState& state(SalesStore& store, const HistoryLog& log) {
        const auto [it, added] = byPath.try_emplace(upperAscii(log.path), states.size());
        if (added) {
            const LogState* held = store.find(log.path);
            states.push_back(held ? *held : LogState{0, log, {}, 0, {}, false, 0, 0});
        }
        return states[it->second];
    }
};

TakeInResult SalesStore::takeInLog(const HistoryLog& log, const FileSystem& fs,
                                   std::string_view filePath, bool live, UtcSeconds now) {
    const LogFile file{log, std::string(filePath)};
    return takeInLogs(std::span(&file, 1), fs, live, now);
}

TakeInResult SalesStore::takeInLogs(std::span<const LogFile> logs, const FileSystem& fs, bool live,
                                    UtcSeconds now) {
    TakeInResult result;
    Batch batch;
    std::size_t added = 0;
    const MemoryBudget budget(fs);
    if (guarded([&] {
            SqliteTransaction transaction(*db_);
            for (const LogFile& file : logs) {
                try {
                    added += takeInOne(batch, file, fs, budget, live, now);
                } catch (const Error&) {
                    result.unreadable.push_back(file.path);
                }
            }
            transaction.commit();
        })) {
        result.added = added;
        result.news = std::move(batch.news);
        keep(std::move(batch));
    }
    // Memory kept for the next whole read, within bounds.
    if (readBuffer_.capacity() > kKeptReadBytes) {
        std::string().swap(readBuffer_);
    }
    return result;
}

std::size_t SalesStore::takeInOne(Batch& batch, const LogFile& file, const FileSystem& fs,
                                  const MemoryBudget& budget, bool live, UtcSeconds now) {
    const std::optional<FileStamp> stamp = fs.fileStamp(file.path);
    if (!stamp || isNoShopLogFile(fs, file.path)) {
        return 0;  // no log there (or none the reader would read): what the store holds stays
    }
    LogState& state = batch.state(*this, file.log);
    const bool held = state.id != 0;
    if (held && *stamp == state.stamp) {
        return 0;
    }
    const SeenHow later = live ? SeenHow::kLive : SeenHow::kFoundLater;
    // A log whose read would take more than the memory free is left as it was, as the view
    // leaves it unread.
    const auto fits = [&](std::uint64_t bytes) {
        if (!budget.fits(bytes)) {
            throw Error(tooBigText(file.path, bytes, budget.left()));
        }
    };
    // Memory that ran out while the log was read leaves it as one too big.
    const auto outOfMemoryAsError = [&](auto read) {
        try {
            return read();
        } catch (const std::bad_alloc&) {
            throw Error(tooBigText(file.path, stamp->size, std::nullopt));
        }
    };
    if (held && sameFile(*stamp, state.stamp) && stamp->size >= state.taken) {
        fits(stamp->size - state.taken + state.seam.size());
        // The bytes before the end of the last take-in come along, to see that they are still
        // there: then only what follows them is new.
        FilePart part = outOfMemoryAsError(
            [&] { return fs.readFileFrom(file.path, state.taken - state.seam.size()); });
        if (sameFile(part.stamp, state.stamp) && part.bytes.starts_with(state.seam)) {
            std::string& bytes = part.bytes;
            // Nothing after a NUL is text.
            bytes.erase(0, state.ended ? bytes.size() : state.seam.size());
            const ScannedSales scanned = scanSales(bytes.data(), bytes.size(), state.seam);
            writeSales({file.log, scanned.sales, later, live ? now : latestTime(part.stamp, now),
                        scanned.utf8, part.stamp, state.taken + scanned.taken, scanned.seam,
                        state.ended || scanned.ended},
                       state, batch);
            return scanned.sales.size();
        }
    }
    // Read into memory kept from the last whole read: fresh memory costs as much as the read.
    // The buffer keeps its size, so that a next read of no more bytes writes no zeros first.
    // The stamp taken before the read stands for it: a file that grew meanwhile shows as grown.
    fits(stamp->size);
    LogReadBuffer into(readBuffer_);
    const std::size_t size = outOfMemoryAsError([&] {
        try {
            return fs.readFileInto(file.path, into);
        } catch (const LogReadBuffer::Ended&) {
            return into.filled();
        }
    });
    const ScannedSales scanned = scanSales(readBuffer_.data(), size);
    std::span<const Sale> added = scanned.sales;
    if (held) {
        const std::vector<std::string> stored =
            lastTexts(state, std::min<std::size_t>(scanned.sales.size(), state.sales));
        const std::vector<std::string_view> storedLines(stored.begin(), stored.end());
        std::vector<std::string_view> fileLines;
        fileLines.reserve(stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            fileLines.push_back(scanned.sales[i].text);
        }
        added = added.subspan(overlapLength(storedLines, fileLines));
    }
    writeSales({file.log, added, held ? later : SeenHow::kFoundFirst,
                live && held ? now : latestTime(*stamp, now), scanned.utf8, *stamp, scanned.taken,
                scanned.seam, scanned.ended},
               state, batch);
    return added.size();
}

TakeInResult SalesStore::takeInAppended(const HistoryLog& log, std::uint64_t from,
                                        std::string bytes, const FileStamp& stamp, bool live,
                                        UtcSeconds now) {
    TakeInResult result;
    const LogState* held = find(log.path);
    if (!storing()) {
        return result;
    }
    if (!held || from != held->taken || !sameFile(stamp, held->stamp)) {
        result.wholeNeeded = true;
        return result;
    }
    Batch batch;
    std::size_t added = 0;
    if (guarded([&] {
            SqliteTransaction transaction(*db_);
            LogState& state = batch.state(*this, log);
            if (state.ended) {
                bytes.clear();  // nothing after a NUL is text
            }
            const ScannedSales scanned = scanSales(bytes.data(), bytes.size(), state.seam);
            writeSales({log, scanned.sales, live ? SeenHow::kLive : SeenHow::kFoundLater,
                        live ? now : latestTime(stamp, now), scanned.utf8, stamp,
                        state.taken + scanned.taken, scanned.seam, state.ended || scanned.ended},
                       state, batch);
            added = scanned.sales.size();
            transaction.commit();
        })) {
        result.added = added;
        result.news = std::move(batch.news);
        keep(std::move(batch));
    }
    return result;
}

void SalesStore::keep(Batch&& batch) {
    for (LogState& state : batch.states) {
        if (LogState* held = find(state.log.path)) {
            *held = std::move(state);
        } else if (state.id != 0) {
            byPath_.emplace(upperAscii(state.log.path), logs_.size());
            logs_.push_back(std::move(state));
        }
    }
}

std::vector<std::string> SalesStore::lastTexts(const LogState& state, std::size_t count) {
    std::vector<std::string> texts;
    if (count == 0) {
        return texts;
    }
    texts.reserve(count);
    const std::int64_t from = state.sales - static_cast<std::int64_t>(count);
    SqliteStatement select(*db_,
                           "SELECT first, text, credits FROM runs WHERE log = ? AND "
                           "first + count > ? ORDER BY first");
    select.bind(1, state.id).bind(2, from);
    while (select.step()) {
        std::int64_t number = select.integer(0);
        PackedSalesReader reader(select.bytes(1), select.bytes(2));
        for (Sale sale; reader.next(sale); ++number) {
            if (number >= from) {
                texts.emplace_back(sale.text);
            }
        }
    }
    return texts;
}

void SalesStore::writeSales(const NewSales& sales, LogState& state, Batch& batch) {
    std::int64_t id = state.id;
    if (id == 0) {
        SqliteStatement insert(*db_,
                               "INSERT INTO logs (path, account, character) VALUES (?, ?, ?)");
        insert.bindText(1, sales.log.path);
        if (sales.log.character.empty()) {
            insert.bindNull(2).bindNull(3);
        } else {
            insert.bindText(2, sales.log.account).bindText(3, sales.log.character);
        }
        insert.run();
        id = sqlite3_last_insert_rowid(db_->handle());
    }
    std::int64_t number = state.sales;
    std::int64_t credits = 0;
    if (!sales.sales.empty()) {
        SqliteStatement insert(*db_,
                               "INSERT INTO runs (log, first, count, seen, how, utf8, text, "
                               "credits) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (std::size_t at = 0; at < sales.sales.size(); at += kRunSales) {
            const PackedSales run(
                sales.sales.subspan(at, std::min(kRunSales, sales.sales.size() - at)));
            for (const Sale& sale : sales.sales.subspan(at, run.count)) {
                credits += sale.credits;
            }
            insert.bind(1, id)
                .bind(2, number)
                .bind(3, static_cast<std::int64_t>(run.count))
                .bind(4, sales.seen)
                .bind(5, static_cast<std::int64_t>(sales.how))
                .bind(6, sales.utf8 ? 1 : 0)
                .bindBlobInPlace(7, run.text)
                .bindBlobInPlace(8, run.credits)
                .run();
            number += static_cast<std::int64_t>(run.count);
        }
        SqliteStatement total(*db_,
                              "INSERT INTO totals (log, slot, sales, credits) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (log, slot) DO UPDATE SET sales = sales + "
                              "excluded.sales, credits = credits + excluded.credits");
        const std::int64_t slot =
            sales.how == SeenHow::kFoundFirst ? kUnknownSlot : slotOf(sales.seen);
        for (const std::int64_t log : {id, std::int64_t{0}}) {
            total.bind(1, log)
                .bind(2, slot)
                .bind(3, static_cast<std::int64_t>(sales.sales.size()))
                .bind(4, credits)
                .run();
        }
    }
    const bool news = sales.how != SeenHow::kFoundFirst && !sales.sales.empty();
    const std::int64_t unshown =
        state.unshown + (news ? static_cast<std::int64_t>(sales.sales.size()) : 0);
    SqliteStatement update(*db_,
                           "UPDATE logs SET device = ?, node = ?, size = ?, modified = ?, "
                           "taken = ?, seam = ?, ended = ?, sales = ?, unshown = ? WHERE id = ?");
    update.bind(1, static_cast<std::int64_t>(sales.stamp.device))
        .bind(2, static_cast<std::int64_t>(sales.stamp.node))
        .bind(3, static_cast<std::int64_t>(sales.stamp.size))
        .bind(4, sales.stamp.modified)
        .bind(5, static_cast<std::int64_t>(sales.taken))
        .bindBlob(6, sales.seam)
        .bind(7, sales.ended ? 1 : 0)
        .bind(8, number)
        .bind(9, unshown)
        .bind(10, id)
        .run();
    state.id = id;
    state.log.account = sales.log.character.empty() ? "" : sales.log.account;
    state.log.character = sales.log.character;
    state.stamp = sales.stamp;
    state.taken = sales.taken;
    state.seam = sales.seam;
    state.ended = sales.ended;
    state.sales = number;
    state.unshown = unshown;
    if (news) {
        batch.news.push_back({state.log, static_cast<std::int64_t>(sales.sales.size()), credits});
    }
}

PeriodTotals SalesStore::periodTotals(PeriodKind kind, const std::optional<HistoryCharacter>& who,
                                      const TimeZone& zone,
                                      std::optional<std::chrono::sys_days> through) {
    std::vector<SlotTotal> slots;
    guarded([&] {
        SqliteStatement select(
            *db_, who ? "SELECT slot, sales, credits FROM totals WHERE log IN (SELECT id FROM "
                        "logs WHERE account = ? AND character = ?)"
                      : "SELECT slot, sales, credits FROM totals WHERE log = 0");
        if (who) {
            select.bindText(1, who->account).bindText(2, who->character);
        }
        while (select.step()) {
            slots.push_back({select.integer(0), select.integer(1), select.integer(2)});
        }
    });
    return lw::periodTotals(slots, kind, zone, through);
}

bool isLogOf(const HistoryLog& log, const std::optional<HistoryCharacter>& who) {
    return !who || (!log.character.empty() && equalsIgnoreAsciiCase(log.account, who->account) &&
                    equalsIgnoreAsciiCase(log.character, who->character));
}

void SalesStore::markShown(const std::optional<HistoryCharacter>& who) {
    const auto shows = [&](const LogState& state) { return isLogOf(state.log, who); };
    // Nothing is written while nothing is unshown: a click on an entry costs no write.
    if (std::none_of(logs_.begin(), logs_.end(),
                     [&](const LogState& state) { return state.unshown != 0 && shows(state); })) {
        return;
    }
    guarded([&] {
        SqliteTransaction transaction(*db_);
        SqliteStatement update(*db_, "UPDATE logs SET unshown = 0 WHERE id = ?");
        for (const LogState& state : logs_) {
            if (state.unshown != 0 && shows(state)) {
                update.bind(1, state.id).run();
            }
        }
        transaction.commit();
        for (LogState& state : logs_) {
            if (shows(state)) {
                state.unshown = 0;
            }
        }
    });
}

std::vector<UnshownSales> SalesStore::unshown() const {
    std::vector<UnshownSales> unshown;
    for (const LogState& state : logs_) {
        if (state.unshown != 0) {
            unshown.push_back({state.log, state.unshown});
        }
    }
    return unshown;
}

std::int64_t unshownOf(std::span<const UnshownSales> unshown,
                       const std::optional<HistoryCharacter>& who) {
    std::int64_t sales = 0;
    for (const UnshownSales& log : unshown) {
        if (isLogOf(log.log, who)) {
            sales += log.sales;
        }
    }
    return sales;
}

std::vector<HistoryLog> SalesStore::logs() const {
    std::vector<HistoryLog> logs;
    for (const LogState& state : logs_) {
        logs.push_back(state.log);
    }
    return logs;
}

void SalesStore::forEachSale(std::string_view logPath,
                             const std::function<void(const StoredSale&)>& fn) {
    const LogState* state = find(logPath);
    if (!state) {
        return;
    }
    const std::int64_t id = state->id;
    guarded([&] {
        SqliteStatement select(*db_,
                               "SELECT seen, how, utf8, text, credits FROM runs WHERE log = ? "
                               "ORDER BY first");
        select.bind(1, id);
        while (select.step()) {
            StoredSale stored;
            stored.seen = select.integer(0);
            stored.how = static_cast<SeenHow>(select.integer(1));
            stored.utf8 = select.integer(2) != 0;
            PackedSalesReader reader(select.bytes(3), select.bytes(4));
            for (Sale sale; reader.next(sale);) {
                stored.text = sale.text;
                stored.credits = sale.credits;
                fn(stored);
            }
        }
    });
}

void SalesStore::clear() {
    guarded([&] {
        SqliteTransaction transaction(*db_);
        db_->exec("DELETE FROM runs; DELETE FROM totals; DELETE FROM logs;");
        transaction.commit();
        logs_.clear();
        byPath_.clear();
        db_->exec("VACUUM");
    });
}

}  // namespace lw
