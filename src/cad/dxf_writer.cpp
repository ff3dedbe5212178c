/*
 * Writes a Drawing as DXF text: a header, an empty classes section, the symbol tables, the model
 * and paper space blocks, one entity per live drawing slot and the objects section of dictionaries
 * and layouts. Every group is formatted by an Out buffer that passes full chunks to a sink, and
 * writeDxf runs the sections in file order through one Out. dxfText points the sink at a string;
 * saveDxf points it at a QSaveFile and turns sink and commit failures into a message. The fixed
 * objects refer to each other through the Handle values, so owner and pointer groups must match
 * those constants.
 */
#include "dxf_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace parvel::cad {

namespace {

// Handles of the fixed structure (tables, blocks, dictionaries, layouts);
// entities are numbered from kFirstEntity on.
enum Handle : unsigned {
  // Each value is written in uppercase hex in group 5 and referenced from groups 330, 340, 350 and
  // 390. The largest fixed value, 0x29, stays below kFirstEntity, so entity handles never collide
  // with them.
  hBlockRecordTable = 0x1,
  hLayerTable = 0x2,
  hStyleTable = 0x3,
  hLtypeTable = 0x5,
  hViewTable = 0x6,
  hUcsTable = 0x7,
  hVportTable = 0x8,
  hAppidTable = 0x9,
  hDimstyleTable = 0xA,
  hRootDict = 0xC,
  hGroupDict = 0xD,
  hPlotStyleDict = 0xE,
  hPlotStyleNormal = 0xF,
  hLayer0 = 0x10,
  hStyleStandard = 0x11,
  hAppidAcad = 0x12,
  hLtypeByBlock = 0x14,
  hLtypeByLayer = 0x15,
  hLtypeContinuous = 0x16,
  hMlineStyleDict = 0x17,
  hMlineStyleStandard = 0x18,
  hPlotSettingsDict = 0x19,
  hLayoutDict = 0x1A,
  hPaperSpaceRecord = 0x1B,
  hPaperSpaceBlock = 0x1C,
  hPaperSpaceEnd = 0x1D,
  hPaperLayout = 0x1E,
  hModelSpaceRecord = 0x1F,
  hModelSpaceBlock = 0x20,
  hModelSpaceEnd = 0x21,
  hModelLayout = 0x22,
  hDimstyleStandard = 0x27,
  hVportActive = 0x29,
  kFirstEntity = 0x100,
};

// Arc angles are kept in radians but written to the ARC entity in degrees.
constexpr double kRadToDeg = 180.0 / M_PI;

// Formats straight into a large buffer and hands it to the sink when full.
class Out {
 public:
  using Sink = std::function<bool(const char*, std::size_t)>;
  // The 1 MiB buffer is allocated once and reused after each flush.
  explicit Out(Sink sink) : sink_(std::move(sink)), buf_(new char[kSize]) {}

  // Flushes first when n does not fit in the remaining space, so a chunk is never split between
  // two sink calls.
  void raw(const char* s, std::size_t n) {
    if (n > kSize - used_) flush();
    std::memcpy(buf_.get() + used_, s, n);
    used_ += n;
  }
  template <std::size_t N>
  void lit(const char (&s)[N]) {
    // N counts the literal's terminating NUL, which must not be written.
    raw(s, N - 1);
  }
  void str(const std::string& s) { raw(s.data(), s.size()); }

  void num(double v) {
    room(32);
    // -0.0 compares equal to 0, and the assignment stores positive zero, so the shortest to_chars
    // form never carries a sign.
    if (v == 0) v = 0;  // no "-0"
    auto r = std::to_chars(buf_.get() + used_, buf_.get() + used_ + 32, v);
    used_ = std::size_t(r.ptr - buf_.get());
  }
  void integer(long long v) {
    room(24);
    auto r = std::to_chars(buf_.get() + used_, buf_.get() + used_ + 24, v);
    used_ = std::size_t(r.ptr - buf_.get());
  }
  // Builds the digits lowest first in tmp and copies them back reversed, without leading zeros:
  // 0x1F prints as "1F" and 0 prints as "0".
  void hex(unsigned long long v) {
    room(20);
    char tmp[16];
    int n = 0;
    do {
      tmp[n++] = "0123456789ABCDEF"[v & 15];
      v >>= 4;
    } while (v);
    char* p = buf_.get() + used_;
    while (n) *p++ = tmp[--n];
    used_ = std::size_t(p - buf_.get());
  }

