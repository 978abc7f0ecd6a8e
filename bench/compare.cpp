// SPDX-License-Identifier: GPL-2.0-or-later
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

namespace {
std::vector<std::string>& NoteLines() {
  static std::vector<std::string> notes;
  return notes;
}
}  // namespace

void Note(const std::string& text) {
  // A note says what it is before its colon; a later one of the same kind replaces it.
  const std::string kind = text.substr(0, text.find(':'));
  for (std::string& note : NoteLines()) {
    if (note.substr(0, note.find(':')) == kind) {
      note = text;
      return;
    }
  }
  NoteLines().push_back(text);
}
const std::vector<std::string>& Notes() { return NoteLines(); }

}  // namespace bench
