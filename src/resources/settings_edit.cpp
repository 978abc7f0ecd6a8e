// SPDX-License-Identifier: GPL-2.0-or-later
// Setting one keyword's value in the settings file's text, read as the token reader reads it, and
// saving the player's copy whole.
#include "resources/settings_edit.h"

#include <vector>

#include "common/log.h"
#include "platform/core/core_files.h"
#include "platform/core/core_kept_files.h"
#include "resources/settings.h"

namespace {

constexpr const char* kSettingsFile = "vexlin.cfg";
constexpr size_t kMostSettingsBytes = 1 << 20;  // far beyond any settings file; a bigger one is not ours to rewrite

struct Token {
  size_t at;
  size_t length;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tokens as the reader sees them: a last one that the end of the text cuts off counts too,
// because a line is added after it when anything is added.
std::vector<Token> Tokens(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) tokens.push_back({start, i - start});
  }
  return tokens;
}

std::string Word(const std::string& text, const Token& token) { return text.substr(token.at, token.length); }

// The places the reader's walk reaches: the last use of the keyword's value, the "end" token and
// whether the text ends inside a comment.
struct Walk {
  const Token* value = nullptr;
  const Token* keywordWithoutValue = nullptr;
  const Token* end = nullptr;
  bool inComment = false;
};

Walk WalkTokens(const std::string& text, const std::vector<Token>& tokens, const std::string& keyword) {
  Walk walk;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string word = Word(text, tokens[i]);
    if (walk.inComment) {
      walk.inComment = word != "//";
      continue;
    }
    if (word == "//") {
      walk.inComment = true;
    } else if (word == "end") {
      walk.end = &tokens[i];
      return walk;
    } else if (IsSettingsKeyword(word.c_str())) {
      const bool last = i + 1 >= tokens.size();
      if (word == keyword) {
        walk.value = last ? nullptr : &tokens[i + 1];
        walk.keywordWithoutValue = last ? &tokens[i] : nullptr;
      }
      ++i;  // its value, whatever it reads
    }
  }
  return walk;
}

// The end of the text, on a line of its own.
std::string Appended(std::string text, const std::string& line) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + line;
}

// The text the game reads now: the player's own copy, else the shipped file; none at all reads as empty.
bool ReadSettingsText(std::string* text, std::string* reason) {
  const std::string path = HostPath(kSettingsFile);
  if (path.empty()) return false;
  switch (ReadKeptFile(MatchFileCase(path), kMostSettingsBytes, text, reason)) {
    case KeptRead::kMissing: text->clear(); return true;
    case KeptRead::kUnreadable: return false;
    case KeptRead::kRead: break;
  }
  if (text->size() <= kMostSettingsBytes) return true;
  *reason = "longer than a settings file";
  return false;
}

// Sets the keyword in the file under the lock, so another window's change is not lost: read, change,
// write whole (a new file renamed over the old one).
bool SaveSettingText(const std::string& keyword, const std::string& value, std::string* reason) {
  const std::string written = HostWritePath(kSettingsFile);
  if (written.empty()) {
    *reason = "no home folder is known";
    return false;
  }
  const std::string path = MatchFileCase(written);
  KeptFileLock lock;
  if (!LockKeptFile(path, &lock, reason)) return false;
  std::string text;
  const bool saved = ReadSettingsText(&text, reason) && [&] {
    const std::string changed = WithKeywordValue(text, keyword, value);
    return WriteKeptFile(path, changed.data(), changed.size(), reason) == 1;
  }();
  UnlockKeptFile(&lock);
  return saved;
}

}  // namespace

std::string WithKeywordValue(const std::string& text, const std::string& keyword, const std::string& value) {
  const std::vector<Token> tokens = Tokens(text);
  const Walk walk = WalkTokens(text, tokens, keyword);
  const std::string line = keyword + " " + value + "\n";
  if (walk.value != nullptr) {
    std::string changed = text;
    changed.replace(walk.value->at, walk.value->length, value);
    // A value the end of the file cut off would not be read: a line end makes it count.
    return walk.value->at + walk.value->length == text.size() ? changed + "\n" : changed;
  }
  if (walk.keywordWithoutValue != nullptr) return Appended(text.substr(0, walk.keywordWithoutValue->at), line);
  if (walk.end != nullptr) {
    std::string changed = text;
    changed.insert(walk.end->at, line);
    return changed;
  }
  // An unclosed comment would swallow the line: it is closed first.
  return Appended(walk.inComment ? Appended(text, "//\n") : text, line);
}

int SaveSetting(const char* keyword, const std::string& value) {
  std::string reason;
  if (SaveSettingText(keyword, value, &reason)) return 1;
  LogPrintf("Could not save the setting %s : %s (%s)", keyword, value.c_str(), reason.c_str());
  return 0;
}

int SaveSetting(const char* keyword, int value) { return SaveSetting(keyword, std::to_string(value)); }
