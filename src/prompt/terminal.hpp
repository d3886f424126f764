// The terminal side of the prompts: raw keyboard input from standard input and redrawing
// a block of lines on standard error. Internal to the prompt library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "error/error.hpp"

namespace vesk::prompt::detail {

struct Key {
  enum class Kind {
    Char, Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, Tab, Escape,
    CtrlC, CtrlD, Other,
  };
  Kind kind = Kind::Other;
  std::string text;  // the character typed, for Char
};

// The bytes that keys are read from: the next one (waiting for it), whether one comes within
// `timeout_ms`, and one given back to be read first.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  virtual Result<unsigned char> read_byte() = 0;
  virtual bool byte_ready(int timeout_ms) = 0;
  virtual void put_back(unsigned char byte) = 0;
};

// The next key of `in`. A lone Escape is one that no byte follows within 50 ms. A character is
// its lead byte and the continuation bytes that follow it: one that does not continue it (what
// a terminal set to another encoding sends after what reads as a lead byte) is given back as the
// start of the next key, and one missing is not waited for beyond 50 ms. A sequence after Escape
// and '[' or 'O' is parameter bytes, intermediate bytes and a final byte; it ends where no byte
// comes within 50 ms or one comes that cannot belong to it, which starts the next key. Alt with
// a character (Escape, then the character) is one key, of no kind the prompts act on.
Result<Key> read_key(KeyBytes& in);

// Standard input in raw mode for as long as the object lives. Meanwhile SIGINT, SIGTERM
// and SIGHUP at their default action give the terminal back (its mode, the cursor shown)
// before they end the process with status 128 + the signal; their handling is put back
// when the object goes.
class RawInput : private KeyBytes {
 public:
  // Fails with an I/O error when standard input is not a terminal.
  static Result<std::unique_ptr<RawInput>> open();
  ~RawInput();
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

  Result<Key> read_key() { return detail::read_key(*this); }
  // Whether more input is already waiting (typed ahead or pasted).
  bool pending() { return held_ || byte_ready(0); }

 private:
  RawInput() = default;
  Result<unsigned char> read_byte() override;
  bool byte_ready(int timeout_ms) override;
  void put_back(unsigned char byte) override { held_ = byte; }

  struct Saved;
  std::unique_ptr<Saved> saved_;
  std::optional<unsigned char> held_;  // given back, for the next key
};

// Writes all of `text` to standard error, after what is buffered for standard output.
error::Status write_stderr(std::string_view text);

// A block of lines on standard error that is drawn again in place.
class Frame {
 public:
  // Replaces what was drawn before by `text` (lines ending in line breaks). With a cursor
  // (line index in `text`, column) the terminal cursor is left there, else after the text.
  error::Status draw(const std::string& text, std::optional<std::pair<std::size_t, std::size_t>> cursor);

 private:
  std::size_t rows_above_ = 0;  // rows between the frame's first row and the cursor
};

// The columns of the terminal on standard error (else any terminal, else 80).
std::size_t stderr_columns();
// The rows of the terminal on standard error (else any terminal, else 24).
std::size_t stderr_rows();

// The first of `count` items to show when only `room` of them fit and the item at
// `cursor` must be among them, moving as little as possible from `top`.
std::size_t scroll_top(std::size_t top, std::size_t cursor, std::size_t count, std::size_t room);

}  // namespace vesk::prompt::detail
