/*
 * Keeps one process-wide count of open primitives, reports an unpaired begin or end with the
 * caller's source and line, and still passes every call on to GL.
 */
#include "ogl/GlPrimitive.h"

#include <cstdio>

namespace vorlak {

namespace {
int nesting = 0;
} // namespace

void beginPrimitive(GLenum mode, const char* source, int line) {
    if (nesting > 0)
        std::fprintf(stderr, "ERROR: glBegin called on %s:%d without calling glEnd before\n", source, line);
    ++nesting;
    glBegin(mode);
}

void endPrimitive(const char* source, int line) {
    if (nesting > 0)
        --nesting;
    else
        std::fprintf(stderr, "ERROR: glEnd called on %s:%d without calling glBegin before\n", source, line);
    glEnd();
}

bool isInsidePrimitive() { return nesting > 0; }

} // namespace vorlak
