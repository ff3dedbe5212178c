#include "design_windows.h"

namespace parvel {

// Each window's library defines its factory (namespace parvel) and adds
// itself to the table below with one line; the main window links it through
// src/app/CMakeLists.txt.
QWidget* createLinearLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createLShapeLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createLaserRandomLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createSmartLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createRandomDotLibraryWindow(DesignContext& context, QWidget* parent);
QWidget* createDesignManagerWindow(DesignContext& context, QWidget* parent);

const std::vector<DesignWindowEntry>& designWindowTable() {
  static const std::vector<DesignWindowEntry> table = {
      {QStringLiteral("SmartLayoutWindow"), createSmartLayoutWindow},
      {QStringLiteral("LinearLayoutWindow"), createLinearLayoutWindow},
      {QStringLiteral("LShapeLayoutWindow"), createLShapeLayoutWindow},
      {QStringLiteral("LaserRandomLayoutWindow"), createLaserRandomLayoutWindow},
      {QStringLiteral("RandomDotLibraryWindow"), createRandomDotLibraryWindow},
      {QStringLiteral("DesignManagerWindow"), createDesignManagerWindow},
  };
  return table;
}

DesignWindowFactory designWindowFactory(const QString& name) {
  for (const DesignWindowEntry& entry : designWindowTable())
    if (entry.name == name) return entry.create;
  return {};
}

}  // namespace parvel
