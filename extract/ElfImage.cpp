/*
 * Works out how many bytes an ELF file must have and compares that with its size. The constructor
 * does it all: the header's class picks a Layout, its data byte sets the Reader's byte order, and
 * the program header table then gives the furthest end of a loadable segment. problem_ is set
 * where bytes are found to be lacking; the early returns leave it empty, so that Whole() stays
 * true.
 */
#include "ElfImage.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <elf.h>

namespace {

// Reads the fields in the file's own byte order.
struct Reader {
    const QByteArray& bytes;
    bool little = true;

    // The size is compared with what remains after the offset, since offset + size could wrap
    // around for values taken from a file.
    bool Has(quint64 offset, quint64 size) const { return offset <= quint64(bytes.size()) && size <= quint64(bytes.size()) - offset; }
    // Checks no bounds: the caller must have asked Has first. The lowest byte is taken first in
    // either order, so the two bytes 00 34 in a big-endian file and 34 00 in a little-endian one
    // both give 0x34.
    quint64 Get(quint64 offset, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = quint64(quint8(bytes[qsizetype(offset) + (little ? i : size - 1 - i)]));
            value |= byte << (8 * i);
        }
        return value;
    }
};

// Where the ELF header's and a program header's fields lie, by class.
struct Layout {
    quint64 phoff, phentsize, phnum;       // in the ELF header
    quint64 type, offset, filesz;          // in a program header
    int word;                              // size of an offset or a size
    quint64 headerSize, programHeaderSize; // the least of each
};
constexpr Layout Elf32{offsetof(Elf32_Ehdr, e_phoff), offsetof(Elf32_Ehdr, e_phentsize), offsetof(Elf32_Ehdr, e_phnum),
                       offsetof(Elf32_Phdr, p_type), offsetof(Elf32_Phdr, p_offset), offsetof(Elf32_Phdr, p_filesz),
                       4, sizeof(Elf32_Ehdr), sizeof(Elf32_Phdr)};
constexpr Layout Elf64{offsetof(Elf64_Ehdr, e_phoff), offsetof(Elf64_Ehdr, e_phentsize), offsetof(Elf64_Ehdr, e_phnum),
                       offsetof(Elf64_Phdr, p_type), offsetof(Elf64_Phdr, p_offset), offsetof(Elf64_Phdr, p_filesz),
                       8, sizeof(Elf64_Ehdr), sizeof(Elf64_Phdr)};

} // namespace

ElfImage::ElfImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const quint64 size = quint64(file.size());
    // The 64-bit header is the larger of the two, so this read is enough for both classes; the
    // check of headerSize below finds one that came out too short.
    const QByteArray header = file.read(sizeof(Elf64_Ehdr));
    if (header.size() < EI_NIDENT || std::memcmp(header.constData(), ELFMAG, SELFMAG) != 0)
        return;
    const char elfClass = header[EI_CLASS];
    const char data = header[EI_DATA];
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (data != ELFDATA2LSB && data != ELFDATA2MSB))
        return;
    const Layout& at = elfClass == ELFCLASS64 ? Elf64 : Elf32;
    const Reader head{header, data == ELFDATA2LSB};
    if (!head.Has(0, at.headerSize))
        return;
    const quint64 phoff = head.Get(at.phoff, at.word);
    const quint64 phentsize = head.Get(at.phentsize, 2);
    const quint64 phnum = head.Get(at.phnum, 2);
    // The entry fields read below lie within programHeaderSize, so a smaller step would let the
    // last entry's reads run past the table.
    if (phentsize < at.programHeaderSize)
        return;

    const auto cut = [&](quint64 needed) {
        problem_ = QStringLiteral("%1: file cut short (%2 bytes, where its segments need %3)")
                       .arg(path).arg(size).arg(needed);
    };
    // Both factors are 16 bits wide, so their product cannot wrap; adding phoff can, and the sum
    // is then smaller than phoff.
    const quint64 tableEnd = phoff + phentsize * phnum;
    if (tableEnd < phoff || tableEnd > size) {
        cut(tableEnd);
        return;
    }
    if (!file.seek(qint64(phoff)))
        return;
    const QByteArray table = file.read(qint64(phentsize * phnum));
    const Reader entries{table, head.little};
    // The read can still come back short although the size was right, for instance when the file
    // shrinks meanwhile.
    if (!entries.Has(0, phentsize * phnum)) {
        cut(tableEnd);
        return;
    }
    quint64 needed = 0;
    for (quint64 i = 0; i < phnum; ++i) {
        const quint64 entry = i * phentsize;
        if (entries.Get(entry + at.type, 4) != PT_LOAD)
            continue;
        const quint64 offset = entries.Get(entry + at.offset, at.word);
        const quint64 end = offset + entries.Get(entry + at.filesz, at.word);
        // A segment at offset 4096 with 512 bytes in the file needs 4608 bytes, so a file of 4500
        // is cut short. An end that wraps around becomes the largest value, which no file size
        // reaches.
        needed = std::max(needed, end < offset ? ~quint64(0) : end);
    }
    if (needed > size)
        cut(needed);
}
