#include "distinct_random_numbers.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace parvel {

namespace {
// splitmix64: spreads neighbouring seeds (clock ticks, counter steps) over
// unrelated sequences.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

std::uint64_t RandomSeeds::next() {
  const std::uint64_t base =
      fixed_ ? *fixed_
             : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  return mix(base ^ mix(++counter_));
}

void RandomSeeds::fix(std::uint64_t seed) {
  fixed_ = seed;
  counter_ = 0;
}

RandomSeeds& randomDotSeeds() {
  static RandomSeeds seeds;
  return seeds;
}

std::vector<int> DistinctRandomNumbers(int n, int m, Interaction* ui, RandomSeeds& seeds) {
  const std::uint64_t seed = seeds.next();
  std::seed_seq sequence{std::uint32_t(seed), std::uint32_t(seed >> 32)};
  std::mt19937 random(sequence);
  std::vector<int> numbers(std::size_t(std::max(n, 0)), 0);
  if (n > m) {
    if (ui)
      ui->message({QStringLiteral("错误！随机数最大值必须大于或者等于随机数总个数。"), QString(),
                   MessageIcon::None, MessageButtons::Ok, false});
    return numbers;
  }
  if (n <= 0) return numbers;
  // Draw, and draw again while the number is taken. The table answers "is it
  // one of them" at once instead of comparing with every entry; the numbers
  // drawn are the same.
  std::vector<bool> taken(std::size_t(m) + 1, false);
  std::uniform_int_distribution<int> draw(1, m);
  for (int stored = 0; stored < n;) {
    const int k = draw(random);
    if (taken[std::size_t(k)]) continue;
    taken[std::size_t(k)] = true;
    numbers[std::size_t(stored++)] = k;
  }
  return numbers;
}

}  // namespace parvel
