#pragma once
// parvel-batch: runs one design window without a screen.
//
//   parvel-batch COMMAND [--set CONTROL=TEXT]... [--start X,Y[,Z]] [--seed N]
//                        [--import-table FILE.csv] [--dump-fields] [--dump-table]
//                        [--dump-params] [-o OUT.dxf]
//   parvel-batch laser|smart ... -o OUT.dxf [--dump-target STEP] [--coverage-map OUT.png]
//
// Exit status: 0 done; 1 the drawing could not be written; 2 a usage error
// (unknown command, option or control, disabled control, malformed value),
// nothing written; 3 the OK drew no dot, no file written.
#include <QStringList>
#include <QTextStream>

namespace parvel::batch {

int runBatch(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace parvel::batch
