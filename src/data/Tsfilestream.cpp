/*
 * Holds one text file open either for reading or for writing, never both; mode_ tracks which.
 * Reading loads the whole file (or bytes passed to OpenBytes), drops the CR of each CR LF, and
 * ReadLine steps position_ through it. Writing converts each text to CR LF into pending_, hands it
 * to an AtomicFile in chunks of about 1 MiB, and Close commits. An unclosed writer is discarded by
 * the destructor.
 */
#include "data/Tsfilestream.h"

#include "platform/Cp932.h"

#include <cstring>

namespace {

// 1,048,576 bytes: pending_ is flushed once it reaches this size.
constexpr size_t kFlushAt = 1 << 20;

// Text-mode reading done in place, so a large file is never held twice.
void crLfToLfInPlace(std::string& bytes)
{
    size_t w = 0;
    const size_t n = bytes.size();
    for (size_t r = 0; r < n; ++r) {
        // Only a CR directly followed by LF is dropped: "a\r\nb\rc" becomes "a\nb\rc". The write
        // index never passes the read index, so the copy in place is sound.
        if (bytes[r] == '\r' && r + 1 < n && bytes[r + 1] == '\n')
            continue;
        bytes[w++] = bytes[r];
    }
    bytes.resize(w);
}

} // namespace

TSFileStreamCL::~TSFileStreamCL()
{
    // Only a writer holds out_; discarding keeps the target as it was.
    if (out_)
        out_->Discard();
}

bool TSFileStreamCL::Open(std::string_view codePagePath, int mode)
{
    // This overload converts the CP932 path and passes no error pointer, so the reason for a
    // failure is lost.
    return Open(FromCodePage(codePagePath), mode);
}

bool TSFileStreamCL::Open(const QString& path, int mode, QString* error)
{
    // A second Open without Close is refused rather than dropping the open file.
    if (mode_ != None) {
        if (error)
            *error = QStringLiteral("a file is already open");
        return false;
    }
    if (mode == ReadMode) {
        std::string bytes;
        if (!ReadFileBytes(path, bytes, error))
            return false;
        // OpenBytes does the CR LF conversion and sets the read state; moving avoids a second copy
        // of the file.
        return OpenBytes(std::move(bytes));
    }
    // Every mode other than ReadMode lands here, but only WriteMode lets WriteLine take lines.
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->Open(error))
        return false;
    out_ = std::move(file);
    pending_.clear();
    mode_ = mode;
    return true;
}

bool TSFileStreamCL::OpenBytes(std::string bytes)
{
    if (mode_ != None)
        return false;
    crLfToLfInPlace(bytes);
    data_ = std::move(bytes);
    position_ = 0;
    mode_ = ReadMode;
    return true;
}

bool TSFileStreamCL::ReadLine(std::string& line)
{
    if (mode_ != ReadMode || position_ >= data_.size())
        return false;
    const char* begin = data_.data() + position_;
    const size_t left = data_.size() - position_;
    const void* lf = std::memchr(begin, '\n', left);
    const size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : left;
    line.assign(begin, length);
    // Steps past the LF; on a last line without LF this lands one past the end, which the next
    // call's test treats as done.
    position_ += length + 1;
    return true;
}

bool TSFileStreamCL::Flush(QString* error)
{
    if (pending_.empty())
        return true;
    const bool ok = out_->Write(pending_, error);
    // pending_ is cleared even when the write failed, so a failed chunk is never retried.
    pending_.clear();
    return ok;
}

bool TSFileStreamCL::WriteLine(std::string_view text, QString* error)
{
    if (mode_ != WriteMode || !out_) {
        if (error)
            *error = QStringLiteral("the file is not open for writing");
        return false;
    }
    pending_ += LfToCrLf(text);
    // Below 1 MiB the text only accumulates; at the threshold the result is the flush's.
    return pending_.size() < kFlushAt || Flush(error);
}

bool TSFileStreamCL::Close(QString* error)
{
    if (mode_ == None)
        return false;
    bool ok = true;
    if (mode_ == ReadMode) {
        data_.clear();
        data_.shrink_to_fit();
        position_ = 0;
    } else {
        // Commit is skipped when the flush failed, and out_ is dropped either way, so a failed
        // Close leaves the target unchanged and the stream closed.
        ok = Flush(error) && out_->Commit(error);
        out_.reset();
    }
    mode_ = None;
    return ok;
}
