#pragma once

/// The specular, emissive and shininess part of fixed-pipeline lighting, compiled into a display
/// list.
///
/// Equal materials (the same seven values, compared exactly) share one record and one list, so that
/// draw states with equal materials fall into one batch. Ambient and diffuse reflection come from
/// the vertex colour through colour-material mode, which a lit draw state enables. The list is
/// compiled on first use, and again on the first use after the window made a new GL context.

#include "ogl/OpenGl.h"

#include <array>
#include <memory>

namespace vorlak {

class Material {
public:
    /// No material.
    Material() = default;
    Material(const std::array<float, 3>& specular, const std::array<float, 3>& emissive, float shininess);

    bool isValid() const { return record != nullptr; }
    bool operator==(const Material& other) const { return record == other.record; }
    bool operator!=(const Material& other) const { return record != other.record; }
    /// Batch order: no material first, then by display-list name.
    bool operator<(const Material& other) const;

    /// Compiles the list when needed and calls it; an empty material does nothing.
    void execute() const;

    /// The display list in the current context, 0 for no material.
    GLuint getListName() const;
    /// Whether the list holds the values in the current context.
    bool isCompiled() const;

    struct Record;

private:
    std::shared_ptr<Record> record;
};

} // namespace vorlak
