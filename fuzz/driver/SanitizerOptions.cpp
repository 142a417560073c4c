// The address sanitizer's defaults for the libFuzzer runs (ASAN_OPTIONS still overrides them).
// Its quarantine holds 256 MB of freed memory by default, so nearly every allocation of an input
// lands on memory gone cold since it was last used, and the page faults that brings cost more
// than the input itself. A use after free within an input is still caught: what one input frees
// stays far below 16 MB. Each allocation's stack is kept ten calls deep rather than thirty: the
// deepest calls are libFuzzer's own, and unwinding and storing them for every allocation cost
// about a twentieth of a layer target's time.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:malloc_context_size=10";
}
