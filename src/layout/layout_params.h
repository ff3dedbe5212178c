#pragma once
// The process-wide parameter array every layout window clears and refills on
// OK, addressed from slot 1.
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace parvel {

class LayoutParams {
 public:
  void clear() { slots_.clear(); }
  // Clears and creates the array anew with `count` slots, all 0.
  void create(int count) { slots_.assign(std::size_t(count), 0.0); }
  int size() const { return int(slots_.size()); }
  double& operator[](int slot) { return slots_.at(index(slot)); }
  double operator[](int slot) const { return slots_.at(index(slot)); }

 private:
  std::size_t index(int slot) const {
    if (slot < 1) throw std::out_of_range("layout slots start at 1");
    return std::size_t(slot - 1);
  }
  std::vector<double> slots_;
};

}  // namespace parvel
