#pragma once

/// A counted handle to one GL display list, filled by its owner between begin and end.
///
/// The list registers no context hook: after the window made a new context its owner compiles it
/// again. Until then the old name is forgotten, so a stale list is neither called nor deleted, and
/// the next begin takes a name of the new context.

#include "ogl/OpenGl.h"

#include <memory>

namespace vorlak {

class DisplayList {
public:
    /// A list of its own with no name yet.
    DisplayList();

    /// Takes a name when it has none in this context, then starts compiling.
    void begin();
    void end();
    /// Calls the list; nothing when it holds nothing in this context.
    void execute() const;

    /// The name in the current context, 0 when it has none.
    GLuint getName() const;

private:
    struct Record {
        GLuint name = 0;
        int generation = 0;
        Record() = default;
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;
        ~Record();
    };
    std::shared_ptr<Record> record;
};

} // namespace vorlak