  // One group: code line, value line.
  void code(int c) {
    room(8);
    char* p = buf_.get() + used_;
    // Right-aligns codes to three characters as DXF readers expect: 8 becomes "  8", 40 becomes "
    // 40" and 330 is written as it is.
    if (c < 10) {
      p[0] = ' ';
      p[1] = ' ';
      p[2] = char('0' + c);
      p += 3;
    } else if (c < 100) {
      p[0] = ' ';
      p[1] = char('0' + c / 10);
      p[2] = char('0' + c % 10);
      p += 3;
    } else {
      auto r = std::to_chars(p, p + 8, c);
      p = r.ptr;
    }
    *p++ = '\n';
    used_ = std::size_t(p - buf_.get());
  }
  void text(int c, const char* value) {
    code(c);
    raw(value, std::strlen(value));
    lit("\n");
  }
  void real(int c, double v) {
    code(c);
    num(v);
    lit("\n");
  }
  void whole(int c, long long v) {
    code(c);
    integer(v);
    lit("\n");
  }
  void handle(int c, unsigned long long h) {
    code(c);
    hex(h);
    lit("\n");
  }

  // Returns false if any sink call failed. Once ok_ is false, later flushes drop their data but
  // still empty the buffer.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  static constexpr std::size_t kSize = std::size_t(1) << 20;
  void room(std::size_t n) {
    if (kSize - used_ < n) flush();
  }
  void flush() {
    // used_ is reset even after a failure, so later writes still have room and do not overrun the
    // buffer.
    if (used_ && ok_) ok_ = sink_(buf_.get(), used_);
    used_ = 0;
  }

