#pragma once
// Spatial index over the drawing's entity bounds, for selection and painting.
// See drawing_storage.md.
#include <cstdint>
#include <vector>

#include "entity_store.h"

namespace parvel::cad {

class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  // Ids of entities whose bounds meet the box, ascending. Indexes whatever
  // was added since the last query first.
  void query(const EntityStore& store, const Box& box, std::vector<std::uint32_t>& out);
  // The outline of an entity already indexed has changed.
  void entityChanged(std::uint32_t id);
  void clear();
  std::size_t bytes() const;

 private:
  struct Run;
  void catchUp(const EntityStore& store);
  void queryRun(const EntityStore& store, const Run& run, const Box& box,
                std::vector<std::uint32_t>& out) const;

  std::vector<std::unique_ptr<Run>> runs_;  // over consecutive id ranges, oldest first
  std::uint32_t indexed_ = 0;               // ids below this are in some run
};

}  // namespace parvel::cad
