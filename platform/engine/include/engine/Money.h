#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Money as the store keeps it: a whole number of ten-thousandths of a real, so sums and
// comparisons are exact to 4 decimal places (R$ 100,50 is 1'005'000 inside).
class Money {
 public:
  static constexpr std::int64_t kScale = 10'000;

  constexpr Money() = default;
  static constexpr Money fromTenThousandths(std::int64_t v) { return Money(v); }
  // Rounds half away from zero to 4 places; nullopt when the value is not finite or does not
  // fit (about ±922 trillion reais).
  static std::optional<Money> fromReais(double reais);

  constexpr std::int64_t tenThousandths() const { return v_; }
  // Rounded half away from zero to the centavo, as the amount is shown.
  constexpr Money roundedToCents() const {
    constexpr std::int64_t kCent = kScale / 100;
    const std::int64_t rest = v_ % kCent;
    const std::int64_t base = v_ - rest;
    if (rest >= kCent / 2) return Money(base + kCent);
    if (rest <= -kCent / 2) return Money(base - kCent);
    return Money(base);
  }
  double inReais() const { return static_cast<double>(v_) / kScale; }
  // "33.3333", "-0.5", "100": plain decimal text with a dot, no trailing zeros.
  std::string text() const;

  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  constexpr explicit Money(std::int64_t v) : v_(v) {}
  std::int64_t v_ = 0;
};

}  // namespace engine
