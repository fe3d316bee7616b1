#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Money as the store keeps it: a whole number of ten-thousandths of a real, so sums and
// comparisons are exact to 4 decimal places (R$ 100,50 is 1'005'000 inside).
class Moeda {
 public:
  static constexpr std::int64_t kEscala = 10'000;

  constexpr Moeda() = default;
  static constexpr Moeda deDezMilesimos(std::int64_t v) { return Moeda(v); }
  // Rounds half away from zero to 4 places; nullopt when the value is not finite or does not
  // fit (about ±922 trillion reais).
  static std::optional<Moeda> deReais(double reais);

  constexpr std::int64_t dezMilesimos() const { return v_; }
  // Rounded half away from zero to the centavo, as the amount is shown.
  constexpr Moeda emCentavos() const {
    constexpr std::int64_t kCentavo = kEscala / 100;
    const std::int64_t resto = v_ % kCentavo;
    const std::int64_t base = v_ - resto;
    if (resto >= kCentavo / 2) return Moeda(base + kCentavo);
    if (resto <= -kCentavo / 2) return Moeda(base - kCentavo);
    return Moeda(base);
  }
  double emReais() const { return static_cast<double>(v_) / kEscala; }
  // "33.3333", "-0.5", "100": plain decimal text with a dot, no trailing zeros.
  std::string texto() const;

  friend constexpr auto operator<=>(Moeda, Moeda) = default;

 private:
  constexpr explicit Moeda(std::int64_t v) : v_(v) {}
  std::int64_t v_ = 0;
};

}  // namespace engine
