/*
 * Supplies dot groups for tiling. pick returns a random library group of the requested count. If
 * the library has none for that count, it builds up to kGeneratedVariants groups on demand and
 * reuses them. Generated groups come from RandomDotGenerator, with a fallback to random 9 x 9
 * lattice sites when the count is too large or too few dots come back. loadLibrary fills the
 * library from a table and skips rows that do not parse.
 */
#include "group_tiles.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "common/scripted_interaction.h"
#include "randomdots/coordinate_text.h"
#include "randomdots/random_dot_generator.h"
#include "randomdots/unit_area.h"
#include "records/table_routines.h"

namespace parvel {
namespace {

// Above this many dots the generator's random scan slows down sharply and
// may stall; such dense groups are drawn from the 9 x 9 lattice instead,
// which holds up to 81 dots at exactly one unit.
constexpr int kGeneratedLimit = 45;
constexpr int kGeneratedVariants = 2;

Tile latticeTile(int count, std::mt19937& random) {
  std::vector<int> sites(81);
  std::iota(sites.begin(), sites.end(), 0);
  std::shuffle(sites.begin(), sites.end(), random);
  Tile tile;
  // Site s maps to cell centre (s % 9 + 0.5, s / 9 + 0.5). Taking the first count sites of the
  // shuffle gives distinct cells; count must be at most 81.
  for (int i = 0; i < count; ++i) tile.push_back({float(sites[i] % 9) + 0.5f, float(sites[i] / 9) + 0.5f});
  return tile;
}

Tile generatedTile(int count, std::mt19937& random) {
  if (count > kGeneratedLimit) return latticeTile(count, random);
  RandomSeeds seeds;
  // Seeding from the caller's engine makes the generated groups repeat for a fixed engine seed.
  seeds.fix(random());
  DotGeneration generation;
  generation.seeds = &seeds;
  const std::vector<cad::CadPoint> dots =
      RandomDotGenerator(kGroupDotRadius, kGroupDotGap, count, kUnitAreaSide, kUnitAreaSide, {}, generation);
  if (int(dots.size()) < count) return latticeTile(count, random);
  Tile tile;
  for (const cad::CadPoint& p : dots) tile.push_back({float(p.x), float(p.y)});
  return tile;
}

}  // namespace

void GroupTiles::addLibraryGroup(int count, Tile tile) {
  // Groups are dropped silently if the count is outside 1 to 81 or the tile size differs from the
  // count.
  if (count >= 1 && count <= kMaxTileDots && int(tile.size()) == count) library_[count].push_back(std::move(tile));
}

int GroupTiles::libraryGroups() const {
  int n = 0;
  for (const auto& v : library_) n += int(v.size());
  return n;
}

void GroupTiles::loadLibrary(records::DesignDatabase& db) {
  if (db.path.isEmpty() || !QFileInfo::exists(db.path)) return;
  ScriptedInteraction quiet;  // an unreadable library is no error here
  if (!records::OpenTable(db, QStringLiteral("Xdots"), quiet)) return;
  records::Recordset& rs = db.记录集;
  for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
    const QString className = rs.text(QStringLiteral("点组类"));
    if (!className.startsWith(QStringLiteral("Dots-"))) continue;
    bool ok = false;
    // The count is the text after the five-character prefix, e.g. 12 from "Dots-12".
    const int count = className.mid(5).toInt(&ok);
    if (!ok) continue;
    const QStringList tokens = coordinateTokens(rs.text(QStringLiteral("坐标")));
    Tile tile;
    // Coordinates come as x, y pairs. A trailing odd token is ignored, and points outside 0 to 9
    // are dropped, which can leave the tile short so that addLibraryGroup rejects it.
    for (int i = 0; i + 1 < tokens.size(); i += 2) {
      bool okX = false, okY = false;
      const float x = tokens[i].toFloat(&okX), y = tokens[i + 1].toFloat(&okY);
      if (okX && okY && x >= 0 && x <= 9 && y >= 0 && y <= 9) tile.push_back({x, y});
    }
    addLibraryGroup(count, std::move(tile));
  }
  records::CloseTable(db);
}

const Tile& GroupTiles::pick(int count, std::mt19937& random) {
  static const Tile empty;
  if (count < 1 || count > kMaxTileDots) return empty;
  if (!library_[count].empty()) {
    std::uniform_int_distribution<std::size_t> which(0, library_[count].size() - 1);
    return library_[count][which(random)];
  }
  std::vector<Tile>& pool = generated_[count];
  // The first two calls for a count each add one group. Later calls pick among the two.
  if (pool.size() < kGeneratedVariants) pool.push_back(generatedTile(count, random));
  std::uniform_int_distribution<std::size_t> which(0, pool.size() - 1);
  return pool[which(random)];
}

}  // namespace parvel
