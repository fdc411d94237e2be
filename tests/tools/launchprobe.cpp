// Started by the Full Render tests: waits the given milliseconds, then
// writes "started" into the file named by its first argument.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    if (argc > 2)
        Sleep(static_cast<DWORD>(atoi(argv[2])));
    FILE* file = fopen(argv[1], "wb");
    if (!file)
        return 1;
    fputs("started", file);
    fclose(file);
    return 0;
}
