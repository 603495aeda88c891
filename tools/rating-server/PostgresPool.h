#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

// A fixed set of libpq connections to one database, shared by the server's
// threads: a thread takes one for a query and gives it back, so a process holds
// at most `size` sessions however many requests arrive. A connection that broke
// (the database restarted, a network cut) is reset before it is handed out again.
//
// The connection string is kept only inside libpq; it is never logged or shown.
class PostgresPool final {
 public:
  using Result = std::unique_ptr<pg_result, void (*)(pg_result*)>;
  // Runs on every new or reset connection before it is used (prepares statements).
  using Setup = std::function<void(pg_conn*)>;

  // Connects `size` sessions at once, so a wrong address fails at start; throws
  // std::runtime_error with libpq's reason.
  PostgresPool(const std::string& conninfo, int size, Setup setup);
  ~PostgresPool();
  PostgresPool(const PostgresPool&) = delete;
  PostgresPool& operator=(const PostgresPool&) = delete;

  // One connection for the life of the lease.
  class Lease final {
   public:
    Lease(PostgresPool& pool, pg_conn* connection) : pool_(pool), connection_(connection) {}
    ~Lease() { pool_.Give(connection_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    pg_conn* get() const { return connection_; }
    // A prepared statement with text parameters; throws unless it succeeded.
    Result Prepared(const char* statement, const std::vector<std::string>& params);
    // Plain SQL without parameters (schema steps, transactions).
    Result Plain(const char* sql);

   private:
    PostgresPool& pool_;
    pg_conn* connection_;
  };

  Lease Take();

  // Checks a result and throws with the server's message unless it is `ok`.
  static Result Check(pg_conn* connection, pg_result* result);

 private:
  void Give(pg_conn* connection);
  void Ready(pg_conn* connection);

  Setup setup_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<pg_conn*> idle_;
  std::vector<pg_conn*> all_;
};
