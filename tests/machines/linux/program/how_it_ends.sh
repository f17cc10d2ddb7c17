#!/bin/sh
# Runs a command, sends it each of SIGNALS (names, comma-separated) a second
# apart, the first after a second, and writes to REPORT how it ended:
# "ended=exit N", or "ended=signal N" when a signal killed it.
#   how_it_ends.sh REPORT SIGNALS COMMAND [ARGUMENT...]
exec perl -e '
    my ($report, $signals) = (shift, shift);
    my $pid = fork // die "fork: $!";
    if ($pid == 0) { exec { $ARGV[0] } @ARGV or exit 127 }
    for my $signal (split /,/, $signals) {
        sleep 1;
        kill $signal, $pid;
    }
    waitpid $pid, 0;
    open my $to, ">", $report or die "$report: $!";
    printf $to "ended=%s\n", $? & 127 ? "signal " . ($? & 127) : "exit " . ($? >> 8);
' "$@"
