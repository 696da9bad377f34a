#pragma once

/// The owners of OpenGL objects and how they learn that the context was made anew.
///
/// Texture names, display lists and light settings belong to one GL context. When the window makes a
/// new one, every owner that registered here is called, oldest first, with the new context current,
/// and makes its objects again. Names from the old context mean nothing any more: the generation
/// counter lets an owner tell a name of the current context from a stale one, which it must neither
/// call nor delete.

namespace vorlak {

using ContextHook = void (*)(void* data);

/// Appends the pair at the newest end; the same pair may stand more than once. A null function is
/// ignored.
void addContextHook(ContextHook hook, void* data);

/// Removes the newest entry holding exactly that pair; nothing when there is none.
void removeContextHook(ContextHook hook, void* data);

/// Starts a new context generation, then calls every hook, oldest first. Only the context rebuild
/// calls this.
void runContextHooks();

/// The number of contexts made anew so far (0 for the first context). GL names remember the
/// generation they were made in.
int contextGeneration();

} // namespace vorlak
