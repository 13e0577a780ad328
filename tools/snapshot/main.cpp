#include <cstdio>
int main() { std::puts("snapshot: renderer not built yet"); return 1; }
