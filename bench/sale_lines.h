#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace lw::bench {

// Appends the text of one sale, "Sold <item> to <buyer> for <price> credits at hh:mm.", drawn
// from `rng`, and adds its price to `total`. The price is the sale's first number. Modulo keeps
// the bytes the same with every standard library.
void appendSale(std::string& out, std::mt19937& rng, std::int64_t& total);

}  // namespace lw::bench
