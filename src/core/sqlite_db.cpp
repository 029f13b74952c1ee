/*
 * Wraps the SQLite C API in three RAII classes that share one connection. SqliteDb opens the file
 * and turns failures into SqliteError through fail, which SqliteStatement calls as well. A
 * SqliteStatement prepares SQL on the connection and must be destroyed before it.
 * SqliteTransaction brackets statements between BEGIN IMMEDIATE and COMMIT or a rollback. A
 * statement notes in done_ that it has run out, so the next bind resets it first.
 */
#include "core/sqlite_db.h"

#include <sqlite3.h>

namespace lw {

SqliteStatement::SqliteStatement(SqliteDb& db, std::string_view sql) : db_(db) {
    const int code = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()), 0,
                                        &statement_, nullptr);
    if (code != SQLITE_OK) {
        // fail throws, so a failed prepare leaves no object whose destructor would run.
        db.fail(code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    // Resets a statement that has finished its rows, so its parameters can be bound again for the
    // next run.
    reset();
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    reset();
    sqlite3_bind_null(statement_, index);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    reset();
    // A zero-length blob, not NULL, for empty bytes.
    sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                        SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlobInPlace(int index, std::string_view bytes) {
    reset();
    // SQLITE_STATIC makes SQLite keep only the pointer, so the caller's bytes must outlive the
    // step.
    sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                        SQLITE_STATIC);
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
    reset();
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        // A row leaves the statement running; only DONE or an error marks it done for the next
        // reset.
        done_ = false;
        return true;
    }
    done_ = true;
    if (code != SQLITE_DONE) {
        // The extended code is read before the reset so that the thrown error carries it; the
        // reset readies the statement for another run.
        const int detailed = sqlite3_extended_errcode(db_.handle());
        sqlite3_reset(statement_);
        db_.fail(detailed);
    }
    return false;
}

void SqliteStatement::run() {
    // Steps through and drops any rows, then resets so the statement can be bound and run again.
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset() {
    // Only a finished statement is reset; one still between rows is left as it is.
    if (done_) {
        sqlite3_reset(statement_);
        done_ = false;
    }
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::bytes(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite gives a null pointer for an empty or NULL column; both become an empty view.
    return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string_view();
}

SqliteDb::SqliteDb(const std::string& path, bool create) {
    // NOMUTEX drops SQLite's own locking of the connection, so it must not be used from two
    // threads at once; EXRESCODE gives extended result codes.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The open may hand back a handle even when it fails; its message is used then, and it is
        // closed before the throw.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(code, message);
    }
}

SqliteDb::~SqliteDb() {
    sqlite3_close(db_);
}

void SqliteDb::exec(const std::string& sql) {
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        fail(sqlite3_extended_errcode(db_));
    }
}

std::optional<std::int64_t> SqliteDb::integer(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    // The statement is finalized when it leaves scope, after the first row's column has been read.
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.integer(0);
}

void SqliteDb::fail(int code) const {
    throw SqliteError(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than at the
    // first write.
    db_.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        // A failed statement may have ended the transaction already; then this does nothing.
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::commit() {
    // When COMMIT throws, open_ stays true and the destructor rolls back.
    db_.exec("COMMIT");
    open_ = false;
}

}  // namespace lw