  Sink sink_;
  std::unique_ptr<char[]> buf_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// DXF puts y and z in the codes 10 and 20 above x's code: 10, 20, 30 or 11, 21, 31.
void point(Out& o, int c, double x, double y, double z) {
  o.real(c, x);
  o.real(c + 10, y);
  o.real(c + 20, z);
}

void writeHeader(Out& o, const Drawing& d) {
  // QRectF's top is its smaller y, so left and top give the minimum corner.
  const QRectF ext = d.extents();
  const bool empty = d.liveCount() == 0;
  o.lit("  0\nSECTION\n  2\nHEADER\n");
  o.text(9, "$ACADVER");
  o.text(1, "AC1015");
  o.text(9, "$DWGCODEPAGE");
  o.text(3, "ANSI_936");
  o.text(9, "$INSBASE");
  point(o, 10, 0, 0, 0);
  o.text(9, "$EXTMIN");
  // An empty drawing gets inverted extents, with the minimum at 1e20 and the maximum at -1e20, in
  // place of a zero-sized box at the origin.
  point(o, 10, empty ? 1e20 : ext.left(), empty ? 1e20 : ext.top(), empty ? 1e20 : 0);
  o.text(9, "$EXTMAX");
  point(o, 10, empty ? -1e20 : ext.right(), empty ? -1e20 : ext.bottom(), empty ? -1e20 : 0);
  o.text(9, "$LIMMIN");
  o.real(10, 0);
  o.real(20, 0);
  o.text(9, "$LIMMAX");
  o.real(10, 420);
  o.real(20, 297);
  o.text(9, "$INSUNITS");
  o.whole(70, 4);  // millimetres
  o.text(9, "$MEASUREMENT");
  o.whole(70, 1);
  o.text(9, "$CLAYER");
  o.text(8, "0");
  o.text(9, "$CELTYPE");
  o.text(6, "ByLayer");
  o.text(9, "$TEXTSTYLE");
  o.text(7, "Standard");
  o.text(9, "$DIMSTYLE");
  o.text(2, "Standard");
  o.text(9, "$HANDSEED");
  // Entity handles come from slot indices, erased slots included. So one past the last slot stays
  // above every handle used: 5 slots use 0x100 to 0x104, and the seed is 0x105.
  o.handle(5, kFirstEntity + d.count());
  o.lit("  0\nENDSEC\n");
}

// Tables have no owner (330 is 0), and group 70 must equal the number of records written before
// ENDTAB.
void beginTable(Out& o, const char* name, unsigned h, int count) {
  o.text(0, "TABLE");
  o.text(2, name);
  o.handle(5, h);
  o.handle(330, 0);
  o.text(100, "AcDbSymbolTable");
  o.whole(70, count);
}

// Each record names its table's handle as owner, with flags 0.
void record(Out& o, const char* type, unsigned h, unsigned table, const char* subclass, const char* name) {
  o.text(0, type);
  o.handle(5, h);
  o.handle(330, table);
  o.text(100, "AcDbSymbolTableRecord");
  o.text(100, subclass);
  o.text(2, name);
  o.whole(70, 0);
}

// With no dash elements (73 is 0 and the total length 40 is 0), each of these linetypes draws
// solid.
void ltype(Out& o, unsigned h, const char* name, const char* description) {
  record(o, "LTYPE", h, hLtypeTable, "AcDbLinetypeTableRecord", name);
  o.text(3, description);
  o.whole(72, 65);
  o.whole(73, 0);
  o.real(40, 0);
}

void writeTables(Out& o, const Drawing& d) {
  o.lit("  0\nSECTION\n  2\nTABLES\n");

  beginTable(o, "VPORT", hVportTable, 1);
  record(o, "VPORT", hVportActive, hVportTable, "AcDbViewportTableRecord", "*Active");
  {
    const QRectF ext = d.extents();
    // The view is fitted to the extents only when live entities exist; otherwise it centres on a
    // 420 by 297 sheet.
    const bool has = d.liveCount() > 0 && ext.width() >= 0;
    const double cx = has ? ext.center().x() : 210, cy = has ? ext.center().y() : 148.5;
    // The height covers the extents' height and their width divided by the 1.5 aspect ratio
    // written in group 41, plus 10 percent. For extents 300 wide and 100 high, max(100, 200) × 1.1
    // gives 220. The 1e-6 floor keeps the height above zero for a single point.
    const double h = has ? std::max({ext.height(), ext.width() / 1.5, 1e-6}) * 1.1 : 297;
    o.real(10, 0); o.real(20, 0);
    o.real(11, 1); o.real(21, 1);
    o.real(12, cx); o.real(22, cy);
    o.real(13, 0); o.real(23, 0);
    o.real(14, 10); o.real(24, 10);
    o.real(15, 10); o.real(25, 10);
    point(o, 16, 0, 0, 1);
    point(o, 17, 0, 0, 0);
    o.real(40, h);
    o.real(41, 1.5);
    o.real(42, 50);
    o.real(43, 0);
    o.real(44, 0);
    o.real(50, 0);
    o.real(51, 0);
    o.whole(71, 0);
    o.whole(72, 1000);
    o.whole(73, 1);
    o.whole(74, 3);
    o.whole(75, 0);
    o.whole(76, 0);
    o.whole(77, 0);
    o.whole(78, 0);
    o.whole(281, 0);
    o.whole(65, 1);
    point(o, 110, 0, 0, 0);
    point(o, 111, 1, 0, 0);
    point(o, 112, 0, 1, 0);
    o.whole(79, 0);
    o.real(146, 0);
  }
  o.text(0, "ENDTAB");

  beginTable(o, "LTYPE", hLtypeTable, 3);
  ltype(o, hLtypeByBlock, "ByBlock", "");
  ltype(o, hLtypeByLayer, "ByLayer", "");
  ltype(o, hLtypeContinuous, "Continuous", "Solid line");
  o.text(0, "ENDTAB");

  beginTable(o, "LAYER", hLayerTable, 1);
  record(o, "LAYER", hLayer0, hLayerTable, "AcDbLayerTableRecord", "0");
  // Layer 0 uses colour 7 and the Continuous linetype, and its plot style (390) points at the
  // Normal placeholder written in the objects section.
  o.whole(62, 7);
  o.text(6, "Continuous");
  o.whole(370, -3);
  o.handle(390, hPlotStyleNormal);
  o.text(0, "ENDTAB");

  beginTable(o, "STYLE", hStyleTable, 1);
  record(o, "STYLE", hStyleStandard, hStyleTable, "AcDbTextStyleTableRecord", "Standard");
  o.real(40, 0);
  o.real(41, 1);
  o.real(50, 0);
  o.whole(71, 0);
  o.real(42, 2.5);
  o.text(3, "txt");
  o.text(4, "");
  o.text(0, "ENDTAB");

  // VIEW and UCS are written as tables with zero records.
  beginTable(o, "VIEW", hViewTable, 0);
  o.text(0, "ENDTAB");
  beginTable(o, "UCS", hUcsTable, 0);
  o.text(0, "ENDTAB");

  beginTable(o, "APPID", hAppidTable, 1);
  record(o, "APPID", hAppidAcad, hAppidTable, "AcDbRegAppTableRecord", "ACAD");
  o.text(0, "ENDTAB");

  beginTable(o, "DIMSTYLE", hDimstyleTable, 1);
  o.text(100, "AcDbDimStyleTable");
  o.text(0, "DIMSTYLE");
  // DIMSTYLE records carry their handle in group 105 instead of 5.
  o.handle(105, hDimstyleStandard);
  o.handle(330, hDimstyleTable);
  o.text(100, "AcDbSymbolTableRecord");
  o.text(100, "AcDbDimStyleTableRecord");
  o.text(2, "Standard");
  o.whole(70, 0);
  o.handle(340, hStyleStandard);
  o.text(0, "ENDTAB");

  beginTable(o, "BLOCK_RECORD", hBlockRecordTable, 2);
  // Each block record points through group 340 at its layout, which points back through its
  // closing 330.
  record(o, "BLOCK_RECORD", hModelSpaceRecord, hBlockRecordTable, "AcDbBlockTableRecord", "*Model_Space");
  o.handle(340, hModelLayout);
  record(o, "BLOCK_RECORD", hPaperSpaceRecord, hBlockRecordTable, "AcDbBlockTableRecord", "*Paper_Space");
  o.handle(340, hPaperLayout);
  o.text(0, "ENDTAB");

  o.lit("  0\nENDSEC\n");
}

// Writes an empty BLOCK/ENDBLK pair owned by the block record; the paper space pair is also
// flagged with group 67.
void block(Out& o, const char* name, unsigned begin, unsigned end, unsigned owner, bool paper) {
  o.text(0, "BLOCK");
  o.handle(5, begin);
  o.handle(330, owner);
  o.text(100, "AcDbEntity");
  if (paper) o.whole(67, 1);
  o.text(8, "0");
  o.text(100, "AcDbBlockBegin");
  o.text(2, name);
  o.whole(70, 0);
  point(o, 10, 0, 0, 0);
  o.text(3, name);
  o.text(1, "");
  o.text(0, "ENDBLK");
  o.handle(5, end);
  o.handle(330, owner);
  o.text(100, "AcDbEntity");
  if (paper) o.whole(67, 1);
  o.text(8, "0");
  o.text(100, "AcDbBlockEnd");
}

void writeBlocks(Out& o) {
  o.lit("  0\nSECTION\n  2\nBLOCKS\n");
  block(o, "*Model_Space", hModelSpaceBlock, hModelSpaceEnd, hModelSpaceRecord, false);
  block(o, "*Paper_Space", hPaperSpaceBlock, hPaperSpaceEnd, hPaperSpaceRecord, true);
  o.lit("  0\nENDSEC\n");
}

// The fixed start of every model-space entity after its handle.
constexpr char kOwned[] = "\n330\n1F\n100\nAcDbEntity\n  8\n0\n";

void writeEntities(Out& o, const Drawing& d) {
  o.lit("  0\nSECTION\n  2\nENTITIES\n");
  const std::size_t n = d.count();
  for (std::size_t i = 0; i < n; ++i) {
    // An entity's handle is kFirstEntity plus its slot index, so erased slots leave gaps, and
    // handles stay the same between saves of the same store.
    const std::uint32_t id = std::uint32_t(i);
    if (d.isErased(id)) continue;
    const unsigned long long h = kFirstEntity + i;
    switch (d.type(id)) {
      case EntityType::Circle: {
        const CircleData c = d.circle(id);
        // This case writes the same text that real() would, spelling out the group code lines.
        o.lit("  0\nCIRCLE\n  5\n");
        o.hex(h);
        // kOwned names 1F, hModelSpaceRecord, as the owner and layer 0; it must change with that
        // constant.
        o.lit(kOwned);
        o.lit("100\nAcDbCircle\n 10\n");
        o.num(c.x);
        o.lit("\n 20\n");
        o.num(c.y);
        o.lit("\n 30\n");
        o.num(c.z);
        o.lit("\n 40\n");
        o.num(c.radius);
        o.lit("\n");
        break;
      }
      case EntityType::Ellipse: {
        const EllipseData e = d.ellipse(id);
        o.lit("  0\nELLIPSE\n  5\n");
        o.hex(h);
        o.lit(kOwned);
        o.lit("100\nAcDbEllipse\n");
        point(o, 10, e.x, e.y, e.z);
        // Group 11 is the major axis endpoint relative to the centre, and the start and end
        // parameters are passed as stored.
        point(o, 11, e.majorX, e.majorY, 0);
        o.real(40, e.ratio);
        o.real(41, e.start);
        o.real(42, e.end);
        break;
      }
      case EntityType::Polyline: {
        const PolylineData p = d.polyline(id);
        // A polyline needs two vertices in other programs: a lone vertex is
        // written twice, an empty polyline not at all.
        if (p.vertices.size() < 2) break;
        // vertices holds x,y pairs, so fewer than 4 values means one vertex. For {5, 7}, the count
        // is written as 2 and (5, 7) is written twice.
        const bool lone = p.vertices.size() < 4;
        o.lit("  0\nLWPOLYLINE\n  5\n");
        o.hex(h);
        o.lit(kOwned);
        o.lit("100\nAcDbPolyline\n");
        o.whole(90, lone ? 2 : (long long)(p.vertices.size() / 2));
        o.whole(70, p.closed ? 1 : 0);
        o.real(43, p.constantWidth);
        // Elevation is written only when it is nonzero.
        if (p.z != 0) o.real(38, p.z);
        for (std::size_t k = 0; k + 1 < p.vertices.size(); k += 2) {
          o.real(10, p.vertices[k]);
          o.real(20, p.vertices[k + 1]);
          // The bulge of the segment that starts at vertex k/2 follows that vertex's 10/20 pair.
          // Missing or zero bulges are left out, which readers take as a straight segment.
          if (k / 2 < p.bulges.size() && p.bulges[k / 2] != 0) o.real(42, p.bulges[k / 2]);
        }
        if (lone) {
          o.real(10, p.vertices[0]);
          o.real(20, p.vertices[1]);
        }
        break;
      }
      case EntityType::Line: {
        const LineData l = d.line(id);
        o.lit("  0\nLINE\n  5\n");
        o.hex(h);
        o.lit(kOwned);
        o.lit("100\nAcDbLine\n");
        point(o, 10, l.x1, l.y1, l.z1);
        point(o, 11, l.x2, l.y2, l.z2);
        break;
      }
      case EntityType::Arc: {
        const ArcData a = d.arc(id);
        o.lit("  0\nARC\n  5\n");
        o.hex(h);
        o.lit(kOwned);
        o.lit("100\nAcDbCircle\n");
        point(o, 10, a.x, a.y, a.z);
        o.real(40, a.radius);
        o.text(100, "AcDbArc");
        o.real(50, a.startAngle * kRadToDeg);
        o.real(51, a.endAngle * kRadToDeg);
        break;
      }
    }
  }
  o.lit("  0\nENDSEC\n");
}

// An object's type, handle, and its owner both as reactor and as owner (the
// root dictionary, owned by nothing, has no reactor).
void objectHead(Out& o, const char* type, unsigned h, unsigned owner) {
  // Owned objects list their owner as a reactor and again as the 330 owner. The root dictionary
  // passes 0, so it has no reactor block and writes 330 as 0.
  o.text(0, type);
  o.handle(5, h);
  if (owner) {
    o.text(102, "{ACAD_REACTORS");
    o.handle(330, owner);
    o.text(102, "}");
  }
  o.handle(330, owner);
}

void dictionaryHead(Out& o, unsigned h, unsigned owner) {
  objectHead(o, "DICTIONARY", h, owner);
  o.text(100, "AcDbDictionary");
  o.whole(281, 1);
}

void entry(Out& o, const char* name, unsigned h) {
  o.text(3, name);
  o.handle(350, h);
}

// The plot settings are all zero or blank, with group 70 set to 1024 only for the model layout.
// Order is the tab position: Model 0, Layout1 1.
void layout(Out& o, unsigned h, const char* name, int order, unsigned blockRecord, bool model) {
  objectHead(o, "LAYOUT", h, hLayoutDict);
  o.text(100, "AcDbPlotSettings");
  o.text(1, "");
  o.text(2, "none_device");
  o.text(4, "");
  o.text(6, "");
  for (int c = 40; c <= 49; ++c) o.real(c, 0);
  o.real(140, 0);
  o.real(141, 0);
  o.real(142, 1);
  o.real(143, 1);
  o.whole(70, model ? 1024 : 0);
  o.whole(72, 1);
  o.whole(73, 0);
  o.whole(74, 0);
  o.text(7, "");
  o.whole(75, 0);
  o.real(147, 1);
  o.real(148, 0);
  o.real(149, 0);
  o.text(100, "AcDbLayout");
  o.text(1, name);
  o.whole(70, 1);
  o.whole(71, order);
  o.real(10, 0);
  o.real(20, 0);
  o.real(11, 420);
  o.real(21, 297);
  point(o, 12, 0, 0, 0);
  // Inverted extents, as in the header of an empty drawing.
  point(o, 14, 1e20, 1e20, 1e20);
  point(o, 15, -1e20, -1e20, -1e20);
  o.real(146, 0);
  point(o, 13, 0, 0, 0);
  point(o, 16, 1, 0, 0);
  point(o, 17, 0, 1, 0);
  o.whole(76, 1);
  o.handle(330, blockRecord);
}

void writeObjects(Out& o) {
  o.lit("  0\nSECTION\n  2\nOBJECTS\n");
  // The root dictionary maps five names to the dictionaries that follow, each of which names the
  // root as its owner.
  dictionaryHead(o, hRootDict, 0);
  entry(o, "ACAD_GROUP", hGroupDict);
  entry(o, "ACAD_LAYOUT", hLayoutDict);
  entry(o, "ACAD_MLINESTYLE", hMlineStyleDict);
  entry(o, "ACAD_PLOTSETTINGS", hPlotSettingsDict);
  entry(o, "ACAD_PLOTSTYLENAME", hPlotStyleDict);

  dictionaryHead(o, hGroupDict, hRootDict);

  dictionaryHead(o, hLayoutDict, hRootDict);
  entry(o, "Layout1", hPaperLayout);
  entry(o, "Model", hModelLayout);

  dictionaryHead(o, hMlineStyleDict, hRootDict);
  entry(o, "Standard", hMlineStyleStandard);

  dictionaryHead(o, hPlotSettingsDict, hRootDict);

  // The plot style dictionary's default (340) and its one entry both refer to the Normal
  // placeholder that layer 0 points at.
  objectHead(o, "ACDBDICTIONARYWDFLT", hPlotStyleDict, hRootDict);
  o.text(100, "AcDbDictionary");
  o.whole(281, 1);
  entry(o, "Normal", hPlotStyleNormal);
  o.text(100, "AcDbDictionaryWithDefault");
  o.handle(340, hPlotStyleNormal);

  objectHead(o, "ACDBPLACEHOLDER", hPlotStyleNormal, hPlotStyleDict);

  objectHead(o, "MLINESTYLE", hMlineStyleStandard, hMlineStyleDict);
  o.text(100, "AcDbMlineStyle");
  o.text(2, "Standard");
  o.whole(70, 0);
  o.text(3, "");
  o.whole(62, 256);
  o.real(51, 90);
  o.real(52, 90);
  o.whole(71, 2);
  o.real(49, 0.5);
  o.whole(62, 256);
  o.text(6, "BYLAYER");
  o.real(49, -0.5);
  o.whole(62, 256);
  o.text(6, "BYLAYER");

  layout(o, hPaperLayout, "Layout1", 1, hPaperSpaceRecord, false);
  layout(o, hModelLayout, "Model", 0, hModelSpaceRecord, true);
  o.lit("  0\nENDSEC\n");
}

// Emits the sections in the order DXF requires, ending with EOF. Returns false if any sink call
// failed; nothing stops the later sections from being formatted after a failure.
bool writeDxf(const Drawing& d, const Out::Sink& sink) {
  Out o(sink);
  writeHeader(o, d);
  o.lit("  0\nSECTION\n  2\nCLASSES\n  0\nENDSEC\n");
  writeTables(o, d);
  writeBlocks(o);
  writeEntities(o, d);
  writeObjects(o);
  o.lit("  0\nEOF\n");
  return o.finish();
}

}  // namespace

// The sink always succeeds here, so writeDxf's result is ignored.
std::string dxfText(const Drawing& drawing) {
  std::string text;
  writeDxf(drawing, [&](const char* p, std::size_t n) {
    text.append(p, n);
    return true;
  });
  return text;
}

namespace {

// Qt reports a full disk as an unknown error on some paths; the errno of the
// failed call says what happened.
QString writeFailure(const QFileDevice& file, int errorNumber) {
  // ENOSPC or EDQUOT from the failed call, or Qt's ResourceError, gives the disk-full message; any
  // other failure uses Qt's own error text.
  if (errorNumber == ENOSPC || errorNumber == EDQUOT || file.error() == QFileDevice::ResourceError)
    return QStringLiteral("磁盘已满");
  return file.errorString();
}

}  // namespace

// The message in *error names the path with native separators followed by the reason; error may be
// null.
bool saveDxf(const Drawing& drawing, const QString& path, QString* error) {
  auto fail = [&](const QString& reason) {
    if (error) *error = QStringLiteral("无法保存文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
    return false;
  };
  // The save renames a new file over the target: a pipe or a device there
  // would be replaced, not written to.
  const QFileInfo target(path);
  // A path that does not exist yet passes and is created by the save.
  if (target.exists() && !target.isFile())
    return fail(QStringLiteral("“%1”不是普通文件").arg(QDir::toNativeSeparators(path)));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  // Keeps the errno of the first failed write. After that, Out stops calling the sink, so later
  // writes cannot overwrite it.
  int lastErrno = 0;
  const bool written = writeDxf(drawing, [&](const char* p, std::size_t n) {
    // Cleared before each write so that a stale errno from an earlier call is not reported.
    errno = 0;
    if (file.write(p, qint64(n)) == qint64(n)) return true;
    lastErrno = errno;
    return false;
  });
  if (!written) {
    const QString reason = writeFailure(file, lastErrno);
    // Discards the temporary file, so the target is left untouched.
    file.cancelWriting();
    return fail(reason);
  }
  // Cleared so that only a failure from commit itself is read.
  errno = 0;
  if (!file.commit()) return fail(writeFailure(file, errno));
  return true;
}

}  // namespace parvel::cad
