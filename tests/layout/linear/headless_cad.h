#pragma once
// The linear windows' tests run OK commands and generators in a headless
// session and read the drawn dots back.
#include <cmath>
#include <map>
#include <vector>

#include "layout/headless_session.h"

namespace parvel::testing {

// A headless session with ways to read back the dots drawn.
struct HeadlessCad : HeadlessSession {
  // Entity centres grouped into columns by x (to 1e-6), left to right.
  std::map<long long, std::vector<cad::CadPoint>> columns() {
    std::map<long long, std::vector<cad::CadPoint>> byX;
    cad::Drawing& d = drawing();
    for (std::uint32_t id = 0; id < d.count(); ++id) {
      const cad::CadPoint c = centre(id);
      byX[std::llround(c.x * 1e6)].push_back(c);
    }
    return byX;
  }

  cad::CadPoint centre(std::uint32_t id) {
    cad::Drawing& d = drawing();
    switch (d.type(id)) {
      case cad::EntityType::Circle: {
        const auto c = d.circle(id);
        return {c.x, c.y, c.z};
      }
      case cad::EntityType::Ellipse: {
        const auto e = d.ellipse(id);
        return {e.x, e.y, e.z};
      }
      default: {
        const auto p = d.polyline(id);
        double x = 0, y = 0;
        const std::size_t n = p.vertices.size() / 2;
        for (std::size_t i = 0; i < n; ++i) { x += p.vertices[2 * i]; y += p.vertices[2 * i + 1]; }
        return {x / double(n), y / double(n), p.z};
      }
    }
  }
};

}  // namespace parvel::testing
