// Tests of the key decoder: escape sequences, control bytes, UTF-8, and the Esc timeout
// (with times passed in, never waited for).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::console {
namespace {

using std::chrono::milliseconds;
using Keys = std::vector<Key>;

// An arbitrary fixed start. Times are made by adding to it, so no test reads a clock.
const TimePoint t0{std::chrono::seconds(1000)};

// Takes finished keys only. An ESC that may still begin a sequence stays in the decoder, which the
// tests with several reads rely on.
Keys drain(KeyDecoder& d) {
  Keys keys;
  while (auto k = d.next_key()) keys.push_back(*k);
  return keys;
}

// The keys of bytes that arrive in one read, once any pending ESC has timed out.
Keys decode(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes, t0);
  // One second is past the wait for an ESC, so a last lone ESC becomes a key and an unfinished
  // sequence is dropped before the keys are taken.
  d.flush(t0 + std::chrono::seconds(1));
  return drain(d);
}

Key ch(char c) { return Key::ordinary(c); }
Key sp(std::uint8_t scan) { return Key::special(scan); }
Key f(int n) {
  // F1 to F10 have consecutive scan codes, so f(3) is scan_f1 + 2. F11 and F12 stand apart and
  // have names of their own.
  return sp(n <= 10   ? static_cast<std::uint8_t>(key::scan_f1 + n - 1)
            : n == 11 ? key::scan_f11
                      : key::scan_f12);
}

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

