#pragma once
// Counts every heap allocation of the process, for benchmarks that must show what a loop allocates. A bench
// that calls Allocations() links the counting operator new; one that does not keeps the system's own.
// To find where they come from: TraceFromNow() with LASTLINE_ALLOC_TRACE=N in the environment prints the call
// stacks of the next N allocations to stderr (raw addresses: addr2line -f -C -e <bench> <offset> names them),
// until StopTracing() (the end of the measured loop: what the teardown frees and makes is no frame's).
namespace bench_support {
long long Allocations();
void TraceFromNow();
void StopTracing();
}  // namespace bench_support
