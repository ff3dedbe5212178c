#pragma once
// The design windows the batch tool can run. Each family of windows lists
// its commands in a source file of its own (linear_commands.cpp, ...) and
// adds one line to the family list in batch_commands.cpp.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <vector>

#include "common/interaction.h"
#include "layout/design_form.h"
#include "layout/headless_session.h"

namespace parvel {
class DensityLayoutForm;
}

namespace parvel::batch {

class BatchWindow {
 public:
  virtual ~BatchWindow();

  // The window's model, created with its defaults and creation events run.
  virtual DesignForm& form() = 0;
  // The laser and smart windows' model, for the luminance options.
  virtual DensityLayoutForm* densityForm() { return nullptr; }

  // --dump-params after the OK: the layout slots as N=VALUE, 17 significant
  // digits. Windows that derive more than the slots print it after them.
  virtual void dumpParams(QTextStream& out, const LayoutParams& params);

  // Windows with a zone table: --import-table runs the window's import with
  // that file chosen; --dump-table prints the table as CSV lines.
  virtual bool supportsTable() const { return false; }
  virtual bool importTable(const QString& csvPath, DesignContext& context, QString* error);
  virtual QStringList dumpTable() const { return {}; }

  // Group boxes whose caption the window's rules rewrite; --dump-fields
  // prints their captions among the fields.
  virtual QStringList captionGroups() const { return {}; }

  // "设计数据入库" with the name box answered by `name`: true when the record
  // was stored. Windows without the button refuse it.
  virtual bool supportsCapture() const { return false; }
  virtual bool captureRecord(HeadlessSession& session, const QString& name, const QDate& today);

  // Windows that place dots from a field: --dump-target prints the target
  // at the points (i STEP, j STEP) of the zone as X,Y,VALUE lines;
  // --coverage-map writes the picture of the achieved coverage beside the
  // target; reportPlacement says how many dots were drawn and how close the
  // coverage came. All after the OK.
  virtual bool supportsTarget() const { return false; }
  virtual bool supportsCoverageMap() const { return false; }
  virtual void dumpTarget(double step, QTextStream& out);
  virtual bool writeCoverageMap(const QString& path, QString* error, QTextStream& err);
  virtual void reportPlacement(QTextStream& err);

  // How a run ends whose OK drew no dot (no file is written then): by
  // default every message the OK showed goes to stderr and the status is 3.
  virtual int endWithoutDots(const std::vector<MessageRequest>& shown, QTextStream& err);
};

// A window that needs nothing beyond its model.
template <class Form>
class FormBatchWindow : public BatchWindow {
 public:
  DesignForm& form() override { return form_; }

 private:
  Form form_;
};

struct BatchCommand {
  QString name;  // as typed after parvel-batch
  std::function<std::unique_ptr<BatchWindow>()> create;
};

// One function per family of windows.
std::vector<BatchCommand> linearCommands();  // linear, lshape
std::vector<BatchCommand> densityCommands();  // laser, smart

// Every command of every family.
const std::vector<BatchCommand>& allCommands();

}  // namespace parvel::batch
