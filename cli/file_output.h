#pragma once
// An output stream into a ReplacementFile, so that a long text goes to the file as it is made
// instead of being built whole first.

#include <array>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "store/file_system.h"

namespace tarvik::cli {

class FileOutput : public std::ostream {
 public:
  explicit FileOutput(ReplacementFile& file) : std::ostream(nullptr), buffer_(file) {
    rdbuf(&buffer_);
  }

  // Writes what is still buffered; throws the first FileFailure met on the way.
  void Finish() {
    flush();
    buffer_.ThrowFailure();
  }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(ReplacementFile& file) : file_(file) {
      setp(bytes_.data(), bytes_.data() + bytes_.size());
    }

    void ThrowFailure() const {
      if (failure_) {
        throw FileFailure(*failure_);
      }
    }

   protected:
    int_type overflow(int_type c) override {
      if (sync() != 0) {
        return traits_type::eof();
      }
      if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
      }
      return traits_type::not_eof(c);
    }

    // A failure is kept, not thrown through the stream, which would only turn it into a flag.
    int sync() override {
      if (failure_) {
        return -1;
      }
      try {
        file_.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
      } catch (const FileFailure& failure) {
        failure_ = failure;
        return -1;
      }
      setp(bytes_.data(), bytes_.data() + bytes_.size());
      return 0;
    }

   private:
    ReplacementFile& file_;
    std::array<char, 65536> bytes_{};
    std::optional<FileFailure> failure_;
  };

  Buffer buffer_;
};

}  // namespace tarvik::cli
