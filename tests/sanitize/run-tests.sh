#!/bin/sh
# Runs the tests of a sanitizer build tree, DOSBox's left out (they run the
# DOS program, which no sanitizer sees), and fails on any sanitizer report:
# reports go to files, so one from a program whose exit code a test does not
# look at counts too.
#   run-tests.sh BUILD_DIR JOBS
set -u
build=$(cd "$1" && pwd)
jobs=$2
here=$(cd "$(dirname "$0")" && pwd)
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"  # the tests that run as nobody report here too

# Crash signals are the program's own to handle (its tests send them).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$reports/asan:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$here/leaks.supp:print_suppressions=0"

# The window on a display counts frames in real time: it runs alone, after
# the rest, or the sanitizers' cost on a full machine makes it miss some.
realtime='^window\.'
status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" -LE dosbox -E "$realtime") || status=$?
(cd "$build" && ctest --output-on-failure -LE dosbox -R "$realtime") || status=$?
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    echo "== sanitizer report $report"
    cat "$report"
    status=1
done
exit $status
