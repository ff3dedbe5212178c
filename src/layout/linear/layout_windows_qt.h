#pragma once
// The Qt windows of the linear and L-shaped layouts, created by the main
// window's design-window table.
#include <QWidget>

#include "layout/design_context.h"

namespace parvel {

QWidget* createLinearLayoutWindow(DesignContext& context, QWidget* parent);
QWidget* createLShapeLayoutWindow(DesignContext& context, QWidget* parent);

}  // namespace parvel
