/*
 * Creates the sales store's SQLite schema and brings older files up to date. schemaState only
 * reads the file: it checks application_id, user_version and the number of schema objects, and
 * sorts the file into one of the states. prepareSchema acts only on an empty or older file. It
 * runs the version-1 script or starts from the stored version, applies each step up to the target,
 * and writes the reached version last, all inside one transaction. The static_assert ties kSteps
 * to kStoreVersion, so raising the version without adding its step fails to compile.
 */
#include "core/sales_store_schema.h"

#include <iterator>
#include <string>

namespace lw {

namespace {

// Version 1, which every file begins with.
constexpr const char* kCreate = R"sql(
CREATE TABLE logs (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE COLLATE NOCASE,
    account TEXT COLLATE NOCASE,
    character TEXT COLLATE NOCASE,
    device INTEGER NOT NULL DEFAULT 0,
    node INTEGER NOT NULL DEFAULT 0,
    size INTEGER NOT NULL DEFAULT 0,
    modified INTEGER NOT NULL DEFAULT 0,
    taken INTEGER NOT NULL DEFAULT 0,
    seam BLOB NOT NULL DEFAULT x'',
    ended INTEGER NOT NULL DEFAULT 0,
    sales INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE runs (
    id INTEGER PRIMARY KEY,
    log INTEGER NOT NULL REFERENCES logs(id),
    first INTEGER NOT NULL,
    count INTEGER NOT NULL,
    seen INTEGER NOT NULL,
    how INTEGER NOT NULL,
    utf8 INTEGER NOT NULL,
    text BLOB NOT NULL,
    credits BLOB NOT NULL
);
CREATE UNIQUE INDEX runs_of_log ON runs(log, first);
CREATE TABLE totals (
    log INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    sales INTEGER NOT NULL,
    credits INTEGER NOT NULL,
    PRIMARY KEY (log, slot)
) WITHOUT ROWID;
)sql";

// The steps from each version to the next: kSteps[0] leads from version 1 to 2.
constexpr const char* kSteps[] = {
    "ALTER TABLE logs ADD COLUMN unshown INTEGER NOT NULL DEFAULT 0",
};
static_assert(std::size(kSteps) == kStoreVersion - 1);

}  // namespace

SchemaState schemaState(SqliteDb& db) {
    const std::int64_t application = db.integer("PRAGMA application_id").value_or(0);
    const std::int64_t version = db.integer("PRAGMA user_version").value_or(0);
    const std::int64_t objects = db.integer("SELECT count(*) FROM sqlite_schema").value_or(0);
    // All three must be zero, so a file that holds tables but no id and no version counts as
    // another program's, not as new.
    if (application == 0 && version == 0 && objects == 0) {
        return SchemaState::kEmpty;
    }
    // Our id with version 0, or any version with another id, marks a file this program must not
    // touch.
    if (application != kStoreApplicationId || version < 1) {
        return SchemaState::kNotOurs;
    }
    return version > kStoreVersion   ? SchemaState::kNewer
           : version < kStoreVersion ? SchemaState::kOlder
                                     : SchemaState::kCurrent;
}

void prepareSchema(SqliteDb& db, SchemaState state, std::int64_t version) {
    // kCurrent, kNewer and kNotOurs return at once, and nothing is written.
    if (state != SchemaState::kEmpty && state != SchemaState::kOlder) {
        return;
    }
    SqliteTransaction transaction(db);
    std::int64_t at = 1;
    if (state == SchemaState::kEmpty) {
        db.exec(kCreate);
        db.exec("PRAGMA application_id = " + std::to_string(kStoreApplicationId));
    } else {
        // A stored version that cannot be read is taken as 1.
        at = db.integer("PRAGMA user_version").value_or(1);
    }
    // For example, stored version 1 with target 2 runs kSteps[0], then stops with at 2, which the
    // next line stores.
    for (; at < version; ++at) {
        db.exec(kSteps[at - 1]);
    }
    db.exec("PRAGMA user_version = " + std::to_string(at));
    transaction.commit();
}

}  // namespace lw
