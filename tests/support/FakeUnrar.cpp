// A library file that loads like the UnRAR library but has only its version
// query, for the test of a library that lacks the entry points a run needs.
extern "C" __attribute__((visibility("default"))) int RARGetDllVersion()
{
    return 8;
}
