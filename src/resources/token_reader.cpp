// Whitespace-separated tokens of a text file.
#include "resources/token_reader.h"

TokenReader::TokenReader(const char*) {}
TokenReader::~TokenReader() {}
char* TokenReader::NextToken() { return nullptr; }
