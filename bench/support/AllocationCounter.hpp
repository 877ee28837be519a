#pragma once
// Counts every heap allocation of the process, for benchmarks that must show what a loop allocates. A bench
// that calls Allocations() links the counting operator new; one that does not keeps the system's own.
namespace bench_support {
long long Allocations();
}
