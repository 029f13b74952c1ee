/*
 * Appends one sale line to a string in the wording "Sold <item> to <buyer> for <price> credits at
 * HH:MM." and adds the price to a running total; the draws come in a fixed order of price, item,
 * buyer and minute, so a given seed always yields the same text.
 */
#include "sale_lines.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace lw::bench {

namespace {

// No digits in items or buyers: the price must be the first number of a line.
constexpr std::string_view kItems[] = {
    "Copper Gear",     "Woollen Travel Cloak", "Silver Bracelet",     "First Aid Box",
    "Sturdy Rucksack", "Portable Work Lamp",   "Small Signal Flare",  "Padded Work Boots",
    "Plain Ring",      "Polished Glass Prism", "Spare Machine Parts", "Energy Drink",
    "Red Cable",       "Little Screwdriver",   "Heavy Steel Panel",   "Striped Trousers",
};
constexpr std::string_view kBuyers[] = {"Ahrimen", "Belladonna", "Corvin", "Dagny",
                                        "Eskarn",  "Fyrwen",     "Gorath", "Hilde",
                                        "Ixtlan",  "Jorunn",     "Kethra", "Lomax"};
constexpr int kMaxPrice = 3000;

}  // namespace

void appendSale(std::string& out, std::mt19937& rng, std::int64_t& total) {
    // A draw of 0 to 2999 plus one gives a price in 1..3000.
    const int price = static_cast<int>(rng() % kMaxPrice) + 1;
    total += price;
    out += "Sold ";
    out += kItems[rng() % std::size(kItems)];
    out += " to ";
    out += kBuyers[rng() % std::size(kBuyers)];
    out += " for ";
    out += std::to_string(price);
    const unsigned minute = rng() % (24 * 60);
    char time[8];
    // The minute is in 0..1439: minute 605 prints as "10:05", and eight bytes hold the five
    // characters and the terminator.
    std::snprintf(time, sizeof time, "%02u:%02u", minute / 60, minute % 60);
    out += " credits at ";
    out += time;
    out += '.';
}

}  // namespace lw::bench
