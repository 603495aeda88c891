#include "PostgresPool.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace {

std::string Reason(pg_conn* connection) {
  std::string why = connection ? PQerrorMessage(connection) : "out of memory";
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  return why;
}

}  // namespace

PostgresPool::PostgresPool(const std::string& conninfo, int size, Setup setup) : setup_(std::move(setup)) {
  try {
    for (int i = 0; i < size; ++i) {
      pg_conn* connection = PQconnectdb(conninfo.c_str());
      all_.push_back(connection);
      if (PQstatus(connection) != CONNECTION_OK) {
        throw std::runtime_error("cannot connect to the PostgreSQL database: " + Reason(connection));
      }
      Ready(connection);
      idle_.push_back(connection);
    }
  } catch (...) {
    for (pg_conn* connection : all_) PQfinish(connection);
    throw;
  }
}

PostgresPool::~PostgresPool() {
  for (pg_conn* connection : all_) PQfinish(connection);
}

void PostgresPool::Ready(pg_conn* connection) {
  // Replies are read as UTF-8 whatever the database's default.
  PQsetClientEncoding(connection, "UTF8");
  if (setup_) setup_(connection);
}

PostgresPool::Lease PostgresPool::Take() {
  pg_conn* connection = nullptr;
  {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    connection = idle_.back();
    idle_.pop_back();
  }
  if (PQstatus(connection) != CONNECTION_OK) {
    // Prepared statements die with the session, so a reset one is set up again.
    try {
      PQreset(connection);
      if (PQstatus(connection) != CONNECTION_OK) {
        throw std::runtime_error("the PostgreSQL database cannot be reached: " + Reason(connection));
      }
      Ready(connection);
    } catch (...) {
      Give(connection);  // tried again by the next request
      throw;
    }
  }
  return Lease(*this, connection);
}

void PostgresPool::Give(pg_conn* connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(connection);
  }
  available_.notify_one();
}

PostgresPool::Result PostgresPool::Check(pg_conn* connection, pg_result* result) {
  Result owned(result, PQclear);
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN) {
    throw std::runtime_error(result ? std::string(PQresultErrorMessage(result)) : Reason(connection));
  }
  return owned;
}

PostgresPool::Result PostgresPool::Lease::Prepared(const char* statement, const std::vector<std::string>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const auto& param : params) values.push_back(param.c_str());
  auto run = [&] {
    return PQexecPrepared(connection_, statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
  };
  pg_result* result = run();
  if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK &&
      PQstatus(connection_) == CONNECTION_BAD && PQtransactionStatus(connection_) == PQTRANS_UNKNOWN) {
    // The session was lost (the database restarted, an idle session was cut):
    // once more on a new one, so the request does not fail for an old socket.
    // A statement the lost session had already committed runs twice: the table
    // comes out the same, only a create that had gone through is then answered
    // as a taken name (the player picks the name again).
    PQclear(result);
    PQreset(connection_);
    if (PQstatus(connection_) == CONNECTION_OK) {
      pool_.Ready(connection_);
      result = run();
    } else {
      result = nullptr;
    }
  }
  return Check(connection_, result);
}

PostgresPool::Result PostgresPool::Lease::Plain(const char* sql) { return Check(connection_, PQexec(connection_, sql)); }
