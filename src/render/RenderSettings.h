#pragma once

/// The count of render-setting changes, by which scene nodes know when to rebuild their draw states.
///
/// The view renderer raises it whenever a setting that nodes depend on changes (quality, blending,
/// lighting, texturing, ...). Every node keeps the value it last applied its settings for, and
/// applies them again on its next visible frame when the two differ.

namespace vorlak {

class RenderSettings {
public:
    /// 0 until the view renderer is made, which raises it to 1.
    static int counter();
    static void markChanged();
    /// True when the stamp equals the counter; otherwise the counter is copied into it and false
    /// returned.
    static bool isStyleCurrent(int& stamp);
};

} // namespace vorlak
