#include "JpegPicture.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return;
// it jumps back to the decoder with the library's message.
struct ErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning (level -1) is data that libjpeg could not decode and made up
// in its place: a file cut short, a damaged stream. The picture is not the
// file's, so it fails as an error does. Trace messages (levels 0 and up)
// are no fault.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        OnError(info);
}

// Decodes into `image`, which the caller owns so that no object with a
// destructor lives between setjmp and longjmp. Returns the library's message
// on failure.
std::string Decode(const QByteArray& data, QImage& image)
{
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        image = QImage();
        return errors.message;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // 24-bit colour in the layout of the screen's own 32-bit pixels, so
    // that drawing the picture converts nothing.
    info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return {};
}

// Reads the header only; `header` is plain data, so nothing with a
// destructor lives between setjmp and longjmp here either.
std::string ReadHeaderInto(const QByteArray& data, JpegPicture::Header& header)
{
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.message;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.components = info.num_components;
    header.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    jpeg_destroy_decompress(&info);
    return {};
}

} // namespace

std::string JpegPicture::ReadHeader(const QByteArray& jpegData, Header& header)
{
    if (jpegData.isEmpty())
        return "the data is empty";
    return ReadHeaderInto(jpegData, header);
}

JpegPicture::JpegPicture(QByteArray jpegData)
    : data_(std::move(jpegData))
{
}

const QImage& JpegPicture::Bitmap()
{
    if (!decoded_) {
        decoded_ = true;
        ++decodeCount_;
        const std::string failure = Decode(data_, bitmap_);
        data_.clear();
        if (!failure.empty())
            throw std::runtime_error("JPEG error: " + failure);
    }
    return bitmap_;
}
