// The glue's place in the Android build: only its being built into libgearbay.so is checked.
