# Sourced by the tests that run commands on a pseudo-terminal (script(1)),
# in a folder $work of their own:
#   start_on_terminal COMMANDS  runs COMMANDS (bash) in the background; their
#                               output goes to $work/typescript
#   wait_written TEXT           until the terminal has been sent TEXT, or the
#                               commands have ended
#   type_keys TEXT              types TEXT
#   finish_on_terminal          waits for the commands to end
# (script writes a line before and after the output, each "Script ...")
# The terminal's input is a FIFO held open until they end: script would type
# an end of file into the terminal once its input ended.

start_on_terminal() {
    mkfifo "$work/keys"
    SHELL=/bin/bash script -qfec "$1" "$work/typescript" <"$work/keys" >/dev/null &
    terminal_pid=$!
    exec 3>"$work/keys"
}

wait_written() {
    until grep -q -a -F -e "$1" "$work/typescript" 2>/dev/null; do
        kill -0 "$terminal_pid" 2>/dev/null || return 0
        sleep 0.05
    done
}

type_keys() { printf '%s' "$1" >&3; }

finish_on_terminal() {
    wait "$terminal_pid"
    exec 3>&-
}

# What a view writes as it takes the terminal (the alternate screen; by
# then the keys are its own).
took_the_terminal=$(printf '\033[?1049h')
