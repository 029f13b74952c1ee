#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

// A failure of SQLite: its result code (the primary code in the low byte, as SQLITE_FULL or
// SQLITE_CORRUPT) and its message.
class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }
    int primaryCode() const noexcept { return code_ & 0xff; }

  private:
    int code_;
};

class SqliteDb;

// One prepared statement: bind its parameters (counted from 1), step through its rows, read
// their columns (counted from 0). A step that fails throws SqliteError; the statement is reset
// by the next bind after its last row, or by reset().
class SqliteStatement {
  public:
    SqliteStatement(SqliteDb& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bindNull(int index);
    // The bytes are copied by SQLite; a BLOB (raw bytes) or a TEXT (UTF-8).
    SqliteStatement& bindBlob(int index, std::string_view bytes);
    // A BLOB read where it lies, uncopied: the bytes must stay until the statement is stepped.
    SqliteStatement& bindBlobInPlace(int index, std::string_view bytes);
    SqliteStatement& bindText(int index, std::string_view text);

    // The next row: true while there is one; false when the statement is done.
    bool step();
    // Runs a statement that gives no rows to its end.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    bool isNull(int column) const;
    // The column's bytes, valid until the next step or reset.
    std::string_view bytes(int column) const;

  private:
    SqliteDb& db_;
    sqlite3_stmt* statement_ = nullptr;
    bool done_ = false;
};

// A connection to an SQLite file. Throws SqliteError when it cannot be opened.
class SqliteDb {
  public:
    // Opens the file at `path` (UTF-8) for reading and writing, creating it when `create`.
    SqliteDb(const std::string& path, bool create);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs one or more statements that give no rows.
    void exec(const std::string& sql);
    // The first column of the first row of a query, as an integer; nullopt without a row.
    std::optional<std::int64_t> integer(std::string_view sql);

    // The error of the last failed call, as SqliteError.
    [[noreturn]] void fail(int code) const;

    sqlite3* handle() const noexcept { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// A transaction: BEGIN IMMEDIATE at construction, COMMIT by commit(), ROLLBACK when it ends
// without one (an exception on the way).
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

  private:
    SqliteDb& db_;
    bool open_ = true;
};

}  // namespace lw
