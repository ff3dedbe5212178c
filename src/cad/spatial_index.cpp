#include "spatial_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace parvel::cad {

// A uniform grid over the ids begin .. end-1. Each entity sits in the one
// cell that holds the centre of its bounds, so a query widens its box by the
// largest half-size of those entities (never more than a cell). Entities
// larger than a cell, and entities changed since the build, are kept in a
// short list that every query checks one by one.
struct SpatialIndex::Run {
  std::uint32_t begin = 0, end = 0;
  double x0 = 0, y0 = 0, cellW = 1, cellH = 1, invW = 1, invH = 1;
  int nx = 1, ny = 1;
  double padX = 0, padY = 0;
  std::vector<std::uint32_t> cellStart;  // nx*ny + 1 offsets into ids
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> loose;  // checked one by one
  std::size_t looseDistinct = 0;     // its size when last freed of repeats

  std::uint32_t size() const { return end - begin; }

  // Halves first: the sum or difference of two extreme coordinates would
  // overflow where their halves do not.
  static double middle(double a, double b) { return a / 2 + b / 2; }
  static double half(double a, double b) { return b / 2 - a / 2; }

  // A NaN (never expected) lands in the first cell rather than outside the grid.
  int cellX(double x) const {
    const double c = std::floor((x - x0) * invW);
    return !(c >= 0) ? 0 : c >= nx ? nx - 1 : int(c);
  }
  int cellY(double y) const {
    const double c = std::floor((y - y0) * invH);
    return !(c >= 0) ? 0 : c >= ny ? ny - 1 : int(c);
  }
  bool fits(const Box& b) const { return half(b.x0, b.x1) <= cellW && half(b.y0, b.y1) <= cellH; }
  std::size_t cellOf(const Box& b) const {
    return std::size_t(cellY(middle(b.y0, b.y1))) * std::size_t(nx) + std::size_t(cellX(middle(b.x0, b.x1)));
  }

  void build(const EntityStore& store);
  std::size_t bytes() const {
    return sizeof(Run) + cellStart.capacity() * 4 + ids.capacity() * 4 + loose.capacity() * 4;
  }
};

namespace {

// The value below which the given share of the sorted values lie.
double quantile(std::vector<double>& v, double share) {
  const std::size_t k = std::min(v.size() - 1, std::size_t(share * double(v.size() - 1)));
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
  return v[k];
}

}  // namespace

void SpatialIndex::Run::build(const EntityStore& store) {
  const std::uint32_t n = size();
  // Grid placement from a sample: the box of the centres with the farthest
  // 0.5 % on each side left out (they go to the border cells), and a cell
  // no smaller than most entities.
  const std::uint32_t samples = std::min<std::uint32_t>(n, 4096);
  const double stride = double(n) / samples;
  std::vector<double> xs, ys, hxs, hys;
  xs.reserve(samples);
  ys.reserve(samples);
  hxs.reserve(samples);
  hys.reserve(samples);
  for (std::uint32_t s = 0; s < samples; ++s) {
    const Box b = store.bounds(begin + std::uint32_t(s * stride));
    // Empty or unbounded outlines go to the loose list and say nothing of the grid.
    if (!(b.x0 <= b.x1 && b.y0 <= b.y1) || !std::isfinite(b.x0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y0) || !std::isfinite(b.y1))
      continue;
    xs.push_back(middle(b.x0, b.x1));
    ys.push_back(middle(b.y0, b.y1));
    hxs.push_back(half(b.x0, b.x1));
    hys.push_back(half(b.y0, b.y1));
  }
  double lx = 0, hx = 1, ly = 0, hy = 1, sizeX = 0, sizeY = 0;
  if (!xs.empty()) {
    const double cut = xs.size() >= 1000 ? 0.005 : 0.0;
    lx = quantile(xs, cut);
    hx = quantile(xs, 1 - cut);
    ly = quantile(ys, cut);
    hy = quantile(ys, 1 - cut);
    sizeX = quantile(hxs, 0.95);
    sizeY = quantile(hys, 0.95);
  }
  // Capped so that a cell width and its inverse stay finite and non-zero
  // for any finite extent.
  const double most = std::numeric_limits<double>::max();
  double w = std::min(hx - lx, most), h = std::min(hy - ly, most);
  const double scale = std::max({std::abs(lx), std::abs(hx), std::abs(ly), std::abs(hy), 1.0});
  const double tiny = scale * 1e-9;
  if (!(w > tiny)) w = tiny;
  if (!(h > tiny)) h = tiny;

  // About three entities per cell; a strip of dots gets one row (or column)
  // of cells rather than cells thinner than the strip.
  const double target = std::max(1.0, double(n) / 3);
  double cw = std::sqrt(w) * std::sqrt(h / target), ch = cw;
  if (cw > h) {
    ch = h;
    cw = w / target;
  } else if (ch > w) {
    cw = w;
    ch = h / target;
  }
  cw = std::max(cw, sizeX);
  ch = std::max(ch, sizeY);
  double cellsX = std::clamp(std::floor(w / cw), 1.0, double(1 << 20));
  double cellsY = std::clamp(std::floor(h / ch), 1.0, double(1 << 20));
  while (cellsX * cellsY > 4 * target + 16) {
    if (cellsX > cellsY) cellsX = std::ceil(cellsX / 2);
    else cellsY = std::ceil(cellsY / 2);
  }
  nx = int(cellsX);
  ny = int(cellsY);
  x0 = lx;
  y0 = ly;
  cellW = std::max(w / nx, cw);
  cellH = std::max(h / ny, ch);
  invW = 1 / cellW;
  invH = 1 / cellH;

  // Counting sort of the ids into their cells, in two passes over the
  // entities (no per-entity scratch memory).
  const std::size_t cells = std::size_t(nx) * std::size_t(ny);
  cellStart.assign(cells + 1, 0);
  padX = padY = 0;
  loose.clear();
  looseDistinct = 0;
  std::uint32_t placed = 0;
  for (std::uint32_t id = begin; id < end; ++id) {
    const Box b = store.bounds(id);
    if (b.isEmpty()) continue;  // erased: found by no query until it comes back
    if (fits(b)) {
      ++cellStart[cellOf(b) + 1];
      padX = std::max(padX, half(b.x0, b.x1));
      padY = std::max(padY, half(b.y0, b.y1));
      ++placed;
    } else {
      loose.push_back(id);
    }
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
  ids.assign(placed, 0);
  for (std::uint32_t id = begin; id < end; ++id) {
    const Box b = store.bounds(id);
    if (!b.isEmpty() && fits(b)) ids[cellStart[cellOf(b)]++] = id;
  }
  for (std::size_t c = cells; c > 0; --c) cellStart[c] = cellStart[c - 1];
  cellStart[0] = 0;
  loose.shrink_to_fit();
}

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::catchUp(const EntityStore& store) {
  const std::uint32_t count = std::uint32_t(store.count());
  // A run whose changed list has grown long is rebuilt, and so is every
  // later run with it (they are merged back below).
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    const Run& run = *runs_[r];
    if (run.loose.size() > 64 && run.loose.size() > run.size() / 8) {
      indexed_ = run.begin;
      runs_.resize(r);
      break;
    }
  }
  if (count < indexed_) {  // cleared and refilled between queries
    runs_.clear();
    indexed_ = 0;
  }
  if (count == indexed_) return;
  std::uint32_t begin = indexed_;
  // Merge with the runs before while they are not much larger, so there are
  // only a few runs and each entity is re-indexed only a few times.
  while (!runs_.empty() && runs_.back()->size() <= 2 * (count - begin)) {
    begin = runs_.back()->begin;
    runs_.pop_back();  // freed before the merged run is built
  }
  auto run = std::make_unique<Run>();
  run->begin = begin;
  run->end = count;
  run->build(store);
  runs_.push_back(std::move(run));
  indexed_ = count;
}

