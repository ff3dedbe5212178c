/*
 * Reads a text DXF file into a Drawing. loadDxf maps or reads the whole file, and Pairs splits its
 * bytes into group-code/value line pairs without copying, so every string_view points into that
 * buffer and must not outlive it. Reader::run walks the sections, handing ENTITIES and the
 * *Model_Space block of BLOCKS to section(), which gathers each entity's groups into a Groups and
 * dispatches them by type. POLYLINE state spans several records: the header opens it, VERTEX
 * records add to it, and SEQEND, any other entity or the section end flushes it. Unsupported or
 * unreadable entities are counted in skipped rather than failing the load.
 */
#include "dxf_reader.h"

#include "entity_store.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <cmath>
#include <string_view>
#include <vector>

namespace parvel::cad {

namespace {

using Group = std::pair<int, std::string_view>;

// Strips spaces and tabs at both ends but a carriage return only at the end, so padded values
// compare equal to their plain text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Case folding is ASCII only: bytes outside a to z, including UTF-8 bytes, must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The whole trimmed text must be a finite number; from_chars rejects a leading plus, so it is
// dropped first. Example: "+2.5 " gives 2.5, while "2.5m", "inf" or an empty value fail.
bool parseDouble(std::string_view s, double& v) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Same rules as parseDouble; a value beyond long long makes from_chars report an error, so it
// fails too.
bool parseInt(std::string_view s, long long& v) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Group-code / value pairs over the file's bytes; LF or CRLF line ends.
class Pairs {
 public:
  Pairs(const char* data, std::size_t size) : p_(data), end_(data + size) {
    // A leading three-byte marker is skipped so the first code line still parses as a number.
    if (size >= 3 && std::string_view(data, 3) == "\xEF\xBB\xBF") p_ += 3;
  }
  // False at the end of the data, or when a code line is not a number.
  bool next(Group& g) {
    std::string_view codeLine;
    if (!line(codeLine)) return false;
    long long code = 0;
    // Running out of data at a code line is a normal end and sets neither flag; a code line that
    // is not a number or lies outside -5 to 1071 marks the stream malformed.
    if (!parseInt(codeLine, code) || code < -5 || code > 1071) {
      malformed_ = true;
      return false;
    }
    std::string_view value;
    // A code with no value line after it means the file was cut off.
    if (!line(value)) {
      truncated_ = true;
      return false;
    }
    g = {int(code), value};
    return true;
  }
  bool malformed() const { return malformed_; }
  bool truncated() const { return truncated_; }
  long long lineNumber() const { return line_; }

 private:
  bool line(std::string_view& out) {
    if (p_ >= end_) return false;
    const char* nl = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(end_ - p_)));
    const char* stop = nl ? nl : end_;
    std::string_view s(p_, std::size_t(stop - p_));
    // A last line without a newline is still returned, and a CR before the newline is dropped so
    // CRLF files read the same.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    p_ = nl ? nl + 1 : end_;
    // line_ counts lines consumed, so the error messages name the line just read.
    ++line_;
    out = s;
    return true;
  }
  const char* p_;
  const char* end_;
  long long line_ = 0;
  bool malformed_ = false;
  bool truncated_ = false;
};

// One entity's groups, read back by code.
struct Groups {
  std::vector<Group> items;
  // Linear search returning the first group with this code; records that repeat codes, such as
  // LWPOLYLINE vertices, must walk items instead.
  const std::string_view* find(int code) const {
    for (const Group& g : items)
      if (g.first == code) return &g.second;
    return nullptr;
  }
  // A missing code yields the fallback and leaves ok alone; an unreadable value clears ok, and
  // callers then drop the whole entity rather than use the returned number.
  double real(int code, double fallback, bool& ok) const {
    const std::string_view* v = find(code);
    if (!v) return fallback;
    double d = 0;
    if (!parseDouble(*v, d)) ok = false;
    return d;
  }
  long long whole(int code, long long fallback, bool& ok) const {
    const std::string_view* v = find(code);
    if (!v) return fallback;
    long long d = 0;
    if (!parseInt(*v, d)) ok = false;
    return d;
  }
};

