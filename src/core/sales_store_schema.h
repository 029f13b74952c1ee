#pragma once

#include <cstdint>

#include "core/sqlite_db.h"

namespace lw {

// The schema of the sales history's SQLite file and its version, kept in PRAGMA user_version;
// PRAGMA application_id tells the file as the program's own. A later program whose schema
// differs raises the version and adds the step from the one before to prepareSchema.
//
// Version 2 adds to `logs` the column `unshown`: how many of the log's sales came in since the
// log was last shown (sales found at the log's first take-in never count). A file of version 1
// gets it with 0: nothing counts as new.
//
// Version 1:
//   logs    one row per shop log the store has taken in. `path` is the log's path below the
//           game's Prefs folder with "\" between its parts, unique without regard to ASCII
//           case; `account` and `character` are its first two parts when it lies in a
//           character's folder (Prefs\account\character\Playershoplog.html), else NULL. What was
//           taken in of the file: its identity (`device`, `node`), `size` and change time
//           (`modified`, the file system's own scale) then, `taken` (bytes up to the end of the
//           last whole line), `seam` (the raw bytes before `taken`, at most 64), `ended` (a NUL
//           ended its text), `sales` (how many sales the store holds of it).
//   runs    the sales, in runs of up to 4,096 that one take-in of one log added. `log`, `first`
//           (the number of the run's first sale among the log's sales, from 0), `count`,
//           `seen` (UTC seconds: when the sales were first seen; for sales found in a log, the
//           log's change time, at the latest when they happened), `how` (0 seen while the log
//           was followed, 1 found at the log's first take-in: time unknown, 2 found at a later
//           take-in), `utf8` (whether the text is UTF-8, else Windows-1252), `text` (the cleaned
//           lines, joined by "\n"), `credits` (each sale's credits, the first run of digits of
//           its line, as unsigned LEB128 numbers one after the other).
//   totals  the sums kept per log and quarter hour (`slot`: UTC seconds / 900; -1 for the
//           sales of unknown time), `sales` and `credits`; log 0 holds the sums of all logs.
inline constexpr std::int64_t kStoreVersion = 2;
inline constexpr std::int64_t kStoreApplicationId = 0x4C775672;  // "LwVr"

enum class SchemaState {
    kEmpty,    // a new file
    kOlder,    // the program's own, of an older version: migrated by prepareSchema
    kCurrent,  // the program's own, of this version
    kNewer,    // written by a newer program: to be left as it is
    kNotOurs,  // an SQLite file of another program: to be left as it is
};

// What the file holds, found by reading it only. Throws SqliteError when it cannot be read (not
// an SQLite file, damaged, held by another process).
SchemaState schemaState(SqliteDb& db);

// Makes the schema in an empty file or brings an older one up to date, in one transaction of
// its own: version 1 first, then each step to the next version up to `version` (a version
// below the current one makes the files of an older program, for tests of the steps). Throws
// SqliteError when the file cannot be written.
void prepareSchema(SqliteDb& db, SchemaState state, std::int64_t version = kStoreVersion);

}  // namespace lw
