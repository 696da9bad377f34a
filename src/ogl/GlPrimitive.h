#pragma once

/// Begin and end of immediate-mode primitives with the program-wide nesting check.
///
/// Every drawing routine opens and closes its primitives through these, naming its source and line.
/// A begin inside a primitive or an end outside one is printed on the error stream, and drawing goes
/// on, so a broken routine shows itself without stopping the frame.

#include "ogl/OpenGl.h"

namespace vorlak {

void beginPrimitive(GLenum mode, const char* source, int line);
void endPrimitive(const char* source, int line);

/// True between a begin and its end.
bool isInsidePrimitive();

} // namespace vorlak
