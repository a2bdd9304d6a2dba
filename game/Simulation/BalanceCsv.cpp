/*
 * Turns simulated runs into comma-separated text. Header and Row are two separate walks over the
 * same column order, tied together only by position, so a column added, moved or removed in
 * GetColumns needs the same change in Row. Both end with one column per feature in enum order,
 * which lets a new feature extend them together. Write puts the header first and then streams the
 * rows as they are built.
 */
#include "Simulation/BalanceCsv.h"

#include "Simulation/ReportFile.h"
#include "Utility/EnumText.h"

#include <charconv>
#include <ostream>

namespace Mirefold::Kavo2::Simulation {

namespace {

void AppendNumber(std::string& text, double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 leave room. The result is not null-terminated, hence the append up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

void AppendNumber(std::string& text, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

}  // namespace

const std::vector<std::string>& BalanceCsv::GetColumns() {
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names = {"player",
                                          "run",
                                          "won",
                                          "stage_id",
                                          "cumulative_stage",
                                          "dph",
                                          "total_power",
                                          "gems",
                                          "gold",
                                          "talent_draws",
                                          "summon_level_weapon",
                                          "summon_level_hat",
                                          "summon_level_accessory"};
        for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
            std::string name = "unlocked_";
            // Lowers ASCII letters by hand, independent of the locale and without separators:
            // FooBar would become unlocked_foobar.
            for (const char c : Utilities::EnumToString(feature))
                name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            names.push_back(std::move(name));
        }
        return names;
    }();
    return columns;
}

std::string BalanceCsv::Header() {
    std::string text;
    for (const auto& column : GetColumns()) {
        if (!text.empty()) text += ',';
        text += column;
    }
    return text;
}

std::string BalanceCsv::Row(const RunRecord& record) {
    std::string text;
    text.reserve(128);
    AppendNumber(text, record.player);
    text += ',';
    AppendNumber(text, record.run);
    text += record.won ? ",1," : ",0,";
    // The id goes in unquoted, so it must hold no comma or the later values shift columns.
    text += record.GetStageId();
    text += ',';
    AppendNumber(text, record.cumulativeStage);
    text += ',';
    AppendNumber(text, record.dph);
    text += ',';
    AppendNumber(text, record.totalPower);
    text += ',';
    AppendNumber(text, record.gems);
    text += ',';
    AppendNumber(text, record.gold);
    text += ',';
    AppendNumber(text, record.talentDraws);
    // Must yield three levels, in the order weapon, hat, accessory, to match the header.
    for (const int level : record.summonLevels) {
        text += ',';
        AppendNumber(text, level);
    }
    for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
        text += record.HasFeature(feature) ? ",1" : ",0";
    }
    return text;
}

bool BalanceCsv::Write(const std::string& path, std::span<const std::vector<RunRecord>> players,
                       std::string& error) {
    return WriteReportFile(
        path,
        [&](std::ostream& file) {
            file << Header() << '\n';
            for (const auto& runs : players) {
                // A player without runs adds no row.
                for (const auto& record : runs) file << Row(record) << '\n';
            }
        },
        error);
}

}  // namespace Mirefold::Kavo2::Simulation
