#!/bin/sh
# Runs a test program in a network of its own, with loopback alone, so that what it broadcasts
# reaches nothing outside. Gives 77 (a skipped test) where no private network can be made.
if ! command -v unshare >/dev/null || ! command -v ip >/dev/null; then
    echo "unshare or ip is missing: no private network, test skipped"
    exit 77
fi
if ! unshare -n true 2>/dev/null; then
    echo "no permission for a private network: test skipped"
    exit 77
fi
exec unshare -n sh -c 'ip link set lo up && ip route add default dev lo && VORLAK_PRIVATE_NETWORK=1 exec "$@"' sh "$@"