void SpatialIndex::query(const EntityStore& store, const Box& box,
                         const std::function<void(std::uint32_t)>& visit) {
  // A box with a NaN side meets nothing and has no cells to look in.
  if (box.isEmpty()) return;
  catchUp(store);
  for (const auto& rp : runs_) {
    const Run& run = *rp;
    const Box wide{box.x0 - run.padX, box.y0 - run.padY, box.x1 + run.padX, box.y1 + run.padY};
    const int cx0 = run.cellX(wide.x0), cx1 = run.cellX(wide.x1);
    const int cy0 = run.cellY(wide.y0), cy1 = run.cellY(wide.y1);
    std::size_t candidates = 0;
    for (int cy = cy0; cy <= cy1; ++cy) {
      const std::size_t row = std::size_t(cy) * std::size_t(run.nx);
      candidates += run.cellStart[row + std::size_t(cx1) + 1] - run.cellStart[row + std::size_t(cx0)];
    }
    if (candidates > run.size() / 4) {
      // Most of the run: a straight pass is faster and already in order.
      for (std::uint32_t id = run.begin; id < run.end; ++id)
        if (store.bounds(id).meets(box)) visit(id);
      continue;
    }
    scratch_.clear();
    for (int cy = cy0; cy <= cy1; ++cy) {
      const std::size_t row = std::size_t(cy) * std::size_t(run.nx);
      const std::uint32_t from = run.cellStart[row + std::size_t(cx0)];
      const std::uint32_t to = run.cellStart[row + std::size_t(cx1) + 1];
      for (std::uint32_t k = from; k < to; ++k) {
        const std::uint32_t id = run.ids[k];
        if (store.bounds(id).meets(box)) scratch_.push_back(id);
      }
    }
    const std::size_t placed = scratch_.size();
    for (std::uint32_t id : run.loose)
      if (store.bounds(id).meets(box)) scratch_.push_back(id);
    std::sort(scratch_.begin(), scratch_.end());
    if (scratch_.size() != placed) scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    for (std::uint32_t id : scratch_) visit(id);
  }
}

void SpatialIndex::entityChanged(std::uint32_t id) {
  if (id >= indexed_) return;  // not indexed yet: the next build sees it as it is
  auto it = std::upper_bound(runs_.begin(), runs_.end(), id,
                             [](std::uint32_t v, const std::unique_ptr<Run>& r) { return v < r->begin; });
  if (it == runs_.begin()) return;
  Run& run = **(it - 1);
  if (!run.loose.empty() && run.loose.back() == id) return;
  run.loose.push_back(id);
  // The same dots edited again and again (undo, redo, another scaling) would
  // otherwise pile up repeats that every query sorts away.
  if (run.loose.size() >= 2 * run.looseDistinct + 64) {
    std::sort(run.loose.begin(), run.loose.end());
    run.loose.erase(std::unique(run.loose.begin(), run.loose.end()), run.loose.end());
    run.looseDistinct = run.loose.size();
  }
}

void SpatialIndex::clear() {
  runs_.clear();
  runs_.shrink_to_fit();
  indexed_ = 0;
  scratch_.clear();
  scratch_.shrink_to_fit();
}

std::size_t SpatialIndex::bytes() const {
  std::size_t b = scratch_.capacity() * 4;
  for (const auto& r : runs_) b += r->bytes();
  return b;
}

}  // namespace parvel::cad
