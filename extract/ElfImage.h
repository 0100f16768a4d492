#pragma once

#include <QString>

// Whether a file that claims to be an ELF shared object holds every byte
// that the dynamic loader will map: its program header table and each
// loadable segment's file part. The loader maps a file cut short past its
// end and then touches the missing pages, which kills the process with
// SIGBUS, so such a file must not reach it. A file that is no ELF file, or
// whose header is cut before the program headers are described, passes:
// the loader refuses those itself with a message of its own. It loads
// nothing.
class ElfImage {
public:
    explicit ElfImage(const QString& path);

    // False only for an ELF file that is known to be cut short.
    bool Whole() const { return problem_.isEmpty(); }
    // Why not, in the loader's manner: the path, a colon, what is wrong.
    QString Problem() const { return problem_; }

private:
    QString problem_;
};
