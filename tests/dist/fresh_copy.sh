#!/bin/sh
# The tree's files (committed or not, without the history) copied elsewhere
# and built as a user and a packager would, with the tree's
# SOURCE_DATE_EPOCH:
#   make run's target builds the three programs and no other part;
#   make dist's files are byte for byte the tree's: no path, time, owner or
#   order of the build's own gets into them;
#   make install honours PREFIX and DESTDIR.
#   fresh_copy.sh SOURCE_DIR RELEASE_DIR BUILD_TYPE SOURCE_DATE_EPOCH SCRATCH
set -eu
source_dir=$1 release_dir=$2 build_type=$3 epoch=$4 scratch=$5
rm -rf "$scratch"
copy=$scratch/elsewhere/dorvane
build=$copy/build
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' _ | xargs -0 cp --parents -t "$copy")
export SOURCE_DATE_EPOCH="$epoch"
jobs=4  # beside the other tests

run() {  # run LOG COMMAND...: quiet, or the log's end and a failure
    log=$scratch/$1
    shift
    "$@" >"$log" 2>&1 || { tail -n 50 "$log"; exit 1; }
}
run configure.log cmake -S "$copy" -B "$build" -DCMAKE_BUILD_TYPE="$build_type"
run programs.log cmake --build "$build" -j $jobs --target programs
status=0
for program in dorvane dorvane.exe tolvu.mod; do
    [ -f "$build/intro/$program" ] || { echo "the programs' target built no $program"; status=1; }
done
for part in web web-tree/Makefile tests/unit_tests bench/benchmarks; do
    [ ! -e "$build/$part" ] || { echo "the programs' target built $part too"; status=1; }
done

run dist.log cmake --build "$build" -j $jobs --target dist
mine=$(cd "$release_dir" && ls -d *.zip *.deb *.gz)
others=$(cd "$build/release" && ls -d *.zip *.deb *.gz)
[ "$others" = "$mine" ] || { echo "the copy made $others, the tree $mine"; status=1; }
for name in $mine; do
    cmp -s "$release_dir/$name" "$build/release/$name" || { echo "$name differs from the copy's"; status=1; }
done

# make install with a PREFIX and a DESTDIR, as a packager stages it: the
# staged program finds its files beside it under the prefix.
stage=$scratch/stage
run install.log make -C "$copy" install PREFIX=/opt/dorvane DESTDIR="$stage"
for file in games/dorvane lib/games/dorvane/dorvane-movie.so share/games/dorvane/dorvane.exe share/games/dorvane/tolvu.mod share/man/man6/dorvane.6.gz \
            share/applications/dorvane.desktop share/metainfo/io.github.dorvane.dorvane.metainfo.xml; do
    [ -f "$stage/opt/dorvane/$file" ] || { echo "make install put no $file under DESTDIR/PREFIX"; status=1; }
done
(cd "$scratch" && "$stage/opt/dorvane/games/dorvane" --headless --key-after-frames 8 --screenshot staged.png) &&
    [ -f "$scratch/staged.png" ] || { echo "the staged program did not run from elsewhere"; status=1; }
[ $status = 0 ] && echo "the programs alone, the same bytes ($mine), and a staged install"
exit $status
