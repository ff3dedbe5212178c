#pragma once
// The LISP line a main-menu item sends to the drawing to run one of its
// dot-editing commands, and the drawing's reading of that line.
#include <QString>
#include <optional>

namespace parvel::cad {

class CadConnection;

// (load "DIR\\parvel.vlx")(c:NAME) followed by one space, with every
// backslash of the program directory doubled.
QString lispCommandLine(const QString& programDirectory, const QString& command);
// Sends the line to the active drawing and brings the drawing window to the front.
void LispCommandBridge(CadConnection& cad, const QString& programDirectory, const QString& command);
// The NAME of a line (leading and trailing blanks aside) of exactly the form
// above for this program directory; nullopt for any other text.
std::optional<QString> lispLineCommand(const QString& line, const QString& programDirectory);

}  // namespace parvel::cad
