// Exact decimal arithmetic shared by the number reader and writers.
#pragma once

#include <cstdint>

namespace lorvane::lognumbers::detail {

__extension__ typedef unsigned __int128 UInt128;

// 10^k for k from 0 to 19, every power of ten that 64 bits hold.
inline constexpr std::uint64_t kPowersOfTen[] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u,
};

// 10^k for k up to 22, the highest power of ten that a double holds exactly.
constexpr UInt128 PowerOfTen(int k) noexcept {
  return k < 20 ? UInt128{kPowersOfTen[k]} : UInt128{kPowersOfTen[19]} * kPowersOfTen[k - 19];
}

}  // namespace lorvane::lognumbers::detail
