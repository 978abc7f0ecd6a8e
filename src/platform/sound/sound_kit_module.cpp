// SPDX-License-Identifier: GPL-2.0-or-later
// Tracker modules through libopenmpt's C interface, silent of libopenmpt's own diagnostics.
#include "platform/sound/sound_kit_module.h"

#include <libopenmpt/libopenmpt.h>

#include <string_view>

namespace {

// Matched exactly against the type libopenmpt reports; the library loads many more formats, which
// this list turns away.
constexpr std::string_view kAcceptedTypes[] = {"xm", "s3m", "it", "mod"};

// Null for empty bytes or a failed load; otherwise the caller owns the module until it is
// destroyed or handed to a ModuleStream.
openmpt_module* CreateModule(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  return openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                            openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
}

// Sole owner of its module: a copy would destroy the same one twice.
class ModuleStream final : public MusicStream {
 public:
  explicit ModuleStream(openmpt_module* module) : module_(module) {}
  ~ModuleStream() override { openmpt_module_destroy(module_); }
  ModuleStream(const ModuleStream&) = delete;
  ModuleStream& operator=(const ModuleStream&) = delete;

  size_t Read(int rate, size_t frames, float* interleavedStereo) override {
    size_t done = 0;
    // libopenmpt may return short counts before the real end; only 0 means the end.
    while (done < frames) {
      // A frame is two floats: if 512 are asked for and the first call gives 200, the next asks
      // for 312 and writes from float 400.
      const size_t got = openmpt_module_read_interleaved_float_stereo(module_, rate, frames - done,
                                                                      interleavedStereo + 2 * done);
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  openmpt_module* module_;
};

}  // namespace

bool IsAcceptedModule(const std::vector<uint8_t>& bytes) {
  openmpt_module* module = CreateModule(bytes);
  if (module == nullptr) return false;
  const char* type = openmpt_module_get_metadata(module, "type");
  bool accepted = false;
  // Comparing with a null pointer would read through it, so a missing type counts as not accepted.
  for (std::string_view name : kAcceptedTypes)
    if (type != nullptr && name == type) accepted = true;
  openmpt_free_string(type);
  openmpt_module_destroy(module);
  return accepted;
}

std::unique_ptr<MusicStream> OpenModuleStream(const std::vector<uint8_t>& bytes, bool loop) {
  openmpt_module* module = CreateModule(bytes);
  if (module == nullptr) return nullptr;
  // The count is of repeats after the first pass, so 0 plays once and -1 repeats without end.
  openmpt_module_set_repeat_count(module, loop ? -1 : 0);
  return std::make_unique<ModuleStream>(module);
}
