#include "PngWriting.h"

#include <png.h>

#include <csetjmp>
#include <exception>
#include <string>
#include <vector>

#include "framework/File.h"

// libpng reports an error by calling an error function that must not return; the only
// sound way out of it is longjmp back to a setjmp. A longjmp that skips a C++ frame holding
// an object with a destructor is undefined behaviour, and a C++ exception thrown through
// libpng's C frames is not safe either. So:
// - nothing throws into libpng: the output callback catches the file's exception, keeps it
//   and then reports a plain libpng error;
// - the error function only longjmps, after whatever it stored is complete;
// - the one setjmp lives in EncodeRows, whose locals are all trivial, and every libpng call
//   that may report an error is made from it (creating the structures reports failure by a
//   null result instead). The frames a longjmp skips are then libpng's own, the
//   error function's and the output callback's, none of which holds a live C++ object at
//   that point.
// Objects that need destruction (the libpng structures' owner, the row buffer, the
// exception kept) live in WriteGreyPng, which EncodeRows returns to normally.

namespace {

// What the callbacks share with WriteGreyPng, through libpng's user pointers.
struct PngSink {
    fw::File* file = nullptr;
    std::exception_ptr fileFailure;  // the file's own exception, when writing failed
    std::string libraryMessage;      // libpng's text for an error of its own
    const GreyRowSource* rows = nullptr;
    std::vector<std::uint8_t> row;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    try {
        sink->libraryMessage = message != nullptr ? message : "";
    } catch (...) {  // out of memory for the text: the failure is still reported
    }
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {
    // Warnings concern optional chunks this writer never adds; the image is complete.
}

// Returns true when every byte went to the file; keeps the file's exception otherwise.
bool WriteToFile(PngSink& sink, const png_bytep data, png_size_t length) noexcept {
    try {
        sink.file->Write(data, length);
        return true;
    } catch (...) {
        sink.fileFailure = std::current_exception();
        return false;
    }
}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
    if (!WriteToFile(*static_cast<PngSink*>(png_get_io_ptr(png)), data, length)) {
        png_error(png, "writing the file failed");
    }
}

void OnPngFlush(png_structp /*png*/) {
    // The file reaches the disk when it is committed.
}

// Called between libpng calls, never from inside one: an exception of the row source
// leaves as an ordinary one through C++ frames only.
void FillRow(PngSink& sink, int y) {
    (*sink.rows)(y, sink.row.data());
}

// Returns false when libpng gave up. Only trivial locals here (see the top of this file),
// and none is read after a longjmp.
bool EncodeRows(png_structp png, png_infop info, PngSink* sink, int width, int height) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, sink, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        FillRow(*sink, y);
        png_write_row(png, sink->row.data());
    }
    png_write_end(png, info);
    return true;
}

// The libpng write structures, destroyed with their owner.
class PngWriteStruct {
  public:
    explicit PngWriteStruct(PngSink& sink)
        : m_png(png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning)) {
        if (m_png != nullptr) {
            m_info = png_create_info_struct(m_png);
        }
        if (m_info == nullptr) {
            png_destroy_write_struct(&m_png, nullptr);
            throw PngError("libpng could not be set up");
        }
    }
    ~PngWriteStruct() { png_destroy_write_struct(&m_png, &m_info); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;

    png_structp Png() const noexcept { return m_png; }
    png_infop Info() const noexcept { return m_info; }

  private:
    png_structp m_png;
    png_infop m_info = nullptr;
};

}  // namespace

void WriteGreyPng(fw::File& file, int width, int height, const GreyRowSource& rows) {
    PngSink sink;
    sink.file = &file;
    sink.rows = &rows;
    sink.row.resize(static_cast<std::size_t>(width));
    const PngWriteStruct png(sink);
    if (!EncodeRows(png.Png(), png.Info(), &sink, width, height)) {
        if (sink.fileFailure) {
            std::rethrow_exception(sink.fileFailure);
        }
        throw PngError(sink.libraryMessage);
    }
}
