#pragma once
// "设计数据入库" of the smart window: stores the window's design as one new
// row of Mdots, named by the designer.
#include <QDate>

#include "common/interaction.h"
#include "records/table_routines.h"
#include "smart_layout_window.h"

namespace parvel {

// The 21 values of the row, in the column order of kCaptureFields, as texts
// taken from the window's fields and table.
QStringList captureValues(const SmartLayoutWindow& window, const QString& name, const QDate& today);
extern const QStringList kCaptureFields;

void CaptureDesignRecord(SmartLayoutWindow& window, records::DesignDatabase& db, Interaction& ui,
                         const QDate& today);

}  // namespace parvel
