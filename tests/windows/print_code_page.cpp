// Prints the ANSI code page this process got and whether it reads text as double-byte.
#include <cstdio>
#include <windows.h>

int main() {
    const UINT codePage = GetACP();
    std::printf("ANSI code page %u (%s)\n", codePage,
                IsDBCSLeadByteEx(codePage, 0x81) ? "double-byte" : "single-byte");
    return 0;
}
