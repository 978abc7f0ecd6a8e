// SPDX-License-Identifier: GPL-2.0-or-later
// The AVI file's own header list: the first video stream's header and format, read as stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/video/vfw.h"

struct AviVideoHeader {
  AVISTREAMINFOA info;          // from the stream's "strh" chunk (and its name from "strn")
  std::vector<uint8_t> format;  // the "strf" chunk: a BITMAPINFOHEADER and what follows it
};

// Walks the "hdrl" list's bytes (the list's payload after the word "hdrl") for the first "strl"
// list whose stream header has type "vids". False when there is none, its format is shorter than a
// BITMAPINFOHEADER, or a chunk runs past the bytes given. Never reads outside [data, data + size).
bool ParseAviHeaderList(const uint8_t* data, size_t size, AviVideoHeader* header);

// Reads a RIFF "AVI " file's "hdrl" list from the file's start (at most a megabyte of it) and
// parses it. The file position is left anywhere.
bool ReadAviVideoHeader(std::FILE* file, AviVideoHeader* header);
