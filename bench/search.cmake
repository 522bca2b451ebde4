# benchmarks of this area go here
