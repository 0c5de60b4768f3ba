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
  void Clear() {
    std::vector<Texts>().swap(m_texts);
    for (std::vector<double>& values : m_values) std::vector<double>().swap(values);
  }
  void Reserve(std::size_t count) {
    m_texts.reserve(count);
    for (std::size_t column = 0; column < Columns; ++column)
      if (m_kinds[column] != SortKeyKind::Text) m_values[column].reserve(count);
  }

  void Add(Texts texts) {
    for (std::size_t column = 0; column < Columns; ++column) {
      if (m_kinds[column] != SortKeyKind::Text)
        m_values[column].push_back(NumericSortValue(m_kinds[column], texts[column]));
    }
    m_texts.push_back(std::move(texts));
  }

  std::size_t Size() const override { return m_texts.size(); }

  const std::string& Text(std::size_t row, std::size_t column) const override {
    return m_texts[row][column];
  }

  std::vector<std::size_t> SortBy(std::size_t column, bool ascending) override {
    std::vector<std::size_t> order(m_texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indices move rather than rows: four strings a row cost more to move
    // than one number, and the order tells the caller where each row went.
    if (m_kinds[column] == SortKeyKind::Text) {
      const auto text = [&](std::size_t row) -> const std::string& { return m_texts[row][column]; };
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int compared = CompareSortText(text(a), text(b));
        return ascending ? compared < 0 : compared > 0;
      });
    } else {
      const std::vector<double>& values = m_values[column];
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int compared = CompareSortNumbers(values[a], values[b]);
        return ascending ? compared < 0 : compared > 0;
      });
    }
    m_texts = Permuted(std::move(m_texts), order);
    for (std::vector<double>& values : m_values)
      if (!values.empty()) values = Permuted(std::move(values), order);
    return order;
  }

 private:
  template <typename T>
  static std::vector<T> Permuted(std::vector<T> items, const std::vector<std::size_t>& order) {
    std::vector<T> permuted;
    permuted.reserve(items.size());
    for (std::size_t old : order) permuted.push_back(std::move(items[old]));
    return permuted;
  }

  Kinds m_kinds;
  std::vector<Texts> m_texts;
  // Apart from the texts, one number per row for each column that sorts by
  // value (none for the others), so a sort by value reads them packed.
  std::array<std::vector<double>, Columns> m_values;
};
