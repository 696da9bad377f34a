/*
 * Compiles and calls a display list whose name counts only in the context generation that made it.
 */
#include "ogl/DisplayList.h"

#include "ogl/ContextHooks.h"
#include "ogl/CurrentContext.h"

namespace vorlak {

// Runs when the last copy of the handle goes. A name from an older generation may belong to
// another list now, so it is not deleted.
DisplayList::Record::~Record() {
    if (name != 0 && generation == contextGeneration() && isGlContextCurrent()) glDeleteLists(name, 1);
}

DisplayList::DisplayList() : record(std::make_shared<Record>()) {}

void DisplayList::begin() {
    if (record->name == 0 || record->generation != contextGeneration()) {
        record->name = glGenLists(1);
        record->generation = contextGeneration();
    }
    glNewList(record->name, GL_COMPILE);
}

void DisplayList::end() { glEndList(); }

void DisplayList::execute() const {
    const GLuint name = getName();
    if (name != 0) glCallList(name);
}

GLuint DisplayList::getName() const { return record->generation == contextGeneration() ? record->name : 0; }

} // namespace vorlak
