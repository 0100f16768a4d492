#include "UnrarLibrary.h"

#include "ElfImage.h"

#include <QFile>

#include <dlfcn.h>

void* UnrarLibrary::OpenFile(const QString& path, QString& error)
{
    // A file beside the program that is cut short kills the process in the
    // loader; a name without a folder is the system's to find.
    if (path.contains(u'/')) {
        const ElfImage image(path);
        if (!image.Whole()) {
            error = image.Problem();
            return nullptr;
        }
    }
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = QString::fromLocal8Bit(dlerror());
    return handle;
}

void UnrarLibrary::CloseFile(void* handle)
{
    dlclose(handle);
}

void* UnrarLibrary::FindSymbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}