// Entities in the object coordinate system of a normal along +Z are plain
// coordinates; along -Z the x axis is reversed (a mirrored copy in some
// programs). Any other normal lies outside the plane the drawing holds.
enum class Normal { Up, Down, Other };
// The normal defaults to (0,0,1) when codes 210 to 230 are absent; an X or Y component above 1e-9,
// or a zero Z, gives Other.
Normal normalOf(const Groups& g, bool& ok) {
  const double nx = g.real(210, 0, ok), ny = g.real(220, 0, ok), nz = g.real(230, 1, ok);
  const double tol = 1e-9;
  if (std::abs(nx) > tol || std::abs(ny) > tol) return Normal::Other;
  if (nz > 0) return Normal::Up;
  if (nz < 0) return Normal::Down;
  return Normal::Other;
}

struct PolyVertex {
  double x, y, bulge;
};

class Reader {
 public:
  // Bulges are kept as arcs (a vertex's number each), so a file of many
  // huge bulges costs memory in proportion to its bytes.
  explicit Reader(Drawing& d) : d_(d) {}

  int skipped = 0;
  QString problem;  // set when the file is not a readable DXF

  // Outside sections only code-0 records matter and code 999 comments are passed over. After a
  // SECTION the next pair is taken as its name; ENTITIES and BLOCKS are read, other sections only
  // scanned past.
  bool run(Pairs& pairs) {
    Group g;
    bool sawSection = false;
    while (pairs.next(g)) {
      if (g.first == 999) continue;
      if (g.first != 0) continue;
      const std::string_view v = trimmed(g.second);
      // EOF with no SECTION before it is an error.
      if (v == "EOF") return sawSection || fail(QStringLiteral("文件中没有任何段"));
      if (v != "SECTION") continue;
      Group name;
      if (!pairs.next(name)) break;
      sawSection = true;
      const std::string_view n = trimmed(name.second);
      if (!section(pairs, n == "ENTITIES" ? Mode::Model : n == "BLOCKS" ? Mode::Blocks : Mode::Skip))
        return false;
    }
    // Checked in this order so a bad code line is reported even after good sections, and a file
    // with no section says so before any truncation.
    if (pairs.malformed())
      return fail(QStringLiteral("第 %1 行不是组码").arg(pairs.lineNumber()));
    if (!sawSection) return fail(QStringLiteral("文件中没有任何段"));
    if (pairs.truncated()) return fail(QStringLiteral("文件在第 %1 行意外结束").arg(pairs.lineNumber()));
    // A file that ends after a complete section without its EOF marker is
    // still read: every section it has is whole.
    return true;
  }

 private:
  enum class Mode { Model, Blocks, Skip };

  bool fail(const QString& why) {
    problem = why;
    return false;
  }

  // Reads one section up to its ENDSEC.
  bool section(Pairs& pairs, Mode mode) {
    Group g;
    Groups current;
    std::string_view type;
    bool inModelBlock = false;  // inside BLOCK *Model_Space of the BLOCKS section
    bool haveEntity = false;
    // Non-zero groups belong to the record opened by the last code 0; each new code 0 completes
    // the previous record and starts the next.
    while (pairs.next(g)) {
      if (g.first != 0) {
        if (haveEntity) current.items.push_back(g);
        continue;
      }
      const std::string_view next = trimmed(g.second);
      if (haveEntity) {
        if (mode == Mode::Model || (mode == Mode::Blocks && inModelBlock)) entity(type, current);
        // The BLOCK record itself is dispatched while the flag still holds the previous state, and
        // only then sets it from its name in code 2; ENDBLK clears it.
        if (mode == Mode::Blocks && type == "BLOCK") {
          const std::string_view* name = current.find(2);
          inModelBlock = name && equalsNoCase(trimmed(*name), "*Model_Space");
        }
      }
      // A section cut short by the end marker still has every entity whole.
      if (next == "ENDSEC" || next == "EOF") {
        // An open POLYLINE without SEQEND is flushed here so it is neither lost nor carried into
        // the next section.
        finishPolyline();
        return true;
      }
      if (mode == Mode::Blocks && next == "ENDBLK") inModelBlock = false;
      type = next;
      current.items.clear();
      // In skipped sections groups are not stored and nothing is dispatched.
      haveEntity = mode != Mode::Skip;
    }
    if (pairs.malformed()) return fail(QStringLiteral("第 %1 行不是组码").arg(pairs.lineNumber()));
    // Data running out inside a section fails, reported as truncation unless a bad code line was
    // seen.
    return fail(QStringLiteral("文件在第 %1 行意外结束").arg(pairs.lineNumber()));
  }

