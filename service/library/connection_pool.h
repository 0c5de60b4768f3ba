#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Database connections shared by the server's workers: a worker borrows
// one for a statement or a transaction and gives it back, so statements
// run side by side on as many connections as the pool may open. A worker
// that finds them all taken waits. A connection that can no longer be
// used (reusable says so) is closed on return instead of going back.
template <typename Connection>
class ConnectionPool {
 public:
  using Open = std::function<std::unique_ptr<Connection>()>;
  using Reusable = std::function<bool(const Connection&)>;

  ConnectionPool(std::size_t maxOpen, Open open, Reusable reusable)
      : m_maxOpen(maxOpen), m_open(std::move(open)), m_reusable(std::move(reusable)) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : m_pool(pool), m_connection(std::move(connection)) {}
    Lease(Lease&& other) noexcept
        : m_pool(other.m_pool), m_connection(std::move(other.m_connection)) {}
    ~Lease() {
      if (m_connection) m_pool.GiveBack(std::move(m_connection));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;

    Connection& operator*() const { return *m_connection; }
    Connection* operator->() const { return m_connection.get(); }

   private:
    ConnectionPool& m_pool;
    std::unique_ptr<Connection> m_connection;
  };

  // Throws what opening a connection throws.
  Lease Borrow() {
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_count < m_maxOpen; });
    if (!m_idle.empty()) {
      auto connection = std::move(m_idle.back());
      m_idle.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++m_count;
    lock.unlock();
    try {
      return Lease(*this, m_open());
    } catch (...) {
      lock.lock();
      --m_count;
      m_returned.notify_one();
      throw;
    }
  }

  // Closes the idle connections: after the server went away under one of
  // them, the others are most likely broken too, and only the next
  // statement on each would tell.
  void DropIdle() {
    std::lock_guard lock(m_mutex);
    m_count -= m_idle.size();
    m_idle.clear();
    m_returned.notify_all();
  }

 private:
  void GiveBack(std::unique_ptr<Connection> connection) {
    const bool keep = m_reusable(*connection);
    std::lock_guard lock(m_mutex);
    if (keep)
      m_idle.push_back(std::move(connection));
    else
      --m_count;
    m_returned.notify_one();
  }

  const std::size_t m_maxOpen;
  const Open m_open;
  const Reusable m_reusable;
  std::mutex m_mutex;
  std::condition_variable m_returned;
  std::vector<std::unique_ptr<Connection>> m_idle;
  std::size_t m_count = 0;
};
