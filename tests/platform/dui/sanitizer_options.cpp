// The address sanitizer's settings for these tests: a modal loop hands windows a pointer into its
// caller's frame, so writes into frames that have returned must be caught, not silently accepted.
extern "C" const char* __asan_default_options() { return "detect_stack_use_after_return=1"; }
