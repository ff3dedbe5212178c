#pragma once
// The library's rows in table Xdots: a new group's record and the criteria
// the library filters and searches with.
#include <QString>

#include "common/interaction.h"
#include "records/table_routines.h"

namespace parvel {

inline const QString kGroupTable = QStringLiteral("Xdots");

// "点组类='<class>'", a quote inside the class doubled so a typed class text
// stays one value.
QString classFilter(const QString& className);
QString groupCriteria(int number);  // "编号=<number>"

// Stores a group of class `className` named "Lay-" + (the class's groups + 1).
// False when the table could not be opened (the designer was told) or the
// row could not be stored (told with the engine's reason).
bool StoreNewGroup(records::DesignDatabase& db, Interaction& ui, const QString& className,
                   const QString& coordinates);

}  // namespace parvel
