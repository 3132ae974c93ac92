/*
 * Builds opponent cards by drawing a country entry and taking a flag and a nickname from it, and
 * looks up the flag that matches the device's region. SetUp loads the names once, and the code
 * that makes cards calls it first, so a card can be requested before OnCreate has run. A batch
 * from GenerateOpponentParamsAndCache is used up from the front by GetCachedOpponentParams, which
 * makes a single card on the spot when the batch is empty. RegionFlag works apart from the cards
 * and keeps its first answer.
 */
#include "game/modes/race/opponent_names.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/content/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "game/flow/region_utils.hpp"

ENGINE_TYPE(OpponentNames::FlagParams, Engine::NoBase, FIELDS(name, nameStartID, nameEndID, flags, canOverrideNameByUSA));
ENGINE_TYPE(OpponentNames::FlagRegion, Engine::NoBase, FIELDS(name, region, flag));
ENGINE_TYPE(OpponentNames, Engine::Component, FIELDS(namesFile, flagParams, flagRegions));

namespace {

/// Draws of a fresh nickname before two racers are left with the same one.
constexpr int kMaxNickTries = 32;
constexpr float kOtherCountryChance = 0.25f;
// Rolled only for countries that allow it. If all entries but the first do, about 0.25 * 0.25, or
// 6% of cards, pair another country's flag with a name from entry 0.
constexpr float kDefaultNameChance = 0.25f;

std::string Upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

// Row order matters: RegionFlag falls back to the first row and otherwise takes the first code
// that matches. Flags start out empty here.
std::vector<OpponentNames::FlagRegion> OpponentNames::DefaultFlagRegions() {
    const std::pair<const char*, const char*> table[] = {
        {"Default", "DEFAULT"},  {"United States", "US"}, {"United Kingdom", "GB"}, {"China", "CN"},
        {"China", "ZH"},         {"China", "HK"},         {"China", "zh_TW"},       {"China", "zh_CN"},
        {"Denmark", "DK"},       {"Netherlands", "NL"},   {"Finland", "FI"},        {"France", "FR"},
        {"Germany", "DE"},       {"India", "HI"},         {"India", "IN"},          {"Indonesia", "ID"},
        {"Italy", "IT"},         {"Japan", "JA"},         {"Japan", "JP"},          {"Korea", "KR"},
        {"Korea", "KO"},         {"Malaysia", "MY"},      {"Malaysia", "MS"},       {"Norway", "NO"},
        {"Norway", "NN"},        {"Poland", "PL"},        {"Portugal", "PT"},       {"Russia", "RU"},
        {"Spain", "ES"},         {"Sweden", "SE"},        {"Sweden", "SV"},         {"Turkey", "TR"},
        {"Ukraine", "UA"},       {"Ukraine", "UK"},       {"Vietnam", "VN"},        {"Vietnam", "VI"}};
    std::vector<FlagRegion> regions;
    for (const auto& [name, region] : table) {
        regions.push_back({name, region, {}});
    }
    return regions;
}

void OpponentNames::OnCreate() {
    SceneSingleton::OnCreate();
    SetUp();
}

void OpponentNames::SetUp() {
    if (setUp_) {
        return;
    }
    // Set before the work below, because GenerateOpponentParams calls SetUp again and would
    // otherwise recurse without end.
    setUp_ = true;
    names.clear();
    const auto text = namesFile.empty() ? std::nullopt : Engine::Resources::LoadText(namesFile);
    if (text) {
        size_t from = 0;
        while (true) {
            const size_t end = text->find('\n', from);
            // Blank lines are kept as entries, so an index into names is the zero-based line
            // number that the country ranges refer to.
            names.push_back(text->substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (end == std::string::npos) {
                break;
            }
            from = end + 1;
        }
    }
    op_ = GenerateOpponentParams(false);
}

PlayerParamsClass& OpponentNames::opponentParams() {
    SetUp();
    return op_;
}

const OpponentNames::FlagParams* OpponentNames::Country(size_t index) const {
    return index < flagParams.size() ? &flagParams[index] : nullptr;
}

PlayerParamsClass OpponentNames::GenerateOpponentParams(bool ignoreInternetCheck) {
    SetUp();
    PlayerParamsClass card;
    // Unless the caller skips the check, an unreachable network yields a default-constructed card.
    if (!ignoreInternetCheck && !Engine::Device::IsReachable()) {
        return card;
    }
    if (flagParams.empty()) {
        return card;
    }
    size_t country = 0;
    if (Engine::Random::Value() < kOtherCountryChance) {
        // With a single entry there is no other country to draw: entry 0 stands.
        const int last = static_cast<int>(flagParams.size());
        // Range excludes its upper bound: with five entries it draws from 1 to 4.
        country = last > 1 ? static_cast<size_t>(Engine::Random::Range(1, last)) : 0;
    }
    const FlagParams& flagCountry = flagParams[country];
    if (flagCountry.flags.size() < 2) {
        card.flag = flagCountry.flags.empty() ? std::string() : flagCountry.flags.front();
    } else {
        card.flag = flagCountry.flags[static_cast<size_t>(
            Engine::Random::Range(0, static_cast<int>(flagCountry.flags.size())))];
    }
    const FlagParams* nameCountry = &flagCountry;
    if (flagCountry.canOverrideNameByUSA && Engine::Random::Value() < kDefaultNameChance) {
        // Only the name range changes; the flag already drawn stays. Entry 0 exists because an
        // empty list returned earlier, so the pointer is not null.
        nameCountry = Country(0);
    }
    // The range travels with the card so that a duplicate nickname can be redrawn from it later.
    card.nameStartIndex = nameCountry->nameStartID;
    card.nameEndIndex = nameCountry->nameEndID;
    card.nick = GenerateRandomNick(nameCountry->nameStartID, nameCountry->nameEndID, 0);
    return card;
}

std::string OpponentNames::GenerateRandomNick(int start, int end, int preparedCount) {
    const int total = static_cast<int>(names.size());
    // A range narrower than the batch widens to the whole list: 10 to 14 holds 4 names, too few
    // for 5 racers. A preparedCount of 0 turns this off.
    if (preparedCount > 0 && end - start < preparedCount) {
        start = 0;
        end = total;
    }
    start = std::clamp(start, 0, total);
    end = std::clamp(end, 0, total);
    if (end <= start) {
        return {};
    }
    return names[static_cast<size_t>(Engine::Random::Range(start, end))];
}

void OpponentNames::GenerateOpponentParamsAndCache(int count) {
    // A count of zero or less leaves the earlier batch in place.
    if (count <= 0) {
        return;
    }
    SetUp();
    CachedOpponentParams.clear();
    for (int i = 0; i < count; ++i) {
        CachedOpponentParams.push_back(GenerateOpponentParams(true));
    }
    std::set<std::string> taken;
    for (auto& card : CachedOpponentParams) {
        // A names list with fewer distinct names than racers cannot make them all differ: stop after a few draws.
        for (int tries = 0; taken.contains(card.nick) && tries < kMaxNickTries; ++tries) {
            // The first card with a nickname keeps it and later ones redraw. After the last try a
            // duplicate is accepted.
            card.nick = GenerateRandomNick(card.nameStartIndex, card.nameEndIndex, count);
        }
        taken.insert(card.nick);
    }
}

PlayerParamsClass OpponentNames::GetCachedOpponentParams() {
    if (CachedOpponentParams.empty()) {
        // Unlike the batch, this path checks the network, so it can return a default card.
        return GenerateOpponentParams(false);
    }
    PlayerParamsClass card = CachedOpponentParams.front();
    CachedOpponentParams.erase(CachedOpponentParams.begin());
    return card;
}

const std::string& OpponentNames::RegionFlag() {
    if (regionFlagRead_) {
        return regionFlag_;
    }
    // Later changes to the region or to flagRegions have no effect once this is set.
    regionFlagRead_ = true;
    const std::string region = Upper(Utils::RegionUtils::CurrentRegion());
    const auto* chosen = flagRegions.empty() ? nullptr : &flagRegions.front();
    if (!region.empty()) {
        for (const auto& entry : flagRegions) {
            if (Upper(entry.region) == region) {
                chosen = &entry;
                break;
            }
        }
    }
    regionFlag_ = chosen ? chosen->flag : std::string();
    return regionFlag_;
}
