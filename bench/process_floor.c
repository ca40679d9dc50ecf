/* The process floor: a C program that does nothing. Starting and ending it costs what any
   program on this machine pays before its own work begins; the benchmark script compares
   the client's help screen against it. */
int main(void) { return 0; }
