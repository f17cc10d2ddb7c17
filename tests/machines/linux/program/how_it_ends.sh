#!/bin/sh
# Runs a command, sends it each of SIGNALS (names, comma-separated), each once
# the command has taken that signal over (caught or ignored it), and writes
# to REPORT how it ended: "ended=exit N", or "ended=signal N" when a signal
# ended it. With --when FILE the signals wait for FILE to exist too (the
# test's sign that the command is where the signals should find it).
#   how_it_ends.sh [--when FILE] REPORT SIGNALS COMMAND [ARGUMENT...]
exec perl -e '
    use Config;
    use POSIX ":sys_wait_h";
    no warnings "portable";
    my %number;
    @number{split " ", $Config{sig_name}} = split " ", $Config{sig_num};
    my $when = $ARGV[0] eq "--when" ? (shift, shift)[1] : undef;
    my ($report, $signals) = (shift, shift);
    my $pid = fork // die "fork: $!";
    if ($pid == 0) { exec { $ARGV[0] } @ARGV or exit 127 }
    my $status;
    # Whether the command catches or ignores signal $_[0]; undef once it has
    # ended ($status then says how).
    sub taken {
        if (waitpid($pid, WNOHANG) == $pid) { $status = $?; return undef }
        open my $file, "<", "/proc/$pid/status" or return 0;
        my %mask = map { /^(SigCgt|SigIgn):\s*([0-9a-f]+)/ ? ($1, hex $2) : () } <$file>;
        return (($mask{SigCgt} | $mask{SigIgn}) >> ($number{$_[0]} - 1)) & 1;
    }
    SIGNAL: for my $signal (split /,/, $signals) {
        while (1) {
            my $ready = taken($signal);
            last SIGNAL unless defined $ready;
            last if $ready && (!defined $when || -e $when);
            select undef, undef, undef, 0.01;
        }
        kill $signal, $pid;
    }
    unless (defined $status) { waitpid $pid, 0; $status = $? }
    open my $to, ">", $report or die "$report: $!";
    printf $to "ended=%s\n", $status & 127 ? "signal " . ($status & 127) : "exit " . ($status >> 8);
' -- "$@"
