#pragma once

/// Anything that a draw state's batch can draw: the scene's draw nodes.

namespace vorlak {

class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
    virtual ~Drawable() = default;

    /// Issues the GL calls of the piece with whatever state is current.
    virtual void draw() = 0;
};

} // namespace vorlak
