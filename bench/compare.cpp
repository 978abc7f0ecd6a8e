// The registry of comparison rows.
#include "compare.h"

namespace bench {

namespace {
std::vector<Comparison>& Rows() {
  static std::vector<Comparison> rows;
  return rows;
}
}  // namespace

int Declare(Comparison row) {
  Rows().push_back(std::move(row));
  return static_cast<int>(Rows().size());
}

const std::vector<Comparison>& Declared() { return Rows(); }

}  // namespace bench
