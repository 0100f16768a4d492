#include "UnrarLibrary.h"

#include <QFile>

#include <dlfcn.h>

void* UnrarLibrary::OpenFile(const QString& path, QString& error)
{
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
