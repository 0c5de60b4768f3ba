/*
 * Keeps the library, invitations and feedback in PostgreSQL through a pool of connections. The
 * constructor borrows one connection and runs PrepareSchema. Under an advisory lock, PrepareSchema
 * either checks the stored version and insert rights or creates everything. Search and Find go
 * through Reading, which retries once after a lost connection, and invitations and feedback go
 * through Writing, which never retries. A PgUpdate holds one leased connection in a single
 * transaction, behind a second advisory lock, until Commit or destruction.
 */
#include "pg_library_index.h"

#include "fts_query.h"

namespace {

// Compared with the row in tunevolt_schema; any other number, or no row at all (read as 0), makes
// PrepareSchema throw.
constexpr int kSchemaVersion = 1;
// Serializes whoever makes the tables or updates the index: instances
// starting together, and indexers run at once.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7243501)";
// Taken inside PgUpdate's transaction, so a second indexer waits in its constructor until the
// first commits or rolls back; a transaction-level lock is released with the transaction.
constexpr const char* kLockUpdate = "SELECT pg_advisory_xact_lock(7243502)";

// unaccent is one of the extensions a database owner may create. The
// configuration is "simple" (no stemming, no stop words, like SQLite's
// unicode61) with accents taken off before the words are lower-cased.
// Paths are bytea: a file name on disk is bytes, not always UTF-8. The
// weights are the ranking's: title A, artist B, album C, file name D.
constexpr const char* kSchema = R"sql(
CREATE EXTENSION IF NOT EXISTS unaccent;
CREATE TEXT SEARCH CONFIGURATION tunevolt_words (COPY = simple);
ALTER TEXT SEARCH CONFIGURATION tunevolt_words
    ALTER MAPPING FOR hword, hword_part, word WITH unaccent, simple;
CREATE TABLE tracks (
    id       bigserial PRIMARY KEY,
    path     bytea NOT NULL UNIQUE,
    size     bigint NOT NULL,
    modified bigint NOT NULL,
    date     text NOT NULL,
    title    text NOT NULL,
    album    text NOT NULL,
    artist   text NOT NULL,
    name     text NOT NULL,
    year     bigint NOT NULL,
    seconds  bigint NOT NULL,
    bitrate  bigint NOT NULL,
    words    tsvector GENERATED ALWAYS AS (
        setweight(to_tsvector('tunevolt_words', title), 'A') ||
        setweight(to_tsvector('tunevolt_words', artist), 'B') ||
        setweight(to_tsvector('tunevolt_words', album), 'C') ||
        setweight(to_tsvector('tunevolt_words', name), 'D')) STORED
);
CREATE INDEX tracks_words ON tracks USING gin (words);
CREATE TABLE invitations (
    id       bigserial PRIMARY KEY,
    received timestamptz NOT NULL DEFAULT now(),
    name     text NOT NULL,
    email1   text NOT NULL,
    email2   text NOT NULL,
    email3   text NOT NULL,
    email4   text NOT NULL
);
CREATE TABLE feedback (
    id       bigserial PRIMARY KEY,
    received timestamptz NOT NULL DEFAULT now(),
    text     text NOT NULL
);
CREATE TABLE tunevolt_schema (version integer NOT NULL);
)sql";

// ReadTrack reads these by position, so a change in this order must change its column numbers too.
constexpr const char* kColumns =
    "path, size, modified, date, name, title, album, artist, year, seconds, bitrate";

// Integer columns come back as int8 and are narrowed to int for the tags.
Track ReadTrack(const PgResult& rows, int row) {
  Track track;
  track.path = rows.Bytes(row, 0);
  track.size = rows.Int8(row, 1);
  track.modified = rows.Int8(row, 2);
  track.date = rows.Bytes(row, 3);
  track.name = rows.Bytes(row, 4);
  track.tags.title = rows.Bytes(row, 5);
  track.tags.album = rows.Bytes(row, 6);
  track.tags.artist = rows.Bytes(row, 7);
  track.tags.year = static_cast<int>(rows.Int8(row, 8));
  track.tags.seconds = static_cast<int>(rows.Int8(row, 9));
  track.tags.bitrate = static_cast<int>(rows.Int8(row, 10));
  return track;
}

