// A Windows program for the Windows test: lists the entries of an archive as
// the unrar.dll beside it names them, in UTF-8, one a line, into a file
// (Wine's console would change the characters). It extracts nothing.
//   listnames.exe <archive> <list file>
#include <windows.h>

#include <dll.hpp>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const HMODULE library = LoadLibraryW(L"unrar.dll");
    if (!library)
        return 3;
    const auto open = reinterpret_cast<decltype(&RAROpenArchiveEx)>(GetProcAddress(library, "RAROpenArchiveEx"));
    const auto read = reinterpret_cast<decltype(&RARReadHeaderEx)>(GetProcAddress(library, "RARReadHeaderEx"));
    const auto skip = reinterpret_cast<decltype(&RARProcessFileW)>(GetProcAddress(library, "RARProcessFileW"));
    const auto close = reinterpret_cast<decltype(&RARCloseArchive)>(GetProcAddress(library, "RARCloseArchive"));
    if (!open || !read || !skip || !close)
        return 3;
    RAROpenArchiveDataEx archive{};
    archive.ArcNameW = argv[1];
    archive.OpenMode = RAR_OM_LIST;
    const HANDLE handle = open(&archive);
    if (!handle || archive.OpenResult != ERAR_SUCCESS)
        return 4;
    FILE* list = _wfopen(argv[2], L"wb");
    if (!list)
        return 5;
    RARHeaderDataEx header{};
    int result = 0;
    while ((result = read(handle, &header)) == ERAR_SUCCESS) {
        char name[4 * 1024 * 4];
        if (WideCharToMultiByte(CP_UTF8, 0, header.FileNameW, -1, name, sizeof name, nullptr, nullptr) == 0)
            return 6;
        std::fprintf(list, "%s\n", name);
        if (skip(handle, RAR_SKIP, nullptr, nullptr) != ERAR_SUCCESS)
            return 7;
    }
    std::fclose(list);
    close(handle);
    return result == ERAR_END_ARCHIVE ? 0 : 8;
}
