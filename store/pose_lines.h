#pragma once
// A list of text lines kept in one buffer: a million poses cost two allocations, not a million.
// Lines lie in the buffer in list order, possibly with unused bytes between them (the line ends
// of a loaded file stay where they were). A view from operator[] or an iterator stays valid until
// the list is next changed.

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class PoseLines {
 public:
  // Where one line lies in the buffer.
  struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
  };

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() = default;

    std::string_view operator*() const { return (*lines_)[index_]; }
    std::string_view operator[](difference_type n) const {
      return (*lines_)[static_cast<std::size_t>(static_cast<difference_type>(index_) + n)];
    }

    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    const_iterator& operator--() {
      --index_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator before = *this;
      --index_;
      return before;
    }
    const_iterator& operator+=(difference_type n) {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class PoseLines;
    const_iterator(const PoseLines* lines, std::size_t index) : lines_(lines), index_(index) {}

    const PoseLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };

  using value_type = std::string_view;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using iterator = const_iterator;

  PoseLines() = default;
  PoseLines(std::initializer_list<std::string_view> lines);
  // `count` copies of `line`.
  PoseLines(std::size_t count, std::string_view line);

  // Takes over `buffer` as it is, with the lines `spans` mark in it. The spans must lie inside
  // the buffer, in ascending order and without overlapping.
  static PoseLines Adopt(std::string buffer, std::vector<Span> spans);

  [[nodiscard]] std::size_t size() const { return spans_.size(); }
  [[nodiscard]] bool empty() const { return spans_.empty(); }
  // No bounds check, like a vector's.
  std::string_view operator[](std::size_t index) const {
    const Span& span = spans_[index];
    return {text_.data() + span.offset, span.size};
  }
  [[nodiscard]] std::string_view front() const { return (*this)[0]; }
  [[nodiscard]] std::string_view back() const { return (*this)[size() - 1]; }

  [[nodiscard]] const_iterator begin() const { return {this, 0}; }
  [[nodiscard]] const_iterator end() const { return {this, size()}; }

  // `line` may be a view of a line of this list.
  void push_back(std::string_view line);
  // Before the line at `index` (0..size()); moves every later line's bytes once.
  void insert(std::size_t index, std::string_view line);
  // The line at `index` (0..size()-1); moves every later line's bytes once.
  void erase(std::size_t index);
  void clear();
  // Room for `lines` lines of `bytes` bytes in all, beyond what is held now.
  void reserve(std::size_t lines, std::size_t bytes);

  // The memory the list holds: its buffer and its line positions, as allocated.
  [[nodiscard]] std::size_t HeldBytes() const {
    return text_.capacity() + spans_.capacity() * sizeof(Span);
  }

  // Line by line; where the bytes lie does not matter.
  friend bool operator==(const PoseLines& a, const PoseLines& b);

 private:
  std::string text_;
  std::vector<Span> spans_;
};

}  // namespace tarvik
