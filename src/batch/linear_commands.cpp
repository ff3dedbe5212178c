/*
 * Registers the linear and L-shape layout windows as the batch commands "linear" and "lshape",
 * each wrapped in the generic FormBatchWindow.
 */
#include "batch_window.h"
#include "layout/linear/linear_layout_window.h"
#include "layout/linear/lshape_layout_window.h"

namespace parvel::batch {

std::vector<BatchCommand> linearCommands() {
  return {
      {QStringLiteral("linear"), [] { return std::make_unique<FormBatchWindow<LinearLayoutWindow>>(); }},
      {QStringLiteral("lshape"), [] { return std::make_unique<FormBatchWindow<LShapeLayoutWindow>>(); }},
  };
}

}  // namespace parvel::batch
