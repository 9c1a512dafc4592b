// The engine's XML reader: one small byte-wise event parser for every data
// file. It reports document start and end, elements with their attributes and
// text to a DocHandler, skips comments, processing instructions and DOCTYPE
// declarations, decodes five named entities and decimal character references,
// and throws engine::Exception on the first error with the line and column.
#pragma once

#include "engine/DocHandler.h"
#include "engine/Reader.h"

namespace engine {

// Returns true whenever it returns; every failure throws engine::Exception.
bool parseXml(DocHandler* handler, Reader* reader);

} // namespace engine
