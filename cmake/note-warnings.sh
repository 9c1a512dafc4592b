#!/usr/bin/env bash
# The compiler launcher of every build: runs the compile (the rest of the
# arguments: ccache first when there is one) and, when it succeeds with a
# warning printed, appends the object's path to the list named by the first
# argument. A build that takes warnings for errors removes the objects listed
# there before it builds (cmake/Project.cmake), so a warning `make run`'s
# build printed and went past fails the next `make test` in that folder too.
#
#   note-warnings.sh <list file> <compiler command...>
list=$1
shift
# The compiler's messages are held until it ends (ninja holds a command's
# output until then anyway) and printed as they came, without a process of
# our own beside the compile: it runs in every compile of every build.
{ messages=$("$@" 2>&1 1>&3 3>&-); status=$?; } 3>&1
[ -n "$messages" ] && printf '%s\n' "$messages" >&2
if [ "$status" -eq 0 ] && [[ $messages == *warning:* ]]; then
  object=
  previous=
  for arg in "$@"; do
    [ "$previous" = -o ] && object=$arg
    previous=$arg
  done
  [ -n "$object" ] && echo "$object" >>"$list"
fi
exit "$status"
