#pragma once

/// The program's version texts: the application version that the banner, -version, screenshots
/// and the answer to a server's client query show, and the protocol version of the handshake.

#include <string>
#include <string_view>

namespace vorlak {

/// "1910": the protocol part of the eight-character version text "VLKS1910".
std::string_view getProtocolVersion();

/// Major, minor and revision, the build date, then the release kind and the build's origin:
/// "1.10.4.20040204-RELEASE-W32VC6" for a build of 4 February 2004.
std::string_view getAppVersion();

/// The build date as year x 10000 + month x 100 + day.
int getBuildDate();

/// Reads a compiler date text ("Feb  4 2004"): an unknown month gives 0, an unreadable day 0 and an
/// unreadable year 1900.
int parseBuildDate(std::string_view compilerDate);

} // namespace vorlak