// One transaction holds the check and the creation together. Because of the schema lock, an
// instance starting at the same moment waits here and then finds the tables the first one made.
void PrepareSchema(PgConnection& db) {
  db.Execute("BEGIN");
  try {
    db.Execute(kLockSchema);
    const auto found = db.Query("SELECT to_regclass('tunevolt_schema') IS NOT NULL");
    // A binary bool result is one byte, 1 for true.
    if (found.Bytes(0, 0) == std::string(1, '\1')) {
      const auto version = db.Query("SELECT version::bigint FROM tunevolt_schema");
      // No row, or more than one, counts as version 0 and so fails the check below.
      const auto number = version.Rows() == 1 ? version.Int8(0, 0) : 0;
      if (number != kSchemaVersion)
        throw PgError("the database has schema version " + std::to_string(number) +
                          ", this service knows version " + std::to_string(kSchemaVersion),
                      false);
      // Whoever serves must be able to keep invitations and feedback.
      const auto writable = db.Query(
          "SELECT has_table_privilege('invitations', 'INSERT')"
          " AND has_table_privilege('feedback', 'INSERT')");
      if (writable.Bytes(0, 0) != std::string(1, '\1'))
        throw PgError("no right to insert into the invitations and feedback tables", false);
    } else {
      // The version row is written in the same transaction, so the next start takes the checking
      // branch.
      db.Execute(kSchema);
      db.Query("INSERT INTO tunevolt_schema (version) VALUES ($1::bigint)",
               PgParams().Int8(kSchemaVersion));
    }
    db.Execute("COMMIT");
  } catch (...) {
    // The transaction must end so the connection is idle again; on a broken connection there is
    // nothing to roll back, and Reusable rejects it anyway.
    if (!db.Broken()) PQclear(PQexec(db.Get(), "ROLLBACK"));
    throw;
  }
}

class PgUpdate : public IndexUpdate {
 public:
  explicit PgUpdate(PgLibraryIndex::Lease lease) : m_db(std::move(lease)) {
    m_db->Execute("BEGIN");
    m_db->Execute(kLockUpdate);
  }
  ~PgUpdate() override {
    // Without Commit, the writes are undone here; an open transaction would keep the update lock
    // and make Reusable reject the connection.
    if (!m_done && !m_db->Broken()) PQclear(PQexec(m_db->Get(), "ROLLBACK"));
  }

  // Read inside the update's transaction, so the stamps match what Put and Remove then change.
  std::map<std::string, FileStamp> Stamps() override {
    std::map<std::string, FileStamp> result;
    const auto rows = m_db->Query("SELECT path, size, modified FROM tracks");
    for (int row = 0; row < rows.Rows(); ++row)
      result.emplace(rows.Bytes(row, 0), FileStamp{rows.Int8(row, 1), rows.Int8(row, 2)});
    return result;
  }

  void Put(const Track& track) override {
    // Upsert on the unique path: a file seen before keeps its row and id, with every other column
    // replaced and words regenerated by the server.
    m_db->Query(
        "INSERT INTO tracks (path, size, modified, date, name, title, album, artist, year,"
        " seconds, bitrate) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"
        " ON CONFLICT (path) DO UPDATE SET size = $2, modified = $3, date = $4, name = $5,"
        " title = $6, album = $7, artist = $8, year = $9, seconds = $10, bitrate = $11",
        PgParams()
            .Bytes(track.path)
            .Int8(track.size)
            .Int8(track.modified)
            .Text(track.date)
            .Text(track.name)
            .Text(track.tags.title)
            .Text(track.tags.album)
            .Text(track.tags.artist)
            .Int8(track.tags.year)
            .Int8(track.tags.seconds)
            .Int8(track.tags.bitrate));
  }

  void Remove(const std::string& path) override {
    m_db->Query("DELETE FROM tracks WHERE path = $1", PgParams().Bytes(path));
  }

  // m_done is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
  void Commit() override {
    m_db->Execute("COMMIT");
    m_done = true;
  }

 private:
  PgLibraryIndex::Lease m_db;
  bool m_done = false;
};

}  // namespace

// Inside quotes, each quote or backslash is written twice. Words {it's, love} give 'it''s' &
// 'love':*, and the single word {abba} gives 'abba':*.
std::string TsQueryText(std::string_view query) {
  std::string text;
  const auto words = QueryWords(query);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!text.empty()) text += " & ";
    text += '\'';
    for (const char c : words[i]) {
      if (c == '\'' || c == '\\') text += c;
      text += c;
    }
    text += '\'';
    if (i + 1 == words.size()) text += ":*";
  }
  return text;
}

