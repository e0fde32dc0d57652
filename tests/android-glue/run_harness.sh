#!/bin/sh
# Runs the glue's harness in a Java VM checking every JNI call, and fails on any JNI warning
# the VM prints even when every check of the harness passed.
# Usage: run_harness.sh JAVA CLASSES LIBRARY_PATH ASSETS OUTPUT
set -u
java=$1 classes=$2 libs=$3 assets=$4 output=$5
mkdir -p "$output"
log=$output/harness.log
# A sanitized build: its runtime goes first into the VM, which keeps memory to the end and
# takes segmentation faults for its own use.
preload=${GEARBAY_GLUE_PRELOAD:-}
if [ "$preload" = missing ]; then
    echo "run_harness.sh: the sanitizer's runtime is not found, so the VM cannot load the glue; skipped"
    exit 77
fi
if [ -n "$preload" ]; then
    export LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}"
    vm_options=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1
    export ASAN_OPTIONS="$vm_options${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi
"$java" -Xcheck:jni -Djava.library.path="$libs" -cp "$classes" gluetest.Harness "$assets" "$output" \
    >"$log" 2>&1
status=$?
cat "$log"
if grep -E -q 'WARNING in native method|FATAL ERROR in native method|^WARNING: JNI' "$log"; then
    echo "run_harness.sh: the VM reported JNI misuse (above)" >&2
    exit 1
fi
exit $status
