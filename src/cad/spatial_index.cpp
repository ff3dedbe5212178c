#include "spatial_index.h"

namespace parvel::cad {

struct SpatialIndex::Run {};

SpatialIndex::SpatialIndex() = default;
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::query(const EntityStore& store, const Box& box, std::vector<std::uint32_t>& out) {
  const std::size_t n = store.count();
  for (std::size_t id = 0; id < n; ++id)
    if (store.bounds(std::uint32_t(id)).meets(box)) out.push_back(std::uint32_t(id));
}

void SpatialIndex::entityChanged(std::uint32_t) {}
void SpatialIndex::clear() { runs_.clear(); indexed_ = 0; }
std::size_t SpatialIndex::bytes() const { return 0; }
void SpatialIndex::catchUp(const EntityStore&) {}
void SpatialIndex::queryRun(const EntityStore&, const Run&, const Box&, std::vector<std::uint32_t>&) const {}

}  // namespace parvel::cad
