#!/bin/sh
# Compiles the stand-in activity and the test, then runs it in a Java VM
# that loads the game library.
# Usage: run_jvm_test.sh JAVAC JAVA LIBRARY_DIR SOURCE_DIR WORK_DIR RESOURCES_DIR
set -eu
javac="$1"; java="$2"; libdir="$3"; src="$4"; work="$5"; resources="$6"
rm -rf "$work"
mkdir -p "$work/classes" "$work/writable"
"$javac" -encoding UTF-8 -d "$work/classes" \
  "$src/com/tarnwick/Ravelhold/Ravelhold.java" \
  "$src/com/tarnwick/Ravelhold/RavelholdRenderer.java" "$src/OffscreenSurface.java" \
  "$src/JniExitTest.java"
exec "$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$work/classes" JniExitTest "$resources" "$work/writable/"
