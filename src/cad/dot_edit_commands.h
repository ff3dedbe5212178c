#pragma once
// The drawing's dot-editing commands as the command line runs them: their
// prompts, one undo step each, and one closing line saying what changed.
#include <QString>
#include <QStringList>

namespace parvel::cad {

class Document;

// The nine command names, as the main menu's LISP lines name them.
const QStringList& dotEditCommandNames();
// Runs the command (its name in any letter case) on the document; false when
// the name is none of them.
bool runDotEditCommand(Document& doc, const QString& name);

}  // namespace parvel::cad
