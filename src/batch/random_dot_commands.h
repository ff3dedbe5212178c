#pragma once
// Batch commands of the random-dot library, whose options are their own
// rather than a design window's --set and --dump options:
//
//   parvel-batch random-group --count N [--groups 1|10] [--seed S] [--start X,Y[,Z]]
//                             [--db FILE] [-o OUT.dxf]
//   parvel-batch library --db FILE [--dump-tree] [--load ID --dump-grid]
//   parvel-batch grid-test [--start X,Y[,Z]] -o OUT.dxf
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

namespace parvel::batch {

struct ToolCommand {
  QString name;
  // The arguments after the command's name; returns the exit status.
  std::function<int(const QStringList& options, QTextStream& out, QTextStream& err)> run;
};

const std::vector<ToolCommand>& randomDotCommands();

}  // namespace parvel::batch
