/*
 * Makes archives in two ways, by running the rar command on a folder and by writing RAR 4 blocks
 * by hand, and changes files in place. Pack and PackEncrypted both end in Rar, so a rar that
 * cannot be run makes them return false. WriteRar4 and PatchRar5Header share one CRC-32: a RAR 4
 * header keeps its low 16 bits, a RAR5 header all 32. The functions that change a file keep no
 * copy of what it held.
 */
#include "RarFixture.h"

#include "ExtractSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <dlfcn.h>

namespace {

// The reflected CRC-32 that zlib also computes, one bit at a time: `0u - (crc & 1u)` is all ones
// when the low bit is set and zero otherwise, so the polynomial is mixed in without a branch.
// Empty input gives 0, and "123456789" gives 0xcbf43926.
quint32 Crc32(const char* data, qsizetype size)
{
    quint32 crc = 0xffffffffu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// RAR5 numbers are little-endian base-128 with a continuation bit.
quint64 ReadVint(const QByteArray& data, qsizetype& at)
{
    // Leaves `at` behind the last byte read, so that calls can follow one another through a
    // header. The bytes 0x85 0x01 give 5 + (1 << 7) = 133. The loop ends after ten bytes or at the
    // end of the data, and then returns what it has gathered.
    quint64 value = 0;
    for (int shift = 0; at < data.size() && shift < 64; shift += 7) {
        const quint8 byte = quint8(data[at++]);
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}

} // namespace

namespace RarFixture {

int Rar(const QString& folder, const QStringList& arguments)
{
    QProcess rar;
    rar.setWorkingDirectory(folder);
    rar.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    rar.start(QStringLiteral("rar"), arguments);
    // This is also false when rar could not be started, so -1 covers that, a run over two minutes
    // and a crash; rar's own codes are not negative.
    if (!rar.waitForFinished(120000))
        return -1;
    return rar.exitStatus() == QProcess::NormalExit ? rar.exitCode() : -1;
}

bool Pack(const QString& source, const QString& archive, const QStringList& switches)
{
    // rar's "a" adds to an archive that exists, so an old one would leave its files in the new.
    QFile::remove(archive);
    // The "." is read in `source`, the working folder, so the stored names are relative to it; a
    // relative `archive` would land there too.
    return Rar(source, QStringList{"a", "-r", "-idq", "-ma5"} + switches + QStringList{archive, "."}) == 0;
}

bool WriteRar4(const QString& archive, const QList<QPair<QByteArray, QByteArray>>& files)
{
    // Each block: the CRC's low 16 bits over what follows it, the type,
    // the flags and the header's size, little-endian.
    const auto block = [](quint8 type, quint16 flags, const QByteArray& rest) {
        QByteArray header;
        header.append(char(type));
        // The size counts the whole header: two bytes each for CRC, flags and size and one for the
        // type make 7, so the main header with its 6 bytes of rest says 13.
        for (const quint16 value : {flags, quint16(7 + rest.size())}) {
            header.append(char(value & 0xff));
            header.append(char(value >> 8));
        }
        header += rest;
        const quint32 crc = Crc32(header.constData(), header.size()) & 0xffff;
        return QByteArray(1, char(crc & 0xff)) + char(crc >> 8) + header;
    };
    const auto le32 = [](quint32 value) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
        return bytes;
    };
    QByteArray data("Rar!\x1a\x07\x00", 7);
    data += block(0x73, 0, QByteArray(6, '\0'));
    for (const auto& [name, contents] : files) {
        // Packed and unpacked size are the same, because the contents are stored as they are.
        QByteArray rest = le32(quint32(contents.size())) + le32(quint32(contents.size()));
        rest.append(char(3)); // the host: Unix
        rest += le32(Crc32(contents.constData(), contents.size()));
        rest += le32(0x5a210000); // 2025-01-01 in DOS time
        rest.append(char(20));    // unpacks with RAR 2.0
        rest.append(char(0x30));  // stored
        rest.append(char(name.size() & 0xff));
        rest.append(char(name.size() >> 8));
        rest += le32(0100644); // a regular file, 0644
        rest += name;
        // LONG_BLOCK: the data follows the header.
        data += block(0x74, 0x8000, rest) + contents;
    }
    data += block(0x7b, 0x4000, {});
    QFile file(archive);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString ArchivePassword()
{
    return QString::fromUtf8(ExtractSettings::ArchivePassword());
}

bool PackEncrypted(const QString& source, const QString& archive, const QStringList& switches)
{
    // rar takes the password in the same argument as the switch, with no space between.
    return Pack(source, archive, QStringList{"-hp" + ArchivePassword()} + switches);
}

bool FlipBit(const QString& file, qint64 offset)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset))
        return false;
    char byte = 0;
    // The read moved the position on by one, so without the second seek the next byte would be
    // overwritten. At the end of the file the read gets nothing and the result is false.
    if (f.read(&byte, 1) != 1 || !f.seek(offset))
        return false;
    byte = char(byte ^ 0x10);
    return f.write(&byte, 1) == 1;
}

