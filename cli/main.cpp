#include <cstdio>
int main() { std::puts("surveycalc-cli: batch tool (coming)"); return 0; }
