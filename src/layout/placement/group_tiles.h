#pragma once
// The random-dot groups the laser's random arrangement tiles its blocks with:
// the library's stored groups of a class when there are any (a designer's
// curated tiles), else groups generated once per class and reused turned and
// mirrored. Coordinates are in units of the 9 x 9 area.
#include <array>
#include <random>
#include <vector>

#include "common/interaction.h"

namespace parvel {
namespace records {
struct DesignDatabase;
}

struct TilePoint {
  float x, y;
};
using Tile = std::vector<TilePoint>;

inline constexpr int kMaxTileDots = 81;

class GroupTiles {
 public:
  // Reads every group of the classes "Dots-1" to "Dots-81" from Xdots. A
  // missing database or table leaves the library empty, with no message: the
  // generated groups then serve.
  void loadLibrary(records::DesignDatabase& db);
  void addLibraryGroup(int count, Tile tile);
  int libraryGroups() const;

  // A group of `count` dots, library first.
  const Tile& pick(int count, std::mt19937& random);

 private:
  std::array<std::vector<Tile>, kMaxTileDots + 1> library_;
  std::array<std::vector<Tile>, kMaxTileDots + 1> generated_;
};

}  // namespace parvel
