#!/usr/bin/env bash
# Runs ./test and prints where its time goes: the wall and CPU seconds (user + system, the
# children's included) of each phase — packages, configure, each build, each test run, each fuzz
# target — and of the whole run.
#     tools/buildtime.sh                            # as ./test runs here, with the compiler cache
#     CCACHE_DIR=$(mktemp -d) tools/buildtime.sh    # as on a fresh machine: an empty cache
# The output of ./test goes to build-time.log beside this project's folders.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x /usr/bin/time ]; then
    # GNU time measures each phase; ./test's own packages do not include it.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
fi
phases=$(mktemp)
trap 'rm -f "$phases"' EXIT
status=0
DPU_PHASE_TIMES=$phases /usr/bin/time -f "whole run	%e	%U	%S" -a -o "$phases" ./test \
    >build-time.log 2>&1 || status=$?
printf '%-16s %9s %9s\n' phase wall_s cpu_s
# Lines without a tab are time's own notes ("Command exited with non-zero status").
awk -F'\t' 'NF == 4 { printf "%-16s %9.1f %9.1f\n", $1, $2, $3 + $4 }' "$phases"
if [ "$status" -ne 0 ]; then
    echo "./test failed (exit $status); its output is in build-time.log" >&2
fi
exit "$status"
