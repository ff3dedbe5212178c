// Draws the manual's plots of the transitions a zone table's rows follow,
// with the program's own transition functions, so the pictures always show
// what the placement does. Writes transition_linear.svg, transition_curve1.svg
// and transition_curve2.svg into the folder it is given.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "layout/placement/target_field.h"

namespace {

// One plotted transition: the shape evaluated at each t, an optional legend text and its stroke
// colour.
struct Curve {
  parvel::TransitionShape shape;
  QString label;
  QString colour;
};

// Writes a 260 x 240 SVG with a 200 x 160 frame at (30, 10), title and axis texts, then one
// polyline per curve. A point maps to x = 30 + 200 t and y = 170 - 160 shape(t), so 0 lies on the
// frame's bottom and 1 on its top; t = 0.5 with shape 0.25 lands at (130, 130). Returns false when
// the file cannot be opened.
bool writePlot(const QString& path, const QString& title, const std::vector<Curve>& curves) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&file);
  out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="260" height="240" viewBox="0 0 260 240">)" << '\n'
      << R"(<rect x="30" y="10" width="200" height="160" fill="none" stroke="#888"/>)" << '\n'
      << QStringLiteral(R"(<text x="130" y="230" font-size="12" text-anchor="middle">%1</text>)").arg(title) << '\n'
      << QStringLiteral(R"(<text x="30" y="185" font-size="10">0</text><text x="210" y="185" font-size="10">X → 远端</text>)")
      << '\n'
      << QStringLiteral(R"(<text x="4" y="18" font-size="10">远端值</text><text x="4" y="170" font-size="10">起点值</text>)")
      << '\n';
  // Counts only labelled curves, so legend texts stack 14 px apart from y = 26 with no gap for an
  // unlabelled curve.
  int line = 0;
  for (const Curve& c : curves) {
    out << QStringLiteral(R"(<polyline fill="none" stroke="%1" stroke-width="2" points=")").arg(c.colour);
    // 101 samples, i running through 100 inclusive, so both ends t = 0 and t = 1 are drawn.
    for (int i = 0; i <= 100; ++i) {
      const double t = i / 100.0;
      out << QString::number(30 + 200 * t, 'f', 1) << ',' << QString::number(170 - 160 * c.shape(t), 'f', 1)
          << ' ';
    }
    out << "\"/>\n";
    if (!c.label.isEmpty())
      out << QStringLiteral(R"(<text x="36" y="%1" font-size="10" fill="%2">%3</text>)")
                 .arg(26 + 14 * line++)
                 .arg(c.colour, c.label)
          << '\n';
  }
  out << "</svg>\n";
  return file.error() == QFile::NoError;
}

// Fills a TransitionShape from its kind and three coefficients; the second coefficient is an
// integer.
parvel::TransitionShape shape(parvel::Transition kind, double c1, int c2, double c3) {
  parvel::TransitionShape s;
  s.kind = kind;
  s.c1 = c1;
  s.c2 = c2;
  s.c3 = c3;
  return s;
}

}  // namespace

// Takes exactly one argument, the output folder: exits 2 on wrong usage, 1 when a plot fails, 0
// when all three are written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  using parvel::Transition;
  // The && chain stops at the first failed plot, leaving later files unwritten. Each curve plot
  // draws its default coefficients in red beside two variants.
  const bool ok =
      writePlot(folder.filePath(QStringLiteral("transition_linear.svg")), QStringLiteral("线性过渡"),
                {{shape(Transition::Linear, 1, 1, 1), {}, QStringLiteral("#c33")}}) &&
      writePlot(folder.filePath(QStringLiteral("transition_curve1.svg")), QStringLiteral("曲线1过渡"),
                {{shape(Transition::Curve1, 1.2, 2, 1), QStringLiteral("系数 1.2, 2（默认）"), QStringLiteral("#c33")},
                 {shape(Transition::Curve1, 1.2, 4, 1), QStringLiteral("系数 1.2, 4"), QStringLiteral("#36c")},
                 {shape(Transition::Curve1, 3, 2, 1), QStringLiteral("系数 3, 2"), QStringLiteral("#393")}}) &&
      writePlot(folder.filePath(QStringLiteral("transition_curve2.svg")), QStringLiteral("曲线2过渡"),
                {{shape(Transition::Curve2, 1.2, 2, 1), QStringLiteral("系数 1.2, 2, 1（默认）"), QStringLiteral("#c33")},
                 {shape(Transition::Curve2, 1.2, 2, 3), QStringLiteral("系数 1.2, 2, 3"), QStringLiteral("#36c")},
                 {shape(Transition::Curve2, 2, 3, 0.5), QStringLiteral("系数 2, 3, 0.5"), QStringLiteral("#393")}});
  return ok ? 0 : 1;
}
