#pragma once
// The design windows the main window opens, by window name. Each entry is a
// factory that creates the window (modeless, parented to the main window);
// an empty factory marks a window that does not exist yet, whose menu item
// does nothing.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "layout/design_context.h"

namespace parvel {

using DesignWindowFactory = std::function<QWidget*(DesignContext&, QWidget* parent)>;

struct DesignWindowEntry {
  QString name;  // SmartLayoutWindow, LinearLayoutWindow, ...
  DesignWindowFactory create;
};

const std::vector<DesignWindowEntry>& designWindowTable();
// The factory registered under `name`; empty when there is none (yet).
DesignWindowFactory designWindowFactory(const QString& name);

}  // namespace parvel
