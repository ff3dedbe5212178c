#pragma once
// An append-only array kept in fixed blocks. Growing never copies what is
// already stored, so a drawing of millions of entities never holds two copies
// of an array at once (a std::vector briefly does when it reallocates).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace parvel::cad {

template <typename T, unsigned Shift = 16>
class ChunkedArray {
 public:
  static constexpr std::size_t kChunk = std::size_t(1) << Shift;
  static constexpr std::size_t kMask = kChunk - 1;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void push_back(const T& value) {
    if ((size_ >> Shift) == chunks_.size()) chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
    chunks_[size_ >> Shift][size_ & kMask] = value;
    ++size_;
  }

  T& operator[](std::size_t i) { return chunks_[i >> Shift][i & kMask]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> Shift][i & kMask]; }

  void reserve(std::size_t n) {
    const std::size_t chunks = (n + kMask) >> Shift;
    chunks_.reserve(chunks);
  }

  void clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
  }

  std::size_t bytes() const {
    return chunks_.size() * kChunk * sizeof(T) + chunks_.capacity() * sizeof(void*);
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

// Values that are almost always zero (z, arc parameters), stored only where
// they are not, keyed by the per-type index. Keys arrive in increasing order
// as entities are appended, so lookup is a binary search.
class SparseValues {
 public:
  double get(std::uint32_t key, double fallback = 0) const {
    if (keys_.empty() || key > keys_.back() || key < keys_.front()) return fallback;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it == keys_.end() || *it != key) return fallback;
    return values_[std::size_t(it - keys_.begin())];
  }
  void set(std::uint32_t key, double value, double fallback = 0) {
    if (keys_.empty() || key > keys_.back()) {
      if (value != fallback) {
        keys_.push_back(key);
        values_.push_back(value);
      }
      return;
    }
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    const std::size_t at = std::size_t(it - keys_.begin());
    if (it != keys_.end() && *it == key) {
      if (value != fallback) {
        values_[at] = value;
      } else {
        keys_.erase(it);
        values_.erase(values_.begin() + std::ptrdiff_t(at));
      }
    } else if (value != fallback) {
      keys_.insert(it, key);
      values_.insert(values_.begin() + std::ptrdiff_t(at), value);
    }
  }
  bool empty() const { return keys_.empty(); }
  void clear() {
    keys_.clear();
    values_.clear();
  }
  std::size_t bytes() const { return keys_.capacity() * 4 + values_.capacity() * 8; }

 private:
  std::vector<std::uint32_t> keys_;
  std::vector<double> values_;
};

}  // namespace parvel::cad
