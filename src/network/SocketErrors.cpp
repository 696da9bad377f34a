/*
 * Turns socket error codes into English text and passes them to the error reporter. Every report
 * ends in reportSocketErrorCode, which looks the text up in a constant table and chooses a message
 * form by whether a context was given. The callers differ only in where the code comes from:
 * reportSocketError reads the thread's last error, while the others are handed one. A report of
 * the last error therefore has to follow the failed call directly, before another socket call
 * replaces that error.
 */
#include "network/SocketErrors.h"

#include "config/ErrorReporting.h"
#include "network/Socket.h"

#include <array>
#include <string>

namespace vorlak {

namespace {

// One table row. The text views a string literal, so it stays valid for the whole run and can be
// returned without a copy.
struct SocketErrorText {
    int code;
    std::string_view text;
};

// In rising code order, ended by the row with code 0.
constexpr std::array kSocketErrors{
    SocketErrorText{10004, "The (blocking) call was canceled via WSACancelBlockingCall"},
    SocketErrorText{10009, "Bad file handle"},
    SocketErrorText{10013,
                    "The requested address is a broadcast address, but the appropriate flag was not set"},
    SocketErrorText{10014, "WSAEFAULT"},
    SocketErrorText{10022, "WSAEINVAL"},
    SocketErrorText{10024, "No more file descriptors available"},
    SocketErrorText{10035, "Socket is marked as non-blocking and no connections are present or the receive "
                           "operation would block"},
    SocketErrorText{10036, "A blocking Windows Sockets operation is in progress"},
    SocketErrorText{10037, "The asynchronous routine being canceled has already completed"},
    SocketErrorText{10038, "At least on descriptor is not a socket"},
    SocketErrorText{10039, "A destination address is required"},
    SocketErrorText{10040, "The datagram was too large to fit into the specified buffer and was truncated"},
    SocketErrorText{10041, "The specified protocol is the wrong type for this socket"},
    SocketErrorText{10042, "The option is unknown or unsupported"},
    SocketErrorText{10043, "The specified protocol is not supported"},
    SocketErrorText{10044, "The specified socket type is not supported by this address family"},
    SocketErrorText{10045, "The referenced socket is not a type that supports that operation"},
    SocketErrorText{10046, "BSD: Protocol family not supported"},
    SocketErrorText{10047, "The specified address family is not supported"},
    SocketErrorText{10048, "The specified address is already in use"},
    SocketErrorText{10049, "The specified address is not available from the local machine"},
    SocketErrorText{10050,
                    "The Windows Sockets implementation has detected that the network subsystem has failed"},
    SocketErrorText{10051, "The network can't be reached from this hos at this time"},
    SocketErrorText{10052,
                    "The connection must be reset because the Windows Sockets implementation dropped it"},
    SocketErrorText{10053, "The virtual circuit was aborted due to timeout or other failure"},
    SocketErrorText{10054, "The virtual circuit was reset by the remote side"},
    SocketErrorText{10055,
                    "No buffer space is available or a buffer deadlock has occured. The socket cannot be "
                    "created"},
    SocketErrorText{10056, "The socket is already connected"},
    SocketErrorText{10057, "The socket is not connected"},
    SocketErrorText{10058, "The socket has been shutdown"},
    SocketErrorText{10059, "BSD: Too many references"},
    SocketErrorText{10060, "Attempt to connect timed out without establishing a connection"},
    SocketErrorText{10061, "The attempt to connect was forcefully rejected"},
    SocketErrorText{10062, "Undocumented WinSock error code used in BSD"},
    SocketErrorText{10063, "Undocumented WinSock error code used in BSD"},
    SocketErrorText{10064, "Undocumented WinSock error code used in BSD"},
    SocketErrorText{10065, "No route to host"},
    SocketErrorText{10066, "Undocumented WinSock error code"},
    SocketErrorText{10067, "Undocumented WinSock error code"},
    SocketErrorText{10068, "Undocumented WinSock error code"},
    SocketErrorText{10069, "Undocumented WinSock error code"},
    SocketErrorText{10070, "Undocumented WinSock error code"},
    SocketErrorText{10071, "Undocumented WinSock error code"},
    SocketErrorText{10091, "Underlying network subsytem is not ready for network communication"},
    SocketErrorText{10092,
                    "The version of WinSock API support requested is not provided in this implementation"},
    SocketErrorText{10093, "WinSock subsystem not properly initialized"},
    SocketErrorText{10101, "Virtual circuit has gracefully terminated connection"},
    SocketErrorText{11001, "Host not found"},
    SocketErrorText{11002, "Host not found"},
    SocketErrorText{11003, "Host name lookup error"},
    SocketErrorText{11004, "No data for host"},
    SocketErrorText{0, {}},
};

} // namespace

// Searches from the top and returns the first match. Code 10054 gives "The virtual circuit was
// reset by the remote side"; code 2, an errno value that lastSocketError passes through unchanged,
// has no row and gives the fallback.
std::string_view socketErrorText(int code) {
    for (const auto& row : kSocketErrors) {
        // The end row is tested before the comparison, so code 0 gives the fallback text and not
        // the empty text of that row. A row added after it would never be found.
        if (row.code == 0) break;
        if (row.code == code) return row.text;
    }
    return "<unknown error>";
}

// The number is part of both forms, so a code without a text can still be identified: code 2
// without a context fills the message as "<unknown error> (2)". A context that is present but
// empty still selects the longer form, with nothing before the colon; only nullopt selects the
// short one.
void reportSocketErrorCode(std::optional<std::string_view> context, int code) {
    const std::string text(socketErrorText(code));
    if (context)
        reportError("{1}: {2} ({3})", {std::string(*context), text, std::to_string(code)});
    else
        reportError("{1} ({2})", {text, std::to_string(code)});
}

// The code is fetched as an argument, before any text is built or reported, so errno changes made
// by the reporting itself cannot alter it.
void reportSocketError(std::optional<std::string_view> context) {
    reportSocketErrorCode(context, lastSocketError());
}

// Takes the code that lookUpHost wrote to its error argument. Those codes, 11001 to 11004, are in
// the same table, so no separate wording is needed; 11001 and 11002 share a text and differ only
// in the number shown.
void reportResolverError(std::optional<std::string_view> context, int code) {
    reportSocketErrorCode(context, code);
}

} // namespace vorlak
