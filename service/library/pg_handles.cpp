/*
 * Wraps libpq for the PostgreSQL index. Connections silence server notices and turn every failed
 * call into a PgError. Parameters go in binary form and results come back binary, read as bytes or
 * 64-bit integers, with int8 swapped to and from network order by one helper. DescribePostgresUri
 * rebuilds a printable URI from the parsed options, leaving out the password.
 */
#include "pg_handles.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

std::string ErrorText(PGconn* conn, const std::string& what) {
  std::string message = conn ? PQerrorMessage(conn) : "out of memory";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return what + ": " + message;
}

// libpq prints the server's notices to standard error by default; a
// query of punctuation alone draws one ("only stop words") on every search.
void IgnoreNotice(void*, const char*) {}

std::uint64_t FromNetworkOrder(std::uint64_t value) {
  // Swaps each 32-bit half with ntohl and exchanges the halves: a full byte swap on little-endian
  // hosts, none on big-endian ones. The same swap serves host-to-network order too.
  return (static_cast<std::uint64_t>(ntohl(static_cast<std::uint32_t>(value))) << 32) |
         ntohl(static_cast<std::uint32_t>(value >> 32));
}

}  // namespace

PgParams& PgParams::Text(std::string_view text) {
  m_values.emplace_back(text);
  m_lengths.push_back(static_cast<int>(text.size()));
  // Format 1 is binary: the bytes go with their exact length, so the text needs no terminating
  // NUL.
  m_formats.push_back(1);
  return *this;
}

PgParams& PgParams::Int8(std::int64_t value) {
  const auto network = FromNetworkOrder(static_cast<std::uint64_t>(value));
  m_values.emplace_back(reinterpret_cast<const char*>(&network), sizeof network);
  m_lengths.push_back(static_cast<int>(sizeof network));
  m_formats.push_back(1);
  return *this;
}

const char* const* PgParams::Values() const {
  // Rebuilt on each call because growing m_values can move its strings' bytes, which would leave
  // older pointers stale.
  m_pointers.clear();
  for (const auto& value : m_values) m_pointers.push_back(value.data());
  return m_pointers.data();
}

std::string PgResult::Bytes(int row, int column) const {
  return std::string(PQgetvalue(m_handle.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(m_handle.get(), row, column)));
}

std::int64_t PgResult::Int8(int row, int column) const {
  // NULL reads as 0, indistinguishable from a stored 0.
  if (IsNull(row, column)) return 0;
  std::uint64_t network = 0;
  // A binary int8 is exactly eight bytes; any other length means the column holds another type.
  if (PQgetlength(m_handle.get(), row, column) != sizeof network)
    throw PgError("column " + std::to_string(column) + " is not an int8", false);
  std::memcpy(&network, PQgetvalue(m_handle.get(), row, column), sizeof network);
  return static_cast<std::int64_t>(FromNetworkOrder(network));
}

bool PgResult::IsNull(int row, int column) const {
  return PQgetisnull(m_handle.get(), row, column) != 0;
}

PgConnection::PgConnection(const std::string& uri) : m_handle(PQconnectdb(uri.c_str())) {
  if (!m_handle || PQstatus(m_handle.get()) != CONNECTION_OK)
    throw PgError(ErrorText(m_handle.get(), "cannot connect to " + DescribePostgresUri(uri)), true);
  PQsetNoticeProcessor(m_handle.get(), IgnoreNotice, nullptr);
}

void PgConnection::Execute(const char* sql) { Checked(PQexec(Get(), sql), sql); }

PgResult PgConnection::Query(const char* sql, const PgParams& params) {
  // Result format 1 asks for the binary results that Int8 decodes; the null type array lets the
  // server infer each parameter's type.
  return Checked(PQexecParams(Get(), sql, params.Count(), nullptr, params.Values(),
                              params.Lengths(), params.Formats(), 1),
                 sql);
}

PgResult PgConnection::Checked(PGresult* raw, const char* sql) {
  PgResult result(raw);
  // A null result from libpq is treated as a fatal error.
  const auto status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const std::string message = raw ? PQresultErrorMessage(raw) : "";
  throw PgError(ErrorText(Get(), message.empty() ? std::string("statement failed")
                                                 : "statement failed (" + std::string(sql) + ")"),
                Broken());
}

std::string DescribePostgresUri(const std::string& uri) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
  if (!options) {
    PQfreemem(error);
    return "a PostgreSQL database (unreadable URI)";
  }
  std::string user, host, port, dbname;
  // The options array ends at an entry with a null keyword; unset options have a null val and read
  // as empty.
  for (auto* option = options; option->keyword; ++option) {
    const std::string value = option->val ? option->val : "";
    if (std::strcmp(option->keyword, "user") == 0) user = value;
    if (std::strcmp(option->keyword, "host") == 0) host = value;
    if (std::strcmp(option->keyword, "port") == 0) port = value;
    if (std::strcmp(option->keyword, "dbname") == 0) dbname = value;
  }
  PQconninfoFree(options);
  std::string text = "postgresql://";
  if (!user.empty()) text += user + "@";
  text += host;
  if (!port.empty()) text += ":" + port;
  return text + "/" + dbname;
}
