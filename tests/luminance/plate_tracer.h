#pragma once
// A slow, independent check of the light model: rays followed one by one
// through a thin plate in three dimensions, bouncing between its faces by
// total reflection, meeting real round dots on the back face, absorbed along
// their whole path and mirrored at the side edges and the far reflector.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace parvel::test {

struct TracedPlate {
  double length = 30, width = 20, thickness = 0.15;
  double elevation = 0.5235987755982988;  // rays' angle to the faces (radians)
  double cone = 0.7;                      // half angle of the in-plane spread (radians)
  double dotPitch = 0.07;                 // square grid of dots on the back face
  double (*coverageAt)(double x) = nullptr;
  double scatter = 0.08;        // chance that a ray meeting a dot leaves the plate
  double absorption = 0.01;     // per mm of the ray's own path
  double farReflectance = 0.8;  // chance the far edge sends a ray back
  std::vector<double> leds;     // Y of the LEDs on the entry edge
  double dieWidth = 0.5;

  // What the plane model calls extraction per mm of in-plane path per unit
  // coverage, and absorption per mm of in-plane path.
  double planeExtraction() const { return scatter * std::tan(elevation) / (2 * thickness); }
  double planeAbsorption() const { return absorption / std::cos(elevation); }
};

// A fixed number in [-1, 1) for grid square (a, b).
inline double jitter(double a, double b, int axis) {
  std::uint64_t h = std::uint64_t(std::int64_t(a) * 73856093) ^ std::uint64_t(std::int64_t(b) * 19349663) ^
                    std::uint64_t(axis + 1) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return double(h >> 11) / double(1ull << 52) - 1;
}

// Light taken out per mm² on blocks of side `block`, every LED of power 1.
inline std::vector<double> traceBlocks(const TracedPlate& plate, double block, long rays, unsigned seed,
                                       int* columns, int* rows) {
  const int nx = int(std::lround(plate.length / block)), ny = int(std::lround(plate.width / block));
  *columns = nx;
  *rows = ny;
  std::vector<double> tally(std::size_t(nx * ny), 0.0);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double kPi = 3.14159265358979323846;
  const double rayPower = double(plate.leds.size()) / double(rays);
  const double ce = std::cos(plate.elevation), se = std::sin(plate.elevation);

  for (long r = 0; r < rays; ++r) {
    // Each LED's die: a short stretch of the entry edge.
    double x = 0, y = plate.leds[std::size_t(r % long(plate.leds.size()))] + plate.dieWidth * (unit(random) - 0.5);
    double z = unit(random) * plate.thickness;
    // Even in the sine of the in-plane angle, as refraction of a Lambertian
    // source at a flat face makes it.
    const double s = std::sin(plate.cone) * (2 * unit(random) - 1);
    double dx = ce * std::sqrt(1 - s * s), dy = ce * s, dz = unit(random) < 0.5 ? se : -se;
    for (;;) {
      // The next face the ray meets.
      const double tz = dz > 0 ? (plate.thickness - z) / dz : -z / dz;
      const double tx = dx > 0 ? (plate.length - x) / dx : -x / dx;
      const double ty = dy > 0 ? (plate.width - y) / dy : dy < 0 ? -y / dy : HUGE_VAL;
      const double t = std::min({tz, tx, ty});
      if (unit(random) > std::exp(-plate.absorption * t)) break;
      x += dx * t;
      y += dy * t;
      z += dz * t;
      if (t == ty) {
        dy = -dy;
        y = std::clamp(y, 0.0, plate.width);
      } else if (t == tx) {
        if (dx < 0 || unit(random) >= plate.farReflectance) break;  // out at an end
        dx = -dx;
        x = plate.length;
      } else {
        if (dz < 0) {
          // The back face: inside a dot? One dot in each grid square, moved
          // off the square's centre by a fixed random amount so no straight
          // ray runs along a lane between the dots.
          const double a = std::floor(x / plate.dotPitch), b = std::floor(y / plate.dotPitch);
          const double c = plate.coverageAt((a + 0.5) * plate.dotPitch);
          const double radius = plate.dotPitch * std::sqrt(c / kPi);
          const double play = plate.dotPitch / 2 - radius;
          const double cx = (a + 0.5) * plate.dotPitch + play * jitter(a, b, 0);
          const double cy = (b + 0.5) * plate.dotPitch + play * jitter(a, b, 1);
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius && unit(random) < plate.scatter) {
            const int i = std::clamp(int(x / block), 0, nx - 1), j = std::clamp(int(y / block), 0, ny - 1);
            tally[std::size_t(j * nx + i)] += rayPower;
            break;
          }
          z = 0;
        } else {
          z = plate.thickness;
        }
        dz = -dz;
      }
    }
  }
  for (double& v : tally) v /= block * block;
  return tally;
}

}  // namespace parvel::test
