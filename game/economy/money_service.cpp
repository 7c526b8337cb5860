/*
 * Keeps the balance and the bank, writes the balance to the store on each change, and formats
 * amounts for display. OnCreate loads the balance and OnFirstFrame may add the start money. Later
 * changes of the balance go through AddMoney or SpendMoney, which update the value, store it and
 * then raise the event, so listeners find the new amount in both places. The bank lives in memory
 * alone and reaches the store when it is released into the balance.
 */
#include "game/economy/money_service.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "game/base/game_data.h"

namespace dabble {
namespace {

constexpr uint64_t kMaxMoney = std::numeric_limits<uint64_t>::max();

// Compares against the room left above a, because a + b would already have wrapped round by the
// time it could be tested.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return b > kMaxMoney - a ? kMaxMoney : a + b; }
uint64_t ClampedSubtract(uint64_t a, uint64_t b) { return b > a ? 0 : a - b; }

struct Magnitude {
  const char* letter;
  size_t dropped;              // by ToString
  size_t droppedWithDecimals;  // by ToStringWithDimension
};

// For an amount of `digits` decimal digits, 4 or more.
Magnitude MagnitudeOf(size_t digits) {
  // Decimals keep two digits more, so the second count is the first less 2. For 12345678, 8
  // digits, this gives M, 6 and 4: "12M" or "12,34M".
  if (digits > 18) return {"S", 18, 16};
  if (digits > 15) return {"Q", 15, 13};
  if (digits > 12) return {"T", 12, 10};
  if (digits > 9) return {"B", 9, 7};
  if (digits > 6) return {"M", 6, 4};
  return {"K", 3, 1};
}

// The value of a plain decimal text ("0".."18446744073709551615", leading zeros allowed), or
// nothing for anything else (empty, a sign, spaces, letters, too large).
std::optional<uint64_t> ParseBalance(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so value * 10 + digit cannot wrap. After 1844674407370955161 a
    // final 5 still fits, while a 6 lowers the limit to 1844674407370955160 and is refused.
    if (value > (kMaxMoney - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

uint64_t MoneyService::PrefsMoney() const {
  const std::string text = GetScene().Service<Store>().GetString(PREFS_MONEY, "0");
  return ParseBalance(text).value_or(0);
}

void MoneyService::SetPrefsMoney(uint64_t value) {
  GetScene().Service<Store>().SetString(PREFS_MONEY, std::to_string(value));
}

uint64_t MoneyService::LoadMoney() {
  Store& store = GetScene().Service<Store>();
  std::optional<StoreEntry> stored;
  std::vector<StoreEntry> kept;
  // One pass finds the balance and the values set aside at earlier loads. This has to happen while
  // loading, since the next SetPrefsMoney overwrites the entry under "Money".
  for (StoreEntry& e : store.Entries()) {
    if (e.key == PREFS_MONEY) {
      stored = std::move(e);
    } else if (e.key.starts_with(kUnreadableMoneyKey)) {
      kept.push_back(std::move(e));
    }
  }
  if (!stored) return 0;
  const auto* text = std::get_if<std::string>(&stored->value);
  if (text) {
    if (const std::optional<uint64_t> value = ParseBalance(*text)) return *value;
  }
  // Every unreadable value is kept, each under a key of its own, once.
  std::string where;
  bool already = false;
  // Tries the plain key, then the suffixes 2, 3 and so on, until a key is free or holds this same
  // value. If "MoneyUnreadable" holds "abc" and the balance reads "x9", the second round picks
  // "MoneyUnreadable2". The comparison includes the type, so the integer 5 and the text "5" count
  // as different.
  for (int n = 1; where.empty(); ++n) {
    std::string key(kUnreadableMoneyKey);
    if (n > 1) key += std::to_string(n);
    const auto same = std::find_if(kept.begin(), kept.end(),
                                   [&key](const StoreEntry& e) { return e.key == key; });
    if (same == kept.end()) {
      where = key;
    } else if (same->value == stored->value) {
      where = key;
      already = true;
    }
  }
  bool committed = true;
  if (!already) {
    committed = text ? store.SetString(where, *text)
                     : store.SetInt(where, std::get<int64_t>(stored->value));
  }
  // The value itself stays out of the log: it may hold anything.
  std::string line = "Stored \"" + std::string(PREFS_MONEY) + "\" is ";
  line += text ? "not a decimal number (" + std::to_string(text->size()) + " bytes)"
               : std::string("an integer, not a decimal text");
  line += already     ? "; already kept under \""
          : committed ? "; kept under \""
                      : "; could not be saved under \"";
  line += where + "\", the balance starts from 0";
  GetScene().GetLog().Warn(line);
  return 0;
}

void MoneyService::OnCreate() {
  _default = Ref<MoneyService>(this);
  money = LoadMoney();
}

// Without tuning data this adds 0, which still stores the balance and raises the event.
void MoneyService::OnFirstFrame() {
  if (money != 0) return;
  const GameData* data = GameData::Default();
  AddMoney(data ? data->startMoney : 0);
}

void MoneyService::AddMoney(uint64_t count) {
  money = SaturatingAdd(money, count);
  SetPrefsMoney(money);
  OnMoneyChanged.Raise();
}

void MoneyService::SpendMoney(uint64_t count) {
  money = ClampedSubtract(money, count);
  SetPrefsMoney(money);
  OnMoneyChanged.Raise();
}

void MoneyService::AddBank(uint64_t count) {
  bank = SaturatingAdd(bank, count);
  OnMoneyChanged.Raise();
}

// The bank is reduced before AddMoney raises the event, so listeners see both new amounts. A count
// above the bank is still credited in full; callers that must not create coins limit it first.
void MoneyService::ReleaseBank(uint64_t count) {
  bank = ClampedSubtract(bank, count);
  AddMoney(count);
}

// The bank is emptied before the event, so a listener that releases it again finds 0.
void MoneyService::ReleaseBank() {
  const uint64_t c = bank;
  bank = 0;
  AddMoney(c);
}

void MoneyService::RemoveBank() { bank = 0; }

std::string MoneyService::ToString(uint64_t amount) {
  std::string s = std::to_string(amount);
  const size_t length = s.size();
  if (length < 4) return s;
  const Magnitude m = MagnitudeOf(length);
  s.resize(length - m.dropped);
  return s + m.letter;
}

std::string MoneyService::ToStringWithDimension(uint64_t amount) {
  const std::string s = std::to_string(amount);
  const size_t length = s.size();
  if (length < 4) return s;
  const Magnitude m = MagnitudeOf(length);
  // Two decimals and the letter: "12345" -> "1234K" -> "12,34K".
  std::string t = s.substr(0, length - m.droppedWithDecimals) + m.letter;
  // Size minus 3 is the place before the two decimals and the letter.
  t.insert(t.size() - 3, 1, ',');
  // Drops a zero in the last decimal; the same test again then sees the first decimal. 1000 goes
  // "1,00K", "1,0K", "1K", and 1500 stops at "1,5K". 1050 stays "1,05K", as its last decimal is
  // not zero.
  if (t[t.size() - 2] == '0') t.erase(t.size() - 2, 1);
  // Both decimals were zero: the comma and the zero left go too.
  if (t[t.size() - 2] == '0') t.erase(t.size() - 3, 2);
  return t;
}

}  // namespace dabble