bool Truncate(const QString& file, qint64 size)
{
    return QFile::resize(file, size);
}

bool PatchRar5Header(const QString& archive, const QByteArray& marker, const QByteArray& from, const QByteArray& to)
{
    // With equal lengths the header's size field and the place of every later block stay true, so
    // only the CRC has to be mended.
    if (from.size() != to.size())
        return false;
    QFile file(archive);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    if (!data.startsWith("Rar!\x1a\x07\x01\x00"))
        return false;
    // The first block starts behind the 8-byte signature. Each one is a 4-byte CRC, the header's
    // size, the header itself and then its data, if it has any.
    qsizetype at = 8;
    while (at + 4 < data.size()) {
        const qsizetype crcAt = at;
        qsizetype p = at + 4;
        const qsizetype sizeAt = p;
        const quint64 headerSize = ReadVint(data, p);
        const qsizetype headerStart = p;
        const qsizetype headerEnd = headerStart + qsizetype(headerSize);
        if (headerEnd > data.size())
            return false;
        QByteArray header = data.mid(headerStart, qsizetype(headerSize));
        qsizetype q = 0;
        ReadVint(header, q); // type
        const quint64 flags = ReadVint(header, q);
        if (flags & 0x1)
            ReadVint(header, q); // extra area size
        // The fields must be read in this order, since each starts where the last one ended; the
        // data size is there only when its flag is set.
        const quint64 dataSize = (flags & 0x2) ? ReadVint(header, q) : 0;
        if (header.contains(marker) && header.contains(from)) {
            // The last match in the header is the one replaced, and only the first block that
            // holds both byte strings is changed.
            const qsizetype found = header.lastIndexOf(from);
            header.replace(found, from.size(), to);
            data.replace(headerStart, header.size(), header);
            // The CRC runs from the size field to the header's end and leaves out its own four
            // bytes.
            const quint32 crc = Crc32(data.constData() + sizeAt, headerEnd - sizeAt);
            for (int i = 0; i < 4; ++i)
                data[crcAt + i] = char((crc >> (8 * i)) & 0xff);
            return file.seek(0) && file.write(data) == data.size();
        }
        at = headerEnd + qsizetype(dataSize);
    }
    return false;
}

QString SystemUnrarLibrary()
{
    void* handle = dlopen("libunrar.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {};
    Dl_info info{};
    void* symbol = dlsym(handle, "RAROpenArchiveEx");
    // The file name in `info` belongs to the loaded library, so it is copied before dlclose.
    const QString path = symbol && dladdr(symbol, &info) ? QFile::decodeName(info.dli_fname) : QString();
    dlclose(handle);
    return QFileInfo(path).canonicalFilePath();
}

} // namespace RarFixture
