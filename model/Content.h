#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/BoosterTemplate.h"
#include "model/RunSettings.h"
#include "model/UnitTemplate.h"
#include "platform/Catalogue.h"

// The game's authored content: the one process-wide catalogue with the unit and booster template
// kinds registered, and the look-ups the rules use. Lists keep the catalogue's order.
class Content {
public:
    // The asset kinds as content files name them in "asset".
    static constexpr const char* UnitTemplateKind = "UnitTemplate";
    static constexpr const char* BoosterTemplateKind = "BoosterTemplate";
    static constexpr const char* RunSettingsKind = "RunSettings";

    static platform::Catalogue& Catalogue();
    // Replaces the content with the files under root. Throws platform::ContentError naming the file and
    // field at fault; the catalogue is then empty.
    static void Load(const std::filesystem::path& root);
    // As above, from the files' texts, named in messages as under root (the site's built-in content).
    static void Load(std::vector<platform::Catalogue::SourceFile> files, const std::filesystem::path& root);
    // Empties the catalogue (the kinds stay registered).
    static void Reset();

    // Adds the template kinds to a catalogue of one's own.
    static void RegisterKinds(platform::Catalogue& catalogue);
    // Checks that need every record parsed: tier 1 has a unit and a booster template, every tier a
    // SpawnTier skill names has unit templates, and there is at most one RunSettings asset.
    static void Validate(const platform::Catalogue& catalogue, const std::filesystem::path& root);

    // The lists below are made once per load of the content, on first use.
    static const std::vector<UnitTemplate*>& UnitTemplates();
    static const std::vector<BoosterTemplate*>& BoosterTemplates();
    // The unit templates of folder "Tier N" (and its subfolders).
    static const std::vector<UnitTemplate*>& UnitTemplatesOfTier(std::int32_t tier);
    static std::string TierFolder(std::int32_t tier);
    // The content's RunSettings asset, or the defaults when it has none.
    static const RunSettings& Settings();
    // The highest tier the tier schedule raises the shop to. Templates above it are never on offer:
    // they come only as summons.
    static std::int32_t HighestShopTier();

    // The asset id of a template ("" for one not from the catalogue), for logs.
    static std::string IdOf(const void* record);

private:
    // Validates what was just loaded, and empties the catalogue when it is not valid.
    static void ValidateLoaded(const std::filesystem::path& root);
};
