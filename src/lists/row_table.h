#pragma once
// The rows of a list as its page keeps them: every cell's text and, for the
// columns that sort by value, that value, read once when the row is made.
// The list control holds no rows of its own; it asks for texts as it draws.
#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/sort_keys.h"

// What a list asks of the rows it shows, whatever their number of columns.
class ListRows {
 public:
  virtual ~ListRows() = default;
  virtual std::size_t Size() const = 0;
  virtual const std::string& Text(std::size_t row, std::size_t column) const = 0;
  // Orders the rows by one column, keeping equal rows in their order, and
  // returns the old index of the row now at each place.
  virtual std::vector<std::size_t> SortBy(std::size_t column, bool ascending) = 0;
};

// The first row from `start` on whose column-0 text equals `text`, or
// begins with it when `partial`, letters A-Z matching either case; with
// `wrap` the search goes on from the top. As a list finds the row a user
// types the start of.
std::optional<std::size_t> FindRowByText(const ListRows& rows, std::size_t start,
                                         std::string_view text, bool partial, bool wrap);

template <std::size_t Columns>
class RowTable final : public ListRows {
 public:
  using Texts = std::array<std::string, Columns>;
  using Kinds = std::array<SortKeyKind, Columns>;

  explicit RowTable(const Kinds& kinds) : m_kinds(kinds) {}

  // Gives the memory back too: a list that held a million rows need not
  // keep room for them.
  void Clear() { std::vector<Row>().swap(m_rows); }
  void Reserve(std::size_t count) { m_rows.reserve(count); }

  void Add(Texts texts) {
    Row& row = m_rows.emplace_back();
    for (std::size_t column = 0; column < Columns; ++column) {
      if (m_kinds[column] != SortKeyKind::Text)
        row.values[column] = NumericSortValue(m_kinds[column], texts[column]);
      row.texts[column] = std::move(texts[column]);
    }
  }

  std::size_t Size() const override { return m_rows.size(); }

  const std::string& Text(std::size_t row, std::size_t column) const override {
    return m_rows[row].texts[column];
  }

  std::vector<std::size_t> SortBy(std::size_t column, bool ascending) override {
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indices move rather than rows: four strings a row cost more to move
    // than one number, and the order tells the caller where each row went.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const int compared = Compare(m_rows[a], m_rows[b], column);
      return ascending ? compared < 0 : compared > 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t old : order) sorted.push_back(std::move(m_rows[old]));
    m_rows.swap(sorted);
    return order;
  }

 private:
  struct Row {
    Texts texts;
    // Only the columns that sort by value have one.
    std::array<double, Columns> values{};
  };

  int Compare(const Row& a, const Row& b, std::size_t column) const {
    if (m_kinds[column] == SortKeyKind::Text)
      return CompareSortText(a.texts[column], b.texts[column]);
    return CompareSortNumbers(a.values[column], b.values[column]);
  }

  Kinds m_kinds;
  std::vector<Row> m_rows;
};
