#pragma once

/// The standard input, output and error of a program started with some of them closed.

namespace vorlak::os {

/// Opens the null device on each of standard input, output and error that is closed, so that the
/// first files and sockets that the program opens do not take their numbers and get its console
/// output or a child's. Called first thing in main, before anything else is opened. Nothing to do
/// on Windows, whose handles are no small numbers that the next open reuses.
void openClosedStandardDescriptors();

} // namespace vorlak::os
