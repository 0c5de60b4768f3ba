#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Owners for libpq's connection and result handles, and the few calls the
// PostgreSQL index makes through them. Failures throw PgError with the
// server's own message.
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& what, bool connectionLost)
      : std::runtime_error(what), m_connectionLost(connectionLost) {}
  // The connection broke (server restarted, network): the statement may
  // succeed on a new one.
  bool ConnectionLost() const { return m_connectionLost; }

 private:
  bool m_connectionLost;
};

// Statement parameters, all sent in binary form: texts as their bytes
// (no NUL cut-off, the server checks the encoding), integers as int8.
class PgParams {
 public:
  PgParams& Text(std::string_view text);
  PgParams& Bytes(std::string_view bytes) { return Text(bytes); }
  PgParams& Int8(std::int64_t value);

  int Count() const { return static_cast<int>(m_values.size()); }
  const char* const* Values() const;
  const int* Lengths() const { return m_lengths.data(); }
  const int* Formats() const { return m_formats.data(); }

 private:
  std::vector<std::string> m_values;
  mutable std::vector<const char*> m_pointers;
  std::vector<int> m_lengths;
  std::vector<int> m_formats;
};

class PgResult {
 public:
  explicit PgResult(PGresult* result) : m_handle(result) {}

  int Rows() const { return PQntuples(m_handle.get()); }
  // Results come in binary form: a text or bytea column is its bytes, an
  // int8 column eight bytes in network order.
  std::string Bytes(int row, int column) const;
  std::int64_t Int8(int row, int column) const;
  bool IsNull(int row, int column) const;

 private:
  struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
  };
  std::unique_ptr<PGresult, Clear> m_handle;
};

class PgConnection {
 public:
  // Throws when the server cannot be reached or refuses the connection.
  explicit PgConnection(const std::string& uri);

  PGconn* Get() const { return m_handle.get(); }
  bool Broken() const { return PQstatus(m_handle.get()) != CONNECTION_OK; }

  // Statements without parameters or rows (schema, transactions).
  void Execute(const char* sql);
  PgResult Query(const char* sql, const PgParams& params = {});

 private:
  // Throws unless the statement went through.
  PgResult Checked(PGresult* raw, const char* sql);

  struct Finish {
    void operator()(PGconn* conn) const { PQfinish(conn); }
  };
  std::unique_ptr<PGconn, Finish> m_handle;
};

// Where a URI leads, without its password: "postgresql://user@host:port/db".
std::string DescribePostgresUri(const std::string& uri);
