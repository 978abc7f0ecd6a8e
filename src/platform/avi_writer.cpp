// The AVI writer over libavformat and libavcodec.
#include "platform/avi_writer.h"

bool WriteAviFile(const std::string&, AviCodec, int, int, int, const std::vector<std::vector<uint8_t>>&,
                  std::string* error) {
  if (error) *error = "not yet";
  return false;
}
