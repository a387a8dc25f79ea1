/*
 * Keeps the list's text in one string and each line's offset and size in a parallel vector of
 * spans. Edits change both together, so that the spans stay in ascending order and keep pointing
 * at their own bytes after text is added or removed in front of them.
 */
#include "store/pose_lines.h"

#include <algorithm>
#include <utility>

namespace tarvik {

PoseLines::PoseLines(std::initializer_list<std::string_view> lines) {
  std::size_t bytes = 0;
  for (const std::string_view line : lines) {
    bytes += line.size();
  }
  reserve(lines.size(), bytes);
  for (const std::string_view line : lines) {
    push_back(line);
  }
}

PoseLines::PoseLines(std::size_t count, std::string_view line) {
  reserve(count, count * line.size());
  for (std::size_t i = 0; i < count; ++i) {
    push_back(line);
  }
}

PoseLines PoseLines::Adopt(std::string buffer, std::vector<Span> spans) {
  PoseLines lines;
  // The spans are taken unchecked; operator[] and the edits rely on the caller having kept to
  // their order and bounds.
  lines.text_ = std::move(buffer);
  lines.spans_ = std::move(spans);
  return lines;
}

void PoseLines::push_back(std::string_view line) {
  // Taken before the append: `line` may lie in text_, which the append may move.
  const std::size_t offset = text_.size();
  text_.append(line);
  spans_.push_back({offset, line.size()});
}

void PoseLines::insert(std::size_t index, std::string_view line) {
  if (index == spans_.size()) {
    push_back(line);
    return;
  }
  const std::size_t offset = spans_[index].offset;
  // std::string::insert copes with a source inside the string itself.
  text_.insert(offset, line.data(), line.size());
  // The bytes from `offset` on have moved right. With "ab" at 0 and "cd" at 2, inserting "x" at
  // index 1 puts it at 2 and shifts "cd" to 3.
  for (std::size_t i = index; i < spans_.size(); ++i) {
    spans_[i].offset += line.size();
  }
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(index), Span{offset, line.size()});
}

void PoseLines::erase(std::size_t index) {
  // A copy, not a reference: erasing from spans_ overwrites this element, and its size is still
  // needed for the shift below.
  const Span gone = spans_[index];
  text_.erase(gone.offset, gone.size);
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = index; i < spans_.size(); ++i) {
    spans_[i].offset -= gone.size;
  }
}

void PoseLines::clear() {
  text_.clear();
  spans_.clear();
}

void PoseLines::reserve(std::size_t lines, std::size_t bytes) {
  spans_.reserve(spans_.size() + lines);
  text_.reserve(text_.size() + bytes);
}

bool operator==(const PoseLines& a, const PoseLines& b) {
  // The four-iterator form also compares lengths, so a list that is only the beginning of the
  // other is unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tarvik
