#pragma once
// Spatial index over the drawing's entity bounds, for selection and painting:
// uniform grids over consecutive id ranges ("runs"), built when a query finds
// entities not yet indexed and merged as they grow. See drawing_storage.md.
//
// Not thread-safe: a query may build part of the index.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "entity_store.h"

namespace parvel::cad {

class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(const SpatialIndex&) = delete;
  SpatialIndex& operator=(const SpatialIndex&) = delete;

  // Visits, in ascending id order, every entity whose bounds meet the box.
  // Indexes whatever was added since the last query first.
  void query(const EntityStore& store, const Box& box, const std::function<void(std::uint32_t)>& visit);
  // The outline of an entity may have grown or moved.
  void entityChanged(std::uint32_t id);
  void clear();
  std::size_t bytes() const;

  struct Run;

 private:
  void catchUp(const EntityStore& store);

  std::vector<std::unique_ptr<Run>> runs_;  // over consecutive id ranges, oldest first
  std::uint32_t indexed_ = 0;               // ids below this are in some run
  std::vector<std::uint32_t> scratch_;
};

}  // namespace parvel::cad
