#pragma once
// The "选择对象:" prompt of the editing commands: answers are read until
// Enter alone, each adding to the selection.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace parvel::cad {

class Document;
class Drawing;

// One answer to the prompt: ALL; W x1,y1 x2,y2 (entities wholly inside the
// window); C x1,y1 x2,y2 (entities inside or crossing it); or a point x,y
// (the entities under it). Ids in drawing order; nullopt when the text is
// none of these.
std::optional<std::vector<std::uint32_t>> selectionFromText(const Drawing& d, QStringView text, double pickSize);

// Asks until Enter alone; the ids in drawing order, or nullopt when cancelled.
std::optional<std::vector<std::uint32_t>> SelectObjects(Document& doc);

}  // namespace parvel::cad
