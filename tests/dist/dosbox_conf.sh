#!/bin/sh
# The release's dosbox.conf, its autoexec's two ways: started in the folder
# of DORVANE.EXE it starts the intro; started elsewhere it goes to the
# message (it stays open there; here a marker file on a drive of the test's
# own stands for the intro and for the end of the message).
#   dosbox_conf.sh DOSBOX_CONF SCRATCH
set -eu
conf=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/intro" "$scratch/elsewhere" "$scratch/marks" "$scratch/home"
touch "$scratch/intro/dorvane.exe"
sed -e "s|^c:\$|mount d $scratch/marks >nul\\nc:|" \
    -e 's|^DORVANE.EXE$|echo intro > d:\\intro.txt|' \
    -e 's|^echo there\.$|echo there.\necho message > d:\\message.txt\nexit|' "$conf" >"$scratch/marked.conf"
status=0
for case in intro:INTRO.TXT elsewhere:MESSAGE.TXT; do
    folder=${case%%:*} mark=${case#*:}
    rm -f "$scratch/marks"/*
    (cd "$scratch/$folder" && HOME=$scratch/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        dosbox -conf "$scratch/marked.conf" -noconsole >/dev/null 2>&1)
    found=$(ls "$scratch/marks")
    [ "$found" = "$mark" ] || { echo "started in the $folder folder: '$found', expected $mark"; status=1; }
done
exit $status