  void entity(std::string_view type, const Groups& g) {
    bool ok = true;
    // A VERTEX outside a polyline, or after a skipped or paper-space header, is ignored.
    if (type == "VERTEX") {
      if (inPolyline_) vertex(g);
      return;
    }
    if (type == "SEQEND") {
      finishPolyline();
      return;
    }
    // Any other entity ends an open polyline, so a missing SEQEND still yields the polyline before
    // this entity.
    finishPolyline();
    // Paper-space entities are dropped without counting as skipped.
    if (g.whole(67, 0, ok) == 1) return;  // paper space
    if (type == "CIRCLE") return circle(g);
    if (type == "ARC") return arc(g);
    if (type == "LINE") return line(g);
    if (type == "ELLIPSE") return ellipse(g);
    if (type == "LWPOLYLINE") return lwpolyline(g);
    if (type == "POLYLINE") return polylineHead(g);
    ++skipped;
  }

  void circle(const Groups& g) {
    bool ok = true;
    double x = g.real(10, 0, ok), y = g.real(20, 0, ok), z = g.real(30, 0, ok);
    const double r = g.real(40, 0, ok);
    const Normal n = normalOf(g, ok);
    if (!ok || n == Normal::Other || r < 0) return void(++skipped);
    // Under a -Z normal the circle mirrors in X and Z; the radius is unchanged, and zero is
    // accepted.
    if (n == Normal::Down) x = -x, z = -z;
    d_.addCircle(x, y, z, r);
  }

  void arc(const Groups& g) {
    bool ok = true;
    double x = g.real(10, 0, ok), y = g.real(20, 0, ok), z = g.real(30, 0, ok);
    const double r = g.real(40, 0, ok);
    // Angles are read in degrees and kept in radians.
    double s = g.real(50, 0, ok) * M_PI / 180, e = g.real(51, 0, ok) * M_PI / 180;
    const Normal n = normalOf(g, ok);
    if (!ok || n == Normal::Other || r < 0) return void(++skipped);
    // Mirroring maps angle θ to π−θ and reverses the counter-clockwise direction, so start and end
    // swap. Example: 0° to 90° becomes 90° to 180°, the same quarter reflected across the Y axis.
    if (n == Normal::Down) {
      x = -x, z = -z;
      const double s0 = s;
      s = M_PI - e;
      e = M_PI - s0;
    }
    d_.addArc({x, y, z, r, normalizedAngle(s), normalizedAngle(e)});
  }

  void line(const Groups& g) {
    bool ok = true;
    const LineData l{g.real(10, 0, ok), g.real(20, 0, ok), g.real(30, 0, ok),
                     g.real(11, 0, ok), g.real(21, 0, ok), g.real(31, 0, ok)};
    // Lines keep their endpoints as given; the normal is not consulted.
    if (!ok) return void(++skipped);
    d_.addLine(l);
  }

