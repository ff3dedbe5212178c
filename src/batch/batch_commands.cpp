/*
 * Builds the list of every batch command once, on first use, by joining each family's list in the
 * order the families are given.
 */
#include "batch_window.h"

namespace parvel::batch {

const std::vector<BatchCommand>& allCommands() {
  static const std::vector<BatchCommand> all = [] {
    using Family = std::vector<BatchCommand> (*)();
    const Family families[] = {
        linearCommands,
        densityCommands,
    };
    std::vector<BatchCommand> commands;
    for (Family family : families)
      for (BatchCommand& command : family()) commands.push_back(std::move(command));
    return commands;
  }();
  return all;
}

}  // namespace parvel::batch