namespace {

std::unique_ptr<PgConnection> Connect(const std::string& uri) {
  auto db = std::make_unique<PgConnection>(uri);
  // A search that somehow takes long gives up rather than holding a
  // worker and a connection; the indexer's update is not bounded.
  db->Execute("SET statement_timeout = '5s'");
  return db;
}

// A connection goes back to the pool only unbroken and outside any
// transaction.
bool Reusable(const PgConnection& db) {
  return !db.Broken() && PQtransactionStatus(db.Get()) == PQTRANS_IDLE;
}

}  // namespace

// A PgError from PrepareSchema is rethrown as runtime_error naming the database, without its
// password.
PgLibraryIndex::PgLibraryIndex(std::string uri)
    : m_uri(std::move(uri)),
      m_pool(
          kMaxConnections, [this] { return Connect(m_uri); }, Reusable) {
  auto db = m_pool.Borrow();
  try {
    PrepareSchema(*db);
  } catch (const PgError& error) {
    throw std::runtime_error(Describe() + ": " + error.what());
  }
}

std::string PgLibraryIndex::Describe() const {
  return "PostgreSQL database " + DescribePostgresUri(m_uri);
}

template <typename Read>
auto PgLibraryIndex::Reading(Read read) {
  try {
    // The lease ends with the try block, so it is released before the handler runs.
    auto db = m_pool.Borrow();
    return read(*db);
  } catch (const PgError& error) {
    // Only a lost connection earns a retry; a statement error would fail the same way again.
    if (!error.ConnectionLost()) throw;
    // Idle connections are dropped before the second borrow, and a failure there goes to the
    // caller.
    m_pool.DropIdle();
  }
  auto db = m_pool.Borrow();
  return read(*db);
}

// A write is not tried again: whether a statement whose connection broke
// was committed cannot be known, and an invitation is better lost (the
// user is told) than sent twice.
template <typename Write>
void PgLibraryIndex::Writing(Write write) {
  try {
    auto db = m_pool.Borrow();
    write(*db);
  } catch (const PgError& error) {
    if (error.ConnectionLost()) m_pool.DropIdle();
    throw;
  }
}

std::unique_ptr<IndexUpdate> PgLibraryIndex::BeginUpdate() {
  return std::make_unique<PgUpdate>(m_pool.Borrow());
}

std::vector<Track> PgLibraryIndex::Search(std::string_view query, int limit) {
  const auto text = TsQueryText(query);
  // A query with no words returns no tracks without borrowing a connection.
  if (text.empty()) return {};
  // Equal ranks fall back to path order, so equal matches come in a fixed order.
  return Reading([&](PgConnection& db) {
    // ts_rank's weights for D, C, B, A; normalization 1 divides by the
    // log of the document's length, as bm25 favours shorter texts.
    const auto rows =
        db.Query((std::string("SELECT ") + kColumns +
                  " FROM tracks, to_tsquery('tunevolt_words', $1) AS query WHERE words @@ query"
                  " ORDER BY ts_rank('{0.2, 0.4, 0.6, 1.0}', words, query, 1) DESC, path LIMIT $2")
                     .c_str(),
                 PgParams().Text(text).Int8(limit));
    std::vector<Track> result;
    for (int row = 0; row < rows.Rows(); ++row) result.push_back(ReadTrack(rows, row));
    return result;
  });
}

std::optional<Track> PgLibraryIndex::Find(const std::string& path) {
  return Reading([&](PgConnection& db) -> std::optional<Track> {
    const auto rows =
        db.Query((std::string("SELECT ") + kColumns + " FROM tracks WHERE path = $1").c_str(),
                 PgParams().Bytes(path));
    if (rows.Rows() == 0) return std::nullopt;
    return ReadTrack(rows, 0);
  });
}

void PgLibraryIndex::AddInvitation(const std::string& name,
                                   const std::array<std::string, 4>& emails) {
  Writing([&](PgConnection& db) {
    db.Query(
        "INSERT INTO invitations (name, email1, email2, email3, email4)"
        " VALUES ($1, $2, $3, $4, $5)",
        PgParams().Text(name).Text(emails[0]).Text(emails[1]).Text(emails[2]).Text(emails[3]));
  });
}

void PgLibraryIndex::AddFeedback(const std::string& text) {
  Writing([&](PgConnection& db) {
    db.Query("INSERT INTO feedback (text) VALUES ($1)", PgParams().Text(text));
  });
}