  void ellipse(const Groups& g) {
    bool ok = true;
    EllipseData e{g.real(10, 0, ok), g.real(20, 0, ok), g.real(30, 0, ok),
                  g.real(11, 0, ok), g.real(21, 0, ok), g.real(40, 1, ok)};
    e.start = g.real(41, 0, ok);
    e.end = g.real(42, kFullTurn, ok);
    const Normal n = normalOf(g, ok);
    // The ratio must lie in (0, 1] and the major axis must be non-zero.
    if (!ok || n == Normal::Other || !(e.ratio > 0 && e.ratio <= 1) || (e.majorX == 0 && e.majorY == 0))
      return void(++skipped);
    // A sweep of a full turn or more, or equal ends, is stored as exactly 0 to a full turn.
    const bool full = e.end - e.start >= kFullTurn - 1e-12 || e.start == e.end;
    if (full) {
      e.start = 0;
      e.end = kFullTurn;
    } else {
      e.start = normalizedAngle(e.start);
      e.end = normalizedAngle(e.end);
      if (n == Normal::Down) {
        // The minor axis points the other way: the parameter runs backwards.
        const double s0 = e.start;
        // Example: parameters 0.5 to 1.0 become the normalised values of -1.0 to -0.5.
        e.start = normalizedAngle(-e.end);
        e.end = normalizedAngle(-s0);
      }
    }
    d_.addEllipse(e);
  }

  void lwpolyline(const Groups& g) {
    bool ok = true;
    const long long flags = g.whole(70, 0, ok);
    double width = g.real(43, -1, ok);
    const double elevation = g.real(38, 0, ok);
    const Normal n = normalOf(g, ok);
    std::vector<PolyVertex> v;
    double startWidth = -1;
    bool uniform = true;
    // Vertices repeat codes 10, 20 and 42, so items are walked in order: 10 opens a vertex, 20 and
    // 42 fill the latest one, and a 20 or 42 before any 10 is dropped.
    for (const Group& item : g.items) {
      double value = 0;
      switch (item.first) {
        case 10:
          if (!parseDouble(item.second, value)) ok = false;
          v.push_back({value, 0, 0});
          break;
        case 20:
          if (!parseDouble(item.second, value)) ok = false;
          if (!v.empty()) v.back().y = value;
          break;
        case 42:
          if (!parseDouble(item.second, value)) ok = false;
          if (!v.empty()) v.back().bulge = value;
          break;
        // Per-vertex start and end widths count as uniform only when all equal the first one seen.
        case 40:
        case 41:
          if (!parseDouble(item.second, value)) ok = false;
          if (startWidth < 0) startWidth = value;
          if (value != startWidth) uniform = false;
          break;
        default: break;
      }
    }
    if (!ok || n == Normal::Other) return void(++skipped);
    // Code 43 wins when present and non-negative; otherwise a uniform per-vertex width is used,
    // else 0. Example: widths 0.5, 0.5, 0.5 give 0.5; one 0.7 among them gives 0.
    if (width < 0) width = (startWidth >= 0 && uniform) ? startWidth : 0;
    // Bit 1 of code 70 closes the polyline.
    addPolyline(v, elevation, (flags & 1) != 0, width, n == Normal::Down);
  }

  void polylineHead(const Groups& g) {
    bool ok = true;
    const long long flags = g.whole(70, 0, ok);
    const Normal n = normalOf(g, ok);
    // 3-D polylines, meshes and polyface meshes are not plane outlines.
    if (!ok || n == Normal::Other || (flags & (8 | 16 | 64))) {
      ++skipped;
      // The polyline is still marked open so its VERTEX and SEQEND records are swallowed without
      // being added.
      skippingPolyline_ = true;
      inPolyline_ = true;
      return;
    }
    inPolyline_ = true;
    skippingPolyline_ = false;
    polyClosed_ = (flags & 1) != 0;
    polyElevation_ = g.real(30, 0, ok);
    polyDown_ = n == Normal::Down;
    const double w0 = g.real(40, 0, ok), w1 = g.real(41, 0, ok);
    polyWidth_ = w0;
    // Header start and end widths must match to keep a width; each vertex width is then compared
    // against the start width.
    polyUniform_ = w0 == w1;
    polyVertices_.clear();
  }

  void vertex(const Groups& g) {
    if (skippingPolyline_) return;
    bool ok = true;
    const long long flags = g.whole(70, 0, ok);
    if (flags & 16) return;  // spline frame control point, not on the curve
    const PolyVertex p{g.real(10, 0, ok), g.real(20, 0, ok), g.real(42, 0, ok)};
    if (const std::string_view* w = g.find(40)) {
      double a = 0;
      if (parseDouble(*w, a) && a != polyWidth_) polyUniform_ = false;
    }
    if (const std::string_view* w = g.find(41)) {
      double a = 0;
      if (parseDouble(*w, a) && a != polyWidth_) polyUniform_ = false;
    }
    // A vertex with an unreadable number is dropped alone, without counting as skipped; any width
    // it carried has already been compared.
    if (!ok) return;
    polyVertices_.push_back(p);
  }