// Each case gets a new decoder through decode, so nothing left over from one can change the next.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  using key::up, key::down, key::left, key::right, key::home, key::end;
  // The number after the semicolon is the modifier and is dropped: "1;5A" gives the same key as a
  // bare "A", and "3;5~" the same as "3~".
  check({
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {up, down, right, left}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {up, down, right, left}},
      {"modifiers are ignored",
       "\x1b[1;5A\x1b[1;2D\x1b[1;3H\x1b[3;5~\x1bO5B",
       {up, left, home, sp(key::scan_delete), down}},
      {"Home and End",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {home, end, home, end, home, end, home, end}},
      {"Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {sp(key::scan_insert), sp(key::scan_delete), sp(key::scan_page_up), sp(key::scan_page_down)}},
      {"rxvt with Ctrl or Shift", "\x1b[5^\x1b[6$", {sp(key::scan_page_up), sp(key::scan_page_down)}},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  // The tilde numbers have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. In the Linux
  // console form the second bracket must not end the sequence, or the letter after it would come
  // out as typed.
  check({
      {"SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {f(1), f(2), f(3), f(4)}},
      {"CSI F1-F4", "\x1b[P\x1b[1;2Q\x1b[R\x1b[S", {f(1), f(2), f(3), f(4)}},
      {"tilde F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {f(1), f(2), f(3), f(4), f(5)}},
      {"tilde F6-F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {f(6), f(7), f(8), f(9), f(10), f(11), f(12)}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {f(1), f(2), f(3), f(4), f(5)}},
      {"modified F5", "\x1b[15;5~", {f(5)}},
  });
}

TEST(KeyDecoder, SequencesThatAreNoKeysAreSwallowedWhole) {
  // The letters around a sequence show where it stops. Paste markers vanish while the pasted text
  // comes through as keys. The 20-digit number is too big for 64 bits and must not wrap round to a
  // known one. Keypad letters lie 0x40 above their character: p is 0x70 and gives 0x30, the digit
  // 0.
  check({
      {"unknown tilde numbers", "a\x1b[99~\x1b[22~\x1b[0~b", {ch('a'), ch('b')}},
      {"bracketed paste", "\x1b[200~x y\x1b[201~", {ch('x'), ch(' '), ch('y')}},
      {"focus events", "\x1b[I\x1b[O", {}},
      {"private and mouse reports", "\x1b[?1;2c\x1b[<0;12;5M\x1b[>0;276;0c", {}},
      {"unknown letters", "\x1b[Z\x1b[2J\x1b[5A\x1bOZ\x1b[[Z", {}},
      {"huge parameters", "\x1b[" + std::string(500, '9') + "~z", {ch('z')}},
      {"huge number", "\x1b[99999999999999999999~z", {ch('z')}},
      {"an ESC inside a sequence starts a new one", "\x1b[1\x1b[B", {sp(key::scan_down)}},
      {"a control byte inside a sequence is a key", "\x1b[1\r", {ch('\r')}},
      {"keypad in application mode",
       "\x1bOM\x1bOp\x1bOy\x1bOk\x1bOm",
       {ch('\r'), ch('0'), ch('9'), ch('+'), ch('-')}},
  });
}

TEST(KeyDecoder, ControlBytes) {
  // An LF is swallowed only directly after a CR. In CR CR LF LF the first CR is one Enter, the
  // second with its LF another, and the last LF the third. NUL gives nothing because a zero marks
  // a special key.
  check({
      {"backspace", "\x7f\x08", {key::backspace, key::backspace}},
      {"CR and LF are Enter", "\r|\n", {key::enter, ch('|'), key::enter}},
      {"CR LF is one Enter", "\r\n", {key::enter}},
      {"LF CR is two", "\n\r", {key::enter, key::enter}},
      {"CR CR LF LF", "\r\r\n\n", {key::enter, key::enter, key::enter}},
      {"tab and Ctrl keys", "\t\x03\x01\x1a", {key::tab, ch('\x03'), ch('\x01'), ch('\x1a')}},
      {"NUL gives no key", std::string("a\0b", 3), {ch('a'), ch('b')}},
      {"printable ASCII", " ~Az09", {ch(' '), ch('~'), ch('A'), ch('z'), ch('0'), ch('9')}},
  });
}

TEST(KeyDecoder, Utf8) {
  // Characters come out as their code page 437 byte, é as 0x82. The glyphs ☺ ♥ ⌂ have the codes 1,
  // 3 and 127 there, which would pass for Ctrl-A, Ctrl-C and backspace, so they are dropped. Some
  // literals are split because a hex escape would take a following a or b as another digit.
  check({
      {"code page letters", "é Ñ ß", {ch('\x82'), ch(' '), ch('\xa5'), ch(' '), ch('\xe1')}},
      {"box drawing and no-break space", "╔│\u00a0", {ch('\xc9'), ch('\xb3'), ch('\xff')}},
      {"characters the code page lacks", "€a😀b", {ch('a'), ch('b')}},
      {"glyphs of the control range are no Ctrl keys", "☺♥⌂", {}},
      {"stray continuation and bad lead bytes",
       "\x80\xbf\xc0\xc1\xf5\xff"
       "a",
       {ch('a')}},
      {"overlong forms", "\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xaf", {}},
      {"surrogates", "\xed\xa0\x80", {}},
      {"a cut character gives way to the next byte",
       "\xc3"
       "a\xe2\x94"
       "b\xc3\x1b[A",
       {ch('a'), ch('b'), sp(key::scan_up)}},
  });
}

TEST(KeyDecoder, LoneEscIsDecidedAtItsDeadline) {
  KeyDecoder d;
  EXPECT_EQ(d.deadline(), std::nullopt);
  d.feed("\x1b", t0);
  ASSERT_EQ(d.deadline(), t0 + KeyDecoder::escape_wait);
  // The limit itself counts as reached: one millisecond earlier there is no key yet, at the
  // deadline there is.
  d.flush(t0 + KeyDecoder::escape_wait - milliseconds(1));
  EXPECT_FALSE(d.has_key());
  d.flush(t0 + KeyDecoder::escape_wait);
  EXPECT_EQ(drain(d), Keys{key::escape});
  EXPECT_EQ(d.deadline(), std::nullopt);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsBeforeTheDeadline) {
  KeyDecoder d;
  d.feed("\x1b", t0);
  d.feed("[", t0 + milliseconds(10));
  EXPECT_EQ(d.deadline(), t0 + milliseconds(10) + KeyDecoder::escape_wait);  // counts from the last byte
  d.feed("1;5", t0 + milliseconds(20));
  d.feed("C", t0 + milliseconds(30));
  EXPECT_EQ(drain(d), Keys{sp(key::scan_right)});
  EXPECT_EQ(d.deadline(), std::nullopt);
}

// A second ESC settles the first at once, without a flush, and waits in its turn. Here "[D" makes
// it a left arrow; in the run of three, the flush in decode turns the last into a key.
TEST(KeyDecoder, EscEsc) {
  KeyDecoder d;
  d.feed("\x1b\x1b", t0);
  EXPECT_EQ(drain(d), Keys{key::escape});  // the second ESC may still start a sequence
  d.feed("[D", t0);
  EXPECT_EQ(drain(d), Keys{sp(key::scan_left)});
  // The extra parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(decode("\x1b\x1b\x1b"), (Keys{key::escape, key::escape, key::escape}));
}

TEST(KeyDecoder, EscBeforeAKeyThatStartsNoSequence) {
  check({
      {"letter", "\x1bx", {key::escape, ch('x')}},
      {"Enter", "\x1b\r", {key::escape, key::enter}},
      {"code page letter", "\x1bé", {key::escape, ch('\x82')}},
  });
}

// The remains give no key, not even Esc. The A that comes later is then a plain letter, not the
// end of an up arrow.
TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtItsDeadline) {
  KeyDecoder d;
  d.feed("\x1b[1;", t0);
  d.flush(t0 + KeyDecoder::escape_wait);
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.deadline(), std::nullopt);
  d.feed("A", t0 + std::chrono::seconds(1));
  EXPECT_EQ(drain(d), Keys{ch('A')});
}

// The time between the two bytes decides, not the read alone: an LF one millisecond after the CR
// belongs to it, one a second later is a second Enter.
TEST(KeyDecoder, LfInALaterReadIsAnEnterOfItsOwn) {
  KeyDecoder d;
  d.feed("\r", t0);
  d.feed("\n", t0 + milliseconds(1));  // a CR LF cut between two reads
  EXPECT_EQ(drain(d), Keys{key::enter});
  d.feed("\r", t0 + std::chrono::seconds(1));
  d.feed("\n", t0 + std::chrono::seconds(2));  // Ctrl-J typed after Enter
  EXPECT_EQ(drain(d), (Keys{key::enter, key::enter}));
}

// Whatever arrives, every key is one character, or a zero and one of the known scan codes.
TEST(KeyDecoder, AnyBytesGiveOnlyWellFormedKeys) {
  // The last two codes do not fit a signed char, and a braced list does not allow that narrowing
  // without a cast.
  const std::string scans = {72,
                             80,
                             75,
                             77,
                             71,
                             79,
                             82,
                             83,
                             73,
                             81,
                             59,
                             60,
                             61,
                             62,
                             63,
                             64,
                             65,
                             66,
                             67,
                             68,
                             static_cast<char>(133),
                             static_cast<char>(134)};
  // A fixed seed gives the same bytes on every run, so the byte number in a failure message leads
  // back to the same place.
  std::mt19937 rng(437);
  // Biased towards the bytes of sequences, so that many sequences are cut or mixed up.
  const std::string alphabet = "\x1b\x1b\x1b[[[OO0123456789;;~~ABCDHFPQRS?<\r\n\x7f\xc3\xa9\xe2\x94\x80\xff";
  KeyDecoder d;
  TimePoint t = t0;
  for (int i = 0; i < 200000; ++i) {
    // About a quarter of the bytes can have any value, zero included; the rest come from the
    // alphabet, where a repeated character is drawn more often.
    const std::uint8_t b = (rng() % 4 == 0) ? static_cast<std::uint8_t>(rng() % 256)
                                            : static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
    d.feed(b, t);
    // Time stands still for about 50 bytes on average, so that sequences can be completed, then
    // moves on by 0 to 99 milliseconds, so that some are cut off by the deadline.
    if (rng() % 50 == 0) {
      t += milliseconds(rng() % 100);
      d.flush(t);
    }
    while (auto k = d.next_key()) {
      // The scan code goes through the same cast as the list, so that 133 and 134 compare equal
      // also where char is signed.
      ASSERT_TRUE(!k->is_special() || scans.find(static_cast<char>(k->scan())) != std::string::npos)
          << "byte " << i;
      ASSERT_NE(*k, ch('\0'));
    }
  }
}

}  // namespace
}  // namespace fairwick::console
