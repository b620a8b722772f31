/*
 * Writes one fixed number line to standard output, then exits successfully.
 */
#include <cstdio>

int main()
{
    std::fputs("0.0054\n", stdout);
    return 0;
}