  void finishPolyline() {
    if (!inPolyline_) return;
    inPolyline_ = false;
    // A skipped header only closes the open state.
    if (skippingPolyline_) return;
    addPolyline(polyVertices_, polyElevation_, polyClosed_, polyUniform_ ? polyWidth_ : 0, polyDown_);
    polyVertices_.clear();
  }

  void addPolyline(std::vector<PolyVertex>& v, double z, bool closed, double width, bool down) {
    if (v.size() < 2) return void(++skipped);  // no outline in any CAD
    // Mirroring negates X and each bulge, since a reflected arc turns the other way; v is changed
    // in place.
    if (down) {
      for (PolyVertex& p : v) {
        p.x = -p.x;
        p.bulge = -p.bulge;
      }
      z = -z;
    }
    // Arcs stay arcs: a filled dot is two half circles with a width.
    std::vector<double> xy, bulges;
    xy.reserve(v.size() * 2);
    bulges.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      xy.push_back(v[i].x);
      xy.push_back(v[i].y);
      // The last vertex of an open polyline starts no segment.
      bulges.push_back(closed || i + 1 < v.size() ? v[i].bulge : 0.0);
    }
    // A negative width is stored as 0.
    d_.addPolyline(xy, bulges, z, closed, std::max(0.0, width));
  }

  Drawing& d_;
  bool inPolyline_ = false;
  bool skippingPolyline_ = false;
  bool polyClosed_ = false;
  bool polyDown_ = false;
  bool polyUniform_ = true;
  double polyElevation_ = 0;
  double polyWidth_ = 0;
  std::vector<PolyVertex> polyVertices_;
};

}  // namespace

bool loadDxf(const QString& path, Drawing& drawing, QString* error, int* skipped) {
  // The drawing is cleared up front and again on every failure, so a failed load never leaves part
  // of the file in it.
  drawing.clear();
  if (skipped) *skipped = 0;
  const QString shown = QDir::toNativeSeparators(path);
  auto fail = [&](const QString& text) {
    drawing.clear();
    if (error) *error = text;
    return false;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("无法打开文件“%1”：%2").arg(shown, file.errorString()));
  const qint64 size = file.size();
  QByteArray copy;
  const char* data = nullptr;
  // The mapping belongs to file and stays valid until this function returns, after all views into
  // it are done; if mapping fails the file is read into copy.
  if (size > 0) {
    if (uchar* mapped = file.map(0, size)) {
      data = reinterpret_cast<const char*>(mapped);
    } else {
      copy = file.readAll();
      data = copy.constData();
    }
  }
  // An empty file and a failed read both end here.
  if (!data || size == 0) return fail(QStringLiteral("文件“%1”是空文件，不是可读的 DXF 图形文件").arg(shown));
  if (size >= 18 && std::string_view(data, 18) == "AutoCAD Binary DXF")
    return fail(QStringLiteral("文件“%1”是二进制 DXF，只能打开文本格式的 DXF 图形文件").arg(shown));

  // The length comes from the copy when reading was needed, since readAll may return fewer bytes
  // than size.
  Pairs pairs(data, std::size_t(copy.isEmpty() ? size : copy.size()));
  Reader reader(drawing);
  // Growing the drawing or the group lists can exhaust memory on huge files; that becomes an
  // ordinary error.
  try {
    if (!reader.run(pairs))
      return fail(QStringLiteral("文件“%1”不是可读的 DXF 图形文件（%2）").arg(shown, reader.problem));
  } catch (const std::bad_alloc&) {
    return fail(QStringLiteral("文件“%1”的图形太大，内存不足，未能读入").arg(shown));
  }
  // skipped is written only on success; on failure the caller sees the 0 set at the start.
  if (skipped) *skipped = reader.skipped;
  return true;
}

}  // namespace parvel::cad
