#!/bin/sh
# The JNI library exports JNI_OnLoad and Java_… entry points, nothing else.
# Usage: check_exports.sh LIBRARY
set -eu
lib="$1"
names="$(nm -D --defined-only "$lib" | awk '{print $NF}')"
stray="$(printf '%s\n' "$names" | grep -v -E '^(JNI_OnLoad|Java_[A-Za-z0-9_]+)$' || true)"
if [ -n "$stray" ]; then
  echo "exported besides the JNI entry points:"; printf '%s\n' "$stray" | head -n 40
  echo "($(printf '%s\n' "$stray" | wc -l) in all)"; exit 1
fi
for needed in JNI_OnLoad Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeRender \
    Java_com_tarnwick_Ravelhold_RavelholdRenderer_nativeTouchesBegin Java_com_tarnwick_Ravelhold_Ravelhold_exitCallBack; do
  printf '%s\n' "$names" | grep -q -x "$needed" || { echo "missing export $needed"; exit 1; }
done
printf '%s\n' "$names"
